#pragma once

#include "figures/Settings.h"
#include "figures/View.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Tessarin {

/// The tool's names of the figures and the colour modes, in the order of Figure and ColorMode.
inline constexpr std::array<std::string_view, 4> FigureNames{"tree", "sierpinski", "hilbert", "koch"};
inline constexpr std::array<std::string_view, 3> ColorModeNames{"one", "level", "more"};
/// The German names, which the options take as well (in any case, as the English ones).
inline constexpr std::array<std::string_view, 4> GermanFigureNames{"baum", "dreiecke", "hilbert", "schneeflocke"};
inline constexpr std::array<std::string_view, 3> GermanColorModeNames{"eine", "level", "bunt"};

/// The names the tool shows: the German ones.
inline std::string_view Name(Figure figure)
{
    return GermanFigureNames[std::size_t(figure)];
}
inline std::string_view Name(ColorMode colors)
{
    return GermanColorModeNames[std::size_t(colors)];
}

/// What tessarin-trace writes: the surface operations as text, a vector picture, an image or
/// the figure's growth as an animation.
enum class OutputFormat { Trace, Svg, Png, Jpeg, Bmp, Gif, Webp };

/// Whether the format is an animation of the figure's growth.
inline bool IsAnimation(OutputFormat format)
{
    return format == OutputFormat::Gif || format == OutputFormat::Webp;
}

/// Whether the format is an image or an animation, which goes only into a file.
inline bool IsImage(OutputFormat format)
{
    return format == OutputFormat::Png || format == OutputFormat::Jpeg || format == OutputFormat::Bmp ||
           IsAnimation(format);
}

/// One run of tessarin-trace; the defaults are those of a freshly opened window.
struct TraceOptions {
    /// The window's controls as the options set them; they stay fixed for the whole run.
    Settings Run;
    /// Generator state when the run starts; without one it is taken from the clock.
    std::optional<std::uint32_t> Seed;
    /// Paint box size in pixels: the size the figures' formulas read, at any scale.
    int Width = 505;
    int Height = 505;
    /// The magnification and the part of the magnified picture to draw; a size of 0 means
    /// the whole picture, Scale times the paint box.
    View Shown;
    /// The 1-based dispatch during which the run is cancelled, if any.
    std::optional<std::uint64_t> CancelAt;
    /// As --format says, else as the output file's extension says, else a trace.
    OutputFormat Format = OutputFormat::Trace;
    /// An animation's frames: by time, the lines spread over Duration seconds at Fps frames a
    /// second; by stages, each stage's end standing StageHold seconds. By time unless
    /// --stages is given.
    std::optional<double> Duration;
    std::optional<double> StageHold;
    std::optional<int> Fps;
    /// Makes every call even where it cannot change a pixel. A trace always does: it lists
    /// every operation.
    bool FullRecursion = false;
    /// File to write; without one the output goes to standard output.
    std::optional<std::string> Output;
    /// Only print the usage.
    bool Help = false;
};

/// Either the options, or a one-line German message that begins with the offending option
/// where there is one.
using ParsedOptions = std::variant<TraceOptions, std::string>;

/// Reads the arguments after the program name, with QCommandLineParser's conventions. An
/// option's value is the argument that follows it, even when that is empty or begins with
/// '-', or what follows '=' in "--option=value"; "--" ends the options. --help wins over any
/// error; otherwise unknown options are reported first, then a missing value, a stray
/// argument, the first bad value in the order given, and last an output file whose
/// extension names no format or another one than --format.
ParsedOptions ParseTraceOptions(const std::vector<std::string> &arguments);

/// One German line for each number field whose text the run reads as another number than
/// the one typed, or as none: level, and for the tree length and angle. The run draws with
/// what the window's field would show; the lines say so.
std::vector<std::string> FieldNotes(const TraceOptions &options);

/// The German text that --help prints.
std::string TraceUsage();

} // namespace Tessarin
