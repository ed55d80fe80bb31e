#pragma once

#include "figures/FieldText.h"

#include <QAbstractSpinBox>
#include <QString>

#include <cstdint>
#include <functional>

class QInputMethodEvent;

namespace Tessarin {

/// A whole-number field with up and down arrows whose text is free: it keeps whatever the
/// user typed or pasted, and the value is read from the text only when asked for.
class TSpinEdit : public QAbstractSpinBox {
    Q_OBJECT

public:
    explicit TSpinEdit(QWidget *parent = nullptr);

    /// The text as a whole number, not brought into the bounds; the lower bound if it is none.
    std::int32_t Value() const;
    /// Shows value as text, brought into the bounds first when the field has bounds.
    void SetValue(std::int32_t value);

    /// The field's text exactly as it stands.
    QString Text() const;
    /// Replaces the text as it stands, without checking it.
    void SetText(const QString &text);

    /// The bounds, with the rule by which a run reads the text; equal bounds mean the field
    /// has none.
    void SetBounds(Tessarin::FieldBounds value) { bounds = value; }

    /// Most characters the field holds; 0 means no limit.
    int MaxLength() const;
    void SetMaxLength(int length);

    /// Called for every refused key; sounds the system bell unless replaced.
    std::function<void()> Beep;

    /// Steps the value by one in the direction of steps, whatever its size.
    void stepBy(int steps) override;
    /// A standard spin box's width at the height of a one-line field, 22 pixels.
    QSize sizeHint() const override;

signals:
    /// The text has changed, by the user or by the program.
    void TextChanged(const QString &text);

protected:
    QValidator::State validate(QString &input, int &pos) const override;
    StepEnabled stepEnabled() const override;
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    bool IsValidChar(QChar c) const;
    void FilterInputMethodText(QInputMethodEvent &event);

    Tessarin::FieldBounds bounds;
};

} // namespace Tessarin
