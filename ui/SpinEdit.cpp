#include "ui/SpinEdit.h"

#include "figures/Arithmetic.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProxyStyle>
#include <QStyleFactory>

#include <algorithm>
#include <iterator>

namespace Tessarin {

namespace {

// QAbstractSpinBox takes its auto-repeat timing from the style; the arrows of this field
// repeat after 400 ms and then every 100 ms, whatever the style's own taste.
class RepeatTimingStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        switch (hint) {
        case SH_SpinBox_ClickAutoRepeatThreshold: return 400;
        case SH_SpinBox_ClickAutoRepeatRate: return 100;
        default: return QProxyStyle::styleHint(hint, option, widget, returnData);
        }
    }
};

constexpr int SpinEditHeight = 22;
// QLineEdit's own default, which stands for "no limit" here.
constexpr int UnlimitedLength = 32767;

} // namespace

TSpinEdit::TSpinEdit(QWidget *parent) : QAbstractSpinBox(parent), Beep(&QApplication::beep)
{
    // Wrap a fresh copy of the application's style, so the field looks like every other
    // spin box while keeping its own timing.
    auto *style = new RepeatTimingStyle(QStyleFactory::create(QApplication::style()->name()));
    style->setParent(this);
    setStyle(style);
    setFocusPolicy(Qt::StrongFocus);
    connect(lineEdit(), &QLineEdit::textChanged, this, &TSpinEdit::TextChanged);
    SetValue(0);
}

std::int32_t TSpinEdit::Value() const
{
    return bounds.Read(Text().toStdString());
}

void TSpinEdit::SetValue(std::int32_t value)
{
    SetText(QString::number(bounds.Clamp(value)));
}

QString TSpinEdit::Text() const
{
    return lineEdit()->text();
}

void TSpinEdit::SetText(const QString &text)
{
    lineEdit()->setText(text);
}

int TSpinEdit::MaxLength() const
{
    const int length = lineEdit()->maxLength();
    return length == UnlimitedLength ? 0 : length;
}

void TSpinEdit::SetMaxLength(int length)
{
    lineEdit()->setMaxLength(length > 0 ? length : UnlimitedLength);
}

void TSpinEdit::stepBy(int steps)
{
    if (steps == 0)
        return;
    // Value() may be anywhere in 32 bits; stepping past either end wraps round.
    SetValue(Tessarin::WrapAdd(Value(), steps > 0 ? 1 : -1));
}

QSize TSpinEdit::sizeHint() const
{
    return {QAbstractSpinBox::sizeHint().width(), SpinEditHeight};
}

QValidator::State TSpinEdit::validate(QString &, int &) const
{
    // Any text may stand in the field; keys are filtered as they are typed.
    return QValidator::Acceptable;
}

QAbstractSpinBox::StepEnabled TSpinEdit::stepEnabled() const
{
    return StepUpEnabled | StepDownEnabled;
}

bool TSpinEdit::event(QEvent *event)
{
    // Claim Enter and Esc before any window shortcut or default button sees them: in this
    // field they are refused or ignored, never passed on.
    if (event->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(event);
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape: event->accept(); return true;
        default: break;
        }
        // Copy belongs to the field only while it has something selected to copy; otherwise
        // the window's own copy command gets the key.
        if (key->matches(QKeySequence::Copy) && !lineEdit()->hasSelectedText()) {
            event->ignore();
            return true;
        }
    }
    // With an input method active, typed text arrives as committed strings rather than as
    // key presses; it is held to the same characters.
    if (event->type() == QEvent::InputMethod)
        FilterInputMethodText(*static_cast<QInputMethodEvent *>(event));
    return QAbstractSpinBox::event(event);
}

void TSpinEdit::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Beep();
        event->accept();
        return;
    case Qt::Key_Escape:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: event->accept(); return;
    default: break;
    }

    // Ctrl combinations are commands (select all, copy, paste), not typed characters,
    // whatever text the platform attaches to them.
    const auto held = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
    const QString text = held == Qt::ControlModifier ? QString() : event->text();
    if (!std::all_of(text.begin(), text.end(), [this](QChar c) { return IsValidChar(c); })) {
        Beep();
        event->accept();
        return;
    }
    QAbstractSpinBox::keyPressEvent(event);
}

void TSpinEdit::FilterInputMethodText(QInputMethodEvent &event)
{
    const QString commit = event.commitString();
    QString kept;
    std::copy_if(commit.begin(), commit.end(), std::back_inserter(kept), [this](QChar c) { return IsValidChar(c); });
    if (kept.size() != commit.size()) {
        Beep();
        event.setCommitString(kept, event.replacementStart(), event.replacementLength());
    }
}

void TSpinEdit::focusOutEvent(QFocusEvent *event)
{
    // Only an out-of-bounds number is corrected; text that is no number stays as typed. A
    // popup menu over the field or another window taking over leaves the focus with the
    // field, to come back to it; only a move to another control corrects.
    const bool focusStays = event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason;
    const std::int32_t value = Value();
    if (!focusStays && bounds.Clamp(value) != value)
        SetValue(value);
    QAbstractSpinBox::focusOutEvent(event);
}

void TSpinEdit::wheelEvent(QWheelEvent *event)
{
    // The wheel does not step this field; it goes on to the parent.
    event->ignore();
}

bool TSpinEdit::IsValidChar(QChar c) const
{
    if (c >= u'0' && c <= u'9')
        return true;
    if (c == u'+' || c == u'-' || QString(c) == locale().decimalPoint())
        return true;
    return c.category() == QChar::Other_Control && c != u'\r';
}

} // namespace Tessarin
