/*
 * Saves the paint box picture through a live main form and checks what reaches the disk: the
 * format, the SVG that repeats a run, the messages on failure and the question before a file is
 * replaced. Dialogs and message boxes block inside their own event loops, so a test first arms a
 * timer that will answer and only then makes the call that opens the window. The answers write
 * texts and button captions into the test's locals, which are checked once the blocking call is
 * back. Every test, and every data row, gets its own temporary folder, and leftover polls are
 * deleted before that folder goes.
 */
#include "figures/CallCounts.h"
#include "tests/ui/MainFormFixture.h"
#include "tools/Export.h"
#include "ui/EventPump.h"
#include "ui/PaintBoxWidget.h"
#include "ui/PictureFile.h"
#include "ui/ProgressStrip.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QImageReader>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QRadioButton>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <functional>
#include <memory>

#include <unistd.h>

using namespace Tessarin;

namespace {

/// Runs `answer` on the next modal window as soon as it is up; polls, since the window
/// opens inside a call that does not return until it closes. Gives up after ten seconds.
/// The owner of the polls WhenModal starts: a poll that found no modal widget would go on for
/// its ten seconds into the tests after its own, with references into a test that is over, so
/// each test ends them all (see cleanup).
QObject *Polls()
{
    // The owner is a child of the application and dies with it; the QPointer then reads null, so a
    // later call makes a new owner instead of handing out a dangling pointer.
    static QPointer<QObject> owner;
    if (!owner)
        owner = new QObject(QCoreApplication::instance());
    return owner;
}

// Returns at once; the answer runs later, from the event loop that the modal window spins. It runs
// once, on whatever modal window is seen first, so it must be armed right before the call that
// opens the window meant. Two polls armed together would both take the same window.
void WhenModal(std::function<void(QWidget *)> answer)
{
    auto *poll = new QTimer(Polls());
    poll->setInterval(5);
    // Shared, since the clock has to outlive this function: the lambda's copy keeps it alive for
    // as long as the connection exists.
    auto deadline = std::make_shared<QElapsedTimer>();
    deadline->start();
    // No context object is given, so the connection lives exactly as long as the timer. Deleting
    // the timer, here or in cleanup, also destroys the answer and the references it captured.
    QObject::connect(poll, &QTimer::timeout, [poll, deadline, answer = std::move(answer)] {
        QWidget *modal = QApplication::activeModalWidget();
        // Checked before the window, so a tick after the ten seconds ends the poll even if a
        // window is up by then.
        if (deadline->hasExpired(10000)) {
            poll->deleteLater();
            poll->stop();
            return;
        }
        // A dialog can already count as the active modal widget before it is on screen; the next
        // tick, 5 ms later, looks again.
        if (!modal || !modal->isVisible())
            return;
        // Stopped before the answer runs: the answer may open another modal window with its own
        // event loop, where a running timer would tick again and answer twice. deleteLater rather
        // than delete, because the lambda being executed belongs to this timer's connection.
        poll->stop();
        poll->deleteLater();
        answer(modal);
    });
    poll->start();
}

/// Answers the next message box with the button captioned `button`; its text goes to text.
void AnswerMessageBox(const QString &button, QString &text)
{
    // The caption is captured by value, as the caller's string may be a temporary that is gone
    // when the box opens; text is captured by reference and must still exist then.
    WhenModal([&text, button](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (!box)
            return;
        // Read before the click, which closes the box.
        text = box->text();
        // Matching by caption ties the test to the German wording as well: a caption no button
        // carries clicks nothing, and the box stays open.
        for (QAbstractButton *candidate : box->buttons()) {
            if (candidate->text() == button)
                candidate->click();
        }
    });
}

/// Answers the next question whether to replace a file as a user does: "Ja" or "Nein"
/// clicked, or the key Esc or Enter; the question goes to text, its buttons to buttons.
void AnswerReplaceQuestion(const QString &answer, QString &text, QStringList &buttons)
{
    // Captions are appended to buttons, not assigned, so the caller passes an empty list.
    WhenModal([&text, &buttons, answer](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (!box)
            return;
        text = box->text();
        for (QAbstractButton *button : box->buttons())
            buttons << button->text();
        // The keys go to the box itself, which tests its escape and default buttons rather than
        // one picked by the test. Any answer other than "Esc", "Enter" and "Ja" clicks No.
        if (answer == QLatin1String("Esc"))
            QTest::keyClick(box, Qt::Key_Escape);
        else if (answer == QLatin1String("Enter"))
            QTest::keyClick(box, Qt::Key_Return);
        else if (QAbstractButton *chosen =
                     box->button(answer == QLatin1String("Ja") ? QMessageBox::Yes : QMessageBox::No))
            chosen->click();
    });
}

// A file that is missing or cannot be opened gives an empty array, just as an empty file does; the
// comparison in the test then fails without error handling here.
QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Hidden entries are listed too, so a temporary file left behind by a write shows up in the
// comparisons. The names come without their path, sorted by name.
QStringList Entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

/// The filter of the dialog's types that begins with `name`.
QString FilterNamed(const QFileDialog &dialog, const QString &name)
{
    // The " (" after the name makes the whole caption match: "PNG-Bild" finds "PNG-Bild (*.png)"
    // but would not find a longer caption that merely begins the same way.
    for (const QString &filter : dialog.nameFilters()) {
        if (filter.startsWith(name + QStringLiteral(" (")))
            return filter;
    }
    return QString();
}

} // namespace

