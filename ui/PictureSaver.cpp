#include "ui/PictureSaver.h"

#include "figures/SvgSurface.h"
#include "raster/ImageSurface.h"
#include "session/RunSession.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include <sstream>
#include <string>

namespace Tessarin {

namespace {

const QString PngFilter = QStringLiteral("PNG-Bild (*.png)");
const QString SvgFilter = QStringLiteral("SVG-Grafik (*.svg)");

/// A live setting as the window shows it, with its article.
QString SettingName(RunRecord::LiveSetting setting)
{
    switch (setting) {
    case RunRecord::LiveSetting::ColorMode:
        return QStringLiteral("die Farbgebung („Einfarbig“, „Eine Farbe pro Level“, „Komplett bunt“)");
    case RunRecord::LiveSetting::TreeLook: return QStringLiteral("„Baumaussehen“");
    case RunRecord::LiveSetting::RandomScaling: return QStringLiteral("„zufällige Verkürzung“");
    case RunRecord::LiveSetting::LineColor: return QStringLiteral("die Linienfarbe („Farbe ändern“)");
    }
    return QString();
}

} // namespace

PictureSaver::PictureSaver(QWidget *window, const ImageSurface &picture, const RunSession &session)
    : window(window), picture(picture), session(session)
{
}

void PictureSaver::ChooseAndSave()
{
    QFileDialog dialog(window, QStringLiteral("Bild speichern"));
    dialog.setObjectName(QStringLiteral("SavePictureDialog"));
    // Qt's own dialog, in the program's language, on every desktop.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("Suchen in:"));
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("Dateiname:"));
    dialog.setLabelText(QFileDialog::FileType, QStringLiteral("Dateityp:"));
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Speichern"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("Abbrechen"));
    const QStringList filters{PngFilter, SvgFilter};
    dialog.setNameFilters(filters);
    dialog.setDirectory(PicturesFolder());
    dialog.selectFile(QStringLiteral("tessarin.png"));
    // Choosing the other type changes the extension that the name already has.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString &filter) {
        auto *nameEdit = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        if (!nameEdit || nameEdit->text().isEmpty())
            return;
        const PictureFormat format = filter == SvgFilter ? PictureFormat::Svg : PictureFormat::Png;
        const PictureTarget target = ResolvePictureTarget(nameEdit->text(), format);
        if (target.format != format)
            nameEdit->setText(WithExtension(nameEdit->text(), format));
    });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    SavePicture(dialog.selectedFiles().constFirst(),
                dialog.selectedNameFilter() == SvgFilter ? PictureFormat::Svg : PictureFormat::Png);
}

bool PictureSaver::SavePicture(const QString &chosen, PictureFormat filter)
{
    PictureTarget target = ResolvePictureTarget(chosen, filter);
    const RunRecord &lastRun = session.LastRun();
    if (target.format == PictureFormat::Svg && lastRun.Reproducible() != RunRecord::Obstacle::None) {
        QString why;
        switch (lastRun.Reproducible()) {
        case RunRecord::Obstacle::NoRun: why = QStringLiteral("Es wurde noch nichts gezeichnet."); break;
        case RunRecord::Obstacle::SettingChanged:
            why = QStringLiteral("Während der Zeichnung wurde %1 geändert, eine Einstellung, die "
                                 "die Figur beim Zeichnen liest.")
                      .arg(SettingName(lastRun.ChangedSetting()));
            break;
        case RunRecord::Obstacle::NestedRun:
            why = QStringLiteral("Während der Zeichnung wurde eine weitere gestartet.");
            break;
        case RunRecord::Obstacle::None: break;
        }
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
        if (QFileInfo::exists(target.path)) {
            const auto answer = QMessageBox::question(
                window, QStringLiteral("Bild speichern"),
                QStringLiteral("„%1“ gibt es schon. Ersetzen?")
                    .arg(QDir::toNativeSeparators(target.path)));
            if (answer != QMessageBox::Yes)
                return false;
        }
    }
    return WritePicture(target);
}

bool PictureSaver::WritePicture(const PictureTarget &target)
{
    // Taken now, in the middle of a run as well: the picture so far, without anything that
    // the paint box shows over it.
    QString failure;
    if (target.format == PictureFormat::Png) {
        const QImage image = picture.Image().copy();
        failure = WritePictureFile(target.path, [&](QIODevice &file) {
            return image.save(&file, target.imageFormat.constData());
        });
    } else {
        SvgSurface svg(picture.Width(), picture.Height(), session.LastRun().RunView());
        session.DrawAgain(svg);
        std::ostringstream document;
        svg.Write(document);
        const std::string text = std::move(document).str();
        failure = WritePictureFile(target.path, [&](QIODevice &file) {
            return file.write(text.data(), qint64(text.size())) == qint64(text.size());
        });
    }
    if (failure.isEmpty())
        return true;
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Bild speichern"),
                    QStringLiteral("„%1“ ließ sich nicht speichern: %2.")
                        .arg(QDir::toNativeSeparators(target.path), failure),
                    QMessageBox::Ok, window);
    box.setObjectName(QStringLiteral("SaveFailedBox"));
    box.exec();
    return false;
}

} // namespace Tessarin
