/*
 * A dialog that records one lock or unlock of production with the operation letter 'B' or 'D'
 * (starting as 'B'), a sector code, a reason code, a document number and a free text. Each code
 * box has a search button and a description label tied to it only by object name, the prefix edt,
 * btn or txt followed by the field name that fieldOf returns, so the handlers find each other's
 * widgets at run time. Showing the dialog relabels it for lock or unlock; the tool button
 * validates the inputs, runs one statement in a transaction and closes with 1 on success and 2 on
 * failure, while closing any other way also yields 2.
 */
#include "quality/TF_BloqueioProducaoDetalhe.h"

#include "data/Database.h"
#include "data/Errors.h"
#include "data/Query.h"
#include "data/Transaction.h"
#include "dialogs/search/TF_PesquisaGlobal5.h"
#include "quality/CodeBoxEvents.h"
#include "quality/CodeLookup.h"
#include "quality/FormBuilders.h"
#include "quality/sql/SqlText.h"
#include "ui/Guard.h"
#include "ui/InputLook.h"
#include "ui/Messages.h"
#include "ui/NumericEdit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

namespace qe::quality {

using build::named;

namespace {

// Field names, also the tail of each widget's object name: "edt" + kSetor gives
// edtSetorResponsavel, the name the sector code box is built with.
const QString kSetor = QStringLiteral("SetorResponsavel");
const QString kMotivo = QStringLiteral("MotivoBloqueio");
constexpr int kMemoLimit = 2000;

}  // namespace

TF_BloqueioProducaoDetalhe::TF_BloqueioProducaoDetalhe(QWidget* parent) : TF_Single_Form5(parent) {
    FormCreate();
}

TF_BloqueioProducaoDetalhe::~TF_BloqueioProducaoDetalhe() {
    // The inputs outlive this part of the object and lose their focus as they go.
    CodeBoxEvents::removeFrom(this);
}

void TF_BloqueioProducaoDetalhe::FormCreate() {
    setObjectName(QStringLiteral("TF_BloqueioProducaoDetalhe"));
    // Lock is the default operation; ValidarDados and the reason statements read this letter.
    tipoOperacao = QStringLiteral("B");

    Q_Transacao = named(new Query(dataBase(), this), QStringLiteral("Q_Transacao"));
    Q_Transacao->setSql(sqlText(QStringLiteral("Q_Transacao")));
    Q_ExecutaBloqueioDesbloqueio =
        named(new Query(dataBase(), this), QStringLiteral("Q_ExecutaBloqueioDesbloqueio"));
    Q_ExecutaBloqueioDesbloqueio->setSql(sqlText(QStringLiteral("Q_ExecutaBloqueioDesbloqueio")));

    B_Bloquear = addToolButton(QStringLiteral("B_Bloquear"), QStringLiteral("&Bloquear"),
                               QStringLiteral("Bloquear Produção"));
    ui::connectGuarded(B_Bloquear, &QToolButton::clicked, this, [this] { B_BloquearClick(); });

    QWidget* area = clientArea();
    auto* grid = new QGridLayout(area);
    grid->setContentsMargins(12, 12, 12, 12);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);

    lblSetorResponsavel =
        named(new QLabel(QStringLiteral("Setor Responsável"), area), QStringLiteral("lblSetorResponsavel"));
    edtSetorResponsavel = build::codeBox(QStringLiteral("edtSetorResponsavel"), 80, area);
    btnSetorResponsavel = build::searchButton(QStringLiteral("btnSetorResponsavel"), area);
    txtSetorResponsavel = named(new QLabel(area), QStringLiteral("txtSetorResponsavel"));
    lblMotivoBloqueio =
        named(new QLabel(QStringLiteral("Motivo Bloqueio"), area), QStringLiteral("lblMotivoBloqueio"));
    edtMotivoBloqueio = build::codeBox(QStringLiteral("edtMotivoBloqueio"), 80, area);
    btnMotivoBloqueio = build::searchButton(QStringLiteral("btnMotivoBloqueio"), area);
    txtMotivoBloqueio = named(new QLabel(area), QStringLiteral("txtMotivoBloqueio"));
    int row = 0;
    // Both lookup rows are built alike; row counts the grid rows, 0 and 1 here, and goes on to 2
    // and 3 for the document number and the memo.
    for (auto [label, code, button, text] :
         {std::tuple{lblSetorResponsavel, edtSetorResponsavel, btnSetorResponsavel, txtSetorResponsavel},
          std::tuple{lblMotivoBloqueio, edtMotivoBloqueio, btnMotivoBloqueio, txtMotivoBloqueio}}) {
        code->setMinimumWidth(80);
        text->setMinimumWidth(260);
        // Each lambda keeps its own copy of the widget pointer, so each row's handlers act on that
        // row's widgets.
        ui::connectGuarded(button, &QToolButton::clicked, this, [this, b = button] { btnClick(b); });
        new CodeBoxEvents(
            code, [this, c = code] { edtExit(c); }, [this, c = code] { edtKeyDown(c); },
            CodeBoxEvents::Exit::OnlyWhileVisible);
        auto* line = new QHBoxLayout;
        line->addWidget(code);
        line->addWidget(button);
        line->addWidget(text, 1);
        grid->addWidget(label, row, 0);
        grid->addLayout(line, row++, 1);
    }

