#pragma once

#include <QHash>
#include <QString>

class QLabel;
class QObject;
class QWidget;

namespace qe {
namespace ui {
class NumericEdit;
}
}  // namespace qe

namespace qe::quality {

// The part of a control's name after its three-letter prefix: "edtProduto" -> "Produto".
QString fieldOf(const QObject* control);

// The code boxes whose keys the screens remember by field.
using CodeKeys = QHash<QString, qint64>;

// Checks a typed code against its validation statement (parameter :CHAVE, columns DESCRICAO and,
// where the key is not the code itself, SEQUENCIAL). An empty or zero code shows `emptyText` and
// forgets the key: false. A code found shows its description and keeps its key: true. A code not
// found blanks the description, forgets the key and is refused (warning, silent abort).
bool ValidarCampoPesquisa(ui::NumericEdit* input, QLabel* description, const QString& statement,
                          const QString& emptyText, CodeKeys& keys);

// A refused code: description blanked, warning, focus back to the box when it can take it, silent abort.
[[noreturn]] void refuseCode(QWidget* box, QLabel* description, const QString& text);

// A responsible-sector code typed into a box: none shows `emptyText`; one not found or inactive is
// refused (description blanked, warning, focus back to the box, silent abort); a valid one shows
// its description.
void checkSectorCode(ui::NumericEdit* box, QLabel* description, const QString& emptyText);
// A reason code, checked likewise and against the operation kind `tipo` ('B' lock, 'D' unlock);
// `caption` names the box in the refusals ("Motivo Bloqueio", "Motivo Desbloqueio").
void checkReasonCode(ui::NumericEdit* box, QLabel* description, const QString& emptyText,
                     const QString& caption, QChar tipo);

}  // namespace qe::quality
