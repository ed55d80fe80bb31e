#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QIODevice;

namespace Tessarin {

/// The two ways the picture is saved: as an image, pixel for pixel, or drawn again as SVG.
enum class PictureFormat { Png, Svg };

/// Where a picture goes and how it is written.
struct PictureTarget {
    QString path;
    PictureFormat format;
    /// For an image, the format Qt writes it in ("png", "jpg", "bmp", ...).
    QByteArray imageFormat = "png";
};

/// A file type of the save dialog: its filter ("JPEG-Bild (*.jpg *.jpeg)") and its
/// extensions, the first of which a name without one gets in it.
struct PictureType {
    QString filter;
    QStringList extensions;
};

/// The file types the save dialog offers: "Alle Bilder" first, then one for each format that
/// is written (PNG, JPEG, BMP, SVG and whichever of TIFF and WebP Qt can write here).
QList<PictureType> PictureTypes();
/// The type of a filter of PictureTypes; "Alle Bilder" and any other filter save as PNG.
PictureType PictureTypeOf(const QString &filter);

/// The file for a name chosen in the save dialog. The name's extension decides the format
/// (any case): ".svg", or that of any image format Qt can write (".png", ".jpg", ".bmp",
/// ...). A name without an extension, or with one that names no such format, gets the
/// chosen filter's extension added ("png", "svg", "jpg", ...).
PictureTarget ResolvePictureTarget(const QString &chosen, const QString &filterExtension);
PictureTarget ResolvePictureTarget(const QString &chosen, PictureFormat filter);

/// The same name with `extension` in place of an extension that names a format (".png",
/// ".svg", ".jpg", ...), or added to it.
QString WithExtension(const QString &path, const QString &extension);
QString WithExtension(const QString &path, PictureFormat format);

/// The user's pictures folder, or the home folder where there is none.
QString PicturesFolder();

/// Writes a file through a temporary one that takes the file's name only when everything
/// was written, so a failure leaves no partial file and any former file as it was. Returns
/// an empty string on success, otherwise why it failed, in German: no permission, no such
/// folder, not a folder, a folder of that name, a full or read-only disk, or another error.
QString WritePictureFile(const QString &path, const std::function<bool(QIODevice &)> &write);

} // namespace Tessarin
