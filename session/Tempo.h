#pragma once

namespace Tessarin {

/// How fast a figure grows: at once, or about so many visible lines a second.
enum class Tempo { Instant, Fast, Medium, Slow };

/// Lines a second at a tempo; 0 for Instant.
constexpr int LinesPerSecond(Tempo tempo)
{
    switch (tempo) {
    case Tempo::Instant: return 0;
    case Tempo::Fast: return 2000;
    case Tempo::Medium: return 200;
    case Tempo::Slow: return 20;
    }
    return 0;
}

} // namespace Tessarin