// Qt Test calls the private slots: a slot with a partner ending in _data runs once per row of that
// table, with init before and cleanup after each row, so rows cannot see each other's files.
class TestSavePicture : public QObject, protected MainFormFixture {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void pngIsThePaintBoxPicture();
    void fileTypeFollowsTheName_data();
    void fileTypeFollowsTheName();
    void svgDrawsTheSameRunAgain_data();
    void svgDrawsTheSameRunAgain();
    void svgOnlyWhereTheRunCanBeDrawnAgain_data();
    void svgOnlyWhereTheRunCanBeDrawnAgain();
    void failureIsReportedAndLeavesNothing_data();
    void failureIsReportedAndLeavesNothing();
    void failedWriteKeepsTheFormerFile_data();
    void failedWriteKeepsTheFormerFile();
    void saveDialog_data();
    void saveDialog();
    void replacingAsksForTheNameWritten_data();
    void replacingAsksForTheNameWritten();
    void pngInPlaceOfSvgAsksBeforeReplacing_data();
    void pngInPlaceOfSvgAsksBeforeReplacing();

private:
    // Takes names relative to the temporary folder. QTemporaryDir refuses absolute names, and
    // between tests folder is null, so this may be called only from init to cleanup.
    QString Path(const QString &name) const { return folder->filePath(name); }

    // Owns the folder on disk: resetting the pointer removes the directory with all its contents.
    std::unique_ptr<QTemporaryDir> folder;
};

void TestSavePicture::initTestCase()
{
    PrepareApplication();
}

void TestSavePicture::init()
{
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
    QVERIFY(OpenWindows());
}

void TestSavePicture::cleanup()
{
    // A copy of the list, because each deleted poll removes itself from its parent's children
    // while qDeleteAll is still walking them.
    const QObjectList polls = Polls()->children();
    qDeleteAll(polls);
    CloseWindows();
    folder.reset();
}

// Covers a finished run and one still drawing. In both cases the file must hold the surface's
// pixels, not a grab of the widget with what lies over it.
void TestSavePicture::pngIsThePaintBoxPicture()
{
    Choose(3, QStringLiteral("3"));
    form->MoreColorRadioButton->setChecked(true);
    form->StartButton->click();
    QVERIFY(SavePicture(Path(QStringLiteral("koch.png")), PictureFormat::Png));

    const QImage saved(Path(QStringLiteral("koch.png")));
    const QImage &shown = form->PaintBox->Surface().Image();
    QCOMPARE(saved.size(), shown.size());
    // Both sides are brought to one pixel format first: QImage's comparison also looks at the
    // format, and a PNG may be read back in another one than the surface uses.
    QCOMPARE(saved.convertToFormat(QImage::Format_RGB32), shown.convertToFormat(QImage::Format_RGB32));
    QCOMPARE(Entries(folder->path()), QStringList{QStringLiteral("koch.png")});

    // In the middle of a long run, while the progress strip lies over the picture: the
    // picture so far, without the strip.
    QImage atThatMoment;
    bool savedWhileDrawing = false;
    bool stripShown = false;
    int depth = 0;
    // Fires inside StartEndlessRun, which processes events while it draws. The 300 ms beyond
    // ShowAfterMs give the strip time to appear before its visibility is read.
    QTimer::singleShot(ProgressStrip::ShowAfterMs + 300, form.get(), [&] {
        stripShown = form->RunProgress->isVisible();
        depth = form->Session().Engine().NestingDepth();
        // A deep copy taken right before the save, since the surface can change again once control
        // is back in the run.
        atThatMoment = form->PaintBox->Surface().Image().copy();
        savedWhileDrawing = SavePicture(Path(QStringLiteral("halb.png")), PictureFormat::Png);
        // Without this click the run would go on and StartEndlessRun would not return to the
        // checks below.
        form->CancelButton->click();
    });
    StartEndlessRun();
    QVERIFY(savedWhileDrawing);
    QCOMPARE(QImage(Path(QStringLiteral("halb.png"))).convertToFormat(QImage::Format_RGB32),
             atThatMoment.convertToFormat(QImage::Format_RGB32));
    // A depth of 1 proves that the save happened inside the run, and inside a single one, not
    // after it had ended.
    QCOMPARE(depth, 1);
    QVERIFY(stripShown);
}

