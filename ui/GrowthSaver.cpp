/*
 * Turns the latest run into an animation file in two stages: the user's choices are gathered
 * first, then the growth is encoded in memory and written out. ChooseAndSave leads through the
 * option dialog and the name dialog and hands both results to Save. Save lets a worker thread
 * encode while a local event loop keeps the window alive, and the two sides share only a few
 * atomics until the thread has ended. The file is written afterwards on the calling thread, so a
 * cancelled or failed encoding never reaches the disk. The last choice and folder stay in the
 * saver and prefill the next round.
 */
#include "ui/GrowthSaver.h"

#include "session/RunRecord.h"
#include "ui/PictureFile.h"
#include "ui/PictureSaver.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QIODevice>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <atomic>
#include <memory>

namespace Tessarin {

namespace {

const QString Title = QStringLiteral("Wachstum speichern");

// In bytes, as QThread expects it: 16 * 1048576 = 16777216, or 16 MiB.
constexpr uint WorkerStack = 16u << 20;

// Without the dot, so that it can be compared with QFileInfo::suffix(); callers put the dot in
// themselves.
QString ExtensionOf(AnimationFormat format)
{
    return format == AnimationFormat::Gif ? QStringLiteral("gif") : QStringLiteral("webp");
}

} // namespace

// Fills every field from the given choice, including those of the way not chosen, so that
// switching the way brings up usable values.
GrowthDialog::GrowthDialog(QWidget *parent, const GrowthChoice &choice) : QDialog(parent)
{
    setObjectName(QStringLiteral("GrowthDialog"));
    setWindowTitle(Title);
    FormatComboBox = new QComboBox(this);
    FormatComboBox->setObjectName(QStringLiteral("FormatComboBox"));
    FormatComboBox->addItems({QStringLiteral("GIF-Animation"), QStringLiteral("WebP-Animation (verlustfrei)")});
    // The index stands for the format by position: 0 is GIF, 1 is WebP. Choice() maps it back the
    // same way, so the order of the items must change in both places.
    FormatComboBox->setCurrentIndex(choice.format == AnimationFormat::Gif ? 0 : 1);
    TimeRadioButton = new QRadioButton(QStringLiteral("&Zeit: die Linien gleichmäßig über eine Dauer"), this);
    TimeRadioButton->setObjectName(QStringLiteral("TimeRadioButton"));
    StagesRadioButton = new QRadioButton(QStringLiteral("&Stufen: ein Bild am Ende jeder Stufe"), this);
    StagesRadioButton->setObjectName(QStringLiteral("StagesRadioButton"));
    (choice.pace.way == GrowthPace::Way::Time ? TimeRadioButton : StagesRadioButton)->setChecked(true);
    // Builds the two fields for seconds alike. Range and decimals come before the value, because a
    // spin box clamps and rounds a value by the limits it has at that moment.
    const auto seconds = [this](const char *name, double value) {
        auto *edit = new QDoubleSpinBox(this);
        edit->setObjectName(QLatin1String(name));
        edit->setLocale(QLocale(QLocale::German, QLocale::Germany));
        edit->setRange(GrowthPace::MinSeconds, GrowthPace::MaxSeconds);
        edit->setDecimals(1);
        edit->setSuffix(QStringLiteral(" s"));
        edit->setValue(value);
        return edit;
    };
    DurationSpinEdit = seconds("DurationSpinEdit", choice.pace.seconds);
    HoldSpinEdit = seconds("HoldSpinEdit", choice.pace.hold);
    FpsSpinEdit = new QSpinBox(this);
    FpsSpinEdit->setObjectName(QStringLiteral("FpsSpinEdit"));
    FpsSpinEdit->setRange(GrowthPace::MinFps, GrowthPace::MaxFps);
    FpsSpinEdit->setValue(choice.pace.fps);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("&Format:"), FormatComboBox);
    form->addRow(QStringLiteral("Art:"), TimeRadioButton);
    form->addRow(QString(), StagesRadioButton);
    form->addRow(QStringLiteral("&Dauer:"), DurationSpinEdit);
    form->addRow(QStringLiteral("&Bilder je Sekunde:"), FpsSpinEdit);
    form->addRow(QStringLiteral("&Haltezeit je Stufe:"), HoldSpinEdit);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Weiter…"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // One connection is enough: radio buttons with the same parent exclude each other, so choosing
    // either one toggles this one.
    connect(TimeRadioButton, &QRadioButton::toggled, this, [this] { ShowWay(); });
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    // The button was checked before its signal was connected, so the first enabling has to be done
    // by hand.
    ShowWay();
}

