/*
 * Panel where a box list is built by scanning, pasting or loading a file, then shown in a grid
 * with totals. Codes pass through adicionarCodigos, which gets box numbers from the barcode
 * reader. Numbers already known pass through adicionarCaixas. Both end in adicionar, which looks
 * up in the database only the numbers the model has not seen, then appends the rows. Every change
 * refreshes the totals label and the buttons that need rows. gravarChaves writes the distinct
 * valid numbers under kChaveListaCaixas as a key list.
 */
#include "quality/boxlist/BoxListPanel.h"

#include "data/Database.h"
#include "data/Errors.h"
#include "data/Query.h"
#include "data/QuilaRoutines.h"
#include "labels/BarcodeLayout.h"
#include "quality/boxlist/BoxListModel.h"
#include "quality/boxlist/BoxListParser.h"
#include "quality/sql/SqlText.h"
#include "ui/EnterKey.h"
#include "ui/Guard.h"
#include "ui/Messages.h"
#include "ui/spreadsheet/SpreadsheetWriter.h"

#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace qe::quality {

namespace {

// Wraps each string as a text value, the form the key-list writer takes.
QList<Variant> textos(const QStringList& valores) {
    QList<Variant> lista;
    lista.reserve(valores.size());
    for (const QString& valor : valores) {
        lista.append(Variant::text(valor));
    }
    return lista;
}

// Which of these box numbers some label carries. They travel as one bound text, a number a line
// (a code never holds a line break): looking up is not worth a key list written row by row.
QHash<QString, bool> localizar(const QStringList& caixas) {
    QHash<QString, bool> localizadas;
    if (caixas.isEmpty()) {
        return localizadas;
    }
    // Every number starts as not found, so one the query does not return stays recorded as false
    // and is not looked up again. Example: "1" and "2" with only "2" returned gives 1 → false, 2 →
    // true.
    for (const QString& caixa : caixas) {
        localizadas.insert(caixa, false);
    }
    Query q(dataBase());
    q.setSql(sqlText(QStringLiteral("ListaCaixas_Localizadas")));
    q.paramByName(QStringLiteral("CAIXAS")).setAsString(caixas.join(u'\n'));
    q.open();
    for (int row = 0; row < q.recordCount(); ++row) {
        localizadas.insert(q.text(row, 0), true);
    }
    return localizadas;
}

// A text-only tool button, owned by `parent`, with its object name, caption and tip set.
QToolButton* botao(QWidget* parent, const char* name, const QString& text, const QString& tip) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(text);
    button->setToolTip(tip);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

}  // namespace

