#pragma once

#include <QGroupBox>
#include <QList>
#include <QStringList>

class QAbstractButton;
class QButtonGroup;
class QRadioButton;

namespace Tessarin {

/// A frame of radio buttons, one per item, laid out in columns; exactly one item (or none)
/// is selected, and the selection is read as an index.
class RadioGroup : public QGroupBox {
    Q_OBJECT

public:
    RadioGroup(const QStringList &items, int columns, QWidget *parent = nullptr);

    /// The selected item, or -1 when none is.
    int ItemIndex() const;
    void SetItemIndex(int index);

    /// The button that shows item index.
    QRadioButton *Item(int index) const { return items.at(index); }
    int Count() const { return int(items.size()); }

    /// Keeps the checked one of a set of exclusive buttons the set's only tab stop (the
    /// first one while none is checked); the arrow keys still move among all of them.
    static void TabStopOnCheckedOnly(const QList<QAbstractButton *> &buttons);

signals:
    /// Another item has been selected, by the user or by SetItemIndex.
    void Click();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QButtonGroup *group;
    QList<QRadioButton *> items;
    int columns;
};

} // namespace Tessarin
