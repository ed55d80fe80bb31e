/*
 * Drives TSpinEdit from the outside with key presses, committed input-method text, mouse clicks
 * and focus changes, then compares its text, its value and the number of beeps. Most tests are
 * table-driven: a data function lists inputs with expected results, and the test beside it replays
 * one row on a fresh field. Together the tables separate what typing refuses, what SetText lets
 * through, and the moments when a number is pulled into bounds: SetValue, an arrow step, and
 * leaving the field. Focus and timer tests need a window that is really shown, so they wait for it
 * before acting.
 */
#include "ui/SpinEdit.h"

#include <QApplication>
#include <QDialog>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QStyleOptionSpinBox>
#include <QTest>
#include <QVBoxLayout>

#include <cstdint>
#include <limits>
#include <memory>

using namespace Tessarin;

namespace {

constexpr std::int32_t Int32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t Int32Min = std::numeric_limits<std::int32_t>::min();

// A spin edit whose beeps are counted instead of sounded.
struct CountingSpinEdit : TSpinEdit {
    // The default bounds 0 and 0 stand for no bounds at all: rows built with them keep 99999 and
    // -2147483648 untouched.
    explicit CountingSpinEdit(std::int32_t minValue = 0, std::int32_t maxValue = 0, QWidget *parent = nullptr)
        : TSpinEdit(parent)
    {
        SetBounds({minValue, maxValue});
        Beep = [this] { ++beeps; };
    }
    int beeps = 0;
};

// Asks the style where an arrow lies, in the widget's own coordinates, so clicks land on it under
// whatever style is running. The rectangle follows from the current size, so resize the widget
// first. The frame and button settings are filled in by hand and have to agree with how the field
// lays itself out.
QRect ArrowRect(const TSpinEdit &spin, QStyle::SubControl arrow)
{
    QStyleOptionSpinBox option;
    option.initFrom(&spin);
    option.subControls = QStyle::SC_All;
    option.buttonSymbols = QAbstractSpinBox::UpDownArrows;
    option.frame = true;
    return spin.style()->subControlRect(QStyle::CC_SpinBox, &option, arrow, &spin);
}

// A window holding a spin edit and a plain line edit, where Enter and Esc would reach the
// window either through a dialog's default and cancel handling or through shortcuts.
struct KeyWindow {
    // Both variants count into the same `reached`, so a test can treat them alike. The button sits
    // in the layout either way, but only the dialog variant listens to it and to `rejected`;
    // otherwise one key press could be counted by two routes.
    explicit KeyWindow(bool shortcuts)
    {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(&spin);
        layout->addWidget(&plain);
        layout->addWidget(&button);
        if (shortcuts) {
            for (auto key : {Qt::Key_Return, Qt::Key_Escape}) {
                auto *shortcut = new QShortcut(QKeySequence(key), &window);
                QObject::connect(shortcut, &QShortcut::activated, [this] { ++reached; });
            }
        } else {
            button.setDefault(true);
            QObject::connect(&button, &QPushButton::clicked, [this] { ++reached; });
            QObject::connect(&window, &QDialog::rejected, [this] { ++reached; });
        }
        window.show();
    }
    // Declared before its child widgets so that it is destroyed after them. Each child then
    // detaches itself first; in the opposite order the dialog would delete members it does not own
    // on the heap.
    QDialog window;
    CountingSpinEdit spin{0, 0, &window};
    QLineEdit plain{&window};
    QPushButton button{QStringLiteral("Default"), &window};
    int reached = 0;
};

} // namespace

// Qt Test runs the slot with the `_data` suffix first and then calls its partner once per row. The
// pair is matched by name only, so rename both together.
class TestSpinEdit : public QObject {
    Q_OBJECT

private slots:
    void typing_data();
    void typing();
    void nonAsciiCharacters();
    void inputMethodText_data();
    void inputMethodText();
    void value_data();
    void value();
    void setValueBringsIntoBounds();
    void arrows_data();
    void arrows();
    void holdingAnArrowRepeats();
    void focusLossBringsIntoBounds_data();
    void focusLossBringsIntoBounds();
    void enterAndEscStayInTheField_data();
    void enterAndEscStayInTheField();
};

