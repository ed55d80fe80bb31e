// The main window under sustained or hostile input while figures are being drawn.

#include "figures/CallCounts.h"
#include "figures/Drawing.h"
#include "figures/FieldText.h"
#include "tests/ui/MainFormFixture.h"
#include "ui/EventPump.h"
#include "ui/PaintBoxWidget.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QColorDialog>
#include <QFile>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>

#include <unistd.h>

using namespace Tessarin;

namespace {

// Sanitizers make every call many times slower; the same paths are walked fewer times.
#ifdef TESSARIN_SANITIZED
constexpr int RepeatDivisor = 2;
#else
constexpr int RepeatDivisor = 1;
#endif

constexpr int Repeats(int count)
{
    return count / RepeatDivisor;
}

void PostKey(QWidget *target, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool autoRepeat = false)
{
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, key, modifiers, QString(), autoRepeat));
}

qint64 ResidentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * ::sysconf(_SC_PAGESIZE) : -1;
}

// Runs one step per timer tick, from inside whatever run is being drawn, and records which
// checks failed; the checks are compared once the run has returned.
class Script : public QObject {
public:
    using Step = std::function<void(Script &)>;

    Script(std::initializer_list<Step> steps, int interval) : steps(steps)
    {
        connect(&timer, &QTimer::timeout, this, [this] {
            if (next < this->steps.size())
                this->steps[next++](*this);
            else
                timer.stop();
        });
        timer.start(interval);
    }

    void Check(bool condition, const char *what)
    {
        if (!condition)
            failures << QString::fromLatin1(what);
    }

    bool Finished() const { return next == steps.size(); }

    QStringList failures;

private:
    std::vector<Step> steps;
    std::size_t next = 0;
    QTimer timer;
};

} // namespace

class TestStress : public QObject, protected MainFormFixture {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void heldEnterStaysWithinTheNestingBound_data();
    void heldEnterStaysWithinTheNestingBound();
    void escapeFloodDuringNestedRuns();
    void closeDuringNestedRuns_data();
    void closeDuringNestedRuns();
    void infoWindowDuringRun();
    void colorDialogHoldsTheFigureStill();
    void randomInputIntoTheFields();
    void cancelledRunGivesBackItsMemory();

private:
    /// From the next Start on, every Start posts an Enter for the next, until `depth` runs
    /// are under way.
    void NestRunsTo(int depth);
};

void TestStress::initTestCase()
{
    PrepareApplication();
}

void TestStress::init()
{
    QVERIFY(OpenWindows());
}

void TestStress::cleanup()
{
    CloseWindows();
}

void TestStress::NestRunsTo(int depth)
{
    connect(form->StartButton, &QPushButton::pressed, form.get(), [this, depth] {
        if (form->Session().Engine().NestingDepth() + 1 < depth)
            PostKey(form->StartButton, Qt::Key_Return);
    });
}

void TestStress::heldEnterStaysWithinTheNestingBound_data()
{
    QTest::addColumn<int>("figure");
    QTest::addColumn<bool>("treeLook");
    QTest::newRow("tree") << 0 << false;
    QTest::newRow("tree look") << 0 << true;
    QTest::newRow("Sierpinski") << 1 << false;
}

void TestStress::heldEnterStaysWithinTheNestingBound()
{
    QFETCH(int, figure);
    QFETCH(bool, treeLook);

    // A held key repeats: each press arrives while the run started by the one before is
    // being drawn, and runs that reach the end make room for new ones.
    const int repeats = Repeats(1000);
    int presses = 0, deepest = 0;
    connect(form->StartButton, &QPushButton::pressed, form.get(), [&] {
        deepest = std::max(deepest, form->Session().Engine().NestingDepth());
        if (++presses <= repeats)
            PostKey(form->StartButton, Qt::Key_Return, Qt::NoModifier, true);
        else
            PostKey(form->TrackBar1, Qt::Key_Escape);
    });
    form->TreeColorCheckBox->setChecked(treeLook);
    // Every call made, so that each run lasts long enough for the next press to nest in it.
    form->Session().Engine().SetFullRecursion(true);
    QTimer::singleShot(30000, form->CancelButton, &QPushButton::click);
    Choose(figure, QStringLiteral("20"));
    form->StartButton->click();

    QCOMPARE(presses, repeats + 1);
    QCOMPARE(deepest, Drawing::MaxNesting);
    QCOMPARE(form->Session().Engine().NestingDepth(), 0);
    QVERIFY(!form->Session().Engine().IsRunning());
    // The window is still usable: a fresh run draws the trunk.
    Choose(0, QStringLiteral("3"));
    form->TreeColorCheckBox->setChecked(false);
    form->StartButton->click();
    const QImage &image = form->PaintBox->Surface().Image();
    QCOMPARE(image.pixelColor(QPoint(252, 420) * int(image.devicePixelRatio())), QColor(Qt::black));
}