// Greys out the fields that the chosen way does not use. They keep their values while disabled.
void GrowthDialog::ShowWay()
{
    const bool byTime = TimeRadioButton->isChecked();
    DurationSpinEdit->setEnabled(byTime);
    FpsSpinEdit->setEnabled(byTime);
    HoldSpinEdit->setEnabled(!byTime);
}

// Reads the disabled fields too, so the settings of the unused way survive until the dialog is
// next opened.
GrowthChoice GrowthDialog::Choice() const
{
    GrowthChoice choice;
    choice.format = FormatComboBox->currentIndex() == 0 ? AnimationFormat::Gif : AnimationFormat::Webp;
    choice.pace.way = TimeRadioButton->isChecked() ? GrowthPace::Way::Time : GrowthPace::Way::Stages;
    choice.pace.seconds = DurationSpinEdit->value();
    choice.pace.hold = HoldSpinEdit->value();
    choice.pace.fps = FpsSpinEdit->value();
    return choice;
}

GrowthSaver::GrowthSaver(QWidget *window, const RunRecord &run, QSize surface)
    : window(window), run(run), surface(surface)
{
}

// Each step can end the whole action. The options are remembered as soon as their dialog is
// accepted, even if the name dialog is then cancelled; the folder is remembered only after a file
// was really written.
void GrowthSaver::ChooseAndSave()
{
    if (!run.Reproducible()) {
        QMessageBox box(
            QMessageBox::Information, Title,
            QStringLiteral("Das Wachstum lässt sich nicht zeichnen: %1").arg(PictureSaver::WhyNotDrawnAgain(run)),
            QMessageBox::Ok, window);
        box.setObjectName(QStringLiteral("GrowthImpossibleBox"));
        box.exec();
        return;
    }
    GrowthDialog dialog(window, last);
    if (dialog.exec() != QDialog::Accepted)
        return;
    last = dialog.Choice();

    const QString extension = ExtensionOf(last.format);
    QFileDialog names(window, Title);
    names.setObjectName(QStringLiteral("SaveGrowthDialog"));
    PictureSaver::PrepareSaveDialog(names, lastFolder);
    names.setNameFilters({last.format == AnimationFormat::Gif ? QStringLiteral("GIF-Animation (*.gif)")
                                                              : QStringLiteral("WebP-Animation (*.webp)")});
    names.selectFile(QStringLiteral("tessarin-wachstum.") + extension);
    QString path;
    // "Nein" to replacing a file goes back to the dialog for another name.
    do {
        if (names.exec() != QDialog::Accepted || names.selectedFiles().isEmpty())
            return;
        path = names.selectedFiles().front();
        // Runs before MayReplace, so that the question concerns the name that will be written.
        // With GIF chosen, "baum" becomes "baum.gif" and "baum.png" becomes "baum.png.gif", while
        // "baum.GIF" stays as it is.
        if (QFileInfo(path).suffix().compare(extension, Qt::CaseInsensitive) != 0)
            path += u'.' + extension;
    } while (!PictureSaver::MayReplace(window, path));
    if (Save(last, path))
        lastFolder = QFileInfo(path).absolutePath();
}

