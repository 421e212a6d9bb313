#pragma once

#include <QObject>
#include <QSize>
#include <QString>

namespace qe::ui {

// One column of a data grid: the field it shows and how. Settings may change at any time; the
// grid follows through changed().
class GridColumn : public QObject {
    Q_OBJECT
public:
    GridColumn(const QString& fieldName, const QString& caption, QObject* parent = nullptr);

    const QString& fieldName() const { return fieldName_; }
    const QString& caption() const { return caption_; }
    void setCaption(const QString& caption);

    bool isVisible() const { return visible_; }
    void setVisible(bool visible);
    bool isReadOnly() const { return readOnly_; }
    void setReadOnly(bool readOnly);
    // Offered in the column chooser and the header menu's "hide".
    bool isCustomizable() const { return customizable_; }
    void setCustomizable(bool customizable);
    bool isFilterable() const { return filterable_; }
    void setFilterable(bool filterable);
    bool isSortable() const { return sortable_; }
    void setSortable(bool sortable);

    // Overrides the field's own display format when not empty.
    const QString& displayFormat() const { return displayFormat_; }
    void setDisplayFormat(const QString& format);
    // Width in pixels; 0 lets the grid choose.
    int width() const { return width_; }
    void setWidth(int width);
    Qt::Alignment headerAlignment() const { return headerAlignment_; }
    void setHeaderAlignment(Qt::Alignment alignment);

    // A check box over a field holding checkedValue or uncheckedValue; the user's clicks post at once.
    bool isCheckColumn() const { return check_; }
    void setCheckColumn(const QString& checkedValue = QStringLiteral("1"),
                        const QString& uncheckedValue = QStringLiteral("0"));
    const QString& checkedValue() const { return checkedValue_; }
    const QString& uncheckedValue() const { return uncheckedValue_; }

    // A long text read in a pop-up of this size; an empty size means an ordinary cell.
    QSize memoPopupSize() const { return memoPopupSize_; }
    void setMemoPopup(const QSize& size);
    bool isMemo() const { return !memoPopupSize_.isEmpty(); }

signals:
    void changed();
    // The user changed this column's value in a row (given as the query's row), already posted.
    void editValueChanged(int row);

private:
    void touch();

    QString fieldName_;
    QString caption_;
    bool visible_ = true;
    bool readOnly_ = false;
    bool customizable_ = true;
    bool filterable_ = true;
    bool sortable_ = true;
    QString displayFormat_;
    int width_ = 0;
    Qt::Alignment headerAlignment_ = Qt::AlignLeft | Qt::AlignVCenter;
    bool check_ = false;
    QString checkedValue_ = QStringLiteral("1");
    QString uncheckedValue_ = QStringLiteral("0");
    QSize memoPopupSize_;
};

}  // namespace qe::ui
