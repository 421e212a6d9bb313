/*
 * Shows one lock document of production labels and unlocks it. A header query fills the read-only
 * lock fields and the report box. A labels query fills the grid and is opened with the header's
 * ID_BLOQUEIO_LOTE_ENTRADA, and a third query sends the unlock. showModal loads the header by id,
 * marks it editable and sets operation 'D' before showing, so FormShow reveals the unlock and
 * recall buttons and opens the labels. The typed report is copied into the header row as it
 * changes. An unlock checks the sector, reason and report, looks up the ids for the codes and
 * executes the call.
 */
#include "quality/TF_BloqueioProducaoDetalheDocumento.h"

#include "data/Database.h"
#include "data/Errors.h"
#include "data/Query.h"
#include "data/QuilaRoutines.h"
#include "dialogs/search/TF_PesquisaGlobal5.h"
#include "quality/CodeBoxEvents.h"
#include "quality/CodeLookup.h"
#include "quality/FormBuilders.h"
#include "quality/sql/SqlText.h"
#include "recall/TF_Rastreabilidade.h"
#include "ui/DateFormat.h"
#include "ui/Guard.h"
#include "ui/InputLook.h"
#include "ui/Messages.h"
#include "ui/NumericEdit.h"
#include "ui/grid/DataGrid.h"
#include "ui/grid/GridColumn.h"
#include "ui/grid/GridLayoutMemory.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>
#include <memory>
#include <utility>

namespace qe::quality {

namespace {

// Maximum lengths of the document number box and of each memo. A report must reach kMinimumReport
// characters after trimming.
constexpr int kNumeroDocumentoLength = 100;
constexpr int kMemoLength = 2000;
constexpr int kMinimumReport = 10;

// A box the user can neither type into nor reach with Tab, painted as a non-editable input.
QLineEdit* readOnlyField(const QString& name, QWidget* parent) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setReadOnly(true);
    field->setFocusPolicy(Qt::NoFocus);
    ui::paintInput(field, false);
    return field;
}

// A caption after a box on the same line, set apart from it.
QLabel* secondCaption(const QString& text, QWidget* parent) {
    auto* caption = new QLabel(text, parent);
    caption->setContentsMargins(12, 0, 0, 0);
    return caption;
}

// Tab types into the box instead of moving focus, and the vertical scroll bar stays visible even
// when the text fits.
QPlainTextEdit* memo(const QString& name, QWidget* parent) {
    auto* box = new QPlainTextEdit(parent);
    box->setObjectName(name);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setTabChangesFocus(false);
    return box;
}

// A memo keeps at most `length` characters, as its column does.
void limitLength(QPlainTextEdit* box, int length) {
    // Runs on every change, pastes included. Example: 2010 characters pasted keep the first 2000
    // and the cursor moves to the end. The setPlainText call emits textChanged again, but the text
    // then fits, so it stops there.
    QObject::connect(box, &QPlainTextEdit::textChanged, box, [box, length] {
        const QString text = box->toPlainText();
        if (text.size() > length) {
            box->setPlainText(text.left(length));
            QTextCursor cursor = box->textCursor();
            cursor.movePosition(QTextCursor::End);
            box->setTextCursor(cursor);
        }
    });
}

// Null or empty values become empty text, and date-times use the application's date format;
// anything else uses its text form.
QString cellText(const Variant& value) {
    if (value.isEmptyOrNull()) {
        return {};
    }
    if (value.kind() == Variant::Kind::DateTime) {
        return ui::formatDateTime(value.toDateTime());
    }
    return value.toString();
}

// The application's Error gives its own message; any other exception gives what() read as UTF-8.
QString failureText(const std::exception& e) {
    if (const auto* error = dynamic_cast<const Error*>(&e)) {
        return error->message();
    }
    return QString::fromUtf8(e.what());
}

}  // namespace

// The lock document's own form and SQL names, with no check column on the labels grid.
TF_BloqueioProducaoDetalheDocumento::TF_BloqueioProducaoDetalheDocumento(QWidget* parent)
    : TF_BloqueioProducaoDetalheDocumento(
          parent, {QStringLiteral("F_BloqueioProducaoDetalheDocumento"),
                   QStringLiteral("DetalheDocumento_Cabecalho"), QStringLiteral("DetalheDocumento_Etiquetas"),
                   QStringLiteral("DetalheDocumento_Desbloqueio"), false}) {}