    lblNumeroDocumento =
        named(new QLabel(QStringLiteral("Número Documento"), area), QStringLiteral("lblNumeroDocumento"));
    Edt_NumeroDocumento = named(new QLineEdit(area), QStringLiteral("Edt_NumeroDocumento"));
    Edt_NumeroDocumento->setMaxLength(100);
    grid->addWidget(lblNumeroDocumento, row, 0);
    grid->addWidget(Edt_NumeroDocumento, row++, 1);

    Lbl_ObservacaoParecer =
        named(new QLabel(QStringLiteral("Observação"), area), QStringLiteral("Lbl_ObservacaoParecer"));
    Memo_Observacao = named(new QPlainTextEdit(area), QStringLiteral("Memo_Observacao"));
    Memo_Observacao->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The Tab key types a tab character in the memo instead of moving focus.
    Memo_Observacao->setTabChangesFocus(false);
    Memo_Observacao->setMinimumHeight(140);
    // The server column holds at most 2000 characters.
    connect(Memo_Observacao, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = Memo_Observacao->toPlainText();
        if (text.size() > kMemoLimit)
            Memo_Observacao->setPlainText(text.left(kMemoLimit));
    });
    grid->addWidget(Lbl_ObservacaoParecer, row, 0, Qt::AlignTop);
    grid->addWidget(Memo_Observacao, row++, 1);

    resize(600, 380);
}

void TF_BloqueioProducaoDetalhe::showEvent(QShowEvent* event) {
    TF_Single_Form5::showEvent(event);
    // Unlike the main frame, every show, spontaneous or not, relabels the dialog.
    ui::guard([this] { FormShow(); });
}

void TF_BloqueioProducaoDetalhe::FormShow() {
    const bool lock = bloqueio();
    setWindowTitle(lock ? QStringLiteral("Bloquear Produção") : QStringLiteral("Desbloquear Produção"));
    B_Bloquear->setText(lock ? QStringLiteral("&Bloquear") : QStringLiteral("Des&bloquear"));
    B_Bloquear->setToolTip(lock ? QStringLiteral("Bloquear Produção")
                                : QStringLiteral("Desbloquear Produção"));
    lblMotivoBloqueio->setText(lock ? QStringLiteral("Motivo Bloqueio")
                                    : QStringLiteral("Motivo Desbloqueio"));
    Lbl_ObservacaoParecer->setText(lock ? QStringLiteral("Observação") : QStringLiteral("Parecer"));
    // The document number is editable only for a lock.
    Edt_NumeroDocumento->setEnabled(lock);
    ui::paintByState(Edt_NumeroDocumento);
}

// Cancelling yields the same code 2 as a failed operation, so a caller cannot tell them apart by
// the result.
void TF_BloqueioProducaoDetalhe::reject() {
    // Leaving without running the operation reads as cancelled.
    done(2);
}

// The sector has one statement; every other field name gets the reason statement filtered by the
// first letter of the operation, or a null character when the letter is empty.
QString TF_BloqueioProducaoDetalhe::searchStatement(const QString& field) const {
    if (field == kSetor)
        return SqlText(QStringLiteral("PesquisaSetorResponsavel")).text();
    return SqlText(QStringLiteral("PesquisaMotivoBloqueio"))
        .operationKind(QStringLiteral("TIPO_OPERACAO"), tipoOperacao.isEmpty() ? QChar() : tipoOperacao.at(0))
        .text();
}

QString TF_BloqueioProducaoDetalhe::validationStatement(const QString& field) const {
    if (field == kSetor)
        return SqlText(QStringLiteral("ValidacaoSetorResponsavel")).text();
    return SqlText(QStringLiteral("ValidacaoMotivoBloqueio"))
        .operationKind(QStringLiteral("TIPO_OPERACAO"), tipoOperacao.isEmpty() ? QChar() : tipoOperacao.at(0))
        .text();
}

void TF_BloqueioProducaoDetalhe::AbrirPesquisa(QToolButton* sender, const QString& statement) {
    // No search runs without a statement or while the button is disabled.
    if (statement.isEmpty() || !sender->isEnabled())
        return;
    auto* input = findChild<ui::NumericEdit*>(QStringLiteral("edt") + fieldOf(sender));
    input->setFocus();
    const Variant chosen = TF_PesquisaGlobal5::instance().Open(statement, 1, 2, 3, pgWordSearch, QString());
    // A null result means nothing was chosen and the box keeps its text; otherwise the chosen
    // value is written and validated as if focus had left the box.
    if (chosen.isNull())
        return;
    input->setText(chosen.toString());
    edtExit(input);
}

