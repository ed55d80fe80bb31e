#pragma once

#include "Settings.h"

#include <cstdint>

namespace Tessarin {

/// How many recursive calls (and so message dispatches) a complete run of `figure` at
/// `level` makes, and how many lines it draws.
std::uint64_t CallCount(Figure figure, unsigned level);
std::uint64_t LineCount(Figure figure, unsigned level);

} // namespace Tessarin