// The object name is set first because buildGrid keys the saved grid layout on it, so each form
// keeps its own layout. The queries exist before buildWindow and buildGrid, which binds the grid
// to the labels query. connectHandlers comes last, as it needs both the queries and the widgets.
TF_BloqueioProducaoDetalheDocumento::TF_BloqueioProducaoDetalheDocumento(QWidget* parent,
                                                                         const Layout& layout)
    : TF_Single_Form5(parent) {
    setObjectName(layout.formName);
    setWindowTitle(QStringLiteral("Detalhes Bloqueio"));

    Database& db = dataBase();
    Qr_HistBloqueioLoteEntrada = new Query(db, this);
    Qr_HistBloqueioLoteEntrada->setObjectName(QStringLiteral("Qr_HistBloqueioLoteEntrada"));
    Qr_HistBloqueioLoteEntrada->setSql(sqlText(layout.header));
    Qr_Lote_Entrada = new Query(db, this);
    Qr_Lote_Entrada->setObjectName(QStringLiteral("Qr_Lote_Entrada"));
    Qr_Lote_Entrada->setSql(sqlText(layout.labels));
    Q_ExecutaOperacao = new Query(db, this);
    Q_ExecutaOperacao->setObjectName(QStringLiteral("Q_ExecutaOperacao"));
    Q_ExecutaOperacao->setSql(sqlText(layout.block));

    buildWindow();
    buildGrid(layout.checkColumn);
    connectHandlers();
}

TF_BloqueioProducaoDetalheDocumento::~TF_BloqueioProducaoDetalheDocumento() {
    // The code boxes outlive this part of the object and lose their focus as they go.
    CodeBoxEvents::removeFrom(this);
}

