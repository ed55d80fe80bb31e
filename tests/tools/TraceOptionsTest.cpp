/*
 * Checks how command-line words become options. ParseTraceOptions returns a variant: a
 * TraceOptions when the words are accepted, otherwise a message naming the option at fault. The
 * texts for level, length and angle pass the parser as typed, even when they are no numbers;
 * FieldNotes then takes the parsed options and says in German what such a text draws instead.
 * Three tables hold accepted words, refused words and expected notes, and a loop runs each row
 * under a SCOPED_TRACE that prints its words.
 */
#include "tools/TraceOptions.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Tessarin {
namespace {

using Arguments = std::vector<std::string>;

// Level, length and angle are compared with strings because the options keep the typed text and
// leave reading the number to a later step.
TEST(TraceOptionsTest, NoArgumentsGiveTheWindowDefaults)
{
    const auto parsed = ParseTraceOptions({});
    // This has to be an ASSERT, since std::get on the wrong alternative throws. The streamed
    // std::get<std::string> is evaluated only when the assertion fails, and then shows the
    // parser's message.
    ASSERT_TRUE(std::holds_alternative<TraceOptions>(parsed)) << std::get<std::string>(parsed);
    const auto &options = std::get<TraceOptions>(parsed);
    EXPECT_EQ(options.Run.SelectedFigure, Figure::Tree);
    EXPECT_EQ(options.Run.LevelText, "7");
    EXPECT_EQ(options.Run.Colors, ColorMode::One);
    EXPECT_EQ(options.Run.LengthText, "150");
    EXPECT_EQ(options.Run.AngleText, "45");
    EXPECT_EQ(options.Run.ScalePosition, 50);
    EXPECT_FALSE(options.Run.RandomScaling);
    EXPECT_FALSE(options.Run.TreeLook);
    EXPECT_EQ(options.Run.LineColor, clBlack);
    EXPECT_FALSE(options.Seed);
    EXPECT_EQ(options.Width, 505);
    EXPECT_EQ(options.Height, 505);
    // A default View is what stands when neither --scale nor --view is given.
    EXPECT_EQ(options.Shown, View{});
    // Without --cancel-at the field tests as false. A typed 0 is refused, as
    // BadArgumentsNameTheOption checks, so it cannot be confused with an option left out.
    EXPECT_FALSE(options.CancelAt);
    EXPECT_EQ(options.Format, OutputFormat::Trace);
    EXPECT_FALSE(options.Output);
    EXPECT_FALSE(options.Help);
}

// Each row pairs the words with a predicate over the result, so it checks just the fields it is
// about. When an option is given twice the later one wins: sierpinski followed by hilbert gives
// Hilbert.
TEST(TraceOptionsTest, GoodArguments)
{
    struct Case {
        Arguments arguments;
        // The rows pass generic lambdas, each of its own type; std::function gives them one type
        // so that they fit into one array.
        std::function<bool(const TraceOptions &)> holds;
    };
    // A colour is typed as #rrggbb but held with red in the lowest byte: #FF8000 becomes 0x0080FF
    // and #0000ff becomes 0xFF0000. The largest seed is 2^32 - 1 and the largest cancel point 2^64
    // - 1. An extension counts only after a name in the last path part: in bilder.png/a the dot
    // belongs to the folder, and .png is a name without an extension, so both stay a trace. Words
    // after --help no longer matter, even an unknown option.
    const Case cases[] = {
        {{"--figure", "koch"}, [](auto &o) { return o.Run.SelectedFigure == Figure::Koch; }},
        {{"--figure", "sierpinski", "--figure", "hilbert"},
         [](auto &o) { return o.Run.SelectedFigure == Figure::Hilbert; }},
        // German and English names, in any case.
        {{"--figure", "Baum"}, [](auto &o) { return o.Run.SelectedFigure == Figure::Tree; }},
        {{"--figure", "dreiecke"}, [](auto &o) { return o.Run.SelectedFigure == Figure::Sierpinski; }},
        {{"--figure", "Hilbert"}, [](auto &o) { return o.Run.SelectedFigure == Figure::Hilbert; }},
        {{"--figure", "SCHNEEFLOCKE"}, [](auto &o) { return o.Run.SelectedFigure == Figure::Koch; }},
        {{"--figure", "Sierpinski"}, [](auto &o) { return o.Run.SelectedFigure == Figure::Sierpinski; }},
        {{"--figure", "KoCh"}, [](auto &o) { return o.Run.SelectedFigure == Figure::Koch; }},
        {{"--colors", "Bunt"}, [](auto &o) { return o.Run.Colors == ColorMode::More; }},
        {{"--colors", "EINE", "--level", "2"}, [](auto &o) { return o.Run.Colors == ColorMode::One; }},
        {{"--colors", "more", "--colors", "Level"}, [](auto &o) { return o.Run.Colors == ColorMode::Level; }},
        {{"--colors", "One", "--colors", "MORE"}, [](auto &o) { return o.Run.Colors == ColorMode::More; }},
        // Values that look like options, or are empty, are still values.
        {{"--length", "-150"}, [](auto &o) { return o.Run.LengthText == "-150"; }},
        {{"--level", ""}, [](auto &o) { return o.Run.LevelText.empty(); }},
        {{"--level", "--help"}, [](auto &o) { return o.Run.LevelText == "--help" && !o.Help; }},
        {{"--angle", " 3x"}, [](auto &o) { return o.Run.AngleText == " 3x"; }},
        {{"--colors", "level"}, [](auto &o) { return o.Run.Colors == ColorMode::Level; }},
        {{"--colors", "more"}, [](auto &o) { return o.Run.Colors == ColorMode::More; }},
        {{"--factor", "1"}, [](auto &o) { return o.Run.ScalePosition == 1; }},
        {{"--factor", "100"}, [](auto &o) { return o.Run.ScalePosition == 100; }},
        {{"--random-scaling", "--tree-look"}, [](auto &o) { return o.Run.RandomScaling && o.Run.TreeLook; }},
        {{"--full-recursion"}, [](auto &o) { return o.FullRecursion; }},
        {{"--line-color", "#FF8000"}, [](auto &o) { return o.Run.LineColor == 0x0080FFu; }},
        {{"--line-color", "#0000ff"}, [](auto &o) { return o.Run.LineColor == 0xFF0000u; }},
        {{"--seed", "0"}, [](auto &o) { return o.Seed == 0u; }},
        {{"--seed", "4294967295"}, [](auto &o) { return o.Seed == 4294967295u; }},
        {{"--size", "1x16384"}, [](auto &o) { return o.Width == 1 && o.Height == 16384; }},
        {{"--cancel-at", "18446744073709551615"}, [](auto &o) { return o.CancelAt == 18446744073709551615u; }},
        {{"--format", "png", "--output", "a.png"},
         [](auto &o) { return o.Format == OutputFormat::Png && o.Output == "a.png"; }},
        {{"--format", "svg", "--output", "-x"}, [](auto &o) { return o.Output == "-x"; }},
        // Without --format the output name's extension chooses, in any case; no extension,
        // .txt and .trace are a trace.
        {{"--output", "a.png"}, [](auto &o) { return o.Format == OutputFormat::Png; }},
        {{"--output", "dir/koch.svg"}, [](auto &o) { return o.Format == OutputFormat::Svg; }},
        {{"--output", "a.jpg"}, [](auto &o) { return o.Format == OutputFormat::Jpeg; }},
        {{"--output", "a.JPEG"}, [](auto &o) { return o.Format == OutputFormat::Jpeg; }},
        {{"--output", "a.Bmp"}, [](auto &o) { return o.Format == OutputFormat::Bmp; }},
        {{"--output", "A.PNG"}, [](auto &o) { return o.Format == OutputFormat::Png; }},
        {{"--output", "a.txt"}, [](auto &o) { return o.Format == OutputFormat::Trace; }},
        {{"--output", "a.trace"}, [](auto &o) { return o.Format == OutputFormat::Trace; }},
        {{"--output", "a"}, [](auto &o) { return o.Format == OutputFormat::Trace; }},
        {{"--output", "bilder.png/a"}, [](auto &o) { return o.Format == OutputFormat::Trace; }},
        {{"--output", ".png"}, [](auto &o) { return o.Format == OutputFormat::Trace; }},
        // --format decides where the extension names no format or agrees with it.
        {{"--format", "png", "--output", "a"}, [](auto &o) { return o.Format == OutputFormat::Png; }},
        {{"--format", "svg", "--output", "a.xml"}, [](auto &o) { return o.Format == OutputFormat::Svg; }},
        {{"--format", "JPEG", "--output", "a.jpg"}, [](auto &o) { return o.Format == OutputFormat::Jpeg; }},
        {{"--format", "jpg", "--output", "a.jpeg"}, [](auto &o) { return o.Format == OutputFormat::Jpeg; }},
        {{"--output", "a.bmp", "--format", "bmp"}, [](auto &o) { return o.Format == OutputFormat::Bmp; }},
        {{"--format", "trace", "--output", "a.TXT"}, [](auto &o) { return o.Format == OutputFormat::Trace; }},
        {{"--help", "--bogus"}, [](auto &o) { return o.Help; }},
        {{"--level=3", "--angle=-5"}, [](auto &o) { return o.Run.LevelText == "3" && o.Run.AngleText == "-5"; }},
        // A trace draws no picture, so it takes any scale; a picture fits 16384 a side.
        {{"--scale", "1048576"},
         [](auto &o) {
             // 1u << 20 is 1048576, the largest scale accepted. The zeros are the corner and size
             // when no --view is given. In the picture rows that follow, 505 * 32 = 16160 fits
             // into 16384, and 8192 * 2 meets it exactly.
             return o.Shown == View{1u << 20, 0, 0, 0, 0};
         }},
        {{"--scale", "32", "--format", "svg"}, [](auto &o) { return o.Shown.Scale == 32; }},
        {{"--scale", "2", "--size", "8192x100", "--format", "png", "--output", "a.png"},
         [](auto &o) { return o.Shown.Scale == 2 && o.Width == 8192; }},
        {{"--view", "0,0,505,505"},
         [](auto &o) {
             // Without --scale the view has scale 1, so 505x505 from the corner 0,0 covers exactly
             // the default picture.
             return o.Shown == View{1, 0, 0, 505, 505};
         }},
        {{"--scale", "1048576", "--view", "529514496,529530879,16384,1", "--format", "svg"},
         [](auto &o) {
             // With a view, the limit of 16384 applies to the view and not to the whole picture,
             // which is 505 * 1048576 = 529530880 a side here. The view ends exactly at that edge:
             // 529514496 + 16384 across and 529530879 + 1 down.
             return o.Shown == View{1u << 20, 529514496, 529530879, 16384, 1};
         }},
        {{"--view", "5,6,7,8", "--scale", "4"},
         [](auto &o) {
             // Corner and size are kept as typed whichever option comes first; the scale does not
             // multiply them.
             return o.Shown == View{4, 5, 6, 7, 8};
         }},
    };
    for (const auto &c : cases) {
        // Adds the row's words to a failure. A failed predicate alone would only say that it was
        // false, not for which row.
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        const auto parsed = ParseTraceOptions(c.arguments);
        // A failed ASSERT leaves the test function, so the rows after it are not run.
        ASSERT_TRUE(std::holds_alternative<TraceOptions>(parsed)) << std::get<std::string>(parsed);
        EXPECT_TRUE(c.holds(std::get<TraceOptions>(parsed)));
    }
}

// A refused row must yield the message alternative, the message must contain the text in named,
// and it must stay on one line.
TEST(TraceOptionsTest, BadArgumentsNameTheOption)
{
    struct Case {
        Arguments arguments;
        // Text that must occur somewhere in the message. It tells which option gets the blame
        // where two are involved: --format png without a file is reported as a fault of --output,
        // and so is an extension that contradicts --format.
        std::string named;
    };
    // Many rows lie one step outside a limit: factor 0 and 101, seed 2^32, cancel point 2^64, side
    // 16385. Numbers are read strictly, so +5, a leading blank and 5.0 are refused. For pictures,
    // 505 * 64 = 32320 and 8193 * 2 = 16386 exceed 16384. A view must end inside the magnified
    // picture: at scale 2 that is 1010 wide, and 1000 + 11 gives 1011. At the largest scale
    // 529514497 + 16384 is one past 529530880.
    const Case cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"-f"}, "-f"},
        {{"-figure", "koch"}, "-figure"},
        {{"-"}, "-"},
        {{"--tree-look=1"}, "--tree-look=1"},
        {{"tree"}, "\"tree\""},
        {{"--level"}, "--level"},
        {{"--figure", "tree", "--seed"}, "--seed"},
        {{"--figure", "Trees"}, "--figure"},
        {{"--figure", "koch "}, "--figure"},
        {{"--colors", ""}, "--colors"},
        {{"--factor", "0"}, "--factor"},
        {{"--factor", "101"}, "--factor"},
        {{"--factor", "+5"}, "--factor"},
        {{"--factor", " 5"}, "--factor"},
        {{"--factor", "5.0"}, "--factor"},
        {{"--seed", "-1"}, "--seed"},
        {{"--seed", "4294967296"}, "--seed"},
        {{"--seed", ""}, "--seed"},
        {{"--cancel-at", "0"}, "--cancel-at"},
        {{"--cancel-at", "18446744073709551616"}, "--cancel-at"},
        {{"--size", "505"}, "--size"},
        {{"--size", "0x505"}, "--size"},
        {{"--size", "505x16385"}, "--size"},
        {{"--size", "505x"}, "--size"},
        {{"--size", "505x505x5"}, "--size"},
        {{"--line-color", "000000"}, "--line-color"},
        {{"--line-color", "#00000"}, "--line-color"},
        {{"--line-color", "#00000g"}, "--line-color"},
        {{"--line-color", "#0x0000"}, "--line-color"},
        {{"--format", "tiff"}, "--format"},
        {{"--fps", "0"}, "--fps"},
        {{"--duration", "1"}, "--duration"},
        {{"--output", "a.webp", "--stages", "1", "--fps", "5"}, "--fps"},
        {{"--format", "jpg"}, "--output"},
        {{"--format", "bmp"}, "--output"},
        {{"--output", "a.tiff"}, "--output"},
        {{"--output", "a.svg", "--format", "png"}, "--output"},
        {{"--output", "a", "--format", "txt", "--output", "a.png"}, "--output"},
        {{"--output", ""}, "--output"},
        {{"--format", "png"}, "--output"},
        {{"--scale", "0"}, "--scale"},
        {{"--scale", "3"}, "--scale"},
        {{"--scale", "2097152"}, "--scale"},
        {{"--scale", "+2"}, "--scale"},
        {{"--scale", "64", "--format", "png", "--output", "a.png"}, "--scale"},
        {{"--scale", "2", "--size", "8193x100", "--format", "svg"}, "--scale"},
        {{"--view", "1,2,3"}, "--view"},
        {{"--view", "1,2,3,4,5"}, "--view"},
        {{"--view", "1,2,3,4,"}, "--view"},
        {{"--view", "-1,0,5,5"}, "--view"},
        {{"--view", "0,0,0,5"}, "--view"},
        {{"--view", "0,0,16385,5"}, "--view"},
        {{"--view", "2147483648,0,1,1"}, "--view"},
        {{"--view", "0,0,506,5"}, "--view"},
        {{"--scale", "2", "--view", "1000,0,11,5"}, "--view"},
        {{"--scale", "1048576", "--view", "529514497,0,16384,1"}, "--view"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        const auto parsed = ParseTraceOptions(c.arguments);
        // Must hold before the std::get below, which throws when the words were accepted after
        // all.
        ASSERT_TRUE(std::holds_alternative<std::string>(parsed));
        const auto &message = std::get<std::string>(parsed);
        EXPECT_NE(message.find(c.named), std::string::npos) << message;
        // A line break inside the message would spread one error over two lines; the tool's own
        // tests expect a single line on standard error for a refused run.
        EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    }
}

