#pragma once

#include <QString>

#include <functional>

class QIODevice;

namespace Tessarin {

/// The two ways the picture is saved.
enum class PictureFormat { Png, Svg };

/// Where a picture goes and how it is written.
struct PictureTarget {
    QString path;
    PictureFormat format;
};

/// The file for a name chosen in the save dialog: ".png" and ".svg" (any case) decide the
/// format; a name without an extension gets the chosen filter's, and a name with another
/// one is written in the filter's format as it stands.
PictureTarget ResolvePictureTarget(const QString &chosen, PictureFormat filter);

/// The same name with the format's extension in place of ".png" or ".svg", or added.
QString WithExtension(const QString &path, PictureFormat format);

/// The user's pictures folder, or the home folder where there is none.
QString PicturesFolder();

/// Writes a file through a temporary one that takes the file's name only when everything
/// was written, so a failure leaves no partial file and any former file as it was. Returns
/// an empty string on success, otherwise why it failed, in German.
QString WritePictureFile(const QString &path, const std::function<bool(QIODevice &)> &write);

} // namespace Tessarin