// From top to bottom the layout holds the recall button row, the lock group, the unlock group and
// the labels grid, which alone takes the spare height. Only the two code boxes and the report memo
// accept input.
void TF_BloqueioProducaoDetalheDocumento::buildWindow() {
    const QStyle* look = style();
    B_Novo = addToolButton(QStringLiteral("B_Novo"), QStringLiteral("&Novo"), QStringLiteral("Novo"),
                           look->standardIcon(QStyle::SP_FileIcon));
    // New has no use in this dialog; Grava is disabled later by showModal.
    B_Novo->setEnabled(false);
    B_Grava = addToolButton(QStringLiteral("B_Grava"), QStringLiteral("&Grava"), QStringLiteral("Grava"),
                            look->standardIcon(QStyle::SP_DialogSaveButton));
    B_Desbloqueio = addToolButton(QStringLiteral("B_Desbloqueio"), QStringLiteral("&Desbloquear"),
                                  QStringLiteral("Desbloquear o documento"),
                                  look->standardIcon(QStyle::SP_DialogApplyButton));

    auto* layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(6, 6, 6, 6);
    clientLayout_ = layout;

    // Beside the document, not on the tool bar, whose commands are fixed.
    B_Rastreabilidade = new QToolButton(clientArea());
    B_Rastreabilidade->setObjectName(QStringLiteral("B_Rastreabilidade"));
    B_Rastreabilidade->setText(QStringLiteral("&Rastreabilidade / Recall"));
    B_Rastreabilidade->setToolTip(QStringLiteral("Rastreabilidade / Recall do documento"));
    auto* acoes = new QHBoxLayout;
    acoes->addStretch(1);
    acoes->addWidget(B_Rastreabilidade);
    layout->addLayout(acoes);

    GroupBox_Bloqueio = new QGroupBox(QStringLiteral("  Bloqueio  "), clientArea());
    GroupBox_Bloqueio->setObjectName(QStringLiteral("GroupBox_Bloqueio"));
    auto* lock = new QGridLayout(GroupBox_Bloqueio);
    DBEdit_usuario_bloqueio = readOnlyField(QStringLiteral("DBEdit_usuario_bloqueio"), GroupBox_Bloqueio);
    DBEdit_data_bloqueio = readOnlyField(QStringLiteral("DBEdit_data_bloqueio"), GroupBox_Bloqueio);
    DBEdit_descricao_setor_bloqueador =
        readOnlyField(QStringLiteral("DBEdit_descricao_setor_bloqueador"), GroupBox_Bloqueio);
    DBEdit_descricao_motivo_bloqueador =
        readOnlyField(QStringLiteral("DBEdit_descricao_motivo_bloqueador"), GroupBox_Bloqueio);
    // Read-only like the other lock fields; showModal also disables it and paints it as not
    // editable.
    Edt_NumeroDocumento = readOnlyField(QStringLiteral("Edt_NumeroDocumento"), GroupBox_Bloqueio);
    Edt_NumeroDocumento->setMaxLength(kNumeroDocumentoLength);
    DBMemo1 = memo(QStringLiteral("DBMemo1"), GroupBox_Bloqueio);
    DBMemo1->setReadOnly(true);
    DBMemo1->setMaximumHeight(70);
    limitLength(DBMemo1, kMemoLength);
    lock->addWidget(new QLabel(QStringLiteral("Usuário"), GroupBox_Bloqueio), 0, 0);
    lock->addWidget(DBEdit_usuario_bloqueio, 0, 1);
    lock->addWidget(secondCaption(QStringLiteral("Data"), GroupBox_Bloqueio), 0, 2);
    lock->addWidget(DBEdit_data_bloqueio, 0, 3);
    lock->addWidget(new QLabel(QStringLiteral("Setor Responsável"), GroupBox_Bloqueio), 1, 0);
    lock->addWidget(DBEdit_descricao_setor_bloqueador, 1, 1);
    lock->addWidget(secondCaption(QStringLiteral("Motivo"), GroupBox_Bloqueio), 1, 2);
    lock->addWidget(DBEdit_descricao_motivo_bloqueador, 1, 3);
    lock->addWidget(new QLabel(QStringLiteral("Número Documento"), GroupBox_Bloqueio), 2, 0);
    lock->addWidget(Edt_NumeroDocumento, 2, 1, 1, 3);
    lock->addWidget(new QLabel(QStringLiteral("Observação"), GroupBox_Bloqueio), 3, 0, Qt::AlignTop);
    lock->addWidget(DBMemo1, 3, 1, 1, 3);
    layout->addWidget(GroupBox_Bloqueio);

    // The unlock's own data under a heading of its own, apart from the lock's.
    GroupBox_Desbloqueio = new QGroupBox(QStringLiteral("  Desbloqueio  "), clientArea());
    GroupBox_Desbloqueio->setObjectName(QStringLiteral("GroupBox_Desbloqueio"));
    auto* unlock = new QGridLayout(GroupBox_Desbloqueio);
    // Code boxes 90 wide, each with a search button and a label to its right that shows the
    // description found for the code.
    Edt_SetorResponsavel = build::codeBox(QStringLiteral("Edt_SetorResponsavel"), 90, clientArea());
    btnSetorResponsavel = build::searchButton(QStringLiteral("btnSetorResponsavel"), clientArea());
    Lbl_SetorResponsavel = new QLabel(clientArea());
    Lbl_SetorResponsavel->setObjectName(QStringLiteral("Lbl_SetorResponsavel"));
    Lbl_SetorResponsavel->setContentsMargins(6, 0, 0, 0);
    Edt_MotivoBloqueio = build::codeBox(QStringLiteral("Edt_MotivoBloqueio"), 90, clientArea());
    btnMotivoBloqueio = build::searchButton(QStringLiteral("btnMotivoBloqueio"), clientArea());
    Lbl_MotivoBloqueio = new QLabel(clientArea());
    Lbl_MotivoBloqueio->setObjectName(QStringLiteral("Lbl_MotivoBloqueio"));
    Lbl_MotivoBloqueio->setContentsMargins(6, 0, 0, 0);
    DBMemo2 = memo(QStringLiteral("DBMemo2"), clientArea());
    DBMemo2->setMaximumHeight(80);
    limitLength(DBMemo2, kMemoLength);
    unlock->addWidget(new QLabel(QStringLiteral("Setor Responsável"), clientArea()), 0, 0);
    unlock->addWidget(Edt_SetorResponsavel, 0, 1);
    unlock->addWidget(btnSetorResponsavel, 0, 2);
    unlock->addWidget(Lbl_SetorResponsavel, 0, 3);
    unlock->addWidget(new QLabel(QStringLiteral("Motivo Desbloqueio"), clientArea()), 1, 0);
    unlock->addWidget(Edt_MotivoBloqueio, 1, 1);
    unlock->addWidget(btnMotivoBloqueio, 1, 2);
    unlock->addWidget(Lbl_MotivoBloqueio, 1, 3);
    unlock->addWidget(new QLabel(QStringLiteral("Parecer"), clientArea()), 2, 0, Qt::AlignTop);
    unlock->addWidget(DBMemo2, 2, 1, 1, 3);
    // The description labels take the spare width and grow with the window.
    unlock->setColumnStretch(3, 1);
    layout->addWidget(GroupBox_Desbloqueio);

    Grid_LoteEntrada = new ui::DataGrid(QStringLiteral("Grid_LoteEntrada"),
                                        QStringLiteral("View_LoteEntrada"), clientArea());
    layout->addWidget(Grid_LoteEntrada, 1);

    // Tab moves from the sector to the reason and then into the report, where it types a tab.
    setTabOrder(Edt_SetorResponsavel, Edt_MotivoBloqueio);
    setTabOrder(Edt_MotivoBloqueio, DBMemo2);
    resize(900, 600);
}