void TestStress::escapeFloodDuringNestedRuns()
{
    // Esc pours in from every side while Enter keeps starting runs inside the ones being
    // cancelled: every run ends, and each Esc is one Cancel.
    QRandomGenerator random(20240611);
    const std::array<QWidget *, 5> targets{form->StartButton, form->CancelButton, form->TrackBar1,
                                           form->AlgRadioGroup->Item(2), form.get()};
    const int escapes = Repeats(600);
    int posted = 0, deepest = 0;
    QTimer flood;
    connect(&flood, &QTimer::timeout, form.get(), [&] {
        deepest = std::max(deepest, form->Session().Engine().NestingDepth());
        if (random.bounded(3) == 0)
            PostKey(form->StartButton, Qt::Key_Return);
        for (int burst = int(random.bounded(1, 4)); burst > 0 && posted < escapes; --burst, ++posted)
            PostKey(targets[random.bounded(int(targets.size()))], Qt::Key_Escape);
        if (posted == escapes)
            flood.stop();
    });
    QSignalSpy cancels(form->CancelButton, &QPushButton::clicked);
    flood.start(0);
    QTimer::singleShot(30000, &flood, &QTimer::stop);
    // Every call made: the runs go on until an Esc ends them.
    form->Session().Engine().SetFullRecursion(true);
    Choose(1, QStringLiteral("20"));
    // Runs end whenever an Esc catches them between two Enters; start them again until
    // the flood is over, then let the last Esc presses arrive.
    for (int run = 0; flood.isActive() && run < escapes; ++run)
        form->StartButton->click();
    QCoreApplication::processEvents();

    QVERIFY(!flood.isActive());
    QCOMPARE(cancels.count(), escapes);
    QVERIFY(deepest >= 2);
    QCOMPARE(form->Session().Engine().NestingDepth(), 0);
    QVERIFY(!form->Session().Engine().IsRunning());
}

void TestStress::closeDuringNestedRuns_data()
{
    QTest::addColumn<bool>("closeBoxFirst");
    QTest::newRow("Close button") << false;
    QTest::newRow("close box, then Close button") << true;
}

void TestStress::closeDuringNestedRuns()
{
    QFETCH(bool, closeBoxFirst);

    constexpr int depth = 3;
    NestRunsTo(depth);
    Script script({
                      [&](Script &s) {
                          s.Check(form->Session().Engine().NestingDepth() == depth, "runs nested");
                          if (closeBoxFirst) {
                              form->close();
                              s.Check(form->isVisible(), "the close box leaves the window while it draws");
                          }
                      },
                      [&](Script &s) {
                          s.Check(form->Session().Engine().IsRunning(), "the runs go on after the close box");
                          form->CloseButton->click();
                          s.Check(!form->isVisible(), "the Close button closes at once");
                          s.Check(form->Session().Engine().NestingDepth() == depth, "closed from inside the runs");
                      },
                  },
                  50);
    StartEndlessRun();

    QCOMPARE(script.failures, QStringList());
    QVERIFY(script.Finished());
    QVERIFY(!form->isVisible());
    QVERIFY(!form->Session().Engine().IsRunning());
    QCOMPARE(form->Session().Engine().NestingDepth(), 0);
}