void TestSavePicture::fileTypeFollowsTheName_data()
{
    // "chosen" is the name handed to SavePicture, "written" the file expected on disk, and
    // "format" the name QImageReader gives the content, which is why a .jpg row says "jpeg".
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<bool>("svgFilter");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QByteArray>("format");

    // The name's extension wins over the filter: "bild.png" stays a PNG although SVG is selected.
    // Case does not matter for the choice and is kept in the name, so "bild.SVG" is written as
    // spelled.
    QTest::newRow("png name, svg filter") << "bild.png" << true << "bild.png" << QByteArray("png");
    QTest::newRow("SVG name, png filter") << "bild.SVG" << false << "bild.SVG" << QByteArray("svg");
    QTest::newRow("jpg name") << "bild.jpg" << false << "bild.jpg" << QByteArray("jpeg");
    QTest::newRow("JPEG name, svg filter") << "bild.JPEG" << true << "bild.JPEG" << QByteArray("jpeg");
    QTest::newRow("bmp name") << "bild.bmp" << false << "bild.bmp" << QByteArray("bmp");
    // Without an extension the filter decides and its own is added: "bild" becomes "bild.svg" or
    // "bild.png".
    QTest::newRow("no extension, svg filter") << "bild" << true << "bild.svg" << QByteArray("svg");
    QTest::newRow("no extension, png filter") << "bild" << false << "bild.png" << QByteArray("png");
    // An extension that names no format Qt writes is kept, with the filter's added.
    QTest::newRow("other extension, svg filter") << "bild.v2" << true << "bild.v2.svg" << QByteArray("svg");
    // The part after the dot, "Level 7", names no format, so the result is "Baum.Level 7.png"
    // rather than a name cut off at the dot.
    QTest::newRow("other extension, png filter") << "Baum.Level 7" << false << "Baum.Level 7.png" << QByteArray("png");
}

void TestSavePicture::fileTypeFollowsTheName()
{
    QFETCH(QString, chosen);
    QFETCH(bool, svgFilter);
    QFETCH(QString, written);
    QFETCH(QByteArray, format);

    Choose(0, QStringLiteral("3"));
    form->StartButton->click();
    const QImage shown = form->PaintBox->Surface().Image().convertToFormat(QImage::Format_RGB32);
    QVERIFY(SavePicture(Path(chosen), svgFilter ? PictureFormat::Svg : PictureFormat::Png));
    // One comparison checks two things: the name is the expected one, and nothing else was left in
    // the folder.
    QCOMPARE(Entries(folder->path()), QStringList{written});
    const QByteArray content = ReadFile(Path(written));
    // An SVG holds drawing commands, not pixels, so only its root tag is looked for here;
    // svgDrawsTheSameRunAgain compares the content in full.
    if (format == "svg") {
        QVERIFY(content.contains("<svg"));
        return;
    }
    // Qt reads the file as the format its name promises; all but JPEG keep every pixel.
    QImageReader reader(Path(written));
    // Makes the reader go by the bytes and ignore the extension. Otherwise the name would have a
    // say in the format reported, and the check below would prove less.
    reader.setDecideFormatFromContent(true);
    QCOMPARE(reader.format(), format);
    if (format != "jpeg")
        QCOMPARE(reader.read().convertToFormat(QImage::Format_RGB32), shown);
}

void TestSavePicture::svgDrawsTheSameRunAgain_data()
{
    // A stopAfterMs of -1 lets the run finish; 60 cancels it 60 ms after it was armed. "options"
    // switches random shortening and the tree look together.
    QTest::addColumn<int>("figure");
    QTest::addColumn<QString>("level");
    QTest::addColumn<int>("colorMode");
    QTest::addColumn<QString>("angle");
    QTest::addColumn<bool>("options");
    QTest::addColumn<int>("stopAfterMs");
    QTest::addColumn<bool>("saveWhileDrawing");
    QTest::addColumn<bool>("afterCancelledRun");

    QTest::newRow("tree, level colours") << 0 << "6" << 1 << "45" << false << -1 << false << false;
    QTest::newRow("tree, random angles, random shortening, tree look")
        << 0 << "9" << 0 << "0" << true << -1 << false << false;
    QTest::newRow("koch, level colours") << 3 << "4" << 1 << "45" << false << -1 << false << false;
    QTest::newRow("sierpinski, more colours, cancelled") << 1 << "20" << 2 << "45" << false << 60 << false << false;
    QTest::newRow("hilbert, cancelled, lines drawn while unwinding")
        << 2 << "20" << 1 << "45" << false << 60 << false << false;
    QTest::newRow("sierpinski, saved while drawing") << 1 << "20" << 1 << "45" << false << 60 << true << false;
    // The record of the second run is its own, not cut short where the first was cancelled.
    QTest::newRow("tree after a cancelled run") << 0 << "8" << 1 << "45" << false << -1 << false << true;
}

