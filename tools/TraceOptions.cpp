#include "tools/TraceOptions.h"

#include "figures/FieldText.h"

#include <QCommandLineParser>
#include <QStringList>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <limits>
#include <map>
#include <string_view>

namespace Tessarin {

namespace {

/// Decimal digits only, no sign, no blanks, within min .. max.
template <typename Number>
std::optional<Number> ParseNumber(std::string_view text, Number min, Number max)
{
    Number value{};
    const char *end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || text.front() == '-' || error != std::errc() || stop != end)
        return std::nullopt;
    if (value < min || value > max)
        return std::nullopt;
    return value;
}

/// The position of `text` among `names`.
template <std::size_t Count>
std::optional<int> IndexOf(std::string_view text, const std::array<std::string_view, Count> &names)
{
    const auto found = std::find(names.begin(), names.end(), text);
    if (found == names.end())
        return std::nullopt;
    return static_cast<int>(found - names.begin());
}

std::optional<Color> ParseColor(std::string_view text)
{
    if (text.size() != 7 || text.front() != '#')
        return std::nullopt;
    const auto isHex = [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    };
    if (!std::all_of(text.begin() + 1, text.end(), isHex))
        return std::nullopt;
    std::uint32_t rgb = 0;
    std::from_chars(text.data() + 1, text.data() + text.size(), rgb, 16);
    return RGBColor(std::uint8_t(rgb >> 16), std::uint8_t(rgb >> 8), std::uint8_t(rgb));
}

bool ParseSize(std::string_view text, TraceOptions &options)
{
    const auto cross = text.find('x');
    if (cross == std::string_view::npos)
        return false;
    const auto width = ParseNumber(text.substr(0, cross), 1, View::MaxToolSide);
    const auto height = ParseNumber(text.substr(cross + 1), 1, View::MaxToolSide);
    if (!width || !height)
        return false;
    options.Width = *width;
    options.Height = *height;
    return true;
}

std::optional<std::uint32_t> ParseScale(std::string_view text)
{
    const auto scale = ParseNumber<std::uint32_t>(text, 1, View::MaxScale);
    if (!scale || (*scale & (*scale - 1)) != 0)
        return std::nullopt;
    return scale;
}

/// X,Y,W,H: the corner from 0 on, the size from 1 to View::MaxToolSide.
bool ParseView(std::string_view text, TraceOptions &options)
{
    std::int32_t parts[4]{};
    for (int i = 0; i < 4; ++i) {
        const auto comma = text.find(',');
        if ((comma == std::string_view::npos) != (i == 3))
            return false;
        const auto part = i < 2 ? ParseNumber<std::int32_t>(text.substr(0, comma), 0, INT32_MAX)
                                : ParseNumber<std::int32_t>(text.substr(0, comma), 1, View::MaxToolSide);
        if (!part)
            return false;
        parts[i] = *part;
        text.remove_prefix(i == 3 ? text.size() : comma + 1);
    }
    options.Shown.Left = parts[0];
    options.Shown.Top = parts[1];
    options.Shown.Width = parts[2];
    options.Shown.Height = parts[3];
    return true;
}

/// Stores `value` if it has the right form; a false return names what was expected.
using Apply = bool (*)(TraceOptions &options, std::string_view value);

struct ValueOption {
    std::string_view name;
    std::string_view expected;
    Apply apply;
};

template <typename Field, typename Parsed>
bool Store(Field &field, const std::optional<Parsed> &value)
{
    if (value)
        field = *value;
    return value.has_value();
}

constexpr std::array<std::string_view, 3> FormatNames{"trace", "svg", "png"};

const ValueOption ValueOptions[] = {
    {"--figure", "tree, sierpinski, hilbert or koch",
     [](TraceOptions &o, std::string_view v) {
         const auto index = IndexOf(v, FigureNames);
         return Store(o.Run.SelectedFigure, index ? std::optional(Figure(*index)) : std::nullopt);
     }},
    {"--level", "", [](TraceOptions &o, std::string_view v) {
         o.Run.LevelText = v;
         return true;
     }},
    {"--colors", "one, level or more",
     [](TraceOptions &o, std::string_view v) {
         const auto index = IndexOf(v, ColorModeNames);
         return Store(o.Run.Colors, index ? std::optional(ColorMode(*index)) : std::nullopt);
     }},
    {"--length", "", [](TraceOptions &o, std::string_view v) {
         o.Run.LengthText = v;
         return true;
     }},
    {"--angle", "", [](TraceOptions &o, std::string_view v) {
         o.Run.AngleText = v;
         return true;
     }},
    {"--factor", "a whole number from 1 to 100",
     [](TraceOptions &o, std::string_view v) { return Store(o.Run.ScalePosition, ParseNumber(v, 1, 100)); }},
    {"--line-color", "a colour #rrggbb",
     [](TraceOptions &o, std::string_view v) { return Store(o.Run.LineColor, ParseColor(v)); }},
    {"--seed", "a whole number from 0 to 4294967295",
     [](TraceOptions &o, std::string_view v) {
         return Store(o.Seed, ParseNumber<std::uint32_t>(v, 0, std::numeric_limits<std::uint32_t>::max()));
     }},
    // The texts here and in the usage name View's limits.
    {"--size", "WIDTHxHEIGHT, each from 1 to 16384", [](TraceOptions &o, std::string_view v) { return ParseSize(v, o); }},
    {"--scale", "a power of two from 1 to 1048576",
     [](TraceOptions &o, std::string_view v) { return Store(o.Shown.Scale, ParseScale(v)); }},
    {"--view", "X,Y,W,H, a corner from 0,0 and a size from 1 to 16384 each way",
     [](TraceOptions &o, std::string_view v) { return ParseView(v, o); }},
    {"--cancel-at", "a whole number of at least 1",
     [](TraceOptions &o, std::string_view v) {
         return Store(o.CancelAt, ParseNumber<std::uint64_t>(v, 1, std::numeric_limits<std::uint64_t>::max()));
     }},
    {"--format", "trace, svg or png",
     [](TraceOptions &o, std::string_view v) {
         const auto index = IndexOf(v, FormatNames);
         return Store(o.Format, index ? std::optional(OutputFormat(*index)) : std::nullopt);
     }},
    {"--output", "a file name",
     [](TraceOptions &o, std::string_view v) {
         return Store(o.Output, v.empty() ? std::nullopt : std::optional<std::string>(v));
     }},
};

std::string Quoted(std::string_view text)
{
    return "'" + std::string(text) + "'";
}

QString NameOf(const ValueOption &option)
{
    return QString::fromLatin1(option.name.substr(2));
}

/// The argument that holds the unknown option `name` as the parser reports it: "--name" or
/// "--name=value", else a single-dash group, which the parser splits into letters.
std::string UnknownOption(const QString &name, const std::vector<std::string> &arguments)
{
    const std::string longForm = "--" + name.toStdString();
    for (const std::string &argument : arguments) {
        if (argument == longForm || argument.starts_with(longForm + '='))
            return argument;
    }
    for (const std::string &argument : arguments) {
        if (argument.starts_with('-') && !argument.starts_with("--")
            && argument.find(name.toStdString(), 1) != std::string::npos)
            return argument;
    }
    return "-" + name.toStdString();
}

/// The texts joined, as one message.
std::string Joined(std::initializer_list<std::string_view> parts)
{
    std::string text;
    for (const std::string_view part : parts)
        text += part;
    return text;
}

/// Why the view cannot be drawn, or "" if it can: it has to lie within the magnified
/// picture, and a whole picture within the largest size (a trace draws no picture).
std::string ViewProblem(const TraceOptions &options)
{
    const View &view = options.Shown;
    const std::int64_t width = view.Magnified(options.Width);
    const std::int64_t height = view.Magnified(options.Height);
    const std::string picture = std::to_string(width) + 'x' + std::to_string(height);
    if (view.Width == 0) {
        if (options.Format != OutputFormat::Trace && std::max(width, height) > View::MaxToolSide)
            return Joined({"--scale: the whole picture would be ", picture, " pixels, more than ",
                           std::to_string(View::MaxToolSide), " a side; draw a part of it with --view"});
        return {};
    }
    if (std::int64_t{view.Left} + view.Width > width || std::int64_t{view.Top} + view.Height > height)
        return Joined({"--view: ", std::to_string(view.Left), ",", std::to_string(view.Top), ",",
                       std::to_string(view.Width), ",", std::to_string(view.Height), " reaches beyond the ",
                       picture, " picture"});
    return {};
}

} // namespace

