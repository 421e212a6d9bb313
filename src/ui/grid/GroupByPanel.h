#pragma once

#include <QWidget>

class QHBoxLayout;
class QLabel;

namespace qe::ui {

// The strip above the grid that groups by the columns dropped on it; a click on a level removes it.
class GroupByPanel : public QWidget {
    Q_OBJECT
public:
    explicit GroupByPanel(QWidget* parent = nullptr);
    // Captions of the grouping levels, outermost first (with their column numbers).
    void setLevels(const QList<std::pair<int, QString>>& levels);
    void retranslate();
    QString promptText() const;

signals:
    void columnDropped(int column);
    void levelRemoved(int column);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QHBoxLayout* layout_;
    QLabel* prompt_;
};

}  // namespace qe::ui
