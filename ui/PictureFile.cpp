#include "ui/PictureFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <cerrno>
#include <optional>

namespace Tessarin {

namespace {

const QString PngExtension = QStringLiteral("png");
const QString SvgExtension = QStringLiteral("svg");

std::optional<PictureFormat> FormatOf(const QString &path)
{
    const QString extension = QFileInfo(path).suffix();
    if (extension.compare(PngExtension, Qt::CaseInsensitive) == 0)
        return PictureFormat::Png;
    if (extension.compare(SvgExtension, Qt::CaseInsensitive) == 0)
        return PictureFormat::Svg;
    return std::nullopt;
}

// The reason in the user's language where the system's error code tells it; Qt's own
// (English) wording otherwise.
QString Reason(int code, const QString &fallback)
{
    switch (code) {
    case EACCES:
    case EPERM: return QStringLiteral("Keine Berechtigung, dort zu schreiben");
    case ENOENT: return QStringLiteral("Den Ordner gibt es nicht");
    case ENOSPC:
    case EDQUOT: return QStringLiteral("Kein Platz mehr auf dem Datenträger");
    case EROFS: return QStringLiteral("Der Datenträger ist schreibgeschützt");
    case EISDIR: return QStringLiteral("Unter diesem Namen gibt es einen Ordner");
    default: return QStringLiteral("Fehler beim Schreiben (%1)").arg(fallback);
    }
}

} // namespace

PictureTarget ResolvePictureTarget(const QString &chosen, PictureFormat filter)
{
    if (const auto format = FormatOf(chosen))
        return {chosen, *format};
    if (QFileInfo(chosen).suffix().isEmpty())
        return {WithExtension(chosen, filter), filter};
    return {chosen, filter};
}

QString WithExtension(const QString &path, PictureFormat format)
{
    const QString extension = format == PictureFormat::Png ? PngExtension : SvgExtension;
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
        return Reason(EISDIR, QString());
    QSaveFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly))
        return Reason(errno, file.errorString());
    // Left uncommitted, the file removes its temporary copy when it goes.
    errno = 0;
    if (!write(file) || file.error() != QFileDevice::NoError)
        return Reason(errno, file.errorString());
    errno = 0;
    if (!file.commit())
        return Reason(errno, file.errorString());
    return QString();
}

} // namespace Tessarin