BoxListPanel::BoxListPanel(QWidget* parent) : QGroupBox(QStringLiteral("Lista de Caixas"), parent) {
    setObjectName(QStringLiteral("gbListaCaixas"));
    model_ = new BoxListModel(this);

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(4);
    edtLeituraCaixa = new QLineEdit(this);
    edtLeituraCaixa->setObjectName(QStringLiteral("edtLeituraCaixa"));
    edtLeituraCaixa->setPlaceholderText(QStringLiteral("Leia ou digite a caixa e tecle Enter"));
    // A hand scanner ends each code with Enter: it adds the code here and the next scan follows,
    // instead of moving on to the next control.
    edtLeituraCaixa->setProperty(ui::kHandlesEnterProperty, true);
    layout->addWidget(edtLeituraCaixa);

    // Two rows of three, so that the commands keep their names in a narrow column.
    auto* buttons = new QGridLayout;
    buttons->setSpacing(2);
    btnColarCaixas = botao(this, "btnColarCaixas", QStringLiteral("Colar"),
                           QStringLiteral("Acrescenta as caixas copiadas (uma coluna de planilha ou texto)"));
    btnArquivoCaixas = botao(this, "btnArquivoCaixas", QStringLiteral("Arquivo..."),
                             QStringLiteral("Acrescenta as caixas de um arquivo .txt, .csv ou .xlsx"));
    btnRemoverCaixas = botao(this, "btnRemoverCaixas", QStringLiteral("Remover"),
                             QStringLiteral("Remove as linhas selecionadas"));
    btnLimparCaixas =
        botao(this, "btnLimparCaixas", QStringLiteral("Limpar"), QStringLiteral("Esvazia a lista"));
    btnCopiarCaixas = botao(this, "btnCopiarCaixas", QStringLiteral("Copiar"),
                            QStringLiteral("Copia a lista para a área de transferência"));
    btnExportarCaixas = botao(this, "btnExportarCaixas", QStringLiteral("Exportar"),
                              QStringLiteral("Exporta a lista para uma planilha .xlsx"));
    int posicao = 0;
    for (QToolButton* b : {btnColarCaixas, btnArquivoCaixas, btnRemoverCaixas, btnLimparCaixas,
                           btnCopiarCaixas, btnExportarCaixas}) {
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Position / 3 gives the row and position % 3 the column. Example: Limpar at position 3
        // goes to row 1, column 0.
        buttons->addWidget(b, posicao / 3, posicao % 3);
        ++posicao;
    }
    layout->addLayout(buttons);

    grdListaCaixas = new QTableView(this);
    grdListaCaixas->setObjectName(QStringLiteral("grdListaCaixas"));
    grdListaCaixas->setModel(model_);
    grdListaCaixas->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdListaCaixas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdListaCaixas->verticalHeader()->setDefaultSectionSize(grdListaCaixas->fontMetrics().height() + 4);
    grdListaCaixas->verticalHeader()->setVisible(false);
    // The code read takes what the box and the situation leave: long barcodes are cut in the middle.
    grdListaCaixas->setTextElideMode(Qt::ElideMiddle);
    grdListaCaixas->horizontalHeader()->setSectionResizeMode(BoxListModel::CodigoLido, QHeaderView::Stretch);
    // Box numbers (up to 14 characters) and situations always whole; the code read takes the rest.
    const QFontMetrics metrics = grdListaCaixas->fontMetrics();
    // Cell padding: the focus frame margin plus one pixel on each side, and 8 more.
    const int margin = 2 * (grdListaCaixas->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1) + 8;
    grdListaCaixas->setColumnWidth(BoxListModel::Caixa,
                                   metrics.horizontalAdvance(QStringLiteral("99999999999999")) + margin);
    int situacao = 0;
    // These are the texts BoxListModel::texto returns. The widest one sets the column width, so
    // the two lists must stay in step.
    for (const char* texto : {"Localizada", "Não localizada", "Código inválido", "Repetida"}) {
        situacao = std::max(situacao, metrics.horizontalAdvance(QString::fromUtf8(texto)));
    }
    grdListaCaixas->setColumnWidth(BoxListModel::Situacao, situacao + margin);
    // Never narrower than the box and the situation beside a useful part of the code read: the
    // panel widens rather than scroll them out of sight.
    const int frame =
        2 * grdListaCaixas->frameWidth() +
        grdListaCaixas->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grdListaCaixas);
    // The box column, the situation column, ten digits of the code read, and the frame plus a
    // vertical scroll bar.
    grdListaCaixas->setMinimumWidth(grdListaCaixas->columnWidth(BoxListModel::Caixa) + situacao + margin +
                                    metrics.horizontalAdvance(QStringLiteral("9999999999")) + margin + frame);
    layout->addWidget(grdListaCaixas, 1);

    lblTotaisListaCaixas = new QLabel(this);
    lblTotaisListaCaixas->setObjectName(QStringLiteral("lblTotaisListaCaixas"));
    lblTotaisListaCaixas->setWordWrap(true);
    layout->addWidget(lblTotaisListaCaixas);
    // Shows zero counts and disables the buttons that need rows while the list is still empty.
    atualizarTotais();

    ui::connectGuarded(edtLeituraCaixa, &QLineEdit::returnPressed, this, [this] { lerLeitura(); });
    ui::connectGuarded(btnColarCaixas, &QToolButton::clicked, this, [this] { colar(); });
    ui::connectGuarded(btnArquivoCaixas, &QToolButton::clicked, this, [this] { abrirArquivo(); });
    ui::connectGuarded(btnRemoverCaixas, &QToolButton::clicked, this, [this] { removerSelecionadas(); });
    ui::connectGuarded(btnLimparCaixas, &QToolButton::clicked, this, [this] { limpar(); });
    ui::connectGuarded(btnCopiarCaixas, &QToolButton::clicked, this, [this] { copiar(); });
    ui::connectGuarded(btnExportarCaixas, &QToolButton::clicked, this, [this] { exportar(); });
}

