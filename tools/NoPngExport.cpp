#include "Export.h"

namespace Tessarin {

// Built in place of the PNG writer when Qt is not part of the build.
int ExportPng(const TraceOptions &, const volatile std::sig_atomic_t &)
{
    return ReportFailure("png output needs a build with Qt (TESSARIN_BUILD_UI)");
}

} // namespace Tessarin
