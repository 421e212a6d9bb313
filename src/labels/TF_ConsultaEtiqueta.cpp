/*
 * A window that looks up one label's box from a scanned code. FormShow locks the code field and
 * hands its text to ProcessarLeitura, which reads the layout for the code's length, cuts out the
 * box number and opens Q_LoteEntrada for it. Opening Q_LoteEntrada fills the detail labels and the
 * address, then starts the box's history in Q_Operacoes without waiting. The history drives the
 * painted list through OperacoesModel, and the status panel repaints on each opening and closing.
 * Any failed read stops the lookup with an alert from the shared message dialog.
 */
#include "labels/TF_ConsultaEtiqueta.h"

#include "data/Query.h"
#include "data/QuilaRoutines.h"
#include "dialogs/alert/SoundDevice.h"
#include "dialogs/alert/TF_ImpressaoEtiquetasMensagem.h"
#include "labels/BarcodeLayout.h"
#include "labels/OperacoesModel.h"
#include "labels/TF_ConsultaEtiquetaDetalhe.h"
#include "labels/TF_ConsultaEtiquetaEnderecamento.h"
#include "labels/sql/LabelsSql.h"
#include "ui/Guard.h"
#include "ui/grid/CellText.h"

#include <QAction>
#include <QClipboard>
#include <QEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace qe::labels {

namespace {

// This is the display format of the three weight fields, set again at every opening of
// Q_LoteEntrada.
const QString kPesoFormat = QStringLiteral("##,###,##0.000");
const QColor kSectionTitle(0, 102, 151);

// A section title: white bold text on the system's blue.
QLabel* sectionTitle(const QString& text, QWidget* parent) {
    auto* title = new QLabel(text, parent);
    // The name drops the spaces: "Detalhes Etiqueta" gives "lblTituloDetalhesEtiqueta".
    title->setObjectName(QStringLiteral("lblTitulo") + QString(text).remove(QLatin1Char(' ')));
    title->setAutoFillBackground(true);
    QPalette palette = title->palette();
    palette.setColor(QPalette::Window, kSectionTitle);
    palette.setColor(QPalette::WindowText, Qt::white);
    title->setPalette(palette);
    QFont font = title->font();
    font.setBold(true);
    title->setFont(font);
    title->setContentsMargins(6, 3, 6, 3);
    return title;
}

// Only exactly 0 and 1 get their own colours. Any other value, such as 2 or 0.5, gets the same
// grey PintarStatus shows while the history is closed.
QColor statusColour(double cor) {
    if (cor == 0) {
        return {0, 128, 0};
    }
    if (cor == 1) {
        return {255, 0, 0};
    }
    return {128, 128, 128};
}

}  // namespace

TF_ConsultaEtiqueta::TF_ConsultaEtiqueta(Database& database, QWidget* parent)
    : TF_Single_Form5(parent), database_(database) {
    // All three queries are children of the window. They must exist before FormCreate, which wires
    // their callbacks and builds the history model on Q_Operacoes.
    Q_LoteEntrada = new Query(database, this);
    Q_LoteEntrada->setObjectName(QStringLiteral("Q_LoteEntrada"));
    Q_LoteEntrada->setSql(labelsSql(QStringLiteral("Q_LoteEntrada")));
    // Both are looked up by box number: their plans serve every box, and planning the history's
    // sixteen selects costs more than running them.
    Q_LoteEntrada->setKeepPlan(true);
    Q_Operacoes = new Query(database, this);
    Q_Operacoes->setObjectName(QStringLiteral("Q_Operacoes"));
    Q_Operacoes->setSql(labelsSql(QStringLiteral("Q_Operacoes")));
    Q_Operacoes->setKeepPlan(true);
    Q_ParametoCodigoBarras = new Query(database, this);
    Q_ParametoCodigoBarras->setObjectName(QStringLiteral("Q_ParametoCodigoBarras"));
    Q_ParametoCodigoBarras->setSql(labelsSql(QStringLiteral("Q_ParametoCodigoBarras")));
    // The layout query is reopened at every read with a new code length, so keeping its plan saves
    // replanning.
    Q_ParametoCodigoBarras->setKeepPlan(true);
    FormCreate();
}