ParsedOptions ParseTraceOptions(const std::vector<std::string> &arguments)
{
    QCommandLineParser parser;
    const QCommandLineOption help(QStringLiteral("help"));
    const QCommandLineOption randomScaling(QStringLiteral("random-scaling"));
    const QCommandLineOption treeLook(QStringLiteral("tree-look"));
    const QCommandLineOption fullRecursion(QStringLiteral("full-recursion"));
    parser.addOptions({help, randomScaling, treeLook, fullRecursion});
    for (const ValueOption &option : ValueOptions)
        parser.addOption({NameOf(option), {}, QStringLiteral("value")});

    QStringList texts{QStringLiteral("tessarin-trace")};
    for (const std::string &argument : arguments)
        texts.append(QString::fromStdString(argument));
    const bool parsed = parser.parse(texts);

    TraceOptions options;
    if (parser.isSet(help)) {
        options.Help = true;
        return options;
    }
    if (!parser.unknownOptionNames().isEmpty())
        return UnknownOption(parser.unknownOptionNames().front(), arguments) + ": unknown option";
    // Otherwise the parser stopped at the last option it found: one that wants a value but
    // ends the arguments, or a switch given a value with "=".
    if (!parsed) {
        const QString last = parser.optionNames().back();
        for (const QCommandLineOption *flag : {&randomScaling, &treeLook, &fullRecursion}) {
            if (parser.isSet(*flag) && last == flag->names().front())
                return UnknownOption(last, arguments) + ": unknown option";
        }
        return "--" + last.toStdString() + ": missing value";
    }
    if (!parser.positionalArguments().isEmpty()) {
        const std::string first = parser.positionalArguments().front().toStdString();
        if (first == "-")
            return first + ": unknown option";
        return "unexpected argument " + Quoted(first);
    }

    // Each value in the order given, so the last of a repeated option is the one kept and
    // the first bad value is the one reported.
    std::map<QString, qsizetype> used;
    for (const QString &name : parser.optionNames()) {
        const auto option = std::find_if(std::begin(ValueOptions), std::end(ValueOptions),
                                         [&](const ValueOption &o) { return NameOf(o) == name; });
        if (option == std::end(ValueOptions))
            continue;
        const std::string value = parser.values(name).at(used[name]++).toStdString();
        if (!option->apply(options, value))
            return std::string(option->name) + ": expected " + std::string(option->expected) + ", got "
                   + Quoted(value);
    }
    options.Run.RandomScaling = parser.isSet(randomScaling);
    options.Run.TreeLook = parser.isSet(treeLook);
    options.FullRecursion = parser.isSet(fullRecursion);
    if (options.Format == OutputFormat::Png && !options.Output)
        return "--output: png output needs a file to write to";
    if (const std::string problem = ViewProblem(options); !problem.empty())
        return problem;
    return options;
}