// When checkColumn is true the check column is added before the others. Every shown column is
// read-only. The hidden ones keep values for code that reads the rows, such as ID_LOTE_ENTRADA for
// the return dialog's key list.
void TF_BloqueioProducaoDetalheDocumento::buildGrid(bool checkColumn) {
    struct Column {
        const char* field;
        const char* caption;
    };
    static const Column shown[] = {
        {"CODIGO_PRODUTO", "Código"},
        {"DESCRICAO_PRODUTO", "Descrição Produto"},
        {"NUMERO_CAIXA", "Etiqueta"},
        {"QUANTIDADE_ETIQUETA", "Quantidade"},
        {"PESO", "Peso"},
        {"STATUS", "Status"},
        {"DESCRICAO_ENDERECO", "Endereço"},
        {"DESCRICAO_CAMARA", "Câmara"},
        {"ID_PALLET", "Pallet"},
        {"ID_TABELA_PCP", "Ordem Produção"},
        {"ID_ORDEM_VENDA", "Ordem Venda"},
        {"MERCADO_DESTINO", "Mercado Destino"},
        {"DATA_PRODUCAO", "Data Produção"},
        {"DATA_ABATE", "Data Abate"},
        {"CODIGO_RASTREABILIDADE", "Rastreabilidade"},
        {"SIF", "SIF"},
        {"DATA_BLOQUEIO", "Data Bloqueio"},
        {"USUARIO_BLOQUEIO", "Usuário Bloqueio"},
        {"DESCRICAO_SETOR_INDUSTRIA", "Setor Bloqueio"},
        {"DESCRICAO_MOTIVO_BLOQUEIO", "Motivo Bloqueio"},
        {"ID_RECEPCAO_PRODUTO", "Recepção"},
        {"ID_BOLETIM_OCORRENCIA_DEV", "B.O."},
        {"DS_LINHA_PRODUCAO", "Linha de Produção"},
    };
    static const char* const hidden[] = {"ID_LOTE_ENTRADA", "SITUACAO_BLOQUEIO", "ID_BLOQUEIO_LOTE_ENTRADA",
                                         "OBSERVACAO_PARECER"};

    Grid_LoteEntrada->setQuery(Qr_Lote_Entrada);
    if (checkColumn) {
        ui::GridColumn* check = Grid_LoteEntrada->addColumn(QStringLiteral("SELECIONADO"), QString());
        check->setCheckColumn();
        check->setFilterable(false);
        check->setCustomizable(false);
        check->setWidth(28);
    }
    for (const Column& c : shown) {
        Grid_LoteEntrada->addColumn(QString::fromLatin1(c.field), QString::fromUtf8(c.caption))
            ->setReadOnly(true);
    }
    for (const char* field : hidden) {
        ui::GridColumn* column = Grid_LoteEntrada->addColumn(QString::fromLatin1(field));
        column->setReadOnly(true);
        column->setVisible(false);
    }
    // Weight shows three decimals with grouping. The footer sums PESO and counts entries of
    // QUANTIDADE_ETIQUETA rather than summing them.
    Grid_LoteEntrada->column(QStringLiteral("PESO"))->setDisplayFormat(QStringLiteral(",0.000"));
    Grid_LoteEntrada->setGroupPanelVisible(false);
    Grid_LoteEntrada->addFooterSummary(
        {QStringLiteral("PESO"), ui::GridSummary::Kind::Sum, QStringLiteral(",0.000")});
    Grid_LoteEntrada->addFooterSummary(
        {QStringLiteral("QUANTIDADE_ETIQUETA"), ui::GridSummary::Kind::Count, QStringLiteral(",0")});
    Grid_LoteEntrada->setFooterVisible(true);
    // Keyed on the form name set in the constructor, so the document and return dialogs keep
    // separate saved grid layouts.
    ui::GridLayoutMemory::attach(Grid_LoteEntrada, objectName());
}