// Any row makes the list count as in use, even when no row is valid. In that case gravarChaves
// turns it down.
bool BoxListPanel::ativa() const {
    return model_->rowCount() > 0;
}

// Writes each valid number once. Keys left under kChaveListaCaixas by an earlier list are cleared
// before the new ones are written.
void BoxListPanel::gravarChaves() {
    const QStringList caixas = model_->caixas();
    if (caixas.isEmpty()) {
        ui::refuse(
            QStringLiteral("ATENÇÃO! A Lista de Caixas não tem nenhuma caixa válida. Corrija ou limpe a "
                           "lista. Por favor verifique."));
    }
    LimparClausulaIn(kChaveListaCaixas);
    GravarClausulaInLista(kChaveListaCaixas, textos(caixas));
}

void BoxListPanel::adicionarCodigos(const QStringList& codigos) {
    if (codigos.isEmpty()) {
        return;
    }
    // One reader decodes every code of this call into a box number, or none when the code does not
    // match.
    labels::BarcodeReader leitor(dataBase());
    std::vector<std::optional<QString>> caixas;
    caixas.reserve(std::size_t(codigos.size()));
    for (const QString& codigo : codigos) {
        caixas.push_back(leitor.numeroCaixa(codigo));
    }
    adicionar(codigos, caixas);
}

void BoxListPanel::adicionarCaixas(const QStringList& numeros) {
    // Numbers given directly serve as their own box numbers. An empty one is shown as invalid by
    // the model.
    adicionar(numeros, std::vector<std::optional<QString>>(numeros.begin(), numeros.end()));
}

void BoxListPanel::adicionar(const QStringList& codigos, const std::vector<std::optional<QString>>& caixas) {
    if (codigos.isEmpty()) {
        return;
    }
    // The lookup runs before the rows are added, because the model merges it while inserting. A
    // number already in the model costs no query.
    model_->adicionar(codigos, caixas, localizar(model_->desconhecidas(caixas)));
    // The newest rows come into view.
    grdListaCaixas->scrollToBottom();
    atualizarTotais();
}

void BoxListPanel::lerLeitura() {
    const QString texto = edtLeituraCaixa->text();
    // The field is emptied before the codes are handled, so it is ready for the next scan whatever
    // the adding does.
    edtLeituraCaixa->clear();
    adicionarCodigos(BoxListParser::codigosDoTexto(texto));
}

void BoxListPanel::colar() {
    adicionarCodigos(BoxListParser::codigosDoTexto(QApplication::clipboard()->text()));
}

void BoxListPanel::abrirArquivo() {
    const QString caminho = ui::MessageService::current().openFileName(
        {QStringLiteral("Abrir Lista de Caixas"),
         {QStringLiteral("Listas de caixas (*.xlsx *.csv *.txt)"), QStringLiteral("Todos os arquivos (*)")}});
    // An empty path means no file was chosen, and nothing is read.
    if (!caminho.isEmpty()) {
        lerArquivo(caminho);
    }
}

