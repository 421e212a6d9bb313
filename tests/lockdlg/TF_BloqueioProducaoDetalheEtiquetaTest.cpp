/*
 * Tests the read-only details view of one label's current lock. The fixture picks the smallest
 * current history id among locked labels, binds it into the view's query and reads back the eight
 * shown fields joined by '|'. The first case compares those fields with the same row read in SQL,
 * joined to its sector and reason, and checks the fixed, read-only face of the window. The second
 * case clears the row's sector and expects the query to return nothing and every field to stay
 * empty.
 */
#include "LockDialogFixture.h"

#include "data/Query.h"
#include "quality/TF_BloqueioProducaoDetalheEtiqueta.h"
#include "ui/NumericEdit.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

namespace qe::quality {
namespace {

class LockDetailsViewTest : public test::LockDialogFixture {
protected:
    // The current lock history row of a locked demo label.
    long long currentLockRow() const {
        // min() makes the choice deterministic when several labels are locked; only rows that have
        // a current history entry count.
        return number(
            R"(
                SELECT min(id_hist_bloqueio_atual) FROM quila_pcp.lote_entrada WHERE bloqueado = 1
                AND id_hist_bloqueio_atual IS NOT NULL)");
    }

    // As the screen opens it: close, bind, open.
    void show(TF_BloqueioProducaoDetalheEtiqueta& view, long long hist) {
        view.Qr_HistBloqueioLoteEntrada->close();
        // The id goes in through setAsFloat, so it is converted to double; ids below 2^53 convert
        // exactly.
        view.Qr_HistBloqueioLoteEntrada->paramByName(QStringLiteral("id_hist_bloqueio_lote_entrada"))
            .setAsFloat(static_cast<double>(hist));
        view.Qr_HistBloqueioLoteEntrada->open();
    }

    // The field order matches the concat_ws columns of the first case: user, date, sector code and
    // name, reason code and name, document number, report.
    static QStringList shown(const TF_BloqueioProducaoDetalheEtiqueta& v) {
        return {v.txtUsuario->text(),           v.txtData->text(),
                v.Edt_SetorResponsavel->text(), v.txtSetorResponsavel->text(),
                v.Edt_MotivoBloqueio->text(),   v.txtMotivoBloqueio->text(),
                v.Edt_NumeroDocumento->text(),  v.DBMemo1->toPlainText()};
    }
};

TEST_F(LockDetailsViewTest, ShowsTheLabelsCurrentLockRow) {
    const long long hist = currentLockRow();
    const std::string where = " WHERE h.id_hist_bloqueio_lote_entrada = " + std::to_string(hist);
    // concat_ws skips NULL arguments, so the coalesce calls keep a missing number or report as an
    // empty field instead of shifting the later fields left.
    const std::string expected = scalar(
        R"(
        SELECT concat_ws('|', h.usuario, to_char(h.data_operacao, 'DD/MM/YYYY HH24:MI:SS'), s.codigo_setor,
        s.descricao, m.codigo_motivo_bloqueio, m.descricao, coalesce(h.numero_documento, ''),
        coalesce(h.observacao_parecer, '')) FROM quila_pcp.hist_bloqueio_lote_entrada h
        JOIN quila_pcp.setor_industria s USING (id_setor_industria)
        JOIN quila_pcp.motivo_bloqueio m USING (id_motivo_bloqueio))" +
        where);

    TF_BloqueioProducaoDetalheEtiqueta view(*database_);
    show(view, hist);

    EXPECT_EQ(shown(view).join(QLatin1Char('|')).toStdString(), expected);
    EXPECT_EQ(view.windowTitle(), QStringLiteral("Detalhes Bloqueio"));
    // Equal minimum and maximum sizes mean the window cannot be resized.
    EXPECT_EQ(view.minimumSize(), view.maximumSize());
    EXPECT_FALSE(view.B_Novo->isEnabled());
    EXPECT_EQ(view.B_Grava->text(), QStringLiteral("&Grava"));
    EXPECT_EQ(view.Edt_NumeroDocumento->maxLength(), 100);
    ASSERT_NE(view.findChild<QToolButton*>(QStringLiteral("B_Sair")), nullptr);
}

TEST_F(LockDetailsViewTest, ARowWhoseSectorIsGoneShowsAnEmptyView) {
    const long long hist = currentLockRow();
    scratch_->exec(
        R"(
            UPDATE quila_pcp.hist_bloqueio_lote_entrada SET id_setor_industria = NULL
            WHERE id_hist_bloqueio_lote_entrada = )" +
        std::to_string(hist));

    TF_BloqueioProducaoDetalheEtiqueta view(*database_);
    show(view, hist);

    // A history row without a sector gives the view's query no row to show.
    EXPECT_TRUE(view.Qr_HistBloqueioLoteEntrada->isEmpty());
    // Joining with an empty separator yields an empty string only when all eight fields are empty.
    EXPECT_EQ(shown(view).join(QString()), QString());
}

}  // namespace
}  // namespace qe::quality