void TF_BloqueioProducaoDetalheDocumento::connectHandlers() {
    // The labels query reads its key from the header each time it opens, so it has to be opened
    // after the header.
    Qr_Lote_Entrada->beforeOpen = [this](Query& q) { Qr_Lote_EntradaBeforeOpen(q); };
    Qr_Lote_Entrada->afterOpen = [this](Query& q) { Qr_Lote_EntradaAfterOpen(q); };
    connect(Qr_HistBloqueioLoteEntrada, &Query::opened, this, [this] { showHeader(); });
    // headerEditing_ is cleared before showHeader empties the report box. From then on, typing is
    // not posted until editHeader runs again.
    connect(Qr_HistBloqueioLoteEntrada, &Query::closed, this, [this] {
        headerEditing_ = false;
        showHeader();
    });

    ui::connectGuarded(B_Desbloqueio, &QToolButton::clicked, this, [this] { B_DesbloqueioClick(); });
    ui::connectGuarded(B_Rastreabilidade, &QToolButton::clicked, this, [this] { B_RastreabilidadeClick(); });
    ui::connectGuarded(btnSetorResponsavel, &QToolButton::clicked, this,
                       [this] { btnSetorResponsavelClick(); });
    ui::connectGuarded(btnMotivoBloqueio, &QToolButton::clicked, this, [this] { btnMotivoBloqueioClick(); });
    ui::connectGuarded(DBMemo2, &QPlainTextEdit::textChanged, this, [this] { onReportChanged(); });
    // Each code box runs its exit check through the first callback; the second callback clicks the
    // matching search button.
    new CodeBoxEvents(
        Edt_SetorResponsavel, [this] { Edt_SetorResponsavelExit(); },
        [this] { btnSetorResponsavel->click(); });
    new CodeBoxEvents(
        Edt_MotivoBloqueio, [this] { Edt_MotivoBloqueioExit(); }, [this] { btnMotivoBloqueio->click(); });
}

// The callback runs after exec has returned, while the dialog still exists, and only when the
// recall dialog gave box numbers. The modal result is returned unchanged.
int TF_BloqueioProducaoDetalheDocumento::showDocument(
    QWidget* owner, const Variant& idBloqueioLoteEntrada,
    const std::function<void(const QStringList&)>& bloquearEmEstoque) {
    auto dialog = std::make_unique<TF_BloqueioProducaoDetalheDocumento>(owner);
    const int result = showModal(*dialog, idBloqueioLoteEntrada);
    if (!dialog->caixasRecall_.isEmpty() && bloquearEmEstoque)
        bloquearEmEstoque(dialog->caixasRecall_);
    return result;
}

// Does nothing without a header row. The recall dialog lives for this call only and may emit box
// numbers to block in stock. When it does, this dialog is rejected so that showDocument can pass
// them on.
void TF_BloqueioProducaoDetalheDocumento::B_RastreabilidadeClick() {
    Query& q = *Qr_HistBloqueioLoteEntrada;
    if (!q.active() || q.isEmpty())
        return;
    recall::TF_Rastreabilidade pacote(q.database(), this);
    connect(&pacote, &recall::TF_Rastreabilidade::bloquearEmEstoque, this,
            [this](const QStringList& numeros) { caixasRecall_ = numeros; });
    pacote.exibirDocumento(q.fieldByName(QStringLiteral("ID_BLOQUEIO_LOTE_ENTRADA")).asInteger());
    if (!caixasRecall_.isEmpty())
        reject();
}