TF_ConsultaEtiqueta::~TF_ConsultaEtiqueta() = default;

void TF_ConsultaEtiqueta::FormCreate() {
    setObjectName(QStringLiteral("TF_ConsultaEtiqueta"));
    setWindowTitle(QStringLiteral("Consulta Etiqueta"));
    // A single message dialog is created here and reused by every Alerta.
    mensagem = new dialogs::TF_ImpressaoEtiquetasMensagem(this);

    B_Sair->setText(QStringLiteral("<F10> &Sair"));
    btnLocalizar = addToolButton(QStringLiteral("btnLocalizar"), QStringLiteral("<F9> &Localizar"),
                                 QStringLiteral("Localiza Etiqueta"));
    B_DetalhesEtiqueta = addToolButton(QStringLiteral("B_DetalhesEtiqueta"), QStringLiteral("Detalhes"),
                                       QStringLiteral("Detalhes Etiqueta"));
    // The button stays off until Q_LoteEntrada opens with a row.
    B_DetalhesEtiqueta->setEnabled(false);
    ui::connectGuarded(btnLocalizar, &QToolButton::clicked, this, [this] { btnLocalizarClick(); });
    ui::connectGuarded(B_DetalhesEtiqueta, &QToolButton::clicked, this,
                       [this] { B_DetalhesEtiquetaClick(); });

    // F9 and F10 work while their buttons are hidden too.
    actLocalizar = new QAction(this);
    actLocalizar->setObjectName(QStringLiteral("actLocalizar"));
    actLocalizar->setShortcut(QKeySequence(Qt::Key_F9));
    actLocalizar->setShortcutContext(Qt::WindowShortcut);
    addAction(actLocalizar);
    ui::connectGuarded(actLocalizar, &QAction::triggered, this, [this] { btnLocalizarClick(); });
    actSair = new QAction(this);
    actSair->setObjectName(QStringLiteral("actSair"));
    actSair->setShortcut(QKeySequence(Qt::Key_F10));
    actSair->setShortcutContext(Qt::WindowShortcut);
    addAction(actSair);
    // F10 clicks B_Sair, so it does exactly what that button's handler does.
    ui::connectGuarded(actSair, &QAction::triggered, this, [this] { B_Sair->click(); });

    QWidget* area = clientArea();
    auto* columns = new QHBoxLayout(area);
    columns->setContentsMargins(8, 8, 8, 8);
    columns->setSpacing(10);

    auto* left = new QVBoxLayout;
    left->setSpacing(6);
    left->addWidget(sectionTitle(QStringLiteral("Leitura"), area));
    edtCodBar = new QLineEdit(area);
    edtCodBar->setObjectName(QStringLiteral("edtCodBar"));
    QFont big = edtCodBar->font();
    big.setPointSize(big.pointSize() * 2);
    big.setBold(true);
    edtCodBar->setFont(big);
    left->addWidget(edtCodBar);

    left->addWidget(sectionTitle(QStringLiteral("Detalhes Etiqueta"), area));
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(4);
    // Each detail's label name is the value's name with its first three characters replaced:
    // "txtProduto" gives "lblProduto". The value is registered in details_ with its field, which
    // MostrarDetalhes fills and detalhe searches.
    const auto addDetail = [&](const QString& caption, const char* name, const char* field, bool weight) {
        const int row = grid->rowCount();
        auto* label = new QLabel(caption, area);
        label->setObjectName(QStringLiteral("lbl") + QString::fromLatin1(name).mid(3));
        auto* value = new QLabel(area);
        value->setObjectName(QString::fromLatin1(name));
        value->setFrameShape(QFrame::StyledPanel);
        // Copied from its menu: selectable text would give each value a text document, which lays
        // out and paints several times slower and is redone at every lookup.
        auto* copy = new QAction(QStringLiteral("Copiar"), value);
        // The copy action is named the same way, for example "actCopiarProduto".
        copy->setObjectName(QStringLiteral("actCopiar") + QString::fromLatin1(name).mid(3));
        connect(copy, &QAction::triggered, value,
                [value] { QGuiApplication::clipboard()->setText(value->text()); });
        value->addAction(copy);
        value->setContextMenuPolicy(Qt::ActionsContextMenu);
        if (weight) {
            value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
        grid->addWidget(label, row, 0);
        grid->addWidget(value, row, 1);
        details_.push_back({value, QString::fromLatin1(field), weight});
    };
    addDetail(QStringLiteral("Produto"), "txtProduto", "DESCRICAO", false);
    addDetail(QStringLiteral("Lote"), "txtLote", "NUMERO_LOTE", false);
    addDetail(QStringLiteral("Quantidade"), "txtQuantidade", "QUANTIDADE", false);
    addDetail(QStringLiteral("Peso Bruto"), "txtPesoBruto", "PESO_BRUTO", true);
    addDetail(QStringLiteral("Tara"), "txtTara", "TARA_TOTAL", true);
    addDetail(QStringLiteral("Peso Líquido"), "txtPesoLiquido", "PESO_LIQUIDO", true);
    addDetail(QStringLiteral("Almoxarifado"), "txtAlmoxarifado", "ALMOXARIFADO", false);
    addDetail(QStringLiteral("Câmara"), "txtCamara", "CAMARA", false);
    {
        const int row = grid->rowCount();
        auto* label = new QLabel(QStringLiteral("Endereço"), area);
        label->setObjectName(QStringLiteral("lblEnderecoTitulo"));
        lblEndereco = new QLabel(area);
        lblEndereco->setObjectName(QStringLiteral("lblEndereco"));
        QPalette palette = lblEndereco->palette();
        palette.setColor(QPalette::WindowText, QColor(0, 0, 192));
        lblEndereco->setPalette(palette);
        QFont font = lblEndereco->font();
        font.setUnderline(true);
        lblEndereco->setFont(font);
        grid->addWidget(label, row, 0);
        grid->addWidget(lblEndereco, row, 1);
    }
    addDetail(QStringLiteral("Ordem Produção"), "txtOrdemProducao", "ID_TABELA_PCP", false);
    addDetail(QStringLiteral("SIF"), "txtSIF", "CODIGO_SIF", false);
    addDetail(QStringLiteral("Data Produção"), "txtDataProducao", "DATA_PRODUCAO", false);
    addDetail(QStringLiteral("Emissão"), "txtEmissao", "DATA_ETIQUETA", false);
    addDetail(QStringLiteral("Data Validade"), "txtDataValidade", "DATA_VALIDADE", false);
    addDetail(QStringLiteral("Pallet"), "txtPallet", "ID_PALLET", false);
    addDetail(QStringLiteral("Situação Pallet"), "txtSituacaoPallet", "SITUACAO_PALLET", false);
    addDetail(QStringLiteral("Habilitação"), "txtHabilitacao", "SIGLA", false);
    {
        const int row = grid->rowCount();
        auto* label = new QLabel(QStringLiteral("Status"), area);
        label->setObjectName(QStringLiteral("lblStatus"));
        pnlStatus = new QFrame(area);
        pnlStatus->setObjectName(QStringLiteral("pnlStatus"));
        // The background must fill automatically, or the Window colour PintarStatus puts in the
        // palette would not show.
        pnlStatus->setAutoFillBackground(true);
        pnlStatus->setMinimumHeight(34);
        auto* statusLayout = new QHBoxLayout(pnlStatus);
        statusLayout->setContentsMargins(6, 2, 6, 2);
        txtStatus = new QLabel(pnlStatus);
        txtStatus->setObjectName(QStringLiteral("txtStatus"));
        txtStatus->setAlignment(Qt::AlignCenter);
        QFont font = txtStatus->font();
        font.setBold(true);
        font.setPointSize(font.pointSize() + 4);
        txtStatus->setFont(font);
        QPalette palette = txtStatus->palette();
        palette.setColor(QPalette::WindowText, Qt::white);
        txtStatus->setPalette(palette);
        statusLayout->addWidget(txtStatus);
        grid->addWidget(label, row, 0);
        grid->addWidget(pnlStatus, row, 1);
    }
    // The value column takes any extra width, and the label column stays at its natural size.
    grid->setColumnStretch(1, 1);
    left->addLayout(grid);
    left->addStretch(1);
    // The left column and the history share the width in a 5 to 6 ratio.
    columns->addLayout(left, 5);

    auto* right = new QVBoxLayout;
    right->setSpacing(6);
    right->addWidget(sectionTitle(QStringLiteral("Histórico"), area));
    ctrlgrdOperacao = new QListView(area);
    ctrlgrdOperacao->setObjectName(QStringLiteral("ctrlgrdOperacao"));
    operacoes = new OperacoesModel(*Q_Operacoes, ctrlgrdOperacao);
    ctrlgrdOperacao->setModel(operacoes);
    ctrlgrdOperacao->setItemDelegate(new OperacaoDelegate(ctrlgrdOperacao));
    ctrlgrdOperacao->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The delegate's sizeHint is the same for every row, so the view can measure one item and
    // reuse the size.
    ctrlgrdOperacao->setUniformItemSizes(true);
    ctrlgrdOperacao->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Adjust lays the items out again on resize, and the delegate's panels follow the new viewport
    // width.
    ctrlgrdOperacao->setResizeMode(QListView::Adjust);
    ctrlgrdOperacao->setSelectionMode(QAbstractItemView::NoSelection);
    ctrlgrdOperacao->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ctrlgrdOperacao->setFocusPolicy(Qt::NoFocus);
    right->addWidget(ctrlgrdOperacao, 1);
    columns->addLayout(right, 6);

    // The details follow Q_LoteEntrada, and the status panel repaints on every opening and closing
    // of the history.
    Q_LoteEntrada->afterOpen = [this](Query&) { Q_LoteEntradaAfterOpen(); };
    Q_LoteEntrada->afterClose = [this](Query&) { Q_LoteEntradaAfterClose(); };
    Q_Operacoes->afterOpen = [this](Query&) { PintarStatus(); };
    Q_Operacoes->afterClose = [this](Query&) { PintarStatus(); };
    // A failure while the history is fetched in the background is rethrown inside ui::guard, like
    // the window's other handlers, instead of being lost.
    Q_Operacoes->fetchFailed = [](std::exception_ptr failure) {
        ui::guard([&] { std::rethrow_exception(failure); });
    };

    // This first paint runs with both queries closed: the status is empty on grey and every detail
    // is blank.
    PintarStatus();
    MostrarDetalhes();
    resize(1180, 680);
}

// This is a linear search by object name; it returns nullptr when no detail value has that name.
QLabel* TF_ConsultaEtiqueta::detalhe(const QString& objectName) const {
    for (const Detail& d : details_) {
        if (d.value->objectName() == objectName) {
            return d.value;
        }
    }
    return nullptr;
}

void TF_ConsultaEtiqueta::AbrirFormModoConsulta(const QString& numeroEtiqueta) {
    // A blank or whitespace-only number returns without showing the window. Otherwise exec blocks
    // until the window closes, and FormShow reads the text at the first show.
    if (numeroEtiqueta.trimmed().isEmpty()) {
        return;
    }
    edtCodBar->setText(numeroEtiqueta);
    exec();
}

void TF_ConsultaEtiqueta::showEvent(QShowEvent* event) {
    TF_Single_Form5::showEvent(event);
    // shown_ makes the lookup run only on the first show, not each time the window is shown again.
    if (!shown_) {
        shown_ = true;
        // After the window is on screen, so that an alert of the first lookup shows over it.
        QTimer::singleShot(0, this, [this] { ui::guard([this] { FormShow(); }); });
    }
}

void TF_ConsultaEtiqueta::FormShow() {
    edtCodBar->setReadOnly(true);
    QPalette palette = edtCodBar->palette();
    palette.setColor(QPalette::Base, QColor(212, 208, 200));
    edtCodBar->setPalette(palette);
    // The code is trimmed before use; an empty code leaves the details blank and hides the button
    // all the same.
    DadosEntrada = edtCodBar->text().trimmed();
    if (!DadosEntrada.isEmpty()) {
        ProcessarLeitura();
    }
    // Hiding the toolbar action that holds btnLocalizar hides the button itself.
    for (QAction* action : ToolBar1->actions()) {
        if (ToolBar1->widgetForAction(action) == btnLocalizar) {
            action->setVisible(false);
        }
    }
}

void TF_ConsultaEtiqueta::AbrirParametroCodigoBarras(const QString& colunaRelacionada, int campoChave) {
    abrirParametroCodigoBarras(*Q_ParametoCodigoBarras, colunaRelacionada, campoChave);
}

void TF_ConsultaEtiqueta::ProcessarLeitura() {
    if (DadosEntrada.isEmpty()) {
        return;
    }
    // The layout and the print setting are read again for every code here, unlike BarcodeReader,
    // which keeps both.
    const BarcodeLayout layout = lerLayout(*Q_ParametoCodigoBarras, int(DadosEntrada.size()));
    const std::optional<QString> numero = numeroCaixa(DadosEntrada, layout, imprimeEmpresa(database_));
    // A code too short for its layout, for example 12 characters where 9 are needed from position
    // 5, stops here with an alert.
    if (!numero) {
        Alerta(QStringLiteral("Código de barra inválido !"));
        return;
    }
    numero_caixa = *numero;
    // The field now shows the box number instead of the raw code.
    edtCodBar->setText(numero_caixa);
    LocalizarCaixa(numero_caixa);
    // A box number the query does not find clears the field before the alert; a found box sounds
    // the beep.
    if (Q_LoteEntrada->isEmpty()) {
        edtCodBar->clear();
        Alerta(QStringLiteral("Caixa não localizada !"));
        return;
    }
    SomOk();
}

void TF_ConsultaEtiqueta::LocalizarCaixa(const QString& numero) {
    // The query is closed before the parameter is set so that the new box number is used when it
    // opens. The number is trimmed, so surrounding spaces from the field never reach the query.
    Q_LoteEntrada->close();
    Q_LoteEntrada->paramByName(QStringLiteral("numero_caixa")).setAsString(numero.trimmed());
    Q_LoteEntrada->open();
}

void TF_ConsultaEtiqueta::SomOk() {
    try {
        dialogs::SoundDevice::current().beep();
    } catch (...) {
        // A silent workstation never stops the lookup.
    }
}

void TF_ConsultaEtiqueta::btnLocalizarClick() {
    // The field's text is used as a box number directly, without the barcode layout.
    LocalizarCaixa(edtCodBar->text());
}

void TF_ConsultaEtiqueta::Q_LoteEntradaAfterOpen() {
    const bool hasRow = !Q_LoteEntrada->isEmpty();
    B_DetalhesEtiqueta->setEnabled(hasRow);
    // The formats are set again at every opening before MostrarDetalhes reads them through
    // displayFormat.
    for (const char* field : {"PESO_BRUTO", "TARA_TOTAL", "PESO_LIQUIDO"}) {
        Q_LoteEntrada->setDisplayFormat(QString::fromLatin1(field), kPesoFormat);
    }
    if (hasRow) {
        // Closing the history first resets the list and repaints the status, so the previous box's
        // history never shows beside the new box.
        Q_Operacoes->close();
        Q_Operacoes->paramByName(QStringLiteral("NUMERO_CAIXA"))
            .setAsString(Q_LoteEntrada->fieldByName(QStringLiteral("NUMERO_CAIXA")).asString());
        // The window paints the box's data while the server reads its history.
        Q_Operacoes->openAsync();
    }
    // With no row the address is empty, and that also turns off the address's hover and click
    // handling, which all return on empty text.
    lblEndereco->setText(hasRow ? Q_LoteEntrada->fieldByName(QStringLiteral("ENDERECO")).asString()
                                : QString());
    MostrarDetalhes();
}

void TF_ConsultaEtiqueta::Q_LoteEntradaAfterClose() {
    // Only the button changes here; the detail labels keep their text until MostrarDetalhes runs
    // at the next opening.
    B_DetalhesEtiqueta->setEnabled(false);
}

void TF_ConsultaEtiqueta::MostrarDetalhes() {
    Query& q = *Q_LoteEntrada;
    // Columns are looked up for each detail, and a field the query lacks, like a closed or empty
    // query, gives empty text. The values come from the current record.
    const bool hasRow = q.active() && !q.isEmpty();
    for (const Detail& d : details_) {
        const int column = hasRow ? q.fieldIndex(d.field) : -1;
        d.value->setText(column < 0 ? QString()
                                    : ui::cellText(q, q.recNo(), column, q.displayFormat(column)));
    }
}

void TF_ConsultaEtiqueta::PintarStatus() {
    Query& q = *Q_Operacoes;
    QColor colour(128, 128, 128);
    QString status;
    // When the history is open but empty, the status text is empty and the colour is
    // statusColour(0). When it is closed, the text is empty and the panel is grey.
    if (q.active()) {
        const bool hasRow = !q.isEmpty();
        // Both the status and the colour come from the history's first row.
        status = hasRow ? q.text(0, q.fieldIndex(QStringLiteral("STATUS"))) : QString();
        colour = statusColour(hasRow ? q.value(0, q.fieldIndex(QStringLiteral("COR"))).toDouble() : 0);
    }
    txtStatus->setText(status);
    QPalette palette = pnlStatus->palette();
    palette.setColor(QPalette::Window, colour);
    pnlStatus->setPalette(palette);
}

void TF_ConsultaEtiqueta::Alerta(const QString& texto) {
    // The shared dialog is set to show only the text and one button, then blocks until it is
    // closed.
    mensagem->Label1->setText(QString());
    mensagem->Panel1->setText(texto);
    mensagem->SpeedButton1->setVisible(true);
    mensagem->SpeedButton2->setVisible(false);
    mensagem->SpeedButton3->setVisible(false);
    mensagem->exec();
}

void TF_ConsultaEtiqueta::B_DetalhesEtiquetaClick() {
    // Without a loaded box there is nothing to show, so the call returns.
    if (!B_DetalhesEtiqueta->isEnabled()) {
        return;
    }
    TF_ConsultaEtiquetaDetalhe view(database_, this);
    // The detail view gets the current row's ID_LOTE_ENTRADA as a float.
    view.exibirDetalhes(Q_LoteEntrada->fieldByName(QStringLiteral("ID_LOTE_ENTRADA")).asFloat());
}

void TF_ConsultaEtiqueta::lblEnderecoClick() {
    if (lblEndereco->text().isEmpty()) {
        return;
    }
    TF_ConsultaEtiquetaEnderecamento view(database_, this);
    Query& q = *view.Q_Enderecamento;
    q.close();
    q.paramByName(QStringLiteral("id_lote_entrada"))
        .setAsFloat(Q_LoteEntrada->fieldByName(QStringLiteral("ID_LOTE_ENTRADA")).asFloat());
    // The history view's query is opened before the view is shown, so an empty history gives an
    // alert and the view never appears.
    q.open();
    if (q.isEmpty()) {
        Alerta(QStringLiteral("Etiqueta sem Histórico de Endereçamento!"));
        return;
    }
    view.exec();
}

void TF_ConsultaEtiqueta::lblEnderecoMouseEnter() {
    if (lblEndereco->text().isEmpty()) {
        return;
    }
    // The cursor is set on the whole window, not only on the label; leaving the label unsets it.
    setCursor(Qt::PointingHandCursor);
    QFont font = lblEndereco->font();
    font.setBold(true);
    // Hovering makes the address bold while keeping its underline; leaving restores normal weight.
    font.setUnderline(true);
    lblEndereco->setFont(font);
}

void TF_ConsultaEtiqueta::lblEnderecoMouseLeave() {
    if (lblEndereco->text().isEmpty()) {
        return;
    }
    unsetCursor();
    QFont font = lblEndereco->font();
    font.setBold(false);
    font.setUnderline(true);
    lblEndereco->setFont(font);
}

bool TF_ConsultaEtiqueta::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lblEndereco) {
        switch (event->type()) {
            case QEvent::Enter:
                ui::guard([this] { lblEnderecoMouseEnter(); });
                break;
            case QEvent::Leave:
                ui::guard([this] { lblEnderecoMouseLeave(); });
                break;
            case QEvent::MouseButtonRelease:
                // A left-button release on the address is consumed after the click runs. Enter and
                // leave run their handlers and still pass the event to the base class.
                if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                    ui::guard([this] { lblEnderecoClick(); });
                    return true;
                }
                break;
            default:
                break;
        }
    }
    return TF_Single_Form5::eventFilter(watched, event);
}

}  // namespace qe::labels
