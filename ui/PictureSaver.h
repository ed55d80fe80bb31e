#pragma once

#include "ui/PictureFile.h"

#include <QString>

#include <functional>

class QFileDialog;
class QWidget;

namespace Tessarin {

class ImageSurface;
class RunRecord;
class Surface;

/// Saves the window's picture: asks for a name in the save dialog, writes the picture as a
/// PNG or draws the latest run again as SVG from its record, and tells the user when that is
/// impossible or a file could not be written.
class PictureSaver {
public:
    /// Draws the latest run again onto a surface, as far as it has come.
    using DrawAgain = std::function<void(Surface &)>;

    /// `window` owns the dialogs; the picture and the record of the latest run must outlive
    /// the saver.
    PictureSaver(QWidget *window, const ImageSurface &picture, const RunRecord &lastRun, DrawAgain drawAgain);

    /// Opens the save dialog, in the folder saved to last or else the pictures folder, and
    /// saves under the name chosen there, if any.
    void ChooseAndSave();
    /// Saves the picture as it stands under a name chosen in the save dialog with the
    /// given filter; reports a failure in a message box. True if a file was written.
    bool SavePicture(const QString &chosen, PictureFormat filter);

    /// Makes `dialog` a save dialog in German, Qt's own on every desktop, in `folder` or else
    /// the pictures folder, that leaves the replace question to MayReplace.
    static void PrepareSaveDialog(QFileDialog &dialog, const QString &folder);
    /// Asks, in a message box over `parent`, whether the file at `path` may be replaced; true
    /// if there is no such file or the user agrees. "Nein" and Esc keep the file.
    static bool MayReplace(QWidget *parent, const QString &path);
    /// Why the run of the record cannot be drawn again, as a German sentence; for a record
    /// that is not reproducible.
    static QString WhyNotDrawnAgain(const RunRecord &run);

private:
    bool WritePicture(const PictureTarget &target);

    QWidget *window;
    const ImageSurface &picture;
    const RunRecord &lastRun;
    DrawAgain drawAgain;
    /// Where the latest picture was saved in this run of the program, for the next dialog.
    QString lastFolder;
};

} // namespace Tessarin
