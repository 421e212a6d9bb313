#pragma once

#include <QFrame>

class QPlainTextEdit;

namespace qe::ui {

// A long text read in a pop-up of fixed size below a cell; closes on a click outside or Esc.
class MemoPopup : public QFrame {
    Q_OBJECT
public:
    explicit MemoPopup(QWidget* parent = nullptr);
    void showText(const QString& text, const QSize& size, const QPoint& globalTopLeft);
    QString text() const;

private:
    QPlainTextEdit* edit_;
};

}  // namespace qe::ui