static_assert(View::MaxScale == 1048576 && View::MaxToolSide == 16384, "the option texts name View's limits");

std::string TraceUsage()
{
    // The defaults are those of a freshly opened window.
    const TraceOptions defaults;
    const Settings &run = defaults.Run;
    const auto shown = [](std::string_view value) { return " (" + std::string(value) + ")"; };
    return R"(Usage: tessarin-trace [options]
Draws one figure without a window and writes it out.

  --figure tree|sierpinski|hilbert|koch   figure to draw)"
           + shown(run.SelectedFigure ? Name(*run.SelectedFigure) : "none") + R"(
  --level TEXT              level field text; the run takes )"
           + std::to_string(LevelBounds.Min) + " to " + std::to_string(LevelBounds.Max) + " from it"
           + shown(run.LevelText) + R"(
  --colors one|level|more   one colour, one colour per level, fully colourful)"
           + shown(Name(run.Colors)) + R"(
  --length TEXT             tree start length field text)"
           + shown(run.LengthText) + R"(
  --angle TEXT              tree branch angle field text; below 1 is random)"
           + shown(run.AngleText) + R"(
  --factor N                tree shortening slider, 1 to 100)"
           + shown(std::to_string(run.ScalePosition)) + R"(
  --random-scaling          tree: random shortening
  --tree-look               tree: maroon trunk and green crown
  --line-color #rrggbb      line colour)"
           + shown(HexText(run.LineColor)) + R"(
  --seed N                  random generator state at the start (from the clock)
  --size WxH                paint box size in pixels, which the figures' formulas read
                            at every scale)"
           + shown(std::to_string(defaults.Width) + "x" + std::to_string(defaults.Height)) + R"(
  --scale S                 draw the figure S times larger: a power of two from 1 to
                            )"
           + std::to_string(View::MaxScale) + "; the picture is S times the size, up to "
           + std::to_string(View::MaxToolSide) + " a side" + shown(std::to_string(defaults.Shown.Scale)) + R"(
  --view X,Y,W,H            draw only the W x H part of the magnified picture whose top
                            left corner is X,Y (the whole picture)
  --cancel-at N             cancel the run during its N-th message dispatch
  --format trace|svg|png    surface operations as text, SVG or PNG (trace)
  --full-recursion          make every call, also where nothing can change a pixel
                            (svg and png skip such calls; a trace always makes them all)
  --output FILE             file to write (standard output; needed for png)
  --help                    show this text

An option's value is always the next argument, so "--length -150" works.
Exit status: 0 done, 1 could not write, 2 bad arguments, 130 interrupted.
)";
}

} // namespace Tessarin
