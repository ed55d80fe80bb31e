#pragma once

#include <cstdint>

namespace Tessarin {

/// How many recursive calls (and so message dispatches) a complete run of `figure` at
/// `level` makes, and how many lines it draws. Figure indices as in SettingsSource.
std::uint64_t CallCount(int figure, unsigned level);
std::uint64_t LineCount(int figure, unsigned level);

} // namespace Tessarin