// Reopening the header with the given id fills the fields through the opened signal. editHeader
// then allows report edits only if the open succeeded. V_TipoOperacao is set to 'D' before exec
// because FormShow, run on showing, reads it.
int TF_BloqueioProducaoDetalheDocumento::showModal(TF_BloqueioProducaoDetalheDocumento& dialog,
                                                   const Variant& idBloqueioLoteEntrada) {
    dialog.Qr_HistBloqueioLoteEntrada->close();
    dialog.Qr_HistBloqueioLoteEntrada->paramByName(QStringLiteral("id_bloqueio_lote_entrada"))
        .setValue(idBloqueioLoteEntrada);
    dialog.Qr_HistBloqueioLoteEntrada->open();
    dialog.editHeader();
    dialog.Edt_NumeroDocumento->setEnabled(false);
    paintEditable(dialog.Edt_NumeroDocumento, false);
    dialog.DBMemo1->setReadOnly(true);
    paintEditable(dialog.DBMemo1, false);
    dialog.V_TipoOperacao = QLatin1Char('D');
    dialog.setWindowFlags(dialog.windowFlags() | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowMaximizeButtonHint);
    dialog.setWindowState(dialog.windowState() | Qt::WindowMaximized);
    dialog.B_Grava->setEnabled(false);
    return dialog.exec();
}

// Gives subclasses the same read-only boxes used for the lock fields here.
QLineEdit* TF_BloqueioProducaoDetalheDocumento::headerField(const QString& name, QWidget* parent) {
    return readOnlyField(name, parent);
}

QString TF_BloqueioProducaoDetalheDocumento::headerText(const Variant& value) {
    return cellText(value);
}

void TF_BloqueioProducaoDetalheDocumento::paintEditable(QWidget* box, bool editable) {
    ui::paintInput(box, editable);
}

void TF_BloqueioProducaoDetalheDocumento::editHeader() {
    headerEditing_ = Qr_HistBloqueioLoteEntrada->active();
}

// showingHeader_ is raised while the boxes are filled. This keeps the report box's textChanged
// from writing the header's own value back through onReportChanged.
void TF_BloqueioProducaoDetalheDocumento::showHeader() {
    showingHeader_ = true;
    DBEdit_usuario_bloqueio->setText(cellText(headerValue(QStringLiteral("usuario_bloqueio"))));
    DBEdit_data_bloqueio->setText(cellText(headerValue(QStringLiteral("data_bloqueio"))));
    DBEdit_descricao_setor_bloqueador->setText(
        cellText(headerValue(QStringLiteral("descricao_setor_bloqueador"))));
    DBEdit_descricao_motivo_bloqueador->setText(
        cellText(headerValue(QStringLiteral("descricao_motivo_bloqueador"))));
    Edt_NumeroDocumento->setText(cellText(headerValue(QStringLiteral("numero_documento"))));
    DBMemo1->setPlainText(cellText(headerValue(QStringLiteral("observacao"))));
    DBMemo2->setPlainText(cellText(headerValue(QStringLiteral("parecer_desbloqueio"))));
    showingHeader_ = false;
}

// Reads row 0 only. It returns Null when the header is closed or has no row, and callers treat
// that as empty.
Variant TF_BloqueioProducaoDetalheDocumento::headerValue(const QString& column) const {
    const Query& header = *Qr_HistBloqueioLoteEntrada;
    if (!header.active() || header.isEmpty()) {
        return Variant::null();
    }
    return header.value(0, header.fieldIndex(column));
}

void TF_BloqueioProducaoDetalheDocumento::onReportChanged() {
    if (!showingHeader_ && headerEditing_) {
        postHeader();
    }
}

// The report lives in the header row, in memory only, until the unlock writes it.
void TF_BloqueioProducaoDetalheDocumento::postHeader() {
    Query& header = *Qr_HistBloqueioLoteEntrada;
    if (!header.active() || header.isEmpty()) {
        return;
    }
    // An empty report is stored as Null, not as an empty string.
    const QString report = DBMemo2->toPlainText();
    header.setValue(0, header.fieldIndex(QStringLiteral("parecer_desbloqueio")),
                    report.isEmpty() ? Variant::null() : Variant::text(report));
}

// FormShow runs inside ui::guard before the base's own show handling.
void TF_BloqueioProducaoDetalheDocumento::showEvent(QShowEvent* event) {
    ui::guard([this] { FormShow(); });
    TF_Single_Form5::showEvent(event);
}

