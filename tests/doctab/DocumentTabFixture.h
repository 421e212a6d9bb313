#pragma once

#include "ScreenFixture.h"

#include "data/Query.h"
#include "ui/NumericEdit.h"

#include <QTabWidget>

#include <sstream>
#include <string>
#include <vector>

namespace qe::test {

// One lock document to make; its labels come separately.
struct DocumentLock {
    std::string numero = "DOC-1";
    int setor = 1;   // code 10
    int motivo = 1;  // code 1, a lock reason
    std::string data = "2026-12-10 08:00:00";
    bool devolucao = false;  // tied to an occurrence bulletin
};

// The screen of tests/screen with lock documents made to measure, all of one company of their own,
// so a search of that company lists exactly the documents a case made.
class DocumentTabFixture : public ScreenFixture {
protected:
    static constexpr int kCompany = 90;

    using Lock = DocumentLock;

    void SetUp() override {
        ScreenFixture::SetUp();
        scratch().exec(
            "insert into quila_fis.empresa (codigo_empresa, razao_social, nome_fantasia, cnpj, sif, cidade, "
            "uf) "
            "values (90, 'Frigorífico de Teste Ltda', 'Teste', '99.999.999/0001-99', '9999', 'Cuiabá', "
            "'MT')");
    }

    // The screen shown for the session's company, the test company typed, the documents tab active
    // (which searches at once).
    void openDocumentsTab(int sessionCompany = 1) {
        openScreen(sessionCompany);
        type(control<ui::NumericEdit>("edtEmpresa"), QString::number(kCompany));
        control<QTabWidget>("PgC_ControleQualidade")
            ->setCurrentWidget(control<QWidget>("TbS_DocumentosBloqueados"));
    }

    // Free, live labels not handed out before in this test.
    std::vector<long long> freeLabels(int count) {
        std::istringstream in(scratch().scalar(
            "select string_agg(id_lote_entrada::text, ',' order by id_lote_entrada) from (select "
            "id_lote_entrada "
            "from quila_pcp.lote_entrada where coalesce(bloqueado, 0) = 0 and cancelado = 0 and expedido = 0 "
            "order by id_lote_entrada limit " +
            std::to_string(count) + " offset " + std::to_string(used_) + ") x"));
        used_ += count;
        std::vector<long long> ids;
        for (std::string item; std::getline(in, item, ',');) {
            ids.push_back(std::stoll(item));
        }
        EXPECT_EQ(int(ids.size()), count);
        return ids;
    }

    // Locks the labels under a new open document, as the lock command leaves them; returns its key.
    long long lock(const std::vector<long long>& labels, const Lock& l = {}) {
        const std::string bo =
            l.devolucao ? "(select min(id_boletim_ocorrencia_dev) from quila_ven.boletim_ocorrencia_dev)"
                        : "null";
        return number(
            "with d as (insert into quila_pcp.bloqueio_lote_entrada (codigo_empresa, id_setor_industria, "
            "id_motivo_bloqueio, id_boletim_ocorrencia_dev, numero_documento, observacao, usuario_bloqueio, "
            "data_bloqueio) values (" +
            std::to_string(kCompany) + ", " + std::to_string(l.setor) + ", " + std::to_string(l.motivo) +
            ", " + bo + ", '" + l.numero + "', 'Observação do bloqueio', 'MARIA.SOUZA', timestamp '" +
            l.data +
            "') returning id_bloqueio_lote_entrada, data_bloqueio), "
            "h as (insert into quila_pcp.hist_bloqueio_lote_entrada (id_lote_entrada, id_setor_industria, "
            "id_motivo_bloqueio, bloqueado, data_operacao, usuario, id_bloqueio_lote_entrada, "
            "numero_documento, "
            "observacao_parecer) select l, " +
            std::to_string(l.setor) + ", " + std::to_string(l.motivo) +
            ", 1, d.data_bloqueio, 'MARIA.SOUZA', d.id_bloqueio_lote_entrada, '" + l.numero +
            "', 'Observação do bloqueio' from d, unnest(array[" + list(labels) +
            "]::bigint[]) l returning 1), "
            "u as (update quila_pcp.lote_entrada set bloqueado = 1 where id_lote_entrada in (" +
            list(labels) + ") returning 1) select id_bloqueio_lote_entrada from d");
    }

    static std::string list(const std::vector<long long>& ids) {
        std::string text;
        for (long long id : ids) {
            text += (text.empty() ? "" : ",") + std::to_string(id);
        }
        return text;
    }

    // The documents listed, by key, in the order shown.
    std::vector<qint64> listed() const {
        std::vector<qint64> ids;
        Query& q = *control<Query>("Qr_Bloqueio_Lote_Entrada");
        if (!q.active()) {
            return ids;
        }
        const int c = q.fieldIndex(QStringLiteral("ID_BLOQUEIO_LOTE_ENTRADA"));
        for (int r = 0; r < q.recordCount(); ++r) {
            ids.push_back(q.value(r, c).toInt64());
        }
        return ids;
    }

private:
    int used_ = 0;
};

}  // namespace qe::test