void TestSpinEdit::typing_data()
{
    QTest::addColumn<QString>("localeName");
    // With 0 all ten characters of the "digits" row stay, so 0 sets no limit rather than an empty
    // field.
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<QTestEventList>("keys");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("beeps");

    auto typed = [](const QString &characters) {
        QTestEventList keys;
        keys.addKeyClicks(characters);
        return keys;
    };
    auto key = [](Qt::Key code, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTestEventList keys;
        keys.addKeyClick(code, modifiers);
        return keys;
    };

    QTest::newRow("digits") << "C" << 0 << typed("0123456789") << "0123456789" << 0;
    // Typing is judged character by character, not as a whole number, so a sequence that can never
    // be parsed is still accepted without a beep.
    QTest::newRow("signs") << "C" << 0 << typed("+-+") << "+-+" << 0;
    QTest::newRow("point in C") << "C" << 0 << typed("1.5") << "1.5" << 0;
    // The decimal separator of the field's locale is the one that passes. Here the comma is
    // dropped with one beep and the digits around it remain, giving "15"; the German rows show the
    // reverse.
    QTest::newRow("comma in C") << "C" << 0 << typed("1,5") << "15" << 1;
    QTest::newRow("comma in German") << "de_DE" << 0 << typed("1,5") << "1,5" << 0;
    QTest::newRow("point in German") << "de_DE" << 0 << typed("1.5") << "15" << 1;
    QTest::newRow("letters") << "C" << 0 << typed("1a2Z") << "12" << 2;
    QTest::newRow("blank") << "C" << 0 << typed(" 7") << "7" << 1;
    // Return and Enter leave the text alone but beep, while Escape is silent.
    QTest::newRow("return") << "C" << 0 << key(Qt::Key_Return) << "" << 1;
    QTest::newRow("keypad enter") << "C" << 0 << key(Qt::Key_Enter, Qt::KeypadModifier) << "" << 1;
    QTest::newRow("escape") << "C" << 0 << key(Qt::Key_Escape) << "" << 0;

    QTestEventList backspace = typed("123");
    backspace.addKeyClick(Qt::Key_Backspace);
    QTest::newRow("backspace") << "C" << 0 << backspace << "12" << 0;

    QTestEventList selectAndType = typed("123");
    selectAndType.addKeyClick(Qt::Key_A, Qt::ControlModifier);
    selectAndType.addKeyClicks("9");
    QTest::newRow("select all, retype") << "C" << 0 << selectAndType << "9" << 0;

    QTest::newRow("page keys do nothing") << "C" << 0 << [] {
        QTestEventList keys;
        keys.addKeyClicks("5");
        keys.addKeyClick(Qt::Key_PageUp);
        keys.addKeyClick(Qt::Key_PageDown);
        return keys;
    }() << "5" << 0;
    // A character beyond the maximum length is dropped silently, unlike one of the wrong kind: the
    // 3 disappears and the beep count stays 0.
    QTest::newRow("two characters at most") << "C" << 2 << typed("123") << "12" << 0;
}

void TestSpinEdit::typing()
{
    QFETCH(QString, localeName);
    QFETCH(int, maxLength);
    QFETCH(QTestEventList, keys);
    QFETCH(QString, text);
    QFETCH(int, beeps);

    CountingSpinEdit spin;
    spin.setLocale(QLocale(localeName));
    spin.SetMaxLength(maxLength);
    // Clears whatever the field starts with, so the expected text comes from the keys alone.
    spin.SetText(QString());
    keys.simulate(&spin);
    QCOMPARE(spin.Text(), text);
    QCOMPARE(spin.beeps, beeps);
}

void TestSpinEdit::nonAsciiCharacters()
{
    // A letter with a diacritic, and a digit of another script.
    for (const QString &character : {QStringLiteral("ä"), QStringLiteral("\u0663")}) {
        CountingSpinEdit spin;
        spin.SetText(QStringLiteral("4"));
        // The unknown key code leaves the event's text as the only thing to judge by. U+0663
        // counts as a digit for QChar::isDigit, so a filter built on that check would wrongly let
        // it in.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, character);
        QApplication::sendEvent(&spin, &press);
        QCOMPARE(spin.Text(), QStringLiteral("4"));
        QCOMPARE(spin.beeps, 1);
    }
}

void TestSpinEdit::inputMethodText_data()
{
    QTest::addColumn<QString>("commit");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("beeps");

    QTest::newRow("digits and sign") << "-12"
                                     << "4-12" << 0;
    QTest::newRow("composed letter") << "ä"
                                     << "4" << 1;
    // A commit beeps once however many characters it loses: x and y are both dropped here for a
    // single beep, whereas the typed "1a2Z" beeps twice.
    QTest::newRow("letters among digits") << "x9y"
                                          << "49" << 1;
    QTest::newRow("line break") << "1\r"
                                << "41" << 1;
}

