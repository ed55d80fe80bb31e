#include "ui/PictureFile.h"

#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>
#include <QStandardPaths>

#include <cerrno>
#include <optional>

namespace Tessarin {

namespace {

const QString SvgExtension = QStringLiteral("svg");

/// How a name's extension says to write it, if it names a format at all.
std::optional<PictureTarget> FormatOf(const QString &path)
{
    const QString extension = QFileInfo(path).suffix().toLower();
    if (extension.isEmpty())
        return std::nullopt;
    if (extension == SvgExtension)
        return PictureTarget{path, PictureFormat::Svg, QByteArray()};
    const QByteArray imageFormat = extension.toLatin1();
    if (QImageWriter::supportedImageFormats().contains(imageFormat))
        return PictureTarget{path, PictureFormat::Png, imageFormat};
    return std::nullopt;
}

/// The nearest of path and the folders above it that exists.
QFileInfo NearestExisting(const QString &path)
{
    QFileInfo info(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    while (!info.exists() && !info.isRoot() && info.absolutePath() != info.absoluteFilePath())
        info = QFileInfo(info.absolutePath());
    return info;
}

// Why writing `path` failed, in the user's language: the folder is looked at first, since
// the system's error code alone can mislead (a folder that takes no new files, /proc say,
// reports that there is no such file).
QString Reason(const QString &path, int code)
{
    if (code == ENOSPC || code == EDQUOT)
        return QStringLiteral("Kein Platz mehr auf dem Datenträger");
    const QFileInfo target(path);
    if (target.isDir())
        return QStringLiteral("Unter diesem Namen gibt es einen Ordner");
    const QString folder = target.absolutePath();
    const QFileInfo nearest = NearestExisting(folder);
    if (nearest.exists() && !nearest.isDir())
        return QStringLiteral("„%1“ ist kein Ordner").arg(QDir::toNativeSeparators(nearest.filePath()));
    if (!QFileInfo(folder).isDir())
        return QStringLiteral("Den Ordner gibt es nicht");
    switch (code) {
    case EROFS: return QStringLiteral("Der Datenträger ist schreibgeschützt");
    case EACCES:
    case EPERM:
    case ENOENT:
    case ENOTDIR: return QStringLiteral("Keine Berechtigung, dort zu schreiben");
    default: return QStringLiteral("Fehler beim Schreiben (Systemfehler %1)").arg(code);
    }
}

} // namespace

PictureTarget ResolvePictureTarget(const QString &chosen, PictureFormat filter)
{
    if (const auto target = FormatOf(chosen))
        return *target;
    return *FormatOf(WithExtension(chosen, filter));
}

QString WithExtension(const QString &path, PictureFormat format)
{
    const QString extension = format == PictureFormat::Png ? QStringLiteral("png") : SvgExtension;
    QString stem = path;
    if (FormatOf(path))
        stem.chop(QFileInfo(path).suffix().size() + 1);
    return stem + u'.' + extension;
}

QString PicturesFolder()
{
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (!pictures.isEmpty() && QFileInfo(pictures).isDir())
        return pictures;
    return QDir::homePath();
}

QString WritePictureFile(const QString &path, const std::function<bool(QIODevice &)> &write)
{
    if (QFileInfo(path).isDir())
        return Reason(path, EISDIR);
    QSaveFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly))
        return Reason(path, errno);
    // Left uncommitted, the file removes its temporary copy when it goes.
    errno = 0;
    if (!write(file) || file.error() != QFileDevice::NoError)
        return Reason(path, errno);
    errno = 0;
    if (!file.commit())
        return Reason(path, errno);
    return QString();
}

} // namespace Tessarin
