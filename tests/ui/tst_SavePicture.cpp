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
void WhenModal(std::function<void(QWidget *)> answer)
{
    auto *poll = new QTimer(QCoreApplication::instance());
    poll->setInterval(5);
    auto deadline = std::make_shared<QElapsedTimer>();
    deadline->start();
    QObject::connect(poll, &QTimer::timeout, [poll, deadline, answer = std::move(answer)] {
        QWidget *modal = QApplication::activeModalWidget();
        if (deadline->hasExpired(10000)) {
            poll->deleteLater();
            poll->stop();
            return;
        }
        if (!modal || !modal->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        answer(modal);
    });
    poll->start();
}

/// Answers the next message box with the button captioned `button`; its text goes to text.
void AnswerMessageBox(const QString &button, QString &text)
{
    WhenModal([&text, button](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (!box)
            return;
        text = box->text();
        for (QAbstractButton *candidate : box->buttons()) {
            if (candidate->text() == button)
                candidate->click();
        }
    });
}

QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList Entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

const QString PngFilter = QStringLiteral("PNG-Bild (*.png)");
const QString SvgFilter = QStringLiteral("SVG-Grafik (*.svg)");

} // namespace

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

private:
    QString Path(const QString &name) const { return folder->filePath(name); }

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
    CloseWindows();
    folder.reset();
}

void TestSavePicture::pngIsThePaintBoxPicture()
{
    Choose(3, QStringLiteral("3"));
    form->MoreColorRadioButton->setChecked(true);
    form->StartButton->click();
    QVERIFY(form->SavePicture(Path(QStringLiteral("koch.png")), PictureFormat::Png));

    const QImage saved(Path(QStringLiteral("koch.png")));
    const QImage &shown = form->PaintBox->Surface().Image();
    QCOMPARE(saved.size(), shown.size());
    QCOMPARE(saved.convertToFormat(QImage::Format_RGB32), shown.convertToFormat(QImage::Format_RGB32));
    QCOMPARE(Entries(folder->path()), QStringList{QStringLiteral("koch.png")});

    // In the middle of a long run, while the progress strip lies over the picture: the
    // picture so far, without the strip.
    QImage atThatMoment;
    bool savedWhileDrawing = false;
    bool stripShown = false;
    int depth = 0;
    QTimer::singleShot(ProgressStrip::ShowAfterMs + 300, form.get(), [&] {
        stripShown = form->RunProgress->isVisible();
        depth = form->Session().NestingDepth();
        atThatMoment = form->PaintBox->Surface().Image().copy();
        savedWhileDrawing = form->SavePicture(Path(QStringLiteral("halb.png")), PictureFormat::Png);
        form->CancelButton->click();
    });
    StartEndlessRun();
    QVERIFY(savedWhileDrawing);
    QCOMPARE(QImage(Path(QStringLiteral("halb.png"))).convertToFormat(QImage::Format_RGB32),
             atThatMoment.convertToFormat(QImage::Format_RGB32));
    QCOMPARE(depth, 1);
    QVERIFY(stripShown);
}

void TestSavePicture::fileTypeFollowsTheName_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<bool>("svgFilter");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QByteArray>("format");

    QTest::newRow("png name, svg filter") << "bild.png" << true << "bild.png" << QByteArray("png");
    QTest::newRow("SVG name, png filter") << "bild.SVG" << false << "bild.SVG" << QByteArray("svg");
    QTest::newRow("jpg name") << "bild.jpg" << false << "bild.jpg" << QByteArray("jpeg");
    QTest::newRow("JPEG name, svg filter") << "bild.JPEG" << true << "bild.JPEG" << QByteArray("jpeg");
    QTest::newRow("bmp name") << "bild.bmp" << false << "bild.bmp" << QByteArray("bmp");
    QTest::newRow("no extension, svg filter") << "bild" << true << "bild.svg" << QByteArray("svg");
    QTest::newRow("no extension, png filter") << "bild" << false << "bild.png" << QByteArray("png");
    // An extension that names no format Qt writes is kept, with the filter's added.
    QTest::newRow("other extension, svg filter") << "bild.v2" << true << "bild.v2.svg" << QByteArray("svg");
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
    QVERIFY(form->SavePicture(Path(chosen), svgFilter ? PictureFormat::Svg : PictureFormat::Png));
    QCOMPARE(Entries(folder->path()), QStringList{written});
    const QByteArray content = ReadFile(Path(written));
    if (format == "svg") {
        QVERIFY(content.contains("<svg"));
        return;
    }
    // Qt reads the file as the format its name promises; all but JPEG keep every pixel.
    QImageReader reader(Path(written));
    reader.setDecideFormatFromContent(true);
    QCOMPARE(reader.format(), format);
    if (format != "jpeg")
        QCOMPARE(reader.read().convertToFormat(QImage::Format_RGB32), shown);
}

