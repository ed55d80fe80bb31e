#include "ui/WindowKeys.h"

#include "ui/PaintBoxWidget.h"
#include "ui/SpinEdit.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>

namespace Tessarin {

namespace {

bool InSpinEdit(const QWidget *widget)
{
    for (; widget; widget = widget->parentWidget()) {
        if (qobject_cast<const TSpinEdit *>(widget))
            return true;
    }
    return false;
}

} // namespace

WindowKeys::WindowKeys(QWidget &window, QPushButton &start, QPushButton &cancel, PaintBoxWidget &paintBox)
    : QObject(&window), start(start), cancel(cancel), paintBox(paintBox)
{
    // Caught before the focused control sees them; the same look at every focus change keeps
    // the default button current.
    window.installEventFilter(this);
    for (QWidget *control : window.findChildren<QWidget *>()) {
        if (control->window() == &window)
            control->installEventFilter(this);
    }
}

bool WindowKeys::eventFilter(QObject *watched, QEvent *event)
{
    // Only the window's own controls are watched, all of them widgets.
    auto *target = static_cast<QWidget *>(watched);
    // The keys that open a menu open the paint box's, the window's only one, wherever the
    // focus is. On X11 the Menu key also asks the focused control for its own menu, just
    // before the key itself arrives: both requests open the one menu.
    const bool menuAsked = (event->type() == QEvent::KeyPress && IsMenuKey(*static_cast<QKeyEvent *>(event))) ||
                           (event->type() == QEvent::ContextMenu && target != &paintBox &&
                            static_cast<QContextMenuEvent *>(event)->reason() == QContextMenuEvent::Keyboard);
    if (menuAsked) {
        if (!paintBoxMenuAsked) {
            paintBoxMenuAsked = true;
            QTimer::singleShot(0, this, &WindowKeys::OpenPaintBoxMenu);
        }
        return true;
    }
    if (event->type() == QEvent::KeyPress && paintBox.MoveByKey(*static_cast<QKeyEvent *>(event)))
        return true;
    if (event->type() == QEvent::KeyPress && HandleDialogKey(target, *static_cast<QKeyEvent *>(event)))
        return true;
    if (event->type() == QEvent::FocusIn)
        UpdateDefaultButton(target);
    return QObject::eventFilter(watched, event);
}

bool WindowKeys::IsMenuKey(const QKeyEvent &event)
{
    const Qt::KeyboardModifiers modifiers =
        event.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    return (event.key() == Qt::Key_Menu && modifiers == Qt::NoModifier) ||
           (event.key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier);
}

void WindowKeys::OpenPaintBoxMenu()
{
    paintBoxMenuAsked = false;
    // In the middle of the paint box, as if it had been right-clicked there.
    const QPoint middle = paintBox.rect().center();
    QContextMenuEvent request(QContextMenuEvent::Keyboard, middle, paintBox.mapToGlobal(middle));
    QApplication::sendEvent(&paintBox, &request);
}

bool WindowKeys::HandleDialogKey(QWidget *target, const QKeyEvent &event)
{
    if (event.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))
        return false;
    // A spin edit refuses Enter with a beep and ignores Esc on its own.
    if (InSpinEdit(target))
        return false;
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        auto *button = qobject_cast<QPushButton *>(target);
        (button ? button : &start)->click();
        return true;
    }
    case Qt::Key_Escape: cancel.click(); return true;
    default: return false;
    }
}

void WindowKeys::UpdateDefaultButton(QWidget *focus)
{
    // Enter goes to the focused button, so Start looks like the default only when the
    // focus is on a control that passes Enter on to it.
    start.setDefault(!qobject_cast<QPushButton *>(focus) && !InSpinEdit(focus));
}

} // namespace Tessarin