// These texts all parse without an error. The notes come from a second step over the parsed
// options, and an empty list means that the text is drawn as typed or that the figure does not use
// it.
TEST(TraceOptionsTest, NotesSayWhatAFieldTextDraws)
{
    struct Case {
        Arguments arguments;
        // Compared as a whole list, so the number of notes, their order and their exact wording
        // all count.
        std::vector<std::string> notes;
    };
    // The field texts are read more loosely than --factor: +2 and 007 pass without a note. A level
    // that is a 32-bit number is clamped, 25 to 20 and -5 to 1. A level beyond 32 bits is not
    // clamped to 20 but counts like text that is no number, so 2147483648 draws level 1. The notes
    // show numbers bare and other texts in quotes, which makes an empty text or a leading blank
    // visible.
    const Case cases[] = {
        {{}, {}},
        // Numbers the run takes as typed.
        {{"--level", "20", "--length", "-150", "--angle", "400"}, {}},
        {{"--level", "+2", "--length", "007", "--angle", "-7"}, {}},
        {{"--level", "1", "--length", "2147483647", "--angle", "-2147483648"}, {}},
        // The level is brought into 1 to 20; text that is no number counts as 1.
        {{"--level", "25"}, {"Hinweis: --level 25 liegt über 20; gezeichnet wird Level 20."}},
        {{"--level", "0"}, {"Hinweis: --level 0 liegt unter 1; gezeichnet wird Level 1."}},
        {{"--level", "-5", "--figure", "koch"}, {"Hinweis: --level -5 liegt unter 1; gezeichnet wird Level 1."}},
        {{"--level", "abc"}, {"Hinweis: --level \"abc\" ist keine ganze Zahl; gezeichnet wird Level 1."}},
        {{"--level", " 7"}, {"Hinweis: --level \" 7\" ist keine ganze Zahl; gezeichnet wird Level 1."}},
        {{"--level", "2.5"}, {"Hinweis: --level \"2.5\" ist keine ganze Zahl; gezeichnet wird Level 1."}},
        {{"--level", ""}, {"Hinweis: --level \"\" ist leer; gezeichnet wird Level 1."}},
        {{"--level", "2147483648"},
         {"Hinweis: --level 2147483648 liegt außerhalb von -2147483648 bis 2147483647; gezeichnet wird Level 1."}},
        // Length and angle take any 32-bit number; anything else is 0, which for the angle
        // means random angles.
        {{"--length", "lang"},
         {"Hinweis: --length \"lang\" ist keine ganze Zahl; gezeichnet wird mit Anfangslänge 0."}},
        {{"--length", "-2147483649"},
         {"Hinweis: --length -2147483649 liegt außerhalb von -2147483648 bis 2147483647; gezeichnet wird mit "
          "Anfangslänge 0."}},
        {{"--angle", "45°"},
         {"Hinweis: --angle \"45°\" ist keine ganze Zahl; gezeichnet wird mit Winkel 0, also mit zufälligen "
          "Winkeln."}},
        // One line for each field, in the order level, length, angle.
        {{"--angle", "", "--level", "99", "--length", "x"},
         {"Hinweis: --level 99 liegt über 20; gezeichnet wird Level 20.",
          "Hinweis: --length \"x\" ist keine ganze Zahl; gezeichnet wird mit Anfangslänge 0.",
          "Hinweis: --angle \"\" ist leer; gezeichnet wird mit Winkel 0, also mit zufälligen Winkeln."}},
        // Only the tree reads length and angle.
        {{"--figure", "hilbert", "--length", "x", "--angle", "y"}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        const auto parsed = ParseTraceOptions(c.arguments);
        ASSERT_TRUE(std::holds_alternative<TraceOptions>(parsed)) << std::get<std::string>(parsed);
        // FieldNotes sees the parsed options and not the typed words, so the order in which the
        // options were typed cannot reach the notes.
        EXPECT_EQ(FieldNotes(std::get<TraceOptions>(parsed)), c.notes);
    }
}

} // namespace
} // namespace Tessarin