void TestSavePicture::svgDrawsTheSameRunAgain_data()
{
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
        form->Session().SetFullRecursion(true);
        Choose(1, QStringLiteral("20"));
        const std::uint64_t start = form->Session().Dispatches();
        std::uint64_t cancelledAfter = 0;
        QTimer::singleShot(0, form.get(), [&] {
            cancelledAfter = form->Session().Dispatches() - start;
            form->CancelButton->click();
        });
        form->StartButton->click();
        form->Session().SetFullRecursion(false);
        QVERIFY(cancelledAfter > 0 && cancelledAfter < CallCount(Figure::Tree, 8));
    }

    // The tool draws the expected picture from the same start, apart from the window.
    Tessarin::TraceOptions run = SetControls({.figure = figure,
                                              .level = level,
                                              .colorMode = colorMode,
                                              .angle = angle,
                                              .randomScaling = options,
                                              .treeLook = options});
    const std::uint64_t callsAtStart = form->Session().Dispatches();
    const QString path = Path(QStringLiteral("bild.svg"));
    bool savedWhileDrawing = false;
    if (stopAfterMs >= 0) {
        // Every call made, so that the deep run is still drawing when it is stopped.
        form->Session().SetFullRecursion(true);
        QTimer::singleShot(stopAfterMs, form.get(), [&] {
            run.CancelAt = form->Session().Dispatches() - callsAtStart;
            if (saveWhileDrawing)
                savedWhileDrawing = form->SavePicture(path, PictureFormat::Svg);
            form->CancelButton->click();
        });
    }
    form->StartButton->click();
    QVERIFY(stopAfterMs < 0 || run.CancelAt);
    if (saveWhileDrawing)
        QVERIFY(savedWhileDrawing);
    else
        QVERIFY(form->SavePicture(path, PictureFormat::Svg));

    const QByteArray expected = ToolOutput(run, Tessarin::OutputFormat::Svg);
    QVERIFY(expected.contains("<path"));
    QCOMPARE(ReadFile(path), expected);
}

void TestSavePicture::svgOnlyWhereTheRunCanBeDrawnAgain_data()
{
    QTest::addColumn<QString>("during");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QStringList>("written");

    QTest::newRow("no run yet") << "no run" << "Als PNG speichern" << "noch nichts" << QStringList{"bild.png"};
    // The message names the setting that changed.
    QTest::newRow("colour mode changed while drawing")
        << "mode" << "Als PNG speichern" << "wurde die Farbgebung („Einfarbig“" << QStringList{"bild.png"};
    QTest::newRow("tree look changed while drawing, PNG declined")
        << "tree look" << "Abbrechen" << "wurde „Baumaussehen“ geändert" << QStringList{};
    QTest::newRow("random shortening changed while drawing")
        << "random shortening" << "Als PNG speichern" << "wurde „zufällige Verkürzung“ geändert" << QStringList{"bild.png"};
    QTest::newRow("line colour changed while drawing")
        << "colour" << "Als PNG speichern" << "wurde die Linienfarbe („Farbe ändern“) geändert" << QStringList{"bild.png"};
    QTest::newRow("nested run") << "start" << "Als PNG speichern" << "weitere" << QStringList{"bild.png"};
    // Changes after the run do not matter: it read the same settings all the time.
    QTest::newRow("colour mode changed afterwards") << "after" << "" << "" << QStringList{"bild.svg"};
}

void TestSavePicture::svgOnlyWhereTheRunCanBeDrawnAgain()
{
    QFETCH(QString, during);
    QFETCH(QString, answer);
    QFETCH(QString, reason);
    QFETCH(QStringList, written);

    if (during != QLatin1String("no run")) {
        Choose(0, QStringLiteral("12"));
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
                WhenModal([](QWidget *dialog) {
                    static_cast<QColorDialog *>(dialog)->setCurrentColor(Qt::red);
                    static_cast<QDialog *>(dialog)->accept();
                });
                form->ColorButton->click();
            }
        });
        form->StartButton->click();
        QCOMPARE(form->Session().NestingDepth(), 0);
        if (during == QLatin1String("after"))
            form->LevelColorRadioButton->setChecked(true);
    }
    const QImage shown = form->PaintBox->Surface().Image().copy();

    QString text;
    if (!answer.isEmpty())
        AnswerMessageBox(answer, text);
    const bool saved = form->SavePicture(Path(QStringLiteral("bild.svg")), PictureFormat::Svg);
    QCOMPARE(saved, !written.isEmpty());
    QVERIFY2(text.contains(reason), qPrintable(text));
    QCOMPARE(Entries(folder->path()), written);
    if (written == QStringList{QStringLiteral("bild.png")})
        QCOMPARE(QImage(Path(written.front())).convertToFormat(QImage::Format_RGB32), shown);
}