// Compares the SVG saved from the window, byte for byte, with one the tool draws from the same
// settings. For a cancelled run the tool is told after how many calls to stop, so both drawings
// end at the same point however fast the machine is.
void TestSavePicture::svgDrawsTheSameRunAgain()
{
    QFETCH(int, figure);
    QFETCH(QString, level);
    QFETCH(int, colorMode);
    QFETCH(QString, angle);
    QFETCH(bool, options);
    QFETCH(int, stopAfterMs);
    QFETCH(bool, saveWhileDrawing);
    QFETCH(bool, afterCancelledRun);

    if (afterCancelledRun) {
        // Cancelled early, after a few dozen of its calls.
        form->Session().Engine().SetFullRecursion(true);
        Choose(1, QStringLiteral("20"));
        // The counter is read as a difference: it goes on across runs, so a single run's calls are
        // the value now less the value at its start.
        const std::uint64_t start = form->Session().Counter().Dispatches();
        std::uint64_t cancelledAfter = 0;
        // A zero timeout fires the first time the run started below handles events, which cancels
        // it early.
        QTimer::singleShot(0, form.get(), [&] {
            cancelledAfter = form->Session().Counter().Dispatches() - start;
            form->CancelButton->click();
        });
        form->StartButton->click();
        form->Session().Engine().SetFullRecursion(false);
        // The cancelled run must have made at least one call but fewer than the level 8 tree
        // needs. Only then would a stopping point wrongly kept from it cut the tree short and make
        // the final comparison fail.
        QVERIFY(cancelledAfter > 0 && cancelledAfter < CallCount(Figure::Tree, 8));
    }

    // The tool draws the expected picture from the same start, apart from the window.
    Tessarin::TraceOptions run = SetControls({.figure = figure,
                                              .level = level,
                                              .colorMode = colorMode,
                                              .angle = angle,
                                              .randomScaling = options,
                                              .treeLook = options});
    // Taken after the controls are set and right before the run, so that the timer below can turn
    // the counter into calls of this run alone.
    const std::uint64_t callsAtStart = form->Session().Counter().Dispatches();
    const QString path = Path(QStringLiteral("bild.svg"));
    bool savedWhileDrawing = false;
    if (stopAfterMs >= 0) {
        // Every call made, so that the deep run is still drawing when it is stopped.
        form->Session().Engine().SetFullRecursion(true);
        // The call count is noted before the save and before the cancel. All three happen in one
        // timer callback, while the run waits, so the saved record and CancelAt describe the same
        // moment.
        QTimer::singleShot(stopAfterMs, form.get(), [&] {
            run.CancelAt = form->Session().Counter().Dispatches() - callsAtStart;
            if (saveWhileDrawing)
                savedWhileDrawing = SavePicture(path, PictureFormat::Svg);
            form->CancelButton->click();
        });
    }
    form->StartButton->click();
    // Makes sure the timer fired while the run was on; otherwise CancelAt would be unset and the
    // tool would draw the whole run.
    QVERIFY(stopAfterMs < 0 || run.CancelAt);
    if (saveWhileDrawing)
        QVERIFY(savedWhileDrawing);
    else
        QVERIFY(SavePicture(path, PictureFormat::Svg));

    const QByteArray expected = ToolOutput(run, Tessarin::OutputFormat::Svg);
    // Guards against two drawings without any line, which would compare equal and prove nothing.
    QVERIFY(expected.contains("<path"));
    QCOMPARE(ReadFile(path), expected);
}

void TestSavePicture::svgOnlyWhereTheRunCanBeDrawnAgain_data()
{
    // "during" names what is changed and when, "answer" the button to click in the message box,
    // "reason" a piece of its text, and "written" the files expected afterwards.
    QTest::addColumn<QString>("during");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QStringList>("written");

    QTest::newRow("no run yet") << "no run"
                                << "Als PNG speichern"
                                << "noch nichts" << QStringList{"bild.png"};
    // The message names the setting that changed.
    QTest::newRow("colour mode changed while drawing")
        << "mode"
        << "Als PNG speichern"
        << "wurde die Farbgebung („Einfarbig“" << QStringList{"bild.png"};
    // Declining the PNG offer has to leave the folder empty and make SavePicture return false.
    QTest::newRow("tree look changed while drawing, PNG declined") << "tree look"
                                                                   << "Abbrechen"
                                                                   << "wurde „Baumaussehen“ geändert" << QStringList{};
    QTest::newRow("random shortening changed while drawing")
        << "random shortening"
        << "Als PNG speichern"
        << "wurde „zufällige Verkürzung“ geändert" << QStringList{"bild.png"};
    QTest::newRow("line colour changed while drawing")
        << "colour"
        << "Als PNG speichern"
        << "wurde die Linienfarbe („Farbe ändern“) geändert" << QStringList{"bild.png"};
    QTest::newRow("nested run") << "start"
                                << "Als PNG speichern"
                                << "weitere" << QStringList{"bild.png"};
    // Changes after the run do not matter: it read the same settings all the time.
    QTest::newRow("colour mode changed afterwards") << "after"
                                                    << ""
                                                    << "" << QStringList{"bild.svg"};
}

