/*
 * Checks the info window's look, text, keys and closing against a small main window that it has to
 * disable and enable again. Before each test, init builds a fresh main window with a focused
 * button and an info window that is not yet shown; cleanup destroys both. Most tests open the
 * window through Show, which waits until it is active, because focus and key checks mean nothing
 * earlier. Tests with a _data partner run once per row, each time between its own init and
 * cleanup.
 */
#include "ui/UnitInfoBox.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTextBlock>
#include <QWindow>

#include <memory>

using namespace Tessarin;

namespace {

// The caption holds a carriage return between its two lines. Caption() must give it back
// unchanged, while the label's text() is expected to break at a newline instead.
const QString ExpectedCaption = QStringLiteral("Tessarin - Version 5.0\r© 2026 Tessarin-Team");

// A stand-in for the main window: a button that has the focus, as the Info button has.
struct MainWindow {
    MainWindow()
    {
        // Gives the main window a fixed background, so that window() can check the info window's
        // colour against a known value whatever the desktop theme is.
        QPalette colors = window.palette();
        colors.setColor(QPalette::Window, QColor(0xF0, 0xF0, 0xF0));
        window.setPalette(colors);
        window.setGeometry(50, 50, 300, 200);
        other.setGeometry(10, 10, 75, 25);
        infoButton.setGeometry(10, 50, 75, 25);
    }
    // Declared before the buttons, so it is destroyed after them. Each button then leaves its
    // parent by itself; in the other order the window would try to delete children that are not on
    // the heap.
    QWidget window;
    // First in the tab order, so that a lost focus would land here, not on the Info button.
    QPushButton other{QStringLiteral("Other"), &window};
    QPushButton infoButton{QStringLiteral("Info"), &window};
};

} // namespace

class TestUnitInfoBox : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void window();
    void controls_data();
    void controls();
    void showFillsLabelAndDisablesMainWindow();
    void termsOfUse();
    void closing_data();
    void closing();
    void keys_data();
    void keys();
    void secondShowing();

private:
    // Kept out of the slots, because Qt Test would run it as a test of its own.
    void Show();

    std::unique_ptr<MainWindow> main;
    std::unique_ptr<TInfoBox> box;
};

void TestUnitInfoBox::init()
{
    main = std::make_unique<MainWindow>();
    main->window.show();
    // A widget gets the keyboard focus only in an active window, so the focus check below depends
    // on this wait.
    QVERIFY(QTest::qWaitForWindowActive(&main->window));
    main->infoButton.setFocus();
    QTRY_VERIFY(main->infoButton.hasFocus());
    box = std::make_unique<TInfoBox>(&main->window);
}

void TestUnitInfoBox::cleanup()
{
    // The info window was built with a pointer to the main window, so it goes first.
    box.reset();
    main.reset();
}

void TestUnitInfoBox::Show()
{
    box->ShowInfo(QStringLiteral("Tessarin"), QStringLiteral("5.0"));
    // Activation comes from the window system some time after the window is shown, hence the
    // retrying comparison.
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(box.get()));
}

void TestUnitInfoBox::window()
{
    QVERIFY(!box->isVisible());
    QCOMPARE(box->windowTitle(), QStringLiteral("Info"));
    QCOMPARE(box->size(), QSize(451, 255));
    // Equal limits mean the user cannot resize the window.
    QCOMPARE(box->minimumSize(), box->maximumSize());
    const Qt::WindowFlags flags = box->windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowSystemMenuHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QCOMPARE(box->palette().color(QPalette::Window), QColor(0xF0, 0xF0, 0xF0));
    // A child window would be disabled together with the main window.
    QVERIFY(box->isWindow());
    QCOMPARE(box->parentWidget(), nullptr);
}

void TestUnitInfoBox::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");

    QTest::newRow("OKButton") << "OKButton" << QRect(367, 4, 75, 25);
    QTest::newRow("Memo1") << "Memo1" << QRect(8, 37, 433, 209);
}

void TestUnitInfoBox::controls()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);

    // A child counts as visible only while its window is shown.
    Show();
    auto *control = box->findChild<QWidget *>(name);
    QVERIFY(control);
    QCOMPARE(control->geometry(), geometry);
    QVERIFY(control->isVisible());
}

void TestUnitInfoBox::showFillsLabelAndDisablesMainWindow()
{
    // Called directly instead of through Show, whose waiting would process events and hide what
    // holds at the moment the call returns.
    box->ShowInfo(QStringLiteral("Tessarin"), QStringLiteral("5.0"));
    // The call has returned with the window up: it does not wait for the user.
    QVERIFY(box->isVisible());
    QVERIFY(!box->isModal());
    QVERIFY(!main->window.isEnabled());

    QCOMPARE(box->InfoLabel->Caption(), ExpectedCaption);
    QCOMPARE(box->InfoLabel->text().split(u'\n').size(), 2);
    QCOMPARE(box->InfoLabel->pos(), QPoint(8, 8));
    // The label must have grown to fit its new caption, not kept an earlier size.
    QCOMPARE(box->InfoLabel->size(), box->InfoLabel->sizeHint());
    QVERIFY(box->InfoLabel->height() >= 2 * box->InfoLabel->fontMetrics().height());
    // The label must not run under the OK button.
    QVERIFY(box->InfoLabel->geometry().right() < box->OKButton->x());

    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(box.get()));
    QCOMPARE(QApplication::focusWidget(), box->OKButton);
    QVERIFY(box->OKButton->isDefault());
}