void TF_BloqueioProducaoDetalheDocumento::FormShow() {
    // For operation 'B' the unlock and recall buttons are hidden; showModal sets 'D'.
    B_Desbloqueio->setVisible(V_TipoOperacao != QLatin1Char('B'));
    B_Rastreabilidade->setVisible(V_TipoOperacao != QLatin1Char('B'));
    // The commands in their fixed order, whatever order they were created in.
    for (QToolButton* button : {B_Novo, B_Grava, B_Desbloqueio, B_Sair}) {
        // Removing an action and adding it again moves it to the end. After the loop the four
        // buttons are last, in this order, after any other actions on the bar.
        for (QAction* action : ToolBar1->actions()) {
            if (ToolBar1->widgetForAction(action) == button) {
                ToolBar1->removeAction(action);
                ToolBar1->addAction(action);
                break;
            }
        }
    }
    // Applied again once the unlock button has been re-added to the bar.
    B_Desbloqueio->setVisible(V_TipoOperacao != QLatin1Char('B'));
    // The labels are reloaded on every show, and only for operation 'D'; for any other value the
    // grid stays closed.
    Qr_Lote_Entrada->close();
    if (V_TipoOperacao == QLatin1Char('D')) {
        Qr_Lote_Entrada->open();
    }
}

// With no header row the key parameter is set to a typed Null; otherwise the id is passed as a
// float.
void TF_BloqueioProducaoDetalheDocumento::Qr_Lote_EntradaBeforeOpen(Query& query) {
    const Variant key = headerValue(QStringLiteral("id_bloqueio_lote_entrada"));
    Param& param = query.paramByName(QStringLiteral("ID_BLOQUEIO_LOTE_ENTRADA"));
    if (key.isEmptyOrNull()) {
        param.setNull(ParamType::Float);
    } else {
        param.setAsFloat(key.toDouble());
    }
}

void TF_BloqueioProducaoDetalheDocumento::Qr_Lote_EntradaAfterOpen(Query& query) {
    query.setDisplayFormat(QStringLiteral("PESO"), QStringLiteral(",0.000"));
}

// Never returns normally. After the warning, focus moves to the box when it can take it, and Abort
// unwinds the calling handler.
void TF_BloqueioProducaoDetalheDocumento::refuseAt(QWidget* focus, const QString& text) {
    ui::warning(text);
    if (focus->isEnabled() && focus->isVisible()) {
        focus->setFocus();
    }
    throw Abort();
}

void TF_BloqueioProducaoDetalheDocumento::Edt_SetorResponsavelExit() {
    checkSectorCode(Edt_SetorResponsavel, Lbl_SetorResponsavel, QString());
}

void TF_BloqueioProducaoDetalheDocumento::Edt_MotivoBloqueioExit() {
    checkReasonCode(Edt_MotivoBloqueio, Lbl_MotivoBloqueio, QString(), QStringLiteral("Motivo Desbloqueio"),
                    V_TipoOperacao);
}

// Focus goes to the code box first. A cancelled or empty search leaves the box as it was. A choice
// is written as an integer and checked at once, as leaving the box would.
void TF_BloqueioProducaoDetalheDocumento::btnSetorResponsavelClick() {
    Edt_SetorResponsavel->setFocus();
    const Variant chosen = TF_PesquisaGlobal5::instance().Open(
        SqlText(QStringLiteral("PesquisaSetorResponsavel")).text(), 1, 2, 3, pgWordSearch, QString());
    if (!chosen.isEmptyOrNull()) {
        Edt_SetorResponsavel->setValue(chosen.toInt64());
        Edt_SetorResponsavelExit();
    }
}

// Works as for the sector, except that the search statement is restricted through V_TipoOperacao
// on TIPO_OPERACAO.
void TF_BloqueioProducaoDetalheDocumento::btnMotivoBloqueioClick() {
    Edt_MotivoBloqueio->setFocus();
    const Variant chosen = TF_PesquisaGlobal5::instance().Open(
        SqlText(QStringLiteral("PesquisaMotivoBloqueio"))
            .operationKind(QStringLiteral("TIPO_OPERACAO"), V_TipoOperacao)
            .text(),
        1, 2, 3, pgWordSearch, QString());
    if (!chosen.isEmptyOrNull()) {
        Edt_MotivoBloqueio->setValue(chosen.toInt64());
        Edt_MotivoBloqueioExit();
    }
}

// No confirmation is asked. A refusal aborts and the dialog stays open; otherwise it closes,
// accepted after a successful call and rejected after a failed one.
void TF_BloqueioProducaoDetalheDocumento::B_DesbloqueioClick() {
    checkRelease(
        {QStringLiteral("OPERAÇÃO NÃO PERMITIDA! É necessário informar o campo \"Setor Responsável\"."),
         QStringLiteral("OPERAÇÃO NÃO PERMITIDA! É necessário informar o campo \"Motivo Desbloqueio\"."),
         QStringLiteral("OPERAÇÃO NÃO PERMITIDA! Para realizar o Desbloqueio, é necessário informar o "
                        "Parecer!."),
         QStringLiteral("OPERAÇÃO NÃO PERMITIDA! Para realizar o Desbloqueio, é necessário informar o "
                        "Parecer com valor maior que 10 caracteres!.")});
    if (executeRelease()) {
        accept();
    } else {
        reject();
    }
}