void TestSavePicture::svgOnlyWhereTheRunCanBeDrawnAgain()
{
    QFETCH(QString, during);
    QFETCH(QString, answer);
    QFETCH(QString, reason);
    QFETCH(QStringList, written);

    if (during != QLatin1String("no run")) {
        Choose(0, QStringLiteral("12"));
        // Fires inside the run started below, so the setting changes after the run has begun
        // reading it. For "after" no branch applies, and the run goes through undisturbed.
        QTimer::singleShot(0, form.get(), [&] {
            if (during == QLatin1String("mode"))
                form->MoreColorRadioButton->setChecked(true);
            else if (during == QLatin1String("tree look"))
                form->TreeColorCheckBox->setChecked(true);
            else if (during == QLatin1String("random shortening"))
                form->RandomSkalingCheckBox->setChecked(true);
            else if (during == QLatin1String("start"))
                form->StartButton->click();
            else if (during == QLatin1String("colour")) {
                // Armed before the click on ColorButton, whose colour dialog blocks until it is
                // accepted. The casts take the next modal window to be that dialog.
                WhenModal([](QWidget *dialog) {
                    static_cast<QColorDialog *>(dialog)->setCurrentColor(Qt::red);
                    static_cast<QDialog *>(dialog)->accept();
                });
                form->ColorButton->click();
            }
        });
        form->StartButton->click();
        // Back at depth 0, the nested run of the "start" row is over as well, so the save below
        // does not happen while something is still drawing.
        QCOMPARE(form->Session().Engine().NestingDepth(), 0);
        if (during == QLatin1String("after"))
            form->LevelColorRadioButton->setChecked(true);
    }
    const QImage shown = form->PaintBox->Surface().Image().copy();

    QString text;
    if (!answer.isEmpty())
        AnswerMessageBox(answer, text);
    const bool saved = SavePicture(Path(QStringLiteral("bild.svg")), PictureFormat::Svg);
    // Saving as PNG instead counts as success: the result is false only where no file is expected.
    QCOMPARE(saved, !written.isEmpty());
    QVERIFY2(text.contains(reason), qPrintable(text));
    QCOMPARE(Entries(folder->path()), written);
    // The PNG written in place of the SVG must show the finished picture. The surface's copy goes
    // in unconverted, so the comparison also relies on the surface being Format_RGB32.
    if (written == QStringList{QStringLiteral("bild.png")})
        QCOMPARE(QImage(Path(written.front())).convertToFormat(QImage::Format_RGB32), shown);
}

void TestSavePicture::failureIsReportedAndLeavesNothing_data()
{
    // Names are relative to the temporary folder, except one beginning with a slash, which is used
    // as it stands.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");

    QTest::newRow("name of a folder") << "ordner.png"
                                      << "Unter diesem Namen gibt es einen Ordner";
    // One missing folder and two missing levels must give the same message.
    QTest::newRow("folder missing") << "fehlt/bild.png"
                                    << "Den Ordner gibt es nicht";
    QTest::newRow("folders missing") << "fehlt/auch/bild.png"
                                     << "Den Ordner gibt es nicht";
    // The message has to name the part of the path that is in the way, here the file datei.txt,
    // not the picture's own name.
    QTest::newRow("not a folder") << "datei.txt/bild.png"
                                  << "datei.txt“ ist kein Ordner";
    QTest::newRow("no permission") << "gesperrt/bild.png"
                                   << "Keine Berechtigung, dort zu schreiben";
    // The kernel's folder exists but takes no files; it says there is no such file.
    QTest::newRow("no permission, kernel folder") << "/proc/tessarin-bild.png"
                                                  << "Keine Berechtigung, dort zu schreiben";
}

