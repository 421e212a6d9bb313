/*
 * Builds the label lock details window, which shows who locked the label, when, the sector, the
 * reason, the document number and the observation. The constructor creates the history query from
 * its named SQL text and then calls FormCreate. FormCreate lays the captions and values out in a
 * two-column grid and ties the query's opened, closed and current-row signals to MostrarRegistro.
 * MostrarRegistro copies the current row into the controls, so the window fills itself as soon as
 * someone opens the query from outside.
 */
#include "quality/TF_BloqueioProducaoDetalheEtiqueta.h"

#include "data/Query.h"
#include "quality/sql/SqlText.h"
#include "ui/NumericEdit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

namespace qe::quality {

namespace {

// Sets the object name and returns the same pointer with its own type, so a widget is created,
// named and assigned in one expression.
template <typename W>
W* named(W* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// Room between the boxes, buttons and captions of one line.
constexpr int kRowSpacing = 6;

// A fixed caption for the left column of the grid.
QLabel* caption(const QString& text, const char* name, QWidget* parent) {
    return named(new QLabel(text, parent), name);
}

// A read-only text in the look of the system's bound texts.
QLabel* boundText(const char* name, QWidget* parent) {
    // A label, not an edit box: the StyledPanel frame gives it the look of a box, mouse selection
    // lets the value be copied but not typed over, and the 140-pixel minimum stops an empty value
    // from collapsing the line.
    auto* text = named(new QLabel(parent), name);
    text->setFrameShape(QFrame::StyledPanel);
    text->setMinimumWidth(140);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return text;
}

// The "..." button sits beside a code box; NoFocus keeps the Tab key moving between the boxes
// rather than stopping on the button.
QToolButton* searchButton(const char* name, QWidget* parent) {
    auto* button = named(new QToolButton(parent), name);
    button->setText(QStringLiteral("..."));
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

}  // namespace

// The query is created with this dialog as its parent, so it is released with the dialog.
TF_BloqueioProducaoDetalheEtiqueta::TF_BloqueioProducaoDetalheEtiqueta(Database& database, QWidget* parent)
    : TF_Single_Form5(parent) {
    Qr_HistBloqueioLoteEntrada = new Query(database, this);
    Qr_HistBloqueioLoteEntrada->setObjectName(QStringLiteral("Qr_HistBloqueioLoteEntrada"));
    Qr_HistBloqueioLoteEntrada->setSql(sqlText(QStringLiteral("Qr_HistBloqueioLoteEntrada")));
    // Must come after the query exists: FormCreate connects the query's signals and calls
    // MostrarRegistro, which dereferences Qr_HistBloqueioLoteEntrada.
    FormCreate();
}

TF_BloqueioProducaoDetalheEtiqueta::~TF_BloqueioProducaoDetalheEtiqueta() = default;

void TF_BloqueioProducaoDetalheEtiqueta::FormCreate() {
    setObjectName(QStringLiteral("TF_BloqueioProducaoDetalheEtiqueta"));
    setWindowTitle(QStringLiteral("Detalhes Bloqueio"));

    B_Novo = addToolButton(QStringLiteral("B_Novo"), QStringLiteral("&Novo"), QStringLiteral("Novo"));
    // Greyed out: this window only shows an existing history row.
    B_Novo->setEnabled(false);
    B_Grava = addToolButton(QStringLiteral("B_Grava"), QStringLiteral("&Grava"), QStringLiteral("Grava"));

    QWidget* area = clientArea();
    // Column 0 holds captions and column 1 holds each line's boxes; the 12-pixel margins frame the
    // client area.
    auto* grid = new QGridLayout(area);
    grid->setContentsMargins(12, 12, 12, 12);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);

    lblUsuario = caption(QStringLiteral("Usuário"), "lblUsuario", area);
    txtUsuario = boundText("txtUsuario", area);
    lblData = caption(QStringLiteral("Data"), "lblData", area);
    txtData = boundText("txtData", area);
    // User and date share grid row 0; both values have stretch 1, so they split the width left
    // after the date caption and the 12-pixel gap evenly.
    auto* userRow = new QHBoxLayout;
    userRow->setSpacing(kRowSpacing);
    userRow->addWidget(txtUsuario, 1);
    userRow->addSpacing(12);
    userRow->addWidget(lblData);
    userRow->addWidget(txtData, 1);
    grid->addWidget(lblUsuario, 0, 0);
    grid->addLayout(userRow, 0, 1);

    lblSetorResponsavel = caption(QStringLiteral("Setor Responsável"), "lblSetorResponsavel", area);
    Edt_SetorResponsavel = named(new ui::NumericEdit(area), "Edt_SetorResponsavel");
    btnSetorResponsavel = searchButton("btnSetorResponsavel", area);
    txtSetorResponsavel = boundText("txtSetorResponsavel", area);
    lblMotivoBloqueio = caption(QStringLiteral("Motivo Bloqueio"), "lblMotivoBloqueio", area);
    Edt_MotivoBloqueio = named(new ui::NumericEdit(area), "Edt_MotivoBloqueio");
    btnMotivoBloqueio = searchButton("btnMotivoBloqueio", area);
    txtMotivoBloqueio = boundText("txtMotivoBloqueio", area);
    // Grid rows are numbered in order of creation: sector 1, reason 2, document number 3,
    // observation 4. Inserting a line means inserting it in this sequence.
    int row = 1;
    // Both code lines get the same shape: an 80-pixel code box, the search button, and a
    // description that takes the remaining width.
    for (auto [label, code, button, text] :
         {std::tuple{lblSetorResponsavel, Edt_SetorResponsavel, btnSetorResponsavel, txtSetorResponsavel},
          std::tuple{lblMotivoBloqueio, Edt_MotivoBloqueio, btnMotivoBloqueio, txtMotivoBloqueio}}) {
        code->setFixedWidth(80);
        auto* line = new QHBoxLayout;
        line->setSpacing(kRowSpacing);
        line->addWidget(code);
        line->addWidget(button);
        line->addWidget(text, 1);
        grid->addWidget(label, row, 0);
        grid->addLayout(line, row++, 1);
    }

    lblNumeroDocumento = caption(QStringLiteral("Número Documento"), "lblNumeroDocumento", area);
    Edt_NumeroDocumento = named(new QLineEdit(area), "Edt_NumeroDocumento");
    // Document numbers are limited to 100 characters as they are typed.
    Edt_NumeroDocumento->setMaxLength(100);
    grid->addWidget(lblNumeroDocumento, row, 0);
    grid->addWidget(Edt_NumeroDocumento, row++, 1);

    lblObservacao = caption(QStringLiteral("Observação"), "lblObservacao", area);
    DBMemo1 = named(new QPlainTextEdit(area), "DBMemo1");
    DBMemo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    DBMemo1->setMinimumHeight(120);
    // The column holds at most 2000 characters.
    connect(DBMemo1, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = DBMemo1->toPlainText();
        if (text.size() > 2000)
            DBMemo1->setPlainText(text.left(2000));
    });
    // AlignTop keeps the caption level with the first line of the tall memo instead of its middle.
    grid->addWidget(lblObservacao, row, 0, Qt::AlignTop);
    grid->addWidget(DBMemo1, row++, 1);

