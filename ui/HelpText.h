#pragma once

#include <QString>

namespace Tessarin {

/// The help window's text: German HTML with a heading and an anchor for each topic, as a
/// QTextBrowser shows it.
QString HelpText();

} // namespace Tessarin