void TF_BloqueioProducaoDetalhe::btnClick(QToolButton* sender) {
    AbrirPesquisa(sender, searchStatement(fieldOf(sender)));
}

void TF_BloqueioProducaoDetalhe::edtExit(ui::NumericEdit* sender) {
    // Cleared first so validou stays false if the validation throws.
    validou = false;
    const QString field = fieldOf(sender);
    validou = ValidarCampoPesquisa(sender, findChild<QLabel*>(QStringLiteral("txt") + field),
                                   validationStatement(field), QString(), keys_);
}

void TF_BloqueioProducaoDetalhe::edtKeyDown(ui::NumericEdit* sender) {
    try {
        // A key in the code box opens the same search as its button; any exception becomes a
        // message naming the field.
        btnClick(findChild<QToolButton*>(QStringLiteral("btn") + fieldOf(sender)));
    } catch (...) {
        ui::error(QStringLiteral("Falha na pesquisa do Campo (%1).").arg(fieldOf(sender)));
    }
}

// Checks run in order: sector, reason, then the document number for a lock or the opinion for an
// unlock.
bool TF_BloqueioProducaoDetalhe::ValidarDados() {
    edtExit(edtSetorResponsavel);
    if (!validou)
        ui::refuse(
            QStringLiteral("OPERAÇÃO NÃO PERMITIDA! É necessário informar um Setor Responsável Válido. Por "
                           "favor verifique."));
    edtExit(edtMotivoBloqueio);
    if (!validou)
        ui::refuse(QStringLiteral(
            "OPERAÇÃO NÃO PERMITIDA! É necessário informar um Motivo Válido. Por favor verifique."));
    // Whitespace alone counts as empty once trimmed.
    if (tipoOperacao == QLatin1String("B") && Edt_NumeroDocumento->text().trimmed().isEmpty())
        ui::refuse(
            QStringLiteral("OPERAÇÃO NÃO PERMITIDA! É necessário informar o campo \"Número Documento\"."));
    if (tipoOperacao == QLatin1String("D")) {
        const QString parecer = Memo_Observacao->toPlainText().trimmed();
        if (parecer.isEmpty())
            ui::refuse(QStringLiteral(
                "OPERAÇÃO NÃO PERMITIDA! Para realizar o Desbloqueio, é necessário informar o Parecer!."));
        // Length counts after trimming: "Liberado", with 8 characters, is refused, while 10
        // characters pass.
        if (parecer.size() < 10)
            ui::refuse(
                QStringLiteral("OPERAÇÃO NÃO PERMITIDA! Para realizar o Desbloqueio, é necessário informar "
                               "o Parecer com valor maior que 10 caracteres!."));
    }
    return true;
}

void TF_BloqueioProducaoDetalhe::B_BloquearClick() {
    ValidarDados();
    Database& database = Q_Transacao->database();
    bool concluido = false;
    try {
        Q_Transacao->open();
        // The statement runs inside the transaction, and concluido turns true only after the
        // commit returns.
        Transaction transacao(database);
        Query& q = *Q_ExecutaBloqueioDesbloqueio;
        q.close();
        q.paramByName(QStringLiteral("TIPO_OPERACAO")).setAsString(tipoOperacao);
        q.paramByName(QStringLiteral("ID_SETOR_INDUSTRIA")).setAsInteger(chaveSetorResponsavel());
        q.paramByName(QStringLiteral("ID_MOTIVO_BLOQUEIO")).setAsInteger(chaveMotivoBloqueio());
        q.paramByName(QStringLiteral("NUMERO_DOCUMENTO")).setAsString(Edt_NumeroDocumento->text());
        q.paramByName(QStringLiteral("OBSERVACAO_PARECER")).setAsString(Memo_Observacao->toPlainText());
        q.paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsFloat(V_CodigoEmpresa);
        q.paramByName(QStringLiteral("TIPO_OPERACAO_DOCUMENTO")).setAsInteger(V_TipoOperacaoDocumento);
        q.execSql();
        transacao.commit();
        concluido = true;
    } catch (const std::exception& e) {
        // Errors of the data layer show their own message; any other std::exception shows what().
        const auto* error = dynamic_cast<const Error*>(&e);
        ui::error(QStringLiteral("Falha ao %1 os Produtos da Produção!\r\n%2")
                      .arg(bloqueio() ? QStringLiteral("Bloquear") : QStringLiteral("Desbloquear"),
                           error ? error->message() : QString::fromLocal8Bit(e.what())));
    }
    // Q_Transacao is closed on both paths, then the dialog ends with 1 only if the commit went
    // through.
    Q_Transacao->close();
    done(concluido ? 1 : 2);
}

}  // namespace qe::quality
