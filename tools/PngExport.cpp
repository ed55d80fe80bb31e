/*
 * Draws the whole picture in memory, then saves it as PNG through a temporary file that takes its
 * name only on commit.
 */
#include "Export.h"

#include "ImageSurface.h"

#include <QFile>
#include <QSaveFile>

namespace Tessarin {

int ExportPng(const TraceOptions &options, const volatile std::sig_atomic_t &stop)
{
    ImageSurface surface(options.Width, options.Height);
    // A stop cancels the run but DrawFigure still returns, so an unfinished picture has to be
    // dropped here.
    DrawFigure(options, surface, stop);
    if (stop)
        return ExitInterrupted;

    // A path is required: value() throws without one.
    const std::string &path = options.Output.value();
    QSaveFile file(QFile::decodeName(QByteArray::fromStdString(path)));
    if (!file.open(QIODevice::WriteOnly))
        return ReportFailure("cannot write " + path + ": " + file.errorString().toStdString());
    if (!surface.Image().save(&file, "PNG")) {
        file.cancelWriting();
        return ReportFailure("cannot write " + path + ": " + file.errorString().toStdString());
    }
    // Without a commit the saved file removes its temporary copy.
    if (stop)
        return ExitInterrupted;
    if (!file.commit())
        return ReportFailure("cannot write " + path + ": " + file.errorString().toStdString());
    return ExitDone;
}

} // namespace Tessarin