void TestSpinEdit::inputMethodText()
{
    QFETCH(QString, commit);
    QFETCH(QString, text);
    QFETCH(int, beeps);

    // An input method hands over what was typed as one committed string, to the widget
    // that holds the focus.
    CountingSpinEdit spin;
    spin.SetText(QStringLiteral("4"));
    spin.show();
    spin.activateWindow();
    spin.setFocus();
    // QApplication::focusWidget() is null until a window of the application is active, so the
    // event below would have no receiver without this wait.
    QVERIFY(QTest::qWaitForWindowActive(&spin));
    QInputMethodEvent event(QString(), {});
    event.setCommitString(commit);
    QApplication::sendEvent(QApplication::focusWidget(), &event);
    QCOMPARE(spin.Text(), text);
    QCOMPARE(spin.beeps, beeps);
}

void TestSpinEdit::value_data()
{
    // Value() returns any number that fits 32 bits as it stands, even outside the bounds. Text
    // that is no such integer gives the lower bound instead, which is why "-", "1.5" and the empty
    // text all read as 1.
    QTest::addColumn<int>("minValue");
    QTest::addColumn<int>("maxValue");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");

    QTest::newRow("in bounds") << 1 << 20 << "7" << 7;
    QTest::newRow("above, not bounded") << 1 << 20 << "99" << 99;
    QTest::newRow("below, not bounded") << 1 << 20 << "-5" << -5;
    QTest::newRow("plus sign") << 1 << 20 << "+3" << 3;
    QTest::newRow("empty gives lower bound") << 1 << 20 << "" << 1;
    QTest::newRow("lone minus") << 1 << 20 << "-" << 1;
    QTest::newRow("decimal") << 1 << 20 << "1.5" << 1;
    // One more than the largest 32-bit value, so it counts as no number and yields the lower bound
    // 1 rather than the upper bound 20.
    QTest::newRow("beyond 32 bits") << 1 << 20 << "2147483648" << 1;
    QTest::newRow("unbounded, empty") << 0 << 0 << "" << 0;
    QTest::newRow("unbounded, large") << 0 << 0 << "-2147483648" << Int32Min;
}

void TestSpinEdit::value()
{
    QFETCH(int, minValue);
    QFETCH(int, maxValue);
    QFETCH(QString, text);
    QFETCH(int, value);

    CountingSpinEdit spin(minValue, maxValue);
    spin.SetText(text);
    QCOMPARE(spin.Value(), value);
    // Reading the value must not rewrite the text, even when the two disagree, as with "1.5" and
    // 1.
    QCOMPARE(spin.Text(), text);
}

void TestSpinEdit::setValueBringsIntoBounds()
{
    CountingSpinEdit level(1, 20);
    // Unlike SetText, SetValue limits the number before showing it: 25 becomes 20 and -4 becomes
    // 1.
    level.SetValue(25);
    QCOMPARE(level.Text(), QStringLiteral("20"));
    level.SetValue(-4);
    QCOMPARE(level.Text(), QStringLiteral("1"));

    CountingSpinEdit length;
    length.SetValue(-400);
    QCOMPARE(length.Text(), QStringLiteral("-400"));
}

void TestSpinEdit::arrows_data()
{
    QTest::addColumn<int>("minValue");
    QTest::addColumn<int>("maxValue");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("up");
    QTest::addColumn<QString>("result");

    // A step starts from what Value() reads, adds or subtracts 1, and only then applies the
    // bounds.
    QTest::newRow("up") << 1 << 20 << "7" << true << "8";
    QTest::newRow("down") << 1 << 20 << "7" << false << "6";
    QTest::newRow("up at the top") << 1 << 20 << "20" << true << "20";
    QTest::newRow("down at the bottom") << 1 << 20 << "1" << false << "1";
    // 99 steps to 98 and is then cut to 20. Applying the bounds first would give 19.
    QTest::newRow("far above, down") << 1 << 20 << "99" << false << "20";
    QTest::newRow("far below, up") << 1 << 20 << "-9" << true << "1";
    // Text without a number counts as the lower bound 1, so one step up gives 2.
    QTest::newRow("no number, up") << 1 << 20 << "abc" << true << "2";
    QTest::newRow("empty, down") << 1 << 20 << "" << false << "1";
    QTest::newRow("leading zero") << 1 << 20 << "05" << true << "6";
    // The step wraps from 2147483647 to -2147483648 before the bounds apply, so the result is the
    // lower bound and not 20.
    QTest::newRow("largest, up, bounded") << 1 << 20 << "2147483647" << true << "1";
    QTest::newRow("unbounded, no number, up") << 0 << 0 << "abc" << true << "1";
    QTest::newRow("unbounded, empty, down") << 0 << 0 << "" << false << "-1";
    QTest::newRow("unbounded, wraps up") << 0 << 0 << "2147483647" << true << "-2147483648";
    QTest::newRow("unbounded, wraps down") << 0 << 0 << "-2147483648" << false << "2147483647";
}