void BoxListPanel::lerArquivo(const QString& caminho) {
    QStringList codigos;
    try {
        codigos = BoxListParser::codigosDoArquivo(caminho);
    } catch (const Error& e) {
        ui::refuse(e.message());
    }
    if (codigos.isEmpty()) {
        ui::refuse(QStringLiteral("ATENÇÃO! O arquivo não contém nenhuma caixa."));
    }
    adicionarCodigos(codigos);
}

void BoxListPanel::removerSelecionadas() {
    QList<int> linhas;
    // Rows are selected whole, so there is one index per selected row. The model sorts them and
    // removes duplicates itself.
    for (const QModelIndex& index : grdListaCaixas->selectionModel()->selectedRows()) {
        linhas.append(index.row());
    }
    model_->remover(linhas);
    atualizarTotais();
}

void BoxListPanel::limpar() {
    model_->limpar();
    edtLeituraCaixa->clear();
    atualizarTotais();
}

// A tab-separated header line and then one line per row, holding exactly the texts the grid shows.
// There is a line break after the last row, so it pastes into a spreadsheet as columns.
QString BoxListPanel::comoTexto() const {
    QStringList linhas;
    QStringList cabecalho;
    for (int c = 0; c < BoxListModel::ColumnCount; ++c) {
        cabecalho.append(model_->headerData(c, Qt::Horizontal).toString());
    }
    linhas.append(cabecalho.join(u'\t'));
    for (int row = 0; row < model_->rowCount(); ++row) {
        QStringList celulas;
        for (int c = 0; c < BoxListModel::ColumnCount; ++c) {
            celulas.append(model_->index(row, c).data().toString());
        }
        linhas.append(celulas.join(u'\t'));
    }
    return linhas.join(u'\n') + u'\n';
}

void BoxListPanel::copiar() const {
    QApplication::clipboard()->setText(comoTexto());
}

void BoxListPanel::exportar() {
    if (model_->rowCount() == 0) {
        ui::refuse(QStringLiteral("ATENÇÃO! A Lista de Caixas está vazia."));
    }
    const QString caminho =
        ui::MessageService::current().saveFileName({QStringLiteral("Exportar Lista de Caixas"),
                                                    {QStringLiteral("Pasta de Trabalho do Excel (*.xlsx)")}});
    // An empty path means the save dialog was left without a file, and nothing is written.
    if (caminho.isEmpty()) {
        return;
    }
    auto writer = SpreadsheetWriter::create(SpreadsheetWriter::Format::Xlsx, caminho);
    writer->addSheet(QStringLiteral("Lista de Caixas"));
    for (int c = 0; c < BoxListModel::ColumnCount; ++c) {
        // The headers take sheet row 0, so model row r is written to sheet row r + 1.
        writer->writeText(0, c, model_->headerData(c, Qt::Horizontal).toString(), true);
        // The code column is wider than the box and situation columns because it holds whole
        // barcodes.
        writer->setColumnWidth(c, c == BoxListModel::CodigoLido ? 48 : 18);
    }
    for (int row = 0; row < model_->rowCount(); ++row) {
        for (int c = 0; c < BoxListModel::ColumnCount; ++c) {
            writer->writeText(row + 1, c, model_->index(row, c).data().toString());
        }
    }
    writer->close();
}

void BoxListPanel::atualizarTotais() {
    const BoxListModel::Totais t = model_->totais();
    lblTotaisListaCaixas->setText(
        QStringLiteral("Lidos: %1   Localizadas: %2   Não localizadas: %3   Inválidos: %4   Repetidos: %5")
            .arg(t.lidos)
            .arg(t.localizadas)
            .arg(t.naoLocalizadas)
            .arg(t.invalidos)
            .arg(t.repetidos));
    // Commands that act on rows are enabled only while the list has any. Pasting and opening a
    // file stay available.
    btnRemoverCaixas->setEnabled(t.lidos > 0);
    btnLimparCaixas->setEnabled(t.lidos > 0);
    btnCopiarCaixas->setEnabled(t.lidos > 0);
    btnExportarCaixas->setEnabled(t.lidos > 0);
}

}  // namespace qe::quality