void TestSavePicture::failureIsReportedAndLeavesNothing()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);

    // The same obstacles are set up for every row, whether the row uses them or not, so the rows
    // differ only in the path they save to.
    QDir(folder->path()).mkdir(QStringLiteral("ordner.png"));
    QDir(folder->path()).mkdir(QStringLiteral("gesperrt"));
    // Reading and entering stay allowed, writing does not: a file cannot be created there, but
    // Entries can still list the folder further down.
    QFile::setPermissions(Path(QStringLiteral("gesperrt")), QFile::ReadOwner | QFile::ExeOwner);
    QFile file(Path(QStringLiteral("datei.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QString path = name.startsWith(u'/') ? name : Path(name);
    // Permissions do not hold the superuser back; the kernel's own folder does.
    if (name.startsWith(QLatin1String("gesperrt")) && ::geteuid() == 0)
        path = QStringLiteral("/sys/tessarin-bild.png");
    // Listed after the set-up, so that a difference later on can only come from the save.
    const QStringList before = Entries(folder->path());

    Choose(0, QStringLiteral("5"));
    form->StartButton->click();
    const QImage shown = form->PaintBox->Surface().Image().copy();
    QString text;
    AnswerMessageBox(QStringLiteral("OK"), text);
    QVERIFY(!SavePicture(path, PictureFormat::Png));

    // The whole path must be in the message, in the platform's spelling, besides the reason.
    QVERIFY2(text.contains(QDir::toNativeSeparators(path)), qPrintable(text));
    QVERIFY2(text.contains(reason), qPrintable(text));
    QCOMPARE(Entries(folder->path()), before);
    QVERIFY(Entries(Path(QStringLiteral("gesperrt"))).isEmpty());
    // These two places lie outside the temporary folder, where its listing would not show a stray
    // file.
    QVERIFY(!QFileInfo::exists(QStringLiteral("/sys/tessarin-bild.png")));
    QVERIFY(!QFileInfo::exists(QStringLiteral("/proc/tessarin-bild.png")));
    // A failed save must not disturb the picture on screen either.
    QCOMPARE(form->PaintBox->Surface().Image(), shown);
}

void TestSavePicture::failedWriteKeepsTheFormerFile_data()
{
    // A writer that fails as the system reports it: a disk that fills up half way, say.
    QTest::addColumn<int>("code");
    // The expected text is what WritePictureFile returns for the code that the writer leaves in
    // errno.
    QTest::addColumn<QString>("reason");
    QTest::newRow("disk full") << ENOSPC << "Kein Platz mehr auf dem Datenträger";
    QTest::newRow("quota exceeded") << EDQUOT << "Kein Platz mehr auf dem Datenträger";
    QTest::newRow("read-only disk") << EROFS << "Der Datenträger ist schreibgeschützt";
    // A code without a text of its own is reported with its number. The number is taken from EIO
    // itself, as its value can differ between systems.
    QTest::newRow("other") << EIO << QStringLiteral("Fehler beim Schreiben (Systemfehler %1)").arg(EIO);
}

void TestSavePicture::failedWriteKeepsTheFormerFile()
{
    QFETCH(int, code);
    QFETCH(QString, reason);
    const QString path = Path(QStringLiteral("bild.png"));
    QFile former(path);
    QVERIFY(former.open(QIODevice::WriteOnly));
    former.write("former");
    former.close();

    // The writer first puts out 100000 bytes and then reports failure, so there is partial output
    // to throw away. errno is set last, because the write before it could change it.
    const QString failure = WritePictureFile(path, [code](QIODevice &file) {
        file.write(QByteArray(100000, 'x'));
        errno = code;
        return false;
    });
    QCOMPARE(failure, reason);
    // The old content must survive whole, and the listing below shows that the partial output is
    // gone too.
    QCOMPARE(ReadFile(path), QByteArray("former"));
    QCOMPARE(Entries(folder->path()), QStringList{QStringLiteral("bild.png")});
}

void TestSavePicture::saveDialog_data()
{
    QTest::addColumn<bool>("picturesFolder");
    QTest::newRow("pictures folder") << true;
    QTest::newRow("none, home folder") << false;
}

void TestSavePicture::saveDialog()
{
    QFETCH(bool, picturesFolder);

    // HOME belongs to the whole process, so the old value is put back after the second dialog. No
    // check stands in between: a failing QVERIFY returns at once and would leave later tests with
    // a home folder that has been deleted.
    const QByteArray home = qgetenv("HOME");
    qputenv("HOME", folder->path().toLocal8Bit());
    // The dialog should open in Pictures if the home folder has one, and in the home folder itself
    // otherwise.
    const QString expectedFolder = picturesFolder ? Path(QStringLiteral("Pictures")) : folder->path();
    if (picturesFolder)
        QDir(folder->path()).mkdir(QStringLiteral("Pictures"));
    QDir(folder->path()).mkdir(QStringLiteral("anderswo"));
    Choose(0, QStringLiteral("4"));
    form->StartButton->click();

    // The first dialog saves elsewhere; the second opens there.
    QString title, directory, selected, nameAfterSwitch, nameAfterAll, directoryAfterSave;
    QStringList filters;
    bool ownDialog = false;
    // The values are only collected here and checked after the dialog has closed: a failing check
    // in this lambda would leave just the lambda, with the dialog still open.
    WhenModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        if (!dialog)
            return;
        title = dialog->windowTitle();
        // Noted because the rest depends on it: the type box and name field looked up below are
        // child widgets of Qt's own dialog, which a native one does not have.
        ownDialog = dialog->testOption(QFileDialog::DontUseNativeDialog);
        directory = dialog->directory().absolutePath();
        filters = dialog->nameFilters();
        selected = dialog->selectedFiles().value(0);
        // Choosing a type turns the name's extension with it; "Alle Bilder" saves as PNG.
        auto *types = dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        if (types && name) {
            for (const QString &type : {QStringLiteral("SVG-Grafik"), QStringLiteral("Alle Bilder")}) {
                const int index = types->findText(FilterNamed(*dialog, type));
                // Setting the index from code does not emit activated, which stands for a choice
                // made by the user, so the signal is emitted by hand.
                types->setCurrentIndex(index);
                emit types->activated(index);
                (type == QLatin1String("Alle Bilder") ? nameAfterAll : nameAfterSwitch) = name->text();
            }
            // An absolute path in the name field sends this save to the other folder, whatever
            // folder the dialog shows.
            name->setText(QDir(folder->path()).filePath(QStringLiteral("anderswo/bild.svg")));
        }
        // accept is protected in QFileDialog, so it is called through the meta-object.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    form->SavePictureAction->trigger();
    // Armed only after the first trigger has returned, that is, after the first dialog closed;
    // armed earlier, it would have answered that one.
    WhenModal([&](QWidget *modal) {
        if (auto *dialog = qobject_cast<QFileDialog *>(modal)) {
            directoryAfterSave = dialog->directory().absolutePath();
            dialog->reject();
        }
    });
    form->SavePictureAction->trigger();
    qputenv("HOME", home);

    QCOMPARE(title, QStringLiteral("Bild speichern"));
    QVERIFY(ownDialog);
    QCOMPARE(directory, expectedFolder);
    // "Alle Bilder" first, then a type for each format written.
    QCOMPARE(filters.value(0), QStringLiteral("Alle Bilder (*.png *.jpg *.jpeg *.bmp *.svg)"));
    QCOMPARE(filters.mid(1),
             (QStringList{"PNG-Bild (*.png)", "JPEG-Bild (*.jpg *.jpeg)", "BMP-Bild (*.bmp)", "SVG-Grafik (*.svg)"}));
    QCOMPARE(selected, QDir(expectedFolder).filePath(QStringLiteral("tessarin.png")));
    // The name went from "tessarin.png" to "tessarin.svg" with the SVG type, and back to
    // "tessarin.png" with "Alle Bilder".
    QCOMPARE(nameAfterSwitch, QStringLiteral("tessarin.svg"));
    QCOMPARE(nameAfterAll, QStringLiteral("tessarin.png"));
    QVERIFY(ReadFile(Path(QStringLiteral("anderswo/bild.svg"))).contains("<svg"));
    QCOMPARE(directoryAfterSave, Path(QStringLiteral("anderswo")));
    QCOMPARE(form->SavePictureAction->shortcut(), QKeySequence(QKeySequence::Save));
}

void TestSavePicture::replacingAsksForTheNameWritten_data()
{
    // "typed" goes into the name field, "type" selects the filter, "existing" is the file put
    // there beforehand, and "answer" is given to the question.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("existing");
    QTest::addColumn<QString>("answer");

    // However the extension comes, the question is about the file that would be written.
    QTest::newRow("no extension, Nein") << "zoom8"
                                        << "Alle Bilder"
                                        << "zoom8.png"
                                        << "Nein";
    QTest::newRow("no extension, over a text file, Esc") << "t"
                                                         << "PNG-Bild"
                                                         << "t.png"
                                                         << "Esc";
    QTest::newRow("no extension, Ja") << "zoom8"
                                      << "PNG-Bild"
                                      << "zoom8.png"
                                      << "Ja";
    // "bogus" is no format, so with "Alle Bilder" the name becomes "u.bogus.png", and that is the
    // file to ask about.
    QTest::newRow("extension that names no format, Nein") << "u.bogus"
                                                          << "Alle Bilder"
                                                          << "u.bogus.png"
                                                          << "Nein";
    QTest::newRow("extension that names no format, Ja") << "u.bogus"
                                                        << "SVG-Grafik"
                                                        << "u.bogus.svg"
                                                        << "Ja";
    QTest::newRow("full extension, Esc") << "zoom8.png"
                                         << "PNG-Bild"
                                         << "zoom8.png"
                                         << "Esc";
    // Enter takes the default answer, which keeps the file.
    QTest::newRow("full extension, Enter") << "zoom8.png"
                                           << "PNG-Bild"
                                           << "zoom8.png"
                                           << "Enter";
    QTest::newRow("the type's extension, Enter") << "bild"
                                                 << "SVG-Grafik"
                                                 << "bild.svg"
                                                 << "Enter";
    // The typed extension beats the selected type: the file stays bild.BMP although JPEG-Bild is
    // chosen.
    QTest::newRow("full extension, Ja") << "bild.BMP"
                                        << "JPEG-Bild"
                                        << "bild.BMP"
                                        << "Ja";
    // Of the type's two extensions, jpg and jpeg, the first is the one added.
    QTest::newRow("the type's extension, Nein") << "bild"
                                                << "JPEG-Bild"
                                                << "bild.jpg"
                                                << "Nein";
    QTest::newRow("the type's extension, Ja") << "bild"
                                              << "JPEG-Bild"
                                              << "bild.jpg"
                                              << "Ja";
    // A file of the name as typed is not the one written, and is left alone unasked.
    QTest::newRow("the typed name exists, not the written one") << "zoom8"
                                                                << "PNG-Bild"
                                                                << "zoom8"
                                                                << "";
}

void TestSavePicture::replacingAsksForTheNameWritten()
{
    QFETCH(QString, typed);
    QFETCH(QString, type);
    QFETCH(QString, existing);
    QFETCH(QString, answer);
    QFile former(Path(existing));
    QVERIFY(former.open(QIODevice::WriteOnly));
    former.write("former");
    former.close();
    Choose(0, QStringLiteral("4"));
    form->StartButton->click();

    QString question;
    QStringList buttons;
    bool dialogStaysOpen = false;
    WhenModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        if (!dialog)
            return;
        dialog->selectNameFilter(FilterNamed(*dialog, type));
        dialog->setDirectory(folder->path());
        // The name goes in last, so that neither choosing the type nor changing the folder can
        // alter it.
        dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(typed);
        // Armed here, right before accept, because the question opens inside that call. Armed
        // together with the outer answer, it would see the file dialog as its modal window and be
        // used up.
        AnswerReplaceQuestion(answer, question, buttons);
        QMetaObject::invokeMethod(dialog, "accept");
        // Declined, the dialog stays for another name.
        dialogStaysOpen = dialog->isVisible();
        // Closes a dialog that stayed open; otherwise the trigger below would not return.
        if (dialogStaysOpen)
            dialog->reject();
    });
    form->SavePictureAction->trigger();

    const bool replaced = answer == QLatin1String("Ja");
    // Without an answer no question is expected, and the file written is a new one beside the
    // existing one, with .png added to the typed name.
    const QString written = answer.isEmpty() ? typed + QStringLiteral(".png") : existing;
    if (!answer.isEmpty()) {
        QVERIFY2(question.contains(QStringLiteral("„%1“ gibt es schon").arg(QDir::toNativeSeparators(Path(existing)))),
                 qPrintable(question));
        QCOMPARE(buttons.size(), 2);
        QVERIFY(buttons.contains(QStringLiteral("Ja")) && buttons.contains(QStringLiteral("Nein")));
    } else {
        QVERIFY2(question.isEmpty(), qPrintable(question));
    }
    // The dialog stays open only after a refusal; when the file was replaced, or no question was
    // due, it has closed.
    QCOMPARE(dialogStaysOpen, !replaced && !answer.isEmpty());
    QCOMPARE(ReadFile(Path(existing)) == "former", !replaced);
    // Where the existing file is also the one written, the list shrinks to one name; with "zoom8"
    // and "zoom8.png" both must be there. It is sorted because Entries returns its names in order.
    QStringList entries{existing, written};
    entries.removeDuplicates();
    entries.sort();
    QCOMPARE(Entries(folder->path()), answer.isEmpty() || replaced ? entries : QStringList{existing});
    if (replaced || answer.isEmpty()) {
        const QByteArray content = ReadFile(Path(written));
        // The start of any of the written formats will do; which format belongs to which name is
        // checked in fileTypeFollowsTheName.
        QVERIFY(content.startsWith("\x89PNG") || content.startsWith("\xff\xd8") || content.startsWith("BM") ||
                content.contains("<svg"));
    }
}