void TestSpinEdit::arrows()
{
    QFETCH(int, minValue);
    QFETCH(int, maxValue);
    QFETCH(QString, text);
    QFETCH(bool, up);
    QFETCH(QString, result);

    CountingSpinEdit spin(minValue, maxValue);
    // The field is never shown here, so it gets its size by hand; ArrowRect depends on it.
    spin.resize(137, 22);

    spin.SetText(text);
    QTest::keyClick(&spin, up ? Qt::Key_Up : Qt::Key_Down);
    QCOMPARE(spin.Text(), result);

    // The key press has already changed the text, so it is restored to let the mouse click start
    // from the same state.
    spin.SetText(text);
    const QRect arrow = ArrowRect(spin, up ? QStyle::SC_SpinBoxUp : QStyle::SC_SpinBoxDown);
    QVERIFY(arrow.isValid());
    QTest::mouseClick(&spin, Qt::LeftButton, Qt::NoModifier, arrow.center());
    QCOMPARE(spin.Text(), result);
    // Neither stepping against a bound nor stepping from text without a number makes a sound.
    QCOMPARE(spin.beeps, 0);
}

void TestSpinEdit::holdingAnArrowRepeats()
{
    CountingSpinEdit spin;
    spin.resize(137, 22);
    spin.show();
    QVERIFY(QTest::qWaitForWindowExposed(&spin));
    // The waits below rely on these two times in milliseconds: 250 lies within the first pause of
    // 400, and 300 spans about three repeats at 100. If either changes, adjust the waits too.
    QCOMPARE(spin.style()->styleHint(QStyle::SH_SpinBox_ClickAutoRepeatThreshold, nullptr, &spin), 400);
    QCOMPARE(spin.style()->styleHint(QStyle::SH_SpinBox_ClickAutoRepeatRate, nullptr, &spin), 100);

    spin.SetValue(0);
    const QPoint up = ArrowRect(spin, QStyle::SC_SpinBoxUp).center();
    QTest::mousePress(&spin, Qt::LeftButton, Qt::NoModifier, up);
    QCOMPARE(spin.Value(), 1);
    // Timers fire late under load, never early: before the first pause is over there is
    // only the step of the press itself.
    QTest::qWait(250);
    QCOMPARE(spin.Value(), 1);
    // One step comes from the press, so reaching 4 takes at least three repeats. The long timeout
    // leaves room for a slow machine.
    QTRY_VERIFY_WITH_TIMEOUT(spin.Value() >= 4, 5000);
    QTest::mouseRelease(&spin, Qt::LeftButton, Qt::NoModifier, up);
    const std::int32_t released = spin.Value();
    // A repeat timer still running after the release would add steps during this wait.
    QTest::qWait(300);
    QCOMPARE(spin.Value(), released);
}

void TestSpinEdit::focusLossBringsIntoBounds_data()
{
    QTest::addColumn<int>("minValue");
    QTest::addColumn<int>("maxValue");
    QTest::addColumn<QString>("text");
    // Names the branch the test takes; any text other than "control", "Tab", "Shift+Tab" or "menu"
    // opens a second window.
    QTest::addColumn<QString>("focusGoesTo");
    QTest::addColumn<QString>("result");

    QTest::newRow("above") << 1 << 20 << "99"
                           << "control"
                           << "20";
    QTest::newRow("below") << 1 << 20 << "0"
                           << "control"
                           << "1";
    QTest::newRow("negative") << 1 << 20 << "-3"
                              << "control"
                              << "1";
    // Only a number outside the bounds is rewritten. "05" reads as 5, which fits, so its leading
    // zero survives, while an arrow step would turn it into "6".
    QTest::newRow("in bounds, kept as typed") << 1 << 20 << "05"
                                              << "control"
                                              << "05";
    // Stays as it is although Value() would read it as 1.
    QTest::newRow("no number, kept") << 1 << 20 << "abc"
                                     << "control"
                                     << "abc";
    QTest::newRow("empty, kept") << 1 << 20 << ""
                                 << "control"
                                 << "";
    QTest::newRow("unbounded") << 0 << 0 << "99999"
                               << "control"
                               << "99999";
    // Left by the keyboard, as most users leave it.
    QTest::newRow("Tab") << 1 << 20 << "99"
                         << "Tab"
                         << "20";
    QTest::newRow("Shift+Tab") << 1 << 20 << "0"
                               << "Shift+Tab"
                               << "1";
    // The field keeps the focus of its window in these; it corrects only when left.
    QTest::newRow("popup menu over it") << 1 << 20 << "99"
                                        << "menu"
                                        << "99";
    QTest::newRow("another window") << 1 << 20 << "99"
                                    << "window"
                                    << "99";
}