void TestSavePicture::failureIsReportedAndLeavesNothing_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");

    QTest::newRow("name of a folder") << "ordner.png" << "Unter diesem Namen gibt es einen Ordner";
    QTest::newRow("folder missing") << "fehlt/bild.png" << "Den Ordner gibt es nicht";
    QTest::newRow("folders missing") << "fehlt/auch/bild.png" << "Den Ordner gibt es nicht";
    QTest::newRow("not a folder") << "datei.txt/bild.png" << "datei.txt“ ist kein Ordner";
    QTest::newRow("no permission") << "gesperrt/bild.png" << "Keine Berechtigung, dort zu schreiben";
    // The kernel's folder exists but takes no files; it says there is no such file.
    QTest::newRow("no permission, kernel folder") << "/proc/tessarin-bild.png" << "Keine Berechtigung, dort zu schreiben";
}

void TestSavePicture::failureIsReportedAndLeavesNothing()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);

    QDir(folder->path()).mkdir(QStringLiteral("ordner.png"));
    QDir(folder->path()).mkdir(QStringLiteral("gesperrt"));
    QFile::setPermissions(Path(QStringLiteral("gesperrt")), QFile::ReadOwner | QFile::ExeOwner);
    QFile file(Path(QStringLiteral("datei.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QString path = name.startsWith(u'/') ? name : Path(name);
    // Permissions do not hold the superuser back; the kernel's own folder does.
    if (name.startsWith(QLatin1String("gesperrt")) && ::geteuid() == 0)
        path = QStringLiteral("/sys/tessarin-bild.png");
    const QStringList before = Entries(folder->path());

    Choose(0, QStringLiteral("5"));
    form->StartButton->click();
    const QImage shown = form->PaintBox->Surface().Image().copy();
    QString text;
    AnswerMessageBox(QStringLiteral("OK"), text);
    QVERIFY(!form->SavePicture(path, PictureFormat::Png));

    QVERIFY2(text.contains(QDir::toNativeSeparators(path)), qPrintable(text));
    QVERIFY2(text.contains(reason), qPrintable(text));
    QCOMPARE(Entries(folder->path()), before);
    QVERIFY(Entries(Path(QStringLiteral("gesperrt"))).isEmpty());
    QVERIFY(!QFileInfo::exists(QStringLiteral("/sys/tessarin-bild.png")));
    QVERIFY(!QFileInfo::exists(QStringLiteral("/proc/tessarin-bild.png")));
    QCOMPARE(form->PaintBox->Surface().Image(), shown);
}

void TestSavePicture::failedWriteKeepsTheFormerFile_data()
{
    // A writer that fails as the system reports it: a disk that fills up half way, say.
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("reason");
    QTest::newRow("disk full") << ENOSPC << "Kein Platz mehr auf dem Datenträger";
    QTest::newRow("quota exceeded") << EDQUOT << "Kein Platz mehr auf dem Datenträger";
    QTest::newRow("read-only disk") << EROFS << "Der Datenträger ist schreibgeschützt";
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

    const QString failure = WritePictureFile(path, [code](QIODevice &file) {
        file.write(QByteArray(100000, 'x'));
        errno = code;
        return false;
    });
    QCOMPARE(failure, reason);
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

    const QByteArray home = qgetenv("HOME");
    qputenv("HOME", folder->path().toLocal8Bit());
    const QString expectedFolder = picturesFolder ? Path(QStringLiteral("Pictures")) : folder->path();
    if (picturesFolder)
        QDir(folder->path()).mkdir(QStringLiteral("Pictures"));
    Choose(0, QStringLiteral("4"));
    form->StartButton->click();

    QString title, directory, selected, nameAfterSwitch;
    QStringList filters;
    bool ownDialog = false;
    WhenModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        if (!dialog)
            return;
        title = dialog->windowTitle();
        ownDialog = dialog->testOption(QFileDialog::DontUseNativeDialog);
        directory = dialog->directory().absolutePath();
        filters = dialog->nameFilters();
        selected = dialog->selectedFiles().value(0);
        // Choosing the SVG type turns the name's extension with it.
        auto *types = dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        if (types && name) {
            types->setCurrentIndex(1);
            emit types->activated(1);
            nameAfterSwitch = name->text();
        }
        QMetaObject::invokeMethod(dialog, "accept");
    });
    form->SavePictureAction->trigger();
    qputenv("HOME", home);

    QCOMPARE(title, QStringLiteral("Bild speichern"));
    QVERIFY(ownDialog);
    QCOMPARE(directory, expectedFolder);
    QCOMPARE(filters, (QStringList{PngFilter, SvgFilter}));
    QCOMPARE(selected, QDir(expectedFolder).filePath(QStringLiteral("tessarin.png")));
    QCOMPARE(nameAfterSwitch, QStringLiteral("tessarin.svg"));
    QVERIFY(ReadFile(QDir(expectedFolder).filePath(QStringLiteral("tessarin.svg"))).contains("<svg"));
    QCOMPARE(form->SavePictureAction->shortcut(), QKeySequence(QKeySequence::Save));
}

QTEST_MAIN(TestSavePicture)
#include "tst_SavePicture.moc"
