#include "ui/PictureSaver.h"

#include "figures/SvgSurface.h"
#include "raster/ImageSurface.h"
#include "session/RunRecord.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

#include <sstream>
#include <string>
#include <utility>

namespace Tessarin {

namespace {

/// The save dialog; the name it gives is the one that will be written, its extension
/// added, and where a file of that name exists the user has agreed to replace it.
class SaveDialog : public QFileDialog {
public:
    explicit SaveDialog(QWidget *parent) : QFileDialog(parent, QStringLiteral("Bild speichern")) {}

    /// The file to write, once the dialog is accepted.
    const QString &Target() const { return target; }

    void accept() override
    {
        const QStringList chosen = selectedFiles();
        // A folder's name opens the folder, as in any save dialog.
        if (chosen.size() == 1 && !chosen.front().isEmpty() && !QFileInfo(chosen.front()).isDir()) {
            const QString extension = PictureTypeOf(selectedNameFilter()).extensions.front();
            const QString path = ResolvePictureTarget(chosen.front(), extension).path;
            // "Nein" or Esc: back to the dialog for another name.
            if (!PictureSaver::MayReplace(this, path))
                return;
            target = path;
        }
        QFileDialog::accept();
    }

private:
    QString target;
};

/// A live setting as the window shows it, with its article.
} // namespace

PictureSaver::PictureSaver(QWidget *window, const ImageSurface &picture, const RunRecord &lastRun, DrawAgain drawAgain)
    : window(window), picture(picture), lastRun(lastRun), drawAgain(std::move(drawAgain))
{
}

void PictureSaver::ChooseAndSave()
{
    SaveDialog dialog(window);
    dialog.setObjectName(QStringLiteral("SavePictureDialog"));
    PrepareSaveDialog(dialog, lastFolder);
    QStringList filters;
    for (const PictureType &type : PictureTypes())
        filters << type.filter;
    dialog.setNameFilters(filters);
    dialog.selectFile(QStringLiteral("tessarin.png"));
    // Choosing a type gives the name that type's first extension: Qt's dialog does so itself.
    if (dialog.exec() != QDialog::Accepted || dialog.Target().isEmpty())
        return;
    // The name has its extension by now, so the filter has no say.
    SavePicture(dialog.Target(), PictureFormat::Png);
}

void PictureSaver::PrepareSaveDialog(QFileDialog &dialog, const QString &folder)
{
    // Qt's own dialog, in the program's language, on every desktop.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // Qt would ask about the name as typed; the question is asked for the name written.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("Suchen in:"));
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("Dateiname:"));
    dialog.setLabelText(QFileDialog::FileType, QStringLiteral("Dateityp:"));
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Speichern"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("Abbrechen"));
    dialog.setDirectory(folder.isEmpty() ? PicturesFolder() : folder);
}

bool PictureSaver::MayReplace(QWidget *parent, const QString &path)
{
    const QFileInfo file(path);
    if (!file.exists() || file.isDir())
        return true;
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Bild speichern"),
                    QStringLiteral("„%1“ gibt es schon.\n\nSoll die Datei ersetzt werden?")
                        .arg(QDir::toNativeSeparators(file.absoluteFilePath())),
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.setObjectName(QStringLiteral("ReplaceFileBox"));
    box.button(QMessageBox::Yes)->setText(QStringLiteral("Ja"));
    box.button(QMessageBox::No)->setText(QStringLiteral("Nein"));
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

QString PictureSaver::WhyNotDrawnAgain(const RunRecord &run)
{
    return QString::fromStdString(WhyNotDrawnAgainText(run));
}

bool PictureSaver::SavePicture(const QString &chosen, PictureFormat filter)
{
    PictureTarget target = ResolvePictureTarget(chosen, filter);
    if (target.format == PictureFormat::Svg && !lastRun.Reproducible()) {
        const QString why = WhyNotDrawnAgain(lastRun);
        QMessageBox box(QMessageBox::Information, QStringLiteral("Bild speichern"),
                        QStringLiteral("Das Bild lässt sich nicht als SVG-Grafik zeichnen: %1\n\n"
                                       "Soll es stattdessen als PNG-Bild gespeichert werden?")
                            .arg(why),
                        QMessageBox::NoButton, window);
        box.setObjectName(QStringLiteral("SvgImpossibleBox"));
        QPushButton *asPng = box.addButton(QStringLiteral("Als PNG speichern"), QMessageBox::AcceptRole);
        box.addButton(QStringLiteral("Abbrechen"), QMessageBox::RejectRole);
        box.setDefaultButton(asPng);
        box.exec();
        if (box.clickedButton() != asPng)
            return false;
        target = {WithExtension(target.path, PictureFormat::Png), PictureFormat::Png};
        if (!MayReplace(window, target.path))
            return false;
    }
    if (!WritePicture(target))
        return false;
    lastFolder = QFileInfo(target.path).absolutePath();
    return true;
}

bool PictureSaver::WritePicture(const PictureTarget &target)
{
    // Taken now, in the middle of a run as well: the picture so far, without anything that
    // the paint box shows over it.
    QString failure;
    if (target.format == PictureFormat::Png) {
        const QImage image = picture.Image().copy();
        failure = WritePictureFile(target.path,
                                   [&](QIODevice &file) { return image.save(&file, target.imageFormat.constData()); });
    } else {
        SvgSurface svg(picture.Width(), picture.Height(), lastRun.RunView());
        drawAgain(svg);
        std::ostringstream document;
        svg.Write(document);
        const std::string text = std::move(document).str();
        failure = WritePictureFile(target.path, [&](QIODevice &file) {
            return file.write(text.data(), qint64(text.size())) == qint64(text.size());
        });
    }
    if (failure.isEmpty())
        return true;
    QMessageBox box(
        QMessageBox::Warning, QStringLiteral("Bild speichern"),
        QStringLiteral("„%1“ ließ sich nicht speichern: %2.").arg(QDir::toNativeSeparators(target.path), failure),
        QMessageBox::Ok, window);
    box.setObjectName(QStringLiteral("SaveFailedBox"));
    box.exec();
    return false;
}

} // namespace Tessarin