void TestUnitInfoBox::termsOfUse()
{
    const QPlainTextEdit *memo = box->Memo1;
    QVERIFY(memo->isReadOnly());
    QCOMPARE(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);

    const QStringList lines = memo->toPlainText().split(u'\n');
    QCOMPARE(lines.size(), 47);
    QCOMPARE(memo->document()->blockCount(), 47);
    QCOMPARE(lines[0], QStringLiteral("LIZENZBEDINGUNGEN "));
    // The underline is as long as the heading without its trailing space: 17 characters.
    QCOMPARE(lines[1], QString(17, u'='));
    QCOMPARE(lines[2], QString());

    // Eight numbered paragraphs, one empty line between each two, none at the end.
    int paragraph = 0;
    for (int i = 3; i < lines.size(); ++i) {
        if (lines[i].isEmpty()) {
            QVERIFY2(i + 1 < lines.size(), "empty last line");
            QVERIFY2(!lines[i - 1].isEmpty(), qPrintable(QString::number(i)));
            continue;
        }
        if (i == 3 || lines[i - 1].isEmpty()) {
            ++paragraph;
            QVERIFY2(lines[i].startsWith(QString::number(paragraph) + QStringLiteral(". ")), qPrintable(lines[i]));
        }
    }
    QCOMPARE(paragraph, 8);
    QVERIFY(memo->toPlainText().contains(QStringLiteral("\"Bookware\"")));
}

void TestUnitInfoBox::closing_data()
{
    // The names select a branch in closing(); one that matches no branch there ends in accept().
    QTest::addColumn<QString>("how");

    QTest::newRow("OK clicked") << "click";
    QTest::newRow("Enter on OK") << "enter";
    QTest::newRow("title bar close box") << "window close";
    QTest::newRow("dialog accept") << "accept";
}

void TestUnitInfoBox::closing()
{
    QFETCH(QString, how);

    Show();
    QVERIFY(!main->window.isEnabled());
    QVERIFY(!main->infoButton.hasFocus());

    if (how == QLatin1String("click")) {
        QTest::mouseClick(box->OKButton, Qt::LeftButton);
    } else if (how == QLatin1String("enter")) {
        QTest::keyClick(box->OKButton, Qt::Key_Return);
    } else if (how == QLatin1String("window close")) {
        // The way the window system asks a window to close.
        QCloseEvent request;
        QApplication::sendEvent(box->windowHandle(), &request);
    } else {
        box->accept();
    }

    // Hiding and enabling must be done when the closing call returns. Only the focus may come
    // later, since the main window has to become active again first.
    QVERIFY(!box->isVisible());
    QVERIFY(main->window.isEnabled());
    QTRY_VERIFY(main->infoButton.hasFocus());
}

void TestUnitInfoBox::keys_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("closes");

    QTest::newRow("Return on OK") << "OKButton" << int(Qt::Key_Return) << true;
    QTest::newRow("keypad Enter on OK") << "OKButton" << int(Qt::Key_Enter) << true;
    QTest::newRow("Return in memo") << "Memo1" << int(Qt::Key_Return) << false;
    QTest::newRow("keypad Enter in memo") << "Memo1" << int(Qt::Key_Enter) << false;
    // Esc closes as OK does, also from the memo that keeps Enter for itself.
    QTest::newRow("Esc on OK") << "OKButton" << int(Qt::Key_Escape) << true;
    QTest::newRow("Esc in memo") << "Memo1" << int(Qt::Key_Escape) << true;
}

void TestUnitInfoBox::keys()
{
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(bool, closes);

    Show();
    auto *target = box->findChild<QWidget *>(focus);
    target->setFocus();
    QTRY_VERIFY(target->hasFocus());

    // Real keyboards report the keypad's Enter with this modifier, so the simulated key carries it
    // too.
    const Qt::KeyboardModifiers modifiers = key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
    QTest::keyClick(target, Qt::Key(key), modifiers);
    // Both states hang together: after Return in the memo the info window is still visible and the
    // main window still disabled; after Esc it is the reverse.
    QCOMPARE(box->isVisible(), !closes);
    QCOMPARE(main->window.isEnabled(), closes);
}

void TestUnitInfoBox::secondShowing()
{
    Show();
    const QRect screen = main->window.screen()->availableGeometry();
    // Integer centres may differ by one pixel. On a screen from 0 to 1919 the centre is 959, while
    // a frame 451 wide placed at 735 has its centre at 960.
    QVERIFY2(qAbs(box->frameGeometry().center().x() - screen.center().x()) <= 1,
             qPrintable(QString::number(box->frameGeometry().center().x())));
    QVERIFY2(qAbs(box->frameGeometry().center().y() - screen.center().y()) <= 1,
             qPrintable(QString::number(box->frameGeometry().center().y())));

    // Focus, position and caption are all changed before closing, to tell apart what the second
    // showing keeps (focus and position) from what it sets anew (the caption).
    box->Memo1->setFocus();
    QTRY_VERIFY(box->Memo1->hasFocus());
    box->move(100, 120);
    box->InfoLabel->SetCaption(QStringLiteral("stale"));
    box->close();
    QVERIFY(main->window.isEnabled());

    Show();
    QCOMPARE(box->pos(), QPoint(100, 120));
    QCOMPARE(box->InfoLabel->Caption(), ExpectedCaption);
    QTRY_COMPARE(QApplication::focusWidget(), box->Memo1);
    QVERIFY(!main->window.isEnabled());
}

QTEST_MAIN(TestUnitInfoBox)
#include "tst_UnitInfoBox.moc"