void TestSavePicture::pngInPlaceOfSvgAsksBeforeReplacing_data()
{
    QTest::addColumn<QString>("answer");
    QTest::newRow("Enter keeps the file") << "Enter";
    QTest::newRow("Esc keeps the file") << "Esc";
    QTest::newRow("Ja replaces it") << "Ja";
}

// The save asks for bild.svg, yet the file at risk is bild.png, because the offered PNG takes that
// name. Accepting the offer must not count as leave to replace the file.
void TestSavePicture::pngInPlaceOfSvgAsksBeforeReplacing()
{
    QFETCH(QString, answer);
    QFile former(Path(QStringLiteral("bild.png")));
    QVERIFY(former.open(QIODevice::WriteOnly));
    former.write("former");
    former.close();

    // Before the first run there is nothing to draw as SVG; PNG is offered instead, under the
    // name of a file that exists. One watch answers both boxes as they come, the offer and
    // then the question, and lives as long as the test.
    QString offer, question;
    QStringList buttons;
    // Declared after the strings and the list its lambda refers to, so it is destroyed before
    // them. WhenModal would not do for both boxes, as its poll ends with the first window.
    QTimer watch;
    connect(&watch, &QTimer::timeout, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        // The object name tells the offer from the question, since both are message boxes.
        if (box->objectName() == QLatin1String("SvgImpossibleBox")) {
            offer = box->text();
            for (QAbstractButton *button : box->buttons()) {
                if (button->text() == QLatin1String("Als PNG speichern")) {
                    button->click();
                    // Leaves the watch running, because the question about the existing file is
                    // still to come.
                    return;
                }
            }
            return;
        }
        // Stopped before the answer, so that no further tick can answer again or add the captions
        // a second time.
        watch.stop();
        question = box->text();
        for (QAbstractButton *button : box->buttons())
            buttons << button->text();
        if (answer == QLatin1String("Enter"))
            QTest::keyClick(box, Qt::Key_Return);
        else if (answer == QLatin1String("Esc"))
            QTest::keyClick(box, Qt::Key_Escape);
        else
            box->button(QMessageBox::Yes)->click();
    });
    watch.start(5);
    const bool saved = SavePicture(Path(QStringLiteral("bild.svg")), PictureFormat::Svg);
    // Stops the watch also when the question never came.
    watch.stop();

    const bool replaced = answer == QLatin1String("Ja");
    QVERIFY2(offer.contains(QStringLiteral("noch nichts")), qPrintable(offer));
    QVERIFY2(question.contains(
                 QStringLiteral("„%1“ gibt es schon").arg(QDir::toNativeSeparators(Path(QStringLiteral("bild.png"))))),
             qPrintable(question));
    // Sorted because the order of buttons in a message box depends on the platform's style.
    buttons.sort();
    QCOMPARE(buttons, (QStringList{QStringLiteral("Ja"), QStringLiteral("Nein")}));
    // Keeping the old file means nothing was saved, so SavePicture must return false although the
    // PNG offer was accepted.
    QCOMPARE(saved, replaced);
    QCOMPARE(ReadFile(Path(QStringLiteral("bild.png"))).startsWith("\x89PNG"), replaced);
    // One entry in either case: no bild.svg appears, and no temporary file is left beside
    // bild.png.
    QCOMPARE(Entries(folder->path()), QStringList{QStringLiteral("bild.png")});
}

QTEST_MAIN(TestSavePicture)
#include "tst_SavePicture.moc"
