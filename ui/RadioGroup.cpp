/*
 * Builds one radio button per text and keeps three things in step: the index, the button's id in
 * the group and its place in the grid. Selection lives in the QButtonGroup alone; ItemIndex reads
 * it and SetItemIndex changes it through the buttons, so user and program changes reach Click by
 * the same signal. The grid is worked out anew at each resize.
 */
#include "ui/RadioGroup.h"

#include <QButtonGroup>
#include <QRadioButton>

#include <algorithm>

namespace Tessarin {

namespace {

constexpr int SideMargin = 8;
constexpr int VerticalMargin = 4;

} // namespace

RadioGroup::RadioGroup(const QStringList &texts, int columns, QWidget *parent)
    : QGroupBox(parent), group(new QButtonGroup(this)), columns(std::max(columns, 1))
{
    for (const QString &text : texts) {
        auto *button = new QRadioButton(text, this);
        // The id is the index the button is about to get in items, so checkedId needs no
        // translation.
        group->addButton(button, int(items.size()));
        items.append(button);
    }
    TabStopOnCheckedOnly(group->buttons());
    // A change of selection toggles two buttons; only the one switched on counts, so Click comes
    // once, and clearing the selection emits none.
    connect(group, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked)
            emit Click();
    });
}

int RadioGroup::ItemIndex() const
{
    return group->checkedId();
}

void RadioGroup::SetItemIndex(int index)
{
    if (index >= 0 && index < Count()) {
        items.at(index)->setChecked(true);
    } else if (QAbstractButton *checked = group->checkedButton()) {
        // An exclusive group does not let its checked button be unchecked, so exclusivity is
        // lifted for that one step.
        group->setExclusive(false);
        checked->setChecked(false);
        group->setExclusive(true);
    }
}

void RadioGroup::TabStopOnCheckedOnly(const QList<QAbstractButton *> &buttons)
{
    // The list is captured by value because the connections outlive this call.
    const auto update = [buttons] {
        const bool anyChecked = std::any_of(buttons.begin(), buttons.end(), [](auto *b) { return b->isChecked(); });
        for (QAbstractButton *button : buttons) {
            // With nothing checked the first button takes the stop, or Tab could not reach the
            // group at all.
            const bool stop = button->isChecked() || (!anyChecked && button == buttons.front());
            button->setFocusPolicy(stop ? Qt::StrongFocus : Qt::ClickFocus);
        }
    };
    for (QAbstractButton *button : buttons)
        connect(button, &QAbstractButton::toggled, button, update);
    update();
}

void RadioGroup::resizeEvent(QResizeEvent *event)
{
    QGroupBox::resizeEvent(event);
    // Rounded up: 5 items in 2 columns give (5 + 1) / 2 = 3 rows, so item 4 lands in column 1, row
    // 1.
    const int rows = (Count() + columns - 1) / columns;
    if (rows == 0)
        return;
    const int columnWidth = (width() - 2 * SideMargin) / columns;
    const int rowHeight = (height() - 2 * VerticalMargin) / rows;
    for (int i = 0; i < Count(); ++i) {
        QRadioButton *button = items.at(i);
        const int buttonHeight = std::min(rowHeight, button->sizeHint().height());
        // Items fill the first column from the top, then the next one.
        const int column = i / rows;
        const int row = i % rows;
        button->setGeometry(SideMargin + column * columnWidth,
                            VerticalMargin + row * rowHeight + (rowHeight - buttonHeight) / 2, columnWidth,
                            buttonHeight);
    }
}

} // namespace Tessarin