void TF_BloqueioProducaoDetalheDocumento::checkRelease(const ReleaseTexts& texts) {
    // Each code is checked again as leaving its box would: the tool bar's button takes no focus, so
    // a code typed and never left would otherwise reach the server unchecked (unknown, inactive, or
    // a lock reason stamped on an unlock).
    if (Edt_SetorResponsavel->value() == 0) {
        refuseAt(Edt_SetorResponsavel, texts.setor);
    }
    Edt_SetorResponsavelExit();
    if (Edt_MotivoBloqueio->value() == 0) {
        refuseAt(Edt_MotivoBloqueio, texts.motivo);
    }
    Edt_MotivoBloqueioExit();
    // The report is trimmed before both checks. Example: "  ok  " counts 2 and is refused as
    // short, while 10 characters after trimming pass.
    const QString report = DBMemo2->toPlainText().trimmed();
    if (report.isEmpty()) {
        refuseAt(DBMemo2, texts.parecerVazio);
    }
    if (report.size() < kMinimumReport) {
        refuseAt(DBMemo2, texts.parecerCurto);
    }
}

// The typed report is copied into the header row first, so the value sent is the latest one.
bool TF_BloqueioProducaoDetalheDocumento::executeRelease() {
    try {
        if (headerEditing_) {
            postHeader();
        }
        Query& block = *Q_ExecutaOperacao;
        block.close();
        // A code that no row matches gives Null, which is no integer: the unlock fails as a whole.
        const Variant idSetor = BuscaValor(
            QStringLiteral("QUILA_PCP.SETOR_INDUSTRIA"), QStringLiteral("ID_SETOR_INDUSTRIA"),
            QStringLiteral("CODIGO_SETOR"), QString(), Variant::int64(Edt_SetorResponsavel->value()));
        block.paramByName(QStringLiteral("ID_SETOR_INDUSTRIA")).setAsInteger(idSetor.toInt64());
        const Variant idMotivo = BuscaValor(
            QStringLiteral("QUILA_PCP.MOTIVO_BLOQUEIO"), QStringLiteral("ID_MOTIVO_BLOQUEIO"),
            QStringLiteral("CODIGO_MOTIVO_BLOQUEIO"), QString(), Variant::int64(Edt_MotivoBloqueio->value()));
        block.paramByName(QStringLiteral("ID_MOTIVO_BLOQUEIO")).setAsInteger(idMotivo.toInt64());
        // The operation is always sent as 'D', whatever V_TipoOperacao holds.
        block.paramByName(QStringLiteral("TIPO_OPERACAO")).setAsString(QStringLiteral("D"));
        // The document number and the observation come from the header row; without a row they are
        // sent as Null.
        block.paramByName(QStringLiteral("NUMERO_DOCUMENTO"))
            .setValue(headerValue(QStringLiteral("numero_documento")));
        block.paramByName(QStringLiteral("OBSERVACAO")).setValue(headerValue(QStringLiteral("observacao")));
        // Without a header row (the document was unlocked meanwhile) the report typed is still sent.
        const Variant parecer = Qr_HistBloqueioLoteEntrada->isEmpty()
                                    ? Variant::text(DBMemo2->toPlainText())
                                    : headerValue(QStringLiteral("parecer_desbloqueio"));
        block.paramByName(QStringLiteral("PARECER_DESBLOQUEIO")).setValue(parecer);
        // The id is taken from the header query's parameter rather than its row, so it is set even
        // when the row is gone.
        block.paramByName(QStringLiteral("ID_BLOQUEIO_LOTE_ENTRADA"))
            .setValue(
                Qr_HistBloqueioLoteEntrada->paramByName(QStringLiteral("id_bloqueio_lote_entrada")).value());
        block.execSql();
    } catch (const Abort&) {
        throw;
    } catch (const std::exception& e) {
        ui::error(QStringLiteral("Falha ao gravar dados do Bloqueio!\n") + failureText(e));
        return false;
    }
    return true;
}

}  // namespace qe::quality
