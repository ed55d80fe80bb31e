#pragma once

namespace Tessarin {

/// 128-bit integers, for sums and products of 64-bit values that must stay exact: the
/// extended arithmetic's mantissas, the sines' fixed-point limbs, the raster's line terms.
/// GCC and clang have them on every 64-bit target.
__extension__ using UInt128 = unsigned __int128;
__extension__ using Int128 = __int128;

} // namespace Tessarin
