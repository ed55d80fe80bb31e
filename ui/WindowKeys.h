#pragma once

#include <QObject>

class QKeyEvent;
class QPushButton;
class QWidget;

namespace Tessarin {

class PaintBoxWidget;

/// The keyboard rules of a window with a start and a cancel button and one context menu,
/// whichever of its controls has the focus: Enter clicks the focused button, and the start
/// button from any other control; Esc clicks the cancel button; the Menu key and Shift+F10
/// open the menu of the paint box. While a number field has the focus, Enter and Esc belong
/// to the field. The start button looks like the default one only where Enter reaches it.
/// Ctrl with the arrow keys moves the paint box's magnified view, from any control.
class WindowKeys final : public QObject {
    Q_OBJECT

public:
    /// Watches `window` and every control it has now. Windows of their own (dialogs, menus)
    /// are left alone. Nothing is owned; the rules live as long as the window.
    WindowKeys(QWidget &window, QPushButton &start, QPushButton &cancel, PaintBoxWidget &paintBox);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool HandleDialogKey(QWidget *target, const QKeyEvent &event);
    /// The Menu key, or Shift+F10.
    static bool IsMenuKey(const QKeyEvent &event);
    /// The paint box's menu, opened from the keyboard once the keys asking for it are in.
    void OpenPaintBoxMenu();
    void UpdateDefaultButton(QWidget *focus);

    QPushButton &start;
    QPushButton &cancel;
    PaintBoxWidget &paintBox;
    /// The paint box's menu is about to open for a key.
    bool paintBoxMenuAsked = false;
};

} // namespace Tessarin
