#pragma once

#include <QFrame>

class QPlainTextEdit;

namespace qe::ui {

// A long text read in a pop-up of fixed size below a cell (above it, or shifted left, where the
// screen ends); closes on a click outside or Esc.
class MemoPopup : public QFrame {
    Q_OBJECT
public:
    explicit MemoPopup(QWidget* parent = nullptr);
    // cell: the cell's rectangle in global coordinates.
    void showText(const QString& text, const QSize& size, const QRect& cell);
    // Where a pop-up of that size goes for that cell on a screen of that available area.
    static QRect placement(const QSize& size, const QRect& cell, const QRect& screen);
    QString text() const;

private:
    QPlainTextEdit* edit_;
};

}  // namespace qe::ui