void TestStress::infoWindowDuringRun()
{
    // Whether the main window takes input must follow the info window at every dispatch.
    // The watch looks at both states at least once: the steps below are dispatched among
    // its looks, however seldom a loaded machine lets it fire.
    int mismatches = 0, looksWhileShown = 0, looksWhileHidden = 0;
    QTimer watch;
    connect(&watch, &QTimer::timeout, form.get(), [&] {
        ++(infoBox->isVisible() ? looksWhileShown : looksWhileHidden);
        if (form->isEnabled() == infoBox->isVisible())
            ++mismatches;
    });
    watch.start(0);

    std::uint64_t calls = 0;
    Script script(
        {
            [&](Script &) {
                form->InfoButton->click();
                calls = form->Session().Counter().Dispatches();
            },
            [&](Script &s) {
                s.Check(infoBox->isVisible() && !form->isEnabled(), "info shown, main window disabled");
                s.Check(looksWhileShown > 0, "the watch looked while the info window was shown");
                s.Check(form->Session().Counter().Dispatches() > calls, "the figure goes on behind the info window");
                // Neither a key nor a click reaches the disabled window.
                PostKey(form.get(), Qt::Key_Escape);
                form->CancelButton->click();
            },
            [&](Script &s) {
                s.Check(form->Session().Engine().IsRunning(), "Cancel out of reach while the info window is open");
                infoBox->OKButton->click();
                s.Check(!infoBox->isVisible() && form->isEnabled(), "info closed, main window usable");
                calls = form->Session().Counter().Dispatches();
                looksWhileHidden = 0;
            },
            [&](Script &s) {
                s.Check(form->Session().Counter().Dispatches() > calls, "the figure goes on after the info window");
                s.Check(looksWhileHidden > 0, "the watch looked again once the info window was closed");
                form->CancelButton->click();
            },
        },
        40);
    StartEndlessRun();

    QCOMPARE(script.failures, QStringList());
    QVERIFY(script.Finished());
    QCOMPARE(mismatches, 0);
    QVERIFY(!form->Session().Engine().IsRunning());
}

void TestStress::colorDialogHoldsTheFigureStill()
{
    std::vector<std::uint64_t> callsWhileOpen;
    QTimer sample;
    connect(&sample, &QTimer::timeout, form.get(), [&] {
        auto *dialog = qobject_cast<QColorDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        callsWhileOpen.push_back(form->Session().Counter().Dispatches());
        if (callsWhileOpen.size() == 5) {
            dialog->setCurrentColor(QColor(255, 0, 0));
            dialog->accept();
        }
    });
    sample.start(10);
    QTimer::singleShot(0, form->ColorButton, &QPushButton::click);

    // A tree is drawn to its end and takes a new line colour at every branch.
    Choose(0, QStringLiteral("20"));
    form->StartButton->click();
    const std::uint64_t wholeRun = Tessarin::CallCount(Tessarin::Figure::Tree, 20);

    QCOMPARE(callsWhileOpen.size(), std::size_t{5});
    QCOMPARE(std::count(callsWhileOpen.begin(), callsWhileOpen.end(), callsWhileOpen.front()),
             qsizetype(callsWhileOpen.size()));
    QVERIFY(callsWhileOpen.front() < wholeRun);
    QCOMPARE(form->Session().Counter().Dispatches(), wholeRun);
    const QImage &image = form->PaintBox->Surface().Image();
    const int ratio = int(image.devicePixelRatio());
    // The trunk was drawn before the dialog opened; the branches after it are red.
    QCOMPARE(image.pixelColor(QPoint(252, 420) * ratio), QColor(Qt::black));
    QCOMPARE(image.pixelColor(QPoint(252 + 26, 345 - 26) * ratio), QColor(255, 0, 0));
}

