/*
 * Turns a name chosen in a save dialog into a path and a format, builds the dialog's file type
 * filters, and writes the file with a German reason on failure. FormatOf decides whether an
 * extension names a format; ResolvePictureTarget and WithExtension both rest on it, so they agree
 * on which endings count. WritePictureFile passes the system's error code to Reason, which weighs
 * it against what the path looks like on disk. No state is kept between calls.
 */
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
    // Only the text after the last dot counts: "plan.v2" gives "v2", which names no format, so the
    // name later becomes "plan.v2.png".
    const QString extension = QFileInfo(path).suffix().toLower();
    if (extension.isEmpty())
        return std::nullopt;
    if (extension == SvgExtension)
        return PictureTarget{path, PictureFormat::Svg, QByteArray()};
    const QByteArray imageFormat = extension.toLatin1();
    // PictureFormat::Png stands for every image format here; imageFormat tells them apart, so
    // "Foto.JPG" gives Png with "jpg".
    if (QImageWriter::supportedImageFormats().contains(imageFormat))
        return PictureTarget{path, PictureFormat::Png, imageFormat};
    return std::nullopt;
}

/// The extension that a name without one gets for `format`.
QString ExtensionOf(PictureFormat format)
{
    return format == PictureFormat::Png ? QStringLiteral("png") : SvgExtension;
}

/// "JPEG-Bild (*.jpg *.jpeg)".
QString Filter(const QString &name, const QStringList &extensions)
{
    QStringList patterns;
    for (const QString &extension : extensions)
        patterns << QStringLiteral("*.") + extension;
    return QStringLiteral("%1 (%2)").arg(name, patterns.join(u' '));
}

/// The nearest of path and the folders above it that exists.
QFileInfo NearestExisting(const QString &path)
{
    QFileInfo info(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    // The root and a folder that is its own parent end the climb, which could otherwise go on
    // forever where nothing exists.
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
    // For "/tmp/a.txt/b/c.png", where a.txt is a file, the climb from "/tmp/a.txt/b" stops at
    // a.txt, and the message names that.
    if (nearest.exists() && !nearest.isDir())
        return QStringLiteral("„%1“ ist kein Ordner").arg(QDir::toNativeSeparators(nearest.filePath()));
    if (!QFileInfo(folder).isDir())
        return QStringLiteral("Den Ordner gibt es nicht");
    // The folder is known to exist by now, so even ENOENT and ENOTDIR are told as a lack of
    // permission.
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

QList<PictureType> PictureTypes()
{
    struct Candidate {
        const char *name;
        QStringList extensions;
    };
    const Candidate candidates[] = {
        {"PNG-Bild", {QStringLiteral("png")}},   {"JPEG-Bild", {QStringLiteral("jpg"), QStringLiteral("jpeg")}},
        {"BMP-Bild", {QStringLiteral("bmp")}},   {"TIFF-Bild", {QStringLiteral("tif"), QStringLiteral("tiff")}},
        {"WebP-Bild", {QStringLiteral("webp")}}, {"SVG-Grafik", {SvgExtension}},
    };
    const QList<QByteArray> written = QImageWriter::supportedImageFormats();
    QList<PictureType> types;
    QStringList everyExtension;
    for (const Candidate &candidate : candidates) {
        const QString &extension = candidate.extensions.front();
        // SVG is drawn by the program and needs no Qt image writer; for the others the first
        // extension answers for the whole type.
        if (extension != SvgExtension && !written.contains(extension.toLatin1()))
            continue;
        types.push_back({Filter(QLatin1String(candidate.name), candidate.extensions), candidate.extensions});
        everyExtension << candidate.extensions;
    }
    // Added last because its filter joins the extensions collected above, but put in front, where
    // PictureTypeOf finds its fallback.
    types.push_front({Filter(QStringLiteral("Alle Bilder"), everyExtension), everyExtension});
    return types;
}

PictureType PictureTypeOf(const QString &filter)
{
    const QList<PictureType> types = PictureTypes();
    for (const PictureType &type : types) {
        if (type.filter == filter)
            return type;
    }
    return types.front();
}

PictureTarget ResolvePictureTarget(const QString &chosen, const QString &filterExtension)
{
    if (const auto target = FormatOf(chosen))
        return *target;
    // The optional is dereferenced unchecked, so filterExtension must itself name a format, as the
    // extensions from PictureTypes do.
    return *FormatOf(WithExtension(chosen, filterExtension));
}

PictureTarget ResolvePictureTarget(const QString &chosen, PictureFormat filter)
{
    return ResolvePictureTarget(chosen, ExtensionOf(filter));
}

QString WithExtension(const QString &path, const QString &extension)
{
    QString stem = path;
    // The extra 1 is the dot: "a.JPG" loses four characters and becomes "a.png" for "png". An
    // unknown ending stays part of the stem.
    if (FormatOf(path))
        stem.chop(QFileInfo(path).suffix().size() + 1);
    return stem + u'.' + extension;
}

QString WithExtension(const QString &path, PictureFormat format)
{
    return WithExtension(path, ExtensionOf(format));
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
    // Checked before opening, so `write` is not called for a folder's name.
    if (QFileInfo(path).isDir())
        return Reason(path, EISDIR);
    QSaveFile file(path);
    // Cleared before each step so that a code left by an earlier call is not reported as this
    // step's failure.
    errno = 0;
    if (!file.open(QIODevice::WriteOnly))
        return Reason(path, errno);
    // Left uncommitted, the file removes its temporary copy when it goes.
    errno = 0;
    // Both are asked, since `write` may return true although the device has noted an error; either
    // way the function returns before commit.
    if (!write(file) || file.error() != QFileDevice::NoError)
        return Reason(path, errno);
    errno = 0;
    // The target name is taken only here, so a failure can still come after all data was written.
    if (!file.commit())
        return Reason(path, errno);
    return QString();
}

} // namespace Tessarin