void TestSpinEdit::focusLossBringsIntoBounds()
{
    QFETCH(int, minValue);
    QFETCH(int, maxValue);
    QFETCH(QString, text);
    QFETCH(QString, focusGoesTo);
    QFETCH(QString, result);

    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    // Created without a parent; adding both fields to the layout hands them to the window, which
    // deletes them.
    auto *spin = new CountingSpinEdit(minValue, maxValue);
    auto *other = new QLineEdit;
    layout->addWidget(spin);
    layout->addWidget(other);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    spin->setFocus();
    QTRY_VERIFY(spin->hasFocus());
    spin->SetText(text);
    // Out-of-bounds text must stand while the field has the focus, so a later change can only come
    // from leaving it.
    QCOMPARE(spin->Text(), text);
    // The menu and the second window are declared outside the branches to stay open until the
    // final comparison. Destroyed at the end of a branch, they would hand the focus back too
    // early.
    QMenu menu;
    menu.addAction(QStringLiteral("Kopieren"));
    QWidget otherWindow;
    if (focusGoesTo == QLatin1String("control")) {
        other->setFocus();
        QTRY_VERIFY(other->hasFocus());
    } else if (focusGoesTo == QLatin1String("Tab")) {
        QTest::keyClick(spin, Qt::Key_Tab);
        QTRY_VERIFY(other->hasFocus());
    } else if (focusGoesTo == QLatin1String("Shift+Tab")) {
        // Qt reports Shift+Tab as Key_Backtab. With two fields in the window the focus chain wraps
        // round, so both directions end at the other field.
        QTest::keyClick(spin, Qt::Key_Backtab, Qt::ShiftModifier);
        QTRY_VERIFY(other->hasFocus());
    } else if (focusGoesTo == QLatin1String("menu")) {
        menu.popup(spin->mapToGlobal(QPoint(5, 5)));
        QTRY_VERIFY(menu.isVisible());
    } else {
        otherWindow.show();
        otherWindow.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&otherWindow));
        // The field really has lost the keyboard focus here, yet "99" must stay: switching windows
        // does not count as leaving it.
        QVERIFY(!spin->hasFocus());
    }
    QCOMPARE(spin->Text(), result);
}

void TestSpinEdit::enterAndEscStayInTheField_data()
{
    QTest::addColumn<bool>("shortcuts");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("beeps");

    QTest::newRow("enter, default button") << false << int(Qt::Key_Return) << 1;
    QTest::newRow("esc, dialog cancel") << false << int(Qt::Key_Escape) << 0;
    QTest::newRow("enter, shortcut") << true << int(Qt::Key_Return) << 1;
    QTest::newRow("esc, shortcut") << true << int(Qt::Key_Escape) << 0;
}

void TestSpinEdit::enterAndEscStayInTheField()
{
    QFETCH(bool, shortcuts);
    QFETCH(int, key);
    QFETCH(int, beeps);

    KeyWindow fixture(shortcuts);
    QVERIFY(QTest::qWaitForWindowActive(&fixture.window));

    fixture.spin.setFocus();
    QTRY_VERIFY(fixture.spin.hasFocus());
    QTest::keyClick(&fixture.spin, Qt::Key(key));
    QCOMPARE(fixture.reached, 0);
    QCOMPARE(fixture.spin.beeps, beeps);
    // Escape reaching the dialog would have closed it.
    QVERIFY(fixture.window.isVisible());

    // The same key from an ordinary field does reach the window.
    fixture.plain.setFocus();
    QTRY_VERIFY(fixture.plain.hasFocus());
    // This counter-check shows that the wiring works, so the 0 above means the field kept the key.
    // It has to come last, because in the dialog variant Escape closes the window.
    QTest::keyClick(&fixture.plain, Qt::Key(key));
    QCOMPARE(fixture.reached, 1);
}

QTEST_MAIN(TestSpinEdit)
#include "tst_SpinEdit.moc"
