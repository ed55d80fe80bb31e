/*
 * Turns the command line of tessarin-trace into one checked TraceOptions, or into a German message
 * that says what is wrong. QCommandLineParser splits the arguments; the table ValueOptions then
 * gives each option that takes a value its parser and the wording of its complaint. Once the
 * single values are stored, the checks that span options run: first the output format is settled,
 * then the output file, the animation options and the view are held against it. FieldNotes does
 * not reject anything; it explains afterwards where a field's text is drawn as another number.
 * TraceUsage takes most defaults it prints from a default TraceOptions.
 */
#include "tools/TraceOptions.h"

#include "figures/FieldText.h"

#include <QCommandLineParser>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <map>
#include <string_view>
#include <utility>

namespace Tessarin {

namespace {

/// Decimal digits only, no sign, no blanks, within min .. max.
template <typename Number>
std::optional<Number> ParseNumber(std::string_view text, Number min, Number max)
{
    // from_chars skips no blanks and takes no '+', but it does take a minus for signed types, so
    // the sign is tested separately; "-0" fails too, although its value would be in range.
    Number value{};
    const char *end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // The empty test comes first because front() needs a character. A number too large for Number
    // sets `error`, and trailing text as in "12x" leaves `stop` before `end`.
    if (text.empty() || text.front() == '-' || error != std::errc() || stop != end)
        return std::nullopt;
    if (value < min || value > max)
        return std::nullopt;
    return value;
}

/// The text in small letters; the tool's names are all ASCII.
std::string Lowered(std::string_view text)
{
    std::string lowered(text);
    // tolower is defined only for EOF and the values of unsigned char, so the lambda takes its
    // character as one; a byte of a UTF-8 umlaut could be negative as a plain char.
    std::ranges::transform(lowered, lowered.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return lowered;
}

/// The position of `text` among the English or the German names, in any case.
template <std::size_t Count>
std::optional<int> IndexOf(std::string_view text, const std::array<std::string_view, Count> &names,
                           const std::array<std::string_view, Count> &germanNames)
{
    const std::string lowered = Lowered(text);
    // A position means the same in both lists, so it does not matter which one matches: "Koch"
    // becomes "koch", which is at 3 among the English names, just as "schneeflocke" is among the
    // German ones. A name in both lists, such as "hilbert", has to stand at the same place in
    // each.
    for (const auto *list : {&germanNames, &names}) {
        const auto found = std::find(list->begin(), list->end(), lowered);
        if (found != list->end())
            return static_cast<int>(found - list->begin());
    }
    return std::nullopt;
}

/// The names --format takes, which are also the output file extensions that choose a format.
struct FormatName {
    std::string_view name;
    OutputFormat format;
};

// Where several names share a format, the first is the one NameOf shows: "trace" before "txt",
// "jpg" before "jpeg". The names have to be in small letters, since FormatNamed compares them with
// lowered text.
constexpr FormatName FormatNames[] = {
    {"trace", OutputFormat::Trace}, {"txt", OutputFormat::Trace}, {"svg", OutputFormat::Svg},
    {"png", OutputFormat::Png},     {"jpg", OutputFormat::Jpeg},  {"jpeg", OutputFormat::Jpeg},
    {"bmp", OutputFormat::Bmp},     {"gif", OutputFormat::Gif},   {"webp", OutputFormat::Webp},
};

/// The name --format gives the format in the messages.
std::string_view NameOf(OutputFormat format)
{
    // The result of find is used without a test for the end, so every OutputFormat needs a row in
    // FormatNames.
    return std::ranges::find(FormatNames, format, &FormatName::format)->name;
}

/// The format `name` names, in any case.
std::optional<OutputFormat> FormatNamed(std::string_view name)
{
    const std::string lowered = Lowered(name);
    for (const FormatName &format : FormatNames) {
        if (format.name == lowered)
            return format.format;
    }
    return std::nullopt;
}

// Takes exactly "#rrggbb", in small or capital letters; short forms such as "#fff" fail on the
// length.
std::optional<Color> ParseColor(std::string_view text)
{
    if (text.size() != 7 || text.front() != '#')
        return std::nullopt;
    const auto isHex = [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    };
    // With all six characters known to be hex digits, the from_chars below reads them completely
    // and cannot overflow 32 bits, which is why its result is not tested.
    if (!std::all_of(text.begin() + 1, text.end(), isHex))
        return std::nullopt;
    std::uint32_t rgb = 0;
    std::from_chars(text.data() + 1, text.data() + text.size(), rgb, 16);
    // Each cast keeps the low eight bits: "#ff8000" gives 0xff8000, hence 0xff, 0xff80 cut to
    // 0x80, and 0x00, which is red 255, green 128, blue 0.
    return RGBColor(std::uint8_t(rgb >> 16), std::uint8_t(rgb >> 8), std::uint8_t(rgb));
}

/// Seconds from 0.1 to 600, with a point or a comma: "2", "2.5", "0,5".
std::optional<double> ParseSeconds(std::string_view text)
{
    std::string number(text);
    // Done on a copy, because from_chars knows only the point, whatever the locale. Mixed forms
    // still fail: "1,2.3" becomes "1.2.3", where reading stops at the second point.
    std::ranges::replace(number, ',', '.');
    double value = 0;
    const char *end = number.data() + number.size();
    // The fixed format takes no exponent, so "1e2" stops at the 'e' and is refused. The test for a
    // leading digit below keeps out "-1" and ".5" as well as "inf" and "nan"; a NaN would
    // otherwise pass both range comparisons.
    const auto [stop, error] = std::from_chars(number.data(), end, value, std::chars_format::fixed);
    if (number.empty() || !std::isdigit(static_cast<unsigned char>(number.front())) || error != std::errc() ||
        stop != end || value < 0.1 || value > 600)
        return std::nullopt;
    return value;
}

// Reads "505x300" as width and height and stores them only if both are good, so a bad height
// leaves the width as it was.
bool ParseSize(std::string_view text, TraceOptions &options)
{
    // Splits at the first small 'x'; a second one ends up in the height's text and makes that
    // fail, as does an empty side.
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

// A power of two has a single bit set, so clearing its lowest bit leaves 0: 8 & 7 is 0, while 6 &
// 5 is 4. The lower bound of 1 is needed because 0 would pass this test.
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
    // Parts are collected here first, so that a text which fails halfway does not change the view.
    std::int32_t parts[4]{};
    for (int i = 0; i < 4; ++i) {
        const auto comma = text.find(',');
        // The first three parts must be followed by a comma and the fourth must not. "0,0,10"
        // fails at i = 2, where no comma is left, and "0,0,10,10,5" at i = 3, where one is.
        if ((comma == std::string_view::npos) != (i == 3))
            return false;
        // For the last part `comma` is npos, and substr then takes all that is left.
        // "10,20,300,200" yields 10 and 20 with the bounds of a corner, then 300 and 200 with
        // those of a size.
        const auto part = i < 2 ? ParseNumber<std::int32_t>(text.substr(0, comma), 0, INT32_MAX)
                                : ParseNumber<std::int32_t>(text.substr(0, comma), 1, View::MaxToolSide);
        if (!part)
            return false;
        parts[i] = *part;
        text.remove_prefix(i == 3 ? text.size() : comma + 1);
    }
    // Width is at least 1 from here on, which lets ViewProblem take a width of 0 as the sign that
    // no --view was given.
    options.Shown.Left = parts[0];
    options.Shown.Top = parts[1];
    options.Shown.Width = parts[2];
    options.Shown.Height = parts[3];
    return true;
}

/// Stores `value` if it has the right form; a false return names what was expected.
using Apply = bool (*)(TraceOptions &options, std::string_view value);

// One option that takes a value: its name with both dashes, the words that follow "erwartet wird"
// when `apply` returns false, and the function that stores the value. `expected` is empty where
// `apply` accepts every text.
struct ValueOption {
    std::string_view name;
    std::string_view expected;
    Apply apply;
};

// Leaves the field alone when there is no value, so a default survives a failed parse. The field
// may be a plain one or an optional, as assignment from *value works for both.
template <typename Field, typename Parsed>
bool Store(Field &field, const std::optional<Parsed> &value)
{
    if (value)
        field = *value;
    return value.has_value();
}

// ParseTraceOptions both registers the options with the parser and applies their values from this
// table, so a new row is enough to have an option read; TraceUsage has its own text. The lambdas
// capture nothing, since only then do they convert to the plain function pointer Apply.
const ValueOption ValueOptions[] = {
    {"--figure", "baum, dreiecke, hilbert oder schneeflocke (auch tree, sierpinski, koch)",
     [](TraceOptions &o, std::string_view v) {
         // The position becomes the enumerator by a cast, which holds only while the name lists
         // keep the order of Figure.
         const auto index = IndexOf(v, FigureNames, GermanFigureNames);
         return Store(o.Run.SelectedFigure, index ? std::optional(Figure(*index)) : std::nullopt);
     }},
    {"--level", "",
     [](TraceOptions &o, std::string_view v) {
         // Any text is accepted, even an empty one or "abc", because the run reads it as the
         // window's field would. FieldNotes tells the user when that gives another number.
         o.Run.LevelText = v;
         return true;
     }},
    {"--colors", "eine, level oder bunt (auch one, more)",
     [](TraceOptions &o, std::string_view v) {
         const auto index = IndexOf(v, ColorModeNames, GermanColorModeNames);
         return Store(o.Run.Colors, index ? std::optional(ColorMode(*index)) : std::nullopt);
     }},
    {"--length", "",
     [](TraceOptions &o, std::string_view v) {
         o.Run.LengthText = v;
         return true;
     }},
    {"--angle", "",
     [](TraceOptions &o, std::string_view v) {
         o.Run.AngleText = v;
         return true;
     }},
    {"--factor", "eine ganze Zahl von 1 bis 100",
     [](TraceOptions &o, std::string_view v) { return Store(o.Run.ScalePosition, ParseNumber(v, 1, 100)); }},
    {"--line-color", "eine Farbe #rrggbb",
     [](TraceOptions &o, std::string_view v) { return Store(o.Run.LineColor, ParseColor(v)); }},
    {"--seed", "eine ganze Zahl von 0 bis 4294967295",
     [](TraceOptions &o, std::string_view v) {
         return Store(o.Seed, ParseNumber<std::uint32_t>(v, 0, std::numeric_limits<std::uint32_t>::max()));
     }},
    // The texts here and in the usage name View's limits.
    {"--size", "BREITExHÖHE, jede von 1 bis 16384",
     [](TraceOptions &o, std::string_view v) { return ParseSize(v, o); }},
    {"--scale", "eine Zweierpotenz von 1 bis 1048576",
     [](TraceOptions &o, std::string_view v) { return Store(o.Shown.Scale, ParseScale(v)); }},
    {"--view", "X,Y,B,H, eine Ecke ab 0,0 und eine Größe von 1 bis 16384 je Richtung",
     [](TraceOptions &o, std::string_view v) { return ParseView(v, o); }},
    {"--cancel-at", "eine ganze Zahl ab 1",
     [](TraceOptions &o, std::string_view v) {
         return Store(o.CancelAt, ParseNumber<std::uint64_t>(v, 1, std::numeric_limits<std::uint64_t>::max()));
     }},
    {"--duration", "Sekunden von 0,1 bis 600",
     [](TraceOptions &o, std::string_view v) { return Store(o.Duration, ParseSeconds(v)); }},
    {"--stages", "Sekunden von 0,1 bis 600",
     [](TraceOptions &o, std::string_view v) { return Store(o.StageHold, ParseSeconds(v)); }},
    {"--fps", "eine ganze Zahl von 1 bis 50",
     [](TraceOptions &o, std::string_view v) { return Store(o.Fps, ParseNumber(v, 1, 50)); }},
    {"--format", "trace, svg, png, jpg, bmp, gif oder webp",
     [](TraceOptions &o, std::string_view v) { return Store(o.Format, FormatNamed(v)); }},
    {"--output", "ein Dateiname",
     [](TraceOptions &o, std::string_view v) {
         // An empty name, as in "--output=", becomes nullopt and so counts as a bad value instead
         // of being taken for standard output.
         return Store(o.Output, v.empty() ? std::nullopt : std::optional<std::string>(v));
     }},
};

/// The switches, which take no value.
constexpr std::string_view HelpSwitch = "--help", RandomScalingSwitch = "--random-scaling",
                           TreeLookSwitch = "--tree-look", FullRecursionSwitch = "--full-recursion";
// Lists the switches for UnknownOptionMessage, which has to recognise them although they have no
// row in ValueOptions.
constexpr std::array Switches{HelpSwitch, RandomScalingSwitch, TreeLookSwitch, FullRecursionSwitch};

// Qt wants option names without dashes, so the leading "--" is cut off; each name passed in must
// have it.
QCommandLineOption SwitchOption(std::string_view name)
{
    return QCommandLineOption(QString::fromLatin1(name.substr(2)));
}

std::string Quoted(std::string_view text)
{
    return '"' + std::string(text) + '"';
}

QString NameOf(const ValueOption &option)
{
    return QString::fromLatin1(option.name.substr(2));
}

/// The argument that holds the unknown option `name` as the parser reports it: "--name" or
/// "--name=value", else a single-dash group, which the parser splits into letters.
std::string UnknownOption(const QString &name, const std::vector<std::string> &arguments)
{
    // For "--foo=3" the parser reports just "foo", and the first loop finds the whole argument
    // again. For "-level" it reports "l", the first letter it does not know; no argument is "--l",
    // so the second loop finds "-level" by that letter.
    const std::string longForm = "--" + name.toStdString();
    for (const std::string &argument : arguments) {
        if (argument == longForm || argument.starts_with(longForm + '='))
            return argument;
    }
    for (const std::string &argument : arguments) {
        // The search starts at 1 to pass over the dash itself.
        if (argument.starts_with('-') && !argument.starts_with("--") &&
            argument.find(name.toStdString(), 1) != std::string::npos)
            return argument;
    }
    return "-" + name.toStdString();
}

/// The texts joined, as one message.
std::string Joined(std::initializer_list<std::string_view> parts)
{
    // Copies the parts, which may be views of temporaries such as a std::to_string result; those
    // live only until the end of the statement that makes the call.
    std::string text;
    for (const std::string_view part : parts)
        text += part;
    return text;
}

/// The message for an unknown option as `argument` holds it, with a hint where the slip
/// is a common one: a long option with one dash, or a switch given a value.
std::string UnknownOptionMessage(const std::string &argument)
{
    const std::string message = argument + ": unbekannte Option";
    // Cuts off "=value"; without a '=' find returns npos and the name is the whole argument.
    const std::string_view name = std::string_view(argument).substr(0, argument.find('='));
    const auto known = [](std::string_view option) {
        return std::ranges::any_of(ValueOptions, [&](const ValueOption &o) { return o.name == option; }) ||
               std::ranges::find(Switches, option) != Switches.end();
    };
    // Adding one dash has to give a known name: "-level" turns into "--level", which the message
    // then suggests. The argument is appended whole, so "-level=3" suggests "--level=3".
    if (!name.starts_with("--") && name.size() > 2 && known("-" + std::string(name)))
        return Joined({message, "; gemeint ist wohl -", argument});
    // The name is shorter than the argument only if a '=' follows it. "--tree-look=1" gets here
    // when ParseTraceOptions passes on a switch that was given a value.
    if (name.size() < argument.size() && known(name))
        return Joined({message, "; ", name, " nimmt keinen Wert"});
    return message + " (--help zeigt alle)";
}

/// The extension of the output file, without its dot; "" for none.
std::string ExtensionOf(const std::string &path)
{
    // Only the last extension counts, so "a.b.png" gives "png". A name that ends in a dot gives
    // "", and so does ".png" alone, which the library takes for a name without extension.
    const std::string extension = std::filesystem::path(path).extension().string();
    return extension.empty() ? extension : extension.substr(1);
}

/// Takes the format from the output file's extension where --format does not choose it:
/// ".txt" and no extension a trace. Returns why that fails, or "": an extension that names
/// no format, or another one than --format.
std::string TakeFormatFromOutput(TraceOptions &options, bool formatGiven)
{
    if (!options.Output)
        return {};
    const std::string extension = ExtensionOf(*options.Output);
    // No extension stands for a trace, while one that FormatNamed does not know leaves `named`
    // empty; the two cases part ways below.
    const std::optional<OutputFormat> named = extension.empty() ? std::optional(OutputFormat::Trace)
                                                                : FormatNamed(extension);
    // Whether --format was given has to come from the caller, as the default Format is Trace too
    // and cannot be told from a chosen one.
    if (!formatGiven) {
        if (!named)
            return Joined({"--output: die Endung ", Quoted("." + extension),
                           " nennt kein Format (.png, .svg, .jpg, .bmp, .gif, .webp, .txt); "
                           "--format wählt eines"});
        options.Format = *named;
        return {};
    }
    // Without an extension, or with one that names no format, --format alone decides.
    if (!extension.empty() && named && *named != options.Format)
        return Joined(
            {"--output: die Endung ", Quoted("." + extension), " passt nicht zu --format ", NameOf(options.Format)});
    return {};
}

/// Why the view cannot be drawn, or "" if it can: it has to lie within the magnified
/// picture, and a whole picture within the largest size (a trace draws no picture).
std::string ViewProblem(const TraceOptions &options)
{
    const View &view = options.Shown;
    // The products need 64 bits: the largest side, 16384, at the largest scale, 1048576, makes
    // 17179869184.
    const std::int64_t width = view.Magnified(options.Width);
    const std::int64_t height = view.Magnified(options.Height);
    const std::string picture = std::to_string(width) + 'x' + std::to_string(height);
    // Without --view the whole picture has to fit. A side of 505 at scale 32 gives 16160 pixels
    // and passes; at scale 64 it gives 32320 and is refused unless the output is a trace.
    if (view.Width == 0) {
        if (options.Format != OutputFormat::Trace && std::max(width, height) > View::MaxToolSide)
            return Joined({"--scale: das ganze Bild hätte ", picture, " Pixel, mehr als ",
                           std::to_string(View::MaxToolSide), " je Seite; --view zeichnet einen Teil davon"});
        return {};
    }
    // Left alone may be INT32_MAX, so the sum is formed in 64 bits. In a picture 505 wide, a left
    // of 495 with a width of 10 just fits, while 496 reaches one pixel too far. Traces are held to
    // this as well.
    if (std::int64_t{view.Left} + view.Width > width || std::int64_t{view.Top} + view.Height > height)
        return Joined({"--view: ", std::to_string(view.Left), ",", std::to_string(view.Top), ",",
                       std::to_string(view.Width), ",", std::to_string(view.Height), " reicht über das Bild von ",
                       picture, " Pixeln hinaus"});
    return {};
}

/// Why the animation's options do not fit, or "" if they do: they go only with gif and webp,
/// and frames by time and by stages exclude each other.
std::string AnimationProblem(const TraceOptions &options)
{
    // The order here decides which option is named if several are given with a format that is no
    // animation.
    const std::pair<std::string_view, bool> given[] = {
        {"--duration", options.Duration.has_value()},
        {"--stages", options.StageHold.has_value()},
        {"--fps", options.Fps.has_value()},
    };
    // After this block, a format that is no animation has none of the three options set, so the
    // two checks below concern animations only.
    if (!IsAnimation(options.Format)) {
        for (const auto &[option, set] : given) {
            if (set)
                return Joined({option, ": gilt nur für eine Animation (--format gif oder webp)"});
        }
    }
    if (options.Duration && options.StageHold)
        return "--stages: zeigt Stufen statt einer Dauer; --duration und --stages schließen sich aus";
    if (options.StageHold && options.Fps)
        return "--fps: Stufen (--stages) haben keine Bildrate, nur eine Haltezeit";
    return {};
}

/// One of the number fields the run reads: its option, bounds and what the run then draws.
struct NumberField {
    std::string_view option;
    FieldBounds bounds;
    /// "Level 20", "mit Anfangslänge 0": what is drawn with `value`.
    std::string (*drawn)(std::int32_t value);
};

/// Why the field's `text` is read as another number than the one it shows, or "" if it is not.
std::string Misreading(const NumberField &field, std::string_view text)
{
    // Works through the reasons in turn: no number at all, then one outside the field's bounds.
    // The words returned begin with the text itself, because FieldNotes puts the option in front
    // of them.
    const std::optional<std::int32_t> number = ParseWholeNumber(text);
    if (!number) {
        if (text.empty())
            return Quoted(text) + " ist leer";
        // The text is not empty here, so front() is allowed. One sign is dropped; if only digits
        // remain, as in "99999999999", the text is a whole number that was refused for its size. A
        // lone "+" leaves nothing, and all_of is true for nothing, hence the test for empty.
        const std::string_view digits = text.substr(text.front() == '+' || text.front() == '-' ? 1 : 0);
        if (!digits.empty() && std::ranges::all_of(digits, [](char c) { return c >= '0' && c <= '9'; }))
            return Joined({std::string(text), " liegt außerhalb von ", std::to_string(INT32_MIN), " bis ",
                           std::to_string(INT32_MAX)});
        return Quoted(text) + " ist keine ganze Zahl";
    }
    // Clamp returns the number unchanged when it is within bounds, so a difference also shows the
    // side: with a Max of 20, 25 clamps to 20 and is reported as above it.
    if (*number < field.bounds.Clamp(*number))
        return Joined({std::string(text), " liegt unter ", std::to_string(field.bounds.Min)});
    if (*number > field.bounds.Clamp(*number))
        return Joined({std::string(text), " liegt über ", std::to_string(field.bounds.Max)});
    return {};
}

} // namespace

// Each check returns at once, so the user sees one message at a time, and later steps may rely on
// the earlier ones having passed.
ParsedOptions ParseTraceOptions(const std::vector<std::string> &arguments)
{
    QCommandLineParser parser;
    const QCommandLineOption help = SwitchOption(HelpSwitch);
    const QCommandLineOption randomScaling = SwitchOption(RandomScalingSwitch);
    const QCommandLineOption treeLook = SwitchOption(TreeLookSwitch);
    const QCommandLineOption fullRecursion = SwitchOption(FullRecursionSwitch);
    parser.addOptions({help, randomScaling, treeLook, fullRecursion});
    // The value name, whatever its text, is what makes Qt expect a value; the switches above have
    // none.
    for (const ValueOption &option : ValueOptions)
        parser.addOption({NameOf(option), {}, QStringLiteral("value")});

    // The parser takes the first entry for the program's name and skips it, so one is put in front
    // of the arguments.
    QStringList texts{QStringLiteral("tessarin-trace")};
    for (const std::string &argument : arguments)
        texts.append(QString::fromStdString(argument));
    // Unlike process(), parse() does not end the program on an error but returns false, which
    // leaves the wording and the exit status to this tool.
    const bool parsed = parser.parse(texts);

    TraceOptions options;
    // Looked at before the result of parsing, so that --help works beside faulty options.
    if (parser.isSet(help)) {
        options.Help = true;
        return options;
    }
    if (!parser.unknownOptionNames().isEmpty())
        return UnknownOptionMessage(UnknownOption(parser.unknownOptionNames().front(), arguments));
    // Otherwise the parser stopped at the last option it found: one that wants a value but
    // ends the arguments, or a switch given a value with "=".
    if (!parsed) {
        // A lone "--size", for example, is found as an option but has no argument after it, and is
        // reported as "--size: der Wert fehlt".
        const QString last = parser.optionNames().back();
        for (const QCommandLineOption *flag : {&randomScaling, &treeLook, &fullRecursion}) {
            if (parser.isSet(*flag) && last == flag->names().front())
                return UnknownOptionMessage(UnknownOption(last, arguments));
        }
        return "--" + last.toStdString() + ": der Wert fehlt";
    }
    if (!parser.positionalArguments().isEmpty()) {
        const std::string first = parser.positionalArguments().front().toStdString();
        // Qt counts a single dash as a positional argument, but here it is reported like an option
        // that does not exist.
        if (first == "-")
            return UnknownOptionMessage(first);
        // A figure's name alone is the slip of someone who has not met the options yet.
        if (IndexOf(first, FigureNames, GermanFigureNames))
            return Joined({"unerwartetes Argument ", Quoted(first), "; gemeint ist wohl --figure ", first});
        return Joined({"unerwartetes Argument ", Quoted(first), "; jeder Wert folgt seiner Option"});
    }

    // Each value in the order given, so the last of a repeated option is the one kept and
    // the first bad value is the one reported.
    std::map<QString, qsizetype> used;
    // optionNames() has an entry for each occurrence, while values() gives all values of a name at
    // once, so `used` counts how many of them are taken. In "--level 3 --scale 2 --level 7" the
    // first "level" takes value 0, "3", and the second takes value 1, "7", which replaces it.
    for (const QString &name : parser.optionNames()) {
        const auto option = std::find_if(std::begin(ValueOptions), std::end(ValueOptions),
                                         [&](const ValueOption &o) { return NameOf(o) == name; });
        // Switches have no row in the table; they are read after the loop with isSet.
        if (option == std::end(ValueOptions))
            continue;
        const std::string value = parser.values(name).at(used[name]++).toStdString();
        if (!option->apply(options, value))
            return Joined({option->name, ": erwartet wird ", option->expected, ", nicht ", Quoted(value)});
    }
    options.Run.RandomScaling = parser.isSet(randomScaling);
    options.Run.TreeLook = parser.isSet(treeLook);
    options.FullRecursion = parser.isSet(fullRecursion);
    // Has to come before the three checks that follow, because each of them reads options.Format.
    if (std::string problem = TakeFormatFromOutput(options, parser.isSet(QStringLiteral("format"))); !problem.empty())
        return problem;
    if (IsImage(options.Format) && !options.Output)
        return "--output: ein Bild (png, jpg, bmp, gif, webp) braucht eine Datei; auf die Standardausgabe gehen "
               "nur trace und svg";
    if (const std::string problem = AnimationProblem(options); !problem.empty())
        return problem;
    // Can be judged only now, since it combines --size, --scale, --view and the format, which may
    // come in any order.
    if (const std::string problem = ViewProblem(options); !problem.empty())
        return problem;
    return options;
}

std::vector<std::string> FieldNotes(const TraceOptions &options)
{
    const NumberField level{"--level", LevelBounds,
                            [](std::int32_t value) { return "Level " + std::to_string(value); }};
    // The empty braces leave the bounds at the defaults of FieldBounds; only the level has bounds
    // of its own.
    const NumberField length{
        "--length", {}, [](std::int32_t value) { return "mit Anfangslänge " + std::to_string(value); }};
    const NumberField angle{"--angle", {}, [](std::int32_t value) {
                                const std::string drawn = "mit Winkel " + std::to_string(value);
                                return value < 1 ? drawn + ", also mit zufälligen Winkeln" : drawn;
                            }};
    // The pairs hold references to the fields above and to the texts in `options`, so the list
    // must not outlive this call; the notes returned are strings of their own.
    std::vector<std::pair<const NumberField &, const std::string &>> read{{level, options.Run.LevelText}};
    // Only the tree reads its length and angle.
    if (options.Run.SelectedFigure == Figure::Tree) {
        read.emplace_back(length, options.Run.LengthText);
        read.emplace_back(angle, options.Run.AngleText);
    }
    std::vector<std::string> notes;
    // The number after "gezeichnet wird" comes from the same bounds as the reason before it, so
    // both halves of a note agree.
    for (const auto &[field, text] : read) {
        if (const std::string why = Misreading(field, text); !why.empty())
            notes.push_back(Joined({"Hinweis: ", field.option, " ", why, "; gezeichnet wird ",
                                    field.drawn(field.bounds.ValueOf(text)), "."}));
    }
    return notes;
}

// Some messages write these limits out as digits, so a changed limit stops the build here until
// they are brought into line.
static_assert(View::MaxScale == 1048576 && View::MaxToolSide == 16384, "the option texts name View's limits");

std::string TraceUsage()
{
    // The defaults are those of a freshly opened window.
    const TraceOptions defaults;
    // Reading the defaults from here keeps the help true when they change. The 10 seconds and 25
    // frames are written into the text instead, because Duration and Fps are empty by default.
    const Settings &run = defaults.Run;
    const auto shown = [](std::string_view value) { return " (" + std::string(value) + ")"; };
    // The raw strings keep line breaks and indentation exactly, so text that follows an inserted
    // value has to bring its own break. They may contain quotes, but a closing parenthesis right
    // before a quote would end them.
    return R"(Aufruf: tessarin-trace [Optionen]
Zeichnet eine Figur ohne Fenster und schreibt sie aus.

  --figure baum|dreiecke|hilbert|schneeflocke
                            die Figur; auch tree, sierpinski, koch)" +
           shown(run.SelectedFigure ? Name(*run.SelectedFigure) : "keine") + R"(
  --level TEXT              Text des Felds „Maximales Level“; der Lauf nimmt daraus
                            )" +
           std::to_string(LevelBounds.Min) + " bis " + std::to_string(LevelBounds.Max) + shown(run.LevelText) + R"(
  --colors eine|level|bunt  eine Farbe, eine Farbe pro Level, komplett bunt;
                            auch one, level, more)" +
           shown(Name(run.Colors)) + R"(
  --length TEXT             Baum: Text des Felds „Anfangslänge“)" +
           shown(run.LengthText) + R"(
  --angle TEXT              Baum: Text des Felds „Winkel“; unter 1 zufällig)" +
           shown(run.AngleText) + R"(
  --factor N                Baum: Verkürzungsfaktor, 1 bis 100)" +
           shown(std::to_string(run.ScalePosition)) + R"(
  --random-scaling          Baum: zufällige Verkürzung
  --tree-look               Baum: kastanienbrauner Stamm und grüne Krone
  --line-color #rrggbb      Linienfarbe)" +
           shown(HexText(run.LineColor)) + R"(
  --seed N                  Zustand des Zufallsgenerators beim Start (aus der Uhr)
  --size BxH                Größe der Zeichenfläche in Pixeln, die die Formeln der
                            Figuren bei jedem Maßstab lesen)" +
           shown(std::to_string(defaults.Width) + "x" + std::to_string(defaults.Height)) + R"(
  --scale S                 die Figur S-mal größer zeichnen: eine Zweierpotenz von 1 bis
                            )" +
           std::to_string(View::MaxScale) + "; das Bild ist S-mal so groß, bis " + std::to_string(View::MaxToolSide) +
           " je Seite" + shown(std::to_string(defaults.Shown.Scale)) + R"(
  --view X,Y,B,H            nur den Teil B x H des vergrößerten Bildes zeichnen, dessen
                            linke obere Ecke bei X,Y liegt (das ganze Bild)
  --cancel-at N             den Lauf bei seiner N-ten Nachrichtenverarbeitung abbrechen
  --format trace|svg|png|jpg|bmp|gif|webp
                            Zeichenoperationen als Text, SVG-Grafik, PNG-, JPEG- oder
                            BMP-Bild, oder das Wachsen der Figur als GIF- oder
                            WebP-Animation (wie die Endung von --output sagt: .txt,
                            .svg, .png, .jpg, .bmp, .gif, .webp; ohne Endung trace)
  --duration SEKUNDEN       Animation: die Linien, die Pixel ändern, gleichmäßig über
                            diese Dauer verteilt (10); das fertige Bild steht danach
                            noch 2 Sekunden
  --stages SEKUNDEN         Animation: statt einer Dauer ein Bild am Ende jeder Stufe,
                            das so lange steht
  --fps N                   Animation: Bilder je Sekunde, 1 bis 50 (25)
  --full-recursion          jeden Aufruf machen, auch wo sich kein Pixel ändern kann
                            (svg und Bilder lassen sie aus; trace macht immer alle)
  --output DATEI            die Datei, die geschrieben wird (Standardausgabe; Bilder
                            brauchen eine Datei)
  --help                    diesen Text zeigen

Namen von Figuren, Farben und Formaten gelten in jeder Schreibweise. Der Wert
einer Option ist immer das nächste Argument, also geht "--length -150".
Einen Feldtext, den der Lauf anders liest als geschrieben (--level 25), zeichnet
er, wie das Fenster es täte, und sagt es in einer Zeile „Hinweis: …“.
Exit-Status: 0 fertig, 1 Schreiben misslungen, 2 falsche Argumente, 130 unterbrochen.
)";
}

} // namespace Tessarin