void TestStress::randomInputIntoTheFields()
{
    // Keys, typed and composed text, clipboard commands and focus changes in any order:
    // whatever the fields hold, a run takes a level within its bounds and nothing breaks.
    QRandomGenerator random(42);
    const std::array<TSpinEdit *, 3> fields{form->LevelSpinEdit, form->LengthSpinEdit, form->AngleSpinEdit};
    const QString typeable = QStringLiteral("0123456789+-.,-+eE x\u00e4\u20ac\u0663\t");
    const std::array<Qt::Key, 14> keys{Qt::Key_Backspace, Qt::Key_Delete,   Qt::Key_Left,   Qt::Key_Right,
                                       Qt::Key_Home,      Qt::Key_End,      Qt::Key_Up,     Qt::Key_Down,
                                       Qt::Key_PageUp,    Qt::Key_PageDown, Qt::Key_Return, Qt::Key_Enter,
                                       Qt::Key_Escape,    Qt::Key_Insert};
    const std::array<Qt::Key, 6> commands{Qt::Key_A, Qt::Key_C, Qt::Key_X, Qt::Key_V, Qt::Key_Z, Qt::Key_Y};
    const auto type = [](QWidget *field, const QString &text) {
        for (QChar c : text)
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
    };
    const auto randomText = [&] {
        QString text;
        for (int n = int(random.bounded(1, 5)); n > 0; --n)
            text += typeable[random.bounded(int(typeable.size()))];
        return text;
    };

    const int events = Repeats(2000);
    int runs = 0;
    for (int i = 0; i < events; ++i) {
        TSpinEdit *field = fields[random.bounded(int(fields.size()))];
        if (!field->hasFocus())
            field->setFocus();
        switch (random.bounded(8)) {
        case 0:
        case 1: type(field, randomText()); break;
        case 2:
            QTest::keyClick(field, keys[random.bounded(int(keys.size()))],
                            random.bounded(4) == 0 ? Qt::ShiftModifier : Qt::NoModifier);
            break;
        case 3: QTest::keyClick(field, commands[random.bounded(int(commands.size()))], Qt::ControlModifier); break;
        case 4: {
            QInputMethodEvent composed(QString(), {});
            composed.setCommitString(randomText());
            QApplication::sendEvent(field, &composed);
            break;
        }
        case 5:
            // Pasted text is kept as it stands, whatever it is.
            QGuiApplication::clipboard()->setText(randomText());
            QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
            break;
        case 6: QTest::keyClick(field, Qt::Key_Tab); break;
        default: {
            // A Start that takes what the fields hold and is cancelled at its first dispatch.
            const QString levelText = form->LevelSpinEdit->Text();
            PostKey(form->StartButton, Qt::Key_Escape);
            form->AlgRadioGroup->SetItemIndex(runs++ % 2 == 0 ? 0 : 3);
            form->StartButton->click();
            // A run too short to dispatch leaves its Esc behind.
            QCoreApplication::processEvents();
            QCOMPARE(form->Session().Choice().LevelText, levelText.toStdString());
            QCOMPARE(form->Session().Engine().NestingDepth(), 0);
            break;
        }
        }

        const QString levelText = form->LevelSpinEdit->Text();
        const int level = Tessarin::LevelFromText(levelText.toStdString());
        QVERIFY2(level >= Tessarin::LevelBounds.Min && level <= Tessarin::LevelBounds.Max, qPrintable(levelText));
        QVERIFY2(levelText.size() <= 2, qPrintable(levelText));
        if (!form->LevelSpinEdit->hasFocus()) {
            // A number left behind in the level field lies within its bounds.
            const auto number = Tessarin::ParseWholeNumber(levelText.toStdString());
            QVERIFY2(!number || (*number >= 1 && *number <= 20), qPrintable(levelText));
        }
    }
    QVERIFY(runs > 0);
}

void TestStress::cancelledRunGivesBackItsMemory()
{
#ifdef TESSARIN_SANITIZED
    QSKIP("The sanitizers hold freed memory back, so the resident size says nothing here");
#endif
#ifdef TESSARIN_EMULATED
    QSKIP("Under an emulator the resident size is the emulator's, whose translated code grows");
#endif
    // A first run settles the caches a window builds on its first use.
    QTimer::singleShot(300, form->CancelButton, &QPushButton::click);
    StartEndlessRun();
    const qint64 before = ResidentBytes();
    QVERIFY(before > 0);

    qint64 during = 0;
    QTimer::singleShot(1000, form.get(), [&] { during = ResidentBytes(); });
    QTimer::singleShot(2000, form->CancelButton, &QPushButton::click);
    StartEndlessRun();
    const qint64 after = ResidentBytes();

    constexpr qint64 tolerance = 2 * 1024 * 1024;
    QVERIFY2(during - before < tolerance, qPrintable(QString::number(during - before)));
    QVERIFY2(after - before < tolerance, qPrintable(QString::number(after - before)));
}

QTEST_MAIN(TestStress)
#include "tst_Stress.moc"