// Returns only when the worker has ended, though window events are handled meanwhile. The thread's
// function holds references to locals of this call, so no path may leave before worker->wait().
bool GrowthSaver::Save(const GrowthChoice &choice, const QString &path)
{
    // The thread draws from a copy: the window may start another run meanwhile.
    const RunRecord record = run;
    const int width = surface.width(), height = surface.height();
    // Set by the dialog and read by the encoder. It carries no other data, so a relaxed load is
    // enough there.
    std::atomic_bool stop = false;
    std::atomic_bool done = false;
    // The total starts at 1 so that the share is 0 / 1 = 0 until the encoder first reports.
    std::atomic<std::size_t> taken = 0, planned = 1;
    // Written by the worker alone and read here only after wait(), which is why it needs no lock.
    QByteArray file;
    std::unique_ptr<QThread> worker(QThread::create([&] {
        file = EncodeGrowth(
            record, width, height, choice.pace, choice.format,
            [&](std::size_t frames, std::size_t of) {
                // Stored ahead of the count, so that a count is not published before the total it
                // belongs to.
                planned = of;
                taken = frames;
            },
            [&stop] { return stop.load(std::memory_order_relaxed); });
        // Must come last: it tells the polling timer that the result is complete.
        done = true;
    }));
    // A stack of its own size: a thread's default may be far smaller than the window's.
    worker->setStackSize(WorkerStack);
    worker->start();

    QProgressDialog progress(QStringLiteral("Das Wachstum wird gezeichnet und kodiert…"), QStringLiteral("Abbrechen"),
                             0, 1000, window);
    progress.setObjectName(QStringLiteral("GrowthProgressDialog"));
    progress.setWindowTitle(Title);
    progress.setWindowModality(Qt::WindowModal);
    // In milliseconds: an encoding that is over sooner need not flash a dialog.
    progress.setMinimumDuration(400);
    // Otherwise the dialog would reset and hide itself on reaching 1000, which can happen before
    // the worker is done.
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.setValue(0);
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done) {
            loop.quit();
            return;
        }
        // Setting the least value again would hold the dialog back for good.
        const int share = int(1000 * taken / std::max<std::size_t>(planned, 1));
        // The share is in thousandths: 20 of 50 frames give 1000 * 20 / 50 = 400. With many frames
        // or slow ones, several ticks may find the same share and leave the dialog alone.
        if (share != progress.value())
            progress.setValue(share);
    });
    // Cancelling only raises the flag. The loop goes on until the encoder has noticed it, returned
    // and set done, so the thread is never cut off in the middle of its work.
    QObject::connect(&progress, &QProgressDialog::canceled, &loop, [&] { stop = true; });
    poll.start(30);
    loop.exec();
    // After done the thread still has a few steps to its end, and a QThread must not be destroyed
    // while running.
    worker->wait();
    // Closing the dialog says "canceled" as well.
    QObject::disconnect(&progress, &QProgressDialog::canceled, nullptr, nullptr);
    progress.close();
    // A cancel counts even if the encoding finished just before it was noticed: the bytes are
    // dropped, and no message appears, as the user asked for this.
    if (stop)
        return false;

    // An empty result is how a failed encoding shows; from here on an empty failure text means
    // success.
    QString failure = file.isEmpty() ? QStringLiteral("Die Animation ließ sich nicht kodieren") : QString();
    // write() returns the number of bytes taken or -1, so comparing with the full size makes a
    // short write a failure as well.
    if (failure.isEmpty())
        failure = WritePictureFile(path, [&](QIODevice &device) { return device.write(file) == file.size(); });
    if (failure.isEmpty())
        return true;
    // Both values go into one arg() call, which replaces them in a single pass: a path that itself
    // contains "%2" is not filled with the reason.
    QMessageBox box(QMessageBox::Warning, Title,
                    QStringLiteral("„%1“ ließ sich nicht speichern: %2.").arg(QDir::toNativeSeparators(path), failure),
                    QMessageBox::Ok, window);
    box.setObjectName(QStringLiteral("SaveFailedBox"));
    box.exec();
    return false;
}

} // namespace Tessarin