    // Observers only: these signals never throw.
    connect(Qr_HistBloqueioLoteEntrada, &Query::opened, this, [this] { MostrarRegistro(); });
    // On close the query has no active row, so MostrarRegistro blanks every control.
    connect(Qr_HistBloqueioLoteEntrada, &Query::closed, this, [this] { MostrarRegistro(); });
    connect(Qr_HistBloqueioLoteEntrada, &Query::currentRowChanged, this, [this] { MostrarRegistro(); });
    // Runs once before any open: the query is not active yet, so all controls start empty.
    MostrarRegistro();

    resize(560, 360);
    // Fixes the window at its size hint, but never below 560×360. For example, a hint of 600×300
    // becomes 600×360.
    setFixedSize(sizeHint().expandedTo(QSize(560, 360)));
}

void TF_BloqueioProducaoDetalheEtiqueta::MostrarRegistro() {
    Query& q = *Qr_HistBloqueioLoteEntrada;
    // A row exists only when the query is open and not empty; in every other case each control
    // receives an empty string.
    const bool hasRow = q.active() && !q.isEmpty();
    const auto text = [&](const char* field) {
        return hasRow ? q.fieldByName(QString::fromLatin1(field)).asString() : QString();
    };
    txtUsuario->setText(text("USUARIO"));
    txtData->setText(text("DATA_OPERACAO"));
    // The code boxes get their values as text, so an empty row clears them the same way it clears
    // the labels.
    Edt_SetorResponsavel->setText(text("CODIGO_SETOR"));
    txtSetorResponsavel->setText(text("DESCRICAO_SETOR"));
    Edt_MotivoBloqueio->setText(text("CODIGO_MOTIVO_BLOQUEIO"));
    txtMotivoBloqueio->setText(text("DESCRICAO_MOTIVO"));
    Edt_NumeroDocumento->setText(text("NUMERO_DOCUMENTO"));
    DBMemo1->setPlainText(text("OBSERVACAO_PARECER"));
}

}  // namespace qe::quality
