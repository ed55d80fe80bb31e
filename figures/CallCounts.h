#pragma once

#include "figures/Settings.h"

#include <cstdint>
#include <vector>

namespace Tessarin {

/// How many recursive calls (and so message dispatches) a complete run of `figure` at
/// `level` makes.
std::uint64_t CallCount(Figure figure, unsigned level);

/// The calls of the stages a complete run goes through one after another, adding up to
/// CallCount: one stage per order for the Hilbert curves, a single stage for the others.
std::vector<std::uint64_t> StageCalls(Figure figure, unsigned level);

/// The stage of a complete run that its call number `call` (from 0) belongs to, from 1: the
/// Hilbert curves' order, the snowflake's side (of three), and for the depth-first tree and
/// triangles the level of the call itself (their calls one level below the deepest count as
/// the deepest level). Calls beyond the run's own count as its last.
unsigned StageOfCall(Figure figure, unsigned level, std::uint64_t call);

/// 1 + base + base^2 + ... + base^(levels - 1): the calls in a complete subtree that spans
/// `levels` levels of calls, each call making `base` calls one level down.
std::uint64_t SubtreeCalls(std::uint64_t base, unsigned levels);

} // namespace Tessarin
