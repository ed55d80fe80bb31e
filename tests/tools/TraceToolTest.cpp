/*
 * Runs the built trace tool as a separate process and judges it by exit status, standard output,
 * standard error and the files it leaves. RunTool starts it and collects an Outcome; runs that
 * write files do so in a QTemporaryDir, where Entries shows what was left behind. The statuses
 * expected are 0 for a finished run, 1 when the file cannot be written, 2 for refused arguments
 * and 130 after an interrupt. Drawings are checked against known coordinates or by comparing two
 * runs that must agree, with a fixed seed wherever random colours, angles or scaling play a part.
 */
#include "tests/figures/Fakes.h"
#include "tests/raster/GrowthDecoding.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <cstdint>

namespace {

struct Outcome {
    // Stays -1 when the tool did not start, ran too long or crashed. No test expects -1, so such a
    // run fails at the status check.
    int status = -1;
    QByteArray out;
    QByteArray errors;
};

/// Runs the tool in `folder`, or where the tests run.
Outcome RunTool(const QStringList &arguments, const QString &folder = {})
{
    QProcess tool;
    tool.setWorkingDirectory(folder);
    tool.start(TESSARIN_TRACE_PATH, arguments);
    Outcome outcome;
    // Waits up to two minutes. On a timeout the QProcess destructor kills the tool, so no run
    // outlives its test. After a crash exitCode() means nothing, hence the check of exitStatus()
    // first.
    if (!tool.waitForFinished(120000) || tool.exitStatus() != QProcess::NormalExit)
        return outcome;
    outcome.status = tool.exitCode();
    outcome.out = tool.readAllStandardOutput();
    outcome.errors = tool.readAllStandardError();
    return outcome;
}

/// Whether the running tool has a file in `folder` open, named or not.
bool WritesInto(const QProcess &tool, const QTemporaryDir &folder)
{
    // Linux lists a process's open files here as symbolic links named by descriptor number.
    const QDir descriptors(QStringLiteral("/proc/%1/fd").arg(tool.processId()));
    // The links hold resolved paths, so the folder's path must be resolved too, or a temporary
    // folder reached through a link would not match. The trailing slash keeps out a sibling folder
    // whose name merely starts the same.
    const QString prefix = QDir(folder.path()).canonicalPath() + u'/';
    // QDir::System is needed for links whose target does not exist. The link of an unnamed
    // temporary file is of that kind: its text still starts with the folder but ends in a mark
    // that the file is deleted.
    for (const QFileInfo &descriptor : descriptors.entryInfoList(QDir::System | QDir::Files)) {
        if (descriptor.symLinkTarget().startsWith(prefix))
            return true;
    }
    return false;
}

// Hidden files are listed so that a temporary file with a leading dot is noticed. Subfolders are
// not listed, which lets tests create some without disturbing the comparison.
QStringList Entries(const QTemporaryDir &folder)
{
    return QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
}

// Refused arguments must be found before any output is opened, whatever the format. Each of the 14
// cases runs with each of the 7 formats, in a folder of its own.
TEST(TraceToolTest, BadInputWritesNothing)
{
    // The first word of each case is the option that the error must name. The view 0,0,506,1 is
    // one pixel wider than the default picture of 505.
    const QStringList cases[] = {
        {"--bogus"},
        {"--seed"},
        {"--factor", "101"},
        {"--size", "16385x505"},
        {"--cancel-at", "x"},
        {"--line-color", "#12345"},
        {"--figure", "spiral"},
        {"--colors", "all"},
        {"--scale", "3"},
        {"--view", "0,0,506,1"},
        {"--format", "tiff"},
        {"--fps", "51"},
        {"--duration", "0"},
        {"--stages", "-1"},
    };
    for (const QString format : {"trace", "svg", "png", "jpg", "bmp", "gif", "webp"}) {
        for (const auto &arguments : cases) {
            SCOPED_TRACE((format + ' ' + arguments.join(' ')).toStdString());
            // The case's words go last. So --seed really lacks its value, and --format tiff is
            // read after the valid --format in front of it.
            QTemporaryDir folder;
            const Outcome outcome =
                RunTool(QStringList{"--format", format, "--output", folder.filePath("out")} + arguments);
            EXPECT_EQ(outcome.status, 2);
            EXPECT_TRUE(outcome.out.isEmpty());
            // One line break means one message line: neither a usage text nor a second error
            // follows.
            EXPECT_EQ(outcome.errors.count('\n'), 1) << outcome.errors.toStdString();
            EXPECT_TRUE(outcome.errors.contains(arguments.front().toUtf8())) << outcome.errors.toStdString();
            EXPECT_TRUE(Entries(folder).isEmpty()) << Entries(folder).join(' ').toStdString();
        }
    }
    // A picture format cannot go to standard output, so leaving out --output is itself a refused
    // argument and gives 2, not 1.
    const Outcome noFile = RunTool({"--format", "png"});
    EXPECT_EQ(noFile.status, 2);
    EXPECT_TRUE(noFile.errors.contains("--output")) << noFile.errors.toStdString();
}

// The arguments are fine here and the file is the problem, so the status is 1 instead of 2. Level
// 1 keeps the runs short.
TEST(TraceToolTest, UnwritableFileFailsWithoutLeftovers)
{
    QTemporaryDir folder;
    for (const QString format : {"trace", "svg", "png", "jpg", "bmp", "gif", "webp"}) {
        const Outcome outcome =
            RunTool({"--level", "1", "--format", format, "--output", folder.filePath("missing/out")});
        EXPECT_EQ(outcome.status, 1) << format.toStdString();
        EXPECT_EQ(outcome.errors.count('\n'), 1) << outcome.errors.toStdString();
        EXPECT_TRUE(outcome.errors.contains("nicht schreiben: den Ordner gibt es nicht"))
            << outcome.errors.toStdString();
    }
    // A folder in the file's place.
    ASSERT_TRUE(QDir(folder.path()).mkdir("taken"));
    // The name taken has no extension and no --format is given, so this run writes a trace.
    const Outcome outcome = RunTool({"--level", "1", "--output", folder.filePath("taken")});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_TRUE(outcome.errors.contains("unter diesem Namen gibt es einen Ordner")) << outcome.errors.toStdString();
    // Entries lists files only, so the folder taken does not show up and an empty list means that
    // no temporary file stayed behind.
    EXPECT_EQ(Entries(folder), QStringList{}) << Entries(folder).join(' ').toStdString();
}

// Pins the complete trace text. The trunk starts at half the width, 505 / 2 = 252, and 10 above
// the lower edge, 505 - 10 = 495; the default length of 150 takes it up to 345.
TEST(TraceToolTest, DefaultTreeAtLevelOne)
{
    const Outcome outcome = RunTool({"--level", "1"});
    EXPECT_EQ(outcome.status, 0) << outcome.errors.toStdString();
    EXPECT_EQ(outcome.out.toStdString(), "refresh\n"
                                         "color #000000\n"
                                         "width 1\n"
                                         "width 1\n"
                                         "color #000000\n"
                                         "move 252 495\n"
                                         "line 252 345\n"
                                         "dispatches 3\n");
}

// Standard output and --output must carry the same bytes, so that a trace can be compared wherever
// it was written.
TEST(TraceToolTest, TraceFileMatchesStandardOutput)
{
    QTemporaryDir folder;
    const QStringList arguments{"--figure", "koch", "--level", "3", "--line-color", "#ff8000", "--seed", "5"};
    const Outcome printed = RunTool(arguments);
    const Outcome written = RunTool(arguments + QStringList{"--output", folder.filePath("koch.trace")});
    ASSERT_EQ(written.status, 0) << written.errors.toStdString();
    QFile file(folder.filePath("koch.trace"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), printed.out);
    // The trace prints the colour in the typed order #rrggbb, although the options hold it with
    // red in the lowest byte.
    EXPECT_TRUE(printed.out.startsWith("refresh\ncolor #ff8000\nwidth 1\n"));
    EXPECT_TRUE(printed.out.endsWith("dispatches 63\n"));
    // The finished file is the only entry, so a temporary file used while writing must be gone or
    // renamed by the time the tool exits.
    EXPECT_EQ(Entries(folder), QStringList{"koch.trace"});
}

TEST(TraceToolTest, PngOfTheDefaultTree)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("tree.png");
    const Outcome outcome = RunTool({"--format", "png", "--output", path});
    ASSERT_EQ(outcome.status, 0) << outcome.errors.toStdString();
    EXPECT_EQ(Entries(folder), QStringList{"tree.png"});
    const QImage image(path);
    ASSERT_EQ(image.size(), QSize(505, 505));
    // The trunk runs from y 495 up to 345 at x 252, so y 400 lies on it. The pixel at (10, 10) is
    // far from the tree and shows the background.
    EXPECT_EQ(image.pixelColor(252, 400), QColor(0, 0, 0));
    EXPECT_EQ(image.pixelColor(10, 10), QColor(0xf0, 0xf0, 0xf0));
}

TEST(TraceToolTest, PngTakesSizeAndLineColor)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("tree.png");
    const Outcome outcome =
        RunTool({"--level", "1", "--size", "300x200", "--line-color", "#0080ff", "--format", "png", "--output", path});
    ASSERT_EQ(outcome.status, 0) << outcome.errors.toStdString();
    const QImage image(path);
    ASSERT_EQ(image.size(), QSize(300, 200));
    // The trunk runs from (150, 190) up to (150, 40).
    EXPECT_EQ(image.pixelColor(150, 100), QColor(0x00, 0x80, 0xff));
    // Ten pixels beyond the upper end at 40 and five below the foot at 190 must still be
    // background. Together these two pixels catch a trunk of the wrong length or in the wrong
    // place.
    EXPECT_EQ(image.pixelColor(150, 30), QColor(0xf0, 0xf0, 0xf0));
    EXPECT_EQ(image.pixelColor(150, 195), QColor(0xf0, 0xf0, 0xf0));
}

// The branch ends follow from the defaults: half of 150 is 75, and 75 times the sine of 45° is
// about 53. From (252, 345) that leads to 252 - 53 = 199 and 252 + 53 = 305, both at 345 - 53 =
// 292.
TEST(TraceToolTest, SvgHoldsTheTrunk)
{
    const Outcome outcome = RunTool({"--level", "2", "--format", "svg"});
    ASSERT_EQ(outcome.status, 0) << outcome.errors.toStdString();
    EXPECT_TRUE(outcome.out.startsWith("<?xml")) << outcome.out.left(100).toStdString();
    // The background is part of the file; without it a viewer would show its own behind the lines.
    EXPECT_TRUE(outcome.out.contains(R"(fill="#f0f0f0")"));
    EXPECT_TRUE(outcome.out.contains(R"(stroke="#000000" stroke-width="1" stroke-linecap="butt")"));
    // The first branch goes on from the trunk's end; the second starts there afresh.
    EXPECT_TRUE(outcome.out.contains("M252 495L252 345L199 292M252 345L305 292")) << outcome.out.toStdString();
}

// A view must give exactly the pixels that cutting the same rectangle out of the whole magnified
// picture gives. Lines that cross the view's border, or that are left out because they lie beyond
// it, must not change a pixel inside.
TEST(TraceToolTest, ViewIsTheCropOfTheWholePicture)
{
    struct Case {
        QStringList arguments;
        int scale;
        // In pixels of the magnified picture, as --view takes them, and not in those of the
        // unscaled size.
        QRect views[3];
    };
    // Several views touch the far edges, where an error by one shows. 300x200 at scale 4 is
    // 1200x800, so QRect(1199, 0, 1, 800) is its last column; 505 at scale 8 is 4040, so
    // QRect(4039, 4039, 1, 1) is its last pixel.
    const Case cases[] = {
        {{"--figure", "tree", "--level", "9", "--tree-look", "--angle", "0"},
         1,
         {QRect(0, 0, 505, 505), QRect(100, 250, 300, 200), QRect(480, 7, 25, 498)}},
        {{"--figure", "tree", "--level", "10", "--tree-look", "--random-scaling", "--size", "300x200"},
         4,
         {QRect(500, 290, 505, 505), QRect(0, 790, 1200, 10), QRect(1199, 0, 1, 800)}},
        {{"--figure", "koch", "--level", "7", "--colors", "more"},
         4,
         {QRect(1000, 1000, 505, 505), QRect(0, 0, 2020, 3), QRect(1500, 1700, 520, 320)}},
        {{"--figure", "hilbert", "--level", "6", "--colors", "level", "--cancel-at", "3000"},
         2,
         {QRect(300, 300, 400, 100), QRect(0, 505, 505, 505), QRect(1000, 1000, 10, 10)}},
        {{"--figure", "sierpinski", "--level", "8", "--colors", "more"},
         8,
         {QRect(2000, 2000, 505, 505), QRect(0, 3535, 4040, 505), QRect(4039, 4039, 1, 1)}},
    };
    QTemporaryDir folder;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        // Both runs share these words. The seed matters most: random angles, scaling and colours
        // must come out the same in the whole picture and in the view.
        const QStringList common =
            c.arguments + QStringList{"--seed", "4242", "--scale", QString::number(c.scale), "--format", "png"};
        const QString wholePath = folder.filePath("whole.png");
        const Outcome whole = RunTool(common + QStringList{"--output", wholePath});
        ASSERT_EQ(whole.status, 0) << whole.errors.toStdString();
        const QImage picture(wholePath);
        // The expected size is taken from the case's own --size value, or is 505x505 without one,
        // and is then multiplied by the scale. This makes sure that the rectangles are cut from a
        // picture of the assumed size.
        const QStringList size = c.arguments.contains("--size")
                                     ? c.arguments.at(c.arguments.indexOf("--size") + 1).split('x')
                                     : QStringList{"505", "505"};
        ASSERT_EQ(picture.size(), QSize(size[0].toInt() * c.scale, size[1].toInt() * c.scale));
        for (const QRect &view : c.views) {
            const QString viewPath = folder.filePath("view.png");
            const QString corner =
                QStringLiteral("%1,%2,%3,%4").arg(view.x()).arg(view.y()).arg(view.width()).arg(view.height());
            const Outcome part = RunTool(common + QStringList{"--view", corner, "--output", viewPath});
            ASSERT_EQ(part.status, 0) << part.errors.toStdString();
            // Compares pixel contents. The same view.png is written again for each view, while
            // whole.png stays as the reference for the case.
            EXPECT_TRUE(QImage(viewPath) == picture.copy(view)) << corner.toStdString();
        }
    }
}

// Coordinates are moved by the corner and not clipped: with the corner (200, 300), (252, 495)
// becomes (52, 195) and the branch end (199, 292) becomes (-1, -8), just outside the view.
TEST(TraceToolTest, SvgOfAViewHoldsItsLines)
{
    const Outcome outcome = RunTool({"--level", "2", "--format", "svg", "--view", "200,300,100,100"});
    ASSERT_EQ(outcome.status, 0) << outcome.errors.toStdString();
    EXPECT_TRUE(outcome.out.contains(R"(width="100" height="100" viewBox="0 0 100 100")")) << outcome.out.toStdString();
    // The trunk from (252, 495) to (252, 345) and its branches, moved by the view's corner.
    EXPECT_TRUE(outcome.out.contains("M52 195L52 45L-1 -8M52 45L105 -8")) << outcome.out.toStdString();

    // A view the lines do not reach holds none.
    const Outcome empty = RunTool({"--level", "2", "--format", "svg", "--view", "0,0,100,100"});
    // The status is checked first because a failed run has no <path in its output either and would
    // pass the next check.
    ASSERT_EQ(empty.status, 0) << empty.errors.toStdString();
    EXPECT_FALSE(empty.out.contains("<path")) << empty.out.toStdString();
}

// The scale multiplies the coordinates: 252 * 1024 = 258048, 495 * 1024 = 506880 and 345 * 1024 =
// 353280. As a picture this would be far beyond 16384 a side, but a trace has no such limit.
TEST(TraceToolTest, ScaledTraceListsTheMagnifiedRun)
{
    const Outcome outcome = RunTool({"--level", "1", "--scale", "1024"});
    EXPECT_EQ(outcome.status, 0) << outcome.errors.toStdString();
    EXPECT_TRUE(outcome.out.contains("move 258048 506880\nline 258048 353280\n")) << outcome.out.toStdString();
}

// The cancel point counts calls. Calls already begun still unwind, so more are dispatched than the
// point names: 10 for a cancel at 7 and 9 for a cancel at 5.
TEST(TraceToolTest, CancelAtStopsTheRun)
{
    // Cancelled during the first sub-curve of the second Hilbert order: that order still
    // draws the three connecting lines of its unwinding top call.
    const Outcome hilbert = RunTool({"--figure", "hilbert", "--level", "2", "--cancel-at", "7"});
    ASSERT_EQ(hilbert.status, 0) << hilbert.errors.toStdString();
    // Only the end of the trace is compared, since the lines drawn before the cancel point are not
    // what this test is about.
    EXPECT_TRUE(hilbert.out.endsWith("move 441 441\n"
                                     "line 315 441\n"
                                     "line 315 315\n"
                                     "line 441 315\n"
                                     "dispatches 10\n"))
        << hilbert.out.toStdString();

    const Outcome tree = RunTool({"--level", "20", "--cancel-at", "5"});
    ASSERT_EQ(tree.status, 0) << tree.errors.toStdString();
    // Four lines for a cancel at the fifth call. The leading line break keeps the pattern to the
    // start of a line of the trace.
    EXPECT_EQ(tree.out.count("\nline "), 4);
    // The count is twice the lines plus one, as in the uncancelled tree of level 1, which has one
    // line and 3 dispatches.
    EXPECT_TRUE(tree.out.endsWith("dispatches 9\n")) << tree.out.right(100).toStdString();
}

// The tool can leave out parts of the recursion; --full-recursion turns that off. The pictures
// must be equal, also at odd sizes and with a cancel point in the middle of the run.
TEST(TraceToolTest, SkippingDrawsTheSamePixelsAsTheFullRecursion)
{
    struct Case {
        QStringList arguments;
    };
    const Case cases[] = {
        {{"--figure", "koch", "--level", "9", "--colors", "more"}},
        {{"--figure", "koch", "--level", "8", "--colors", "level", "--size", "97x61", "--cancel-at", "20000"}},
        {{"--figure", "sierpinski", "--level", "12", "--colors", "more"}},
        {{"--figure", "sierpinski", "--level", "11", "--size", "333x9", "--cancel-at", "70000"}},
        {{"--figure", "hilbert", "--level", "8", "--colors", "more", "--size", "201x201"}},
        {{"--figure", "hilbert", "--level", "9", "--colors", "level", "--size", "64x300", "--cancel-at", "90000"}},
    };
    QTemporaryDir folder;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const QString skipped = folder.filePath("skipped.png"), full = folder.filePath("full.png");
        // Ends in --output, so the next word added has to be the file name; --full-recursion may
        // only come after it.
        const QStringList common = c.arguments + QStringList{"--seed", "77", "--format", "png", "--output"};
        ASSERT_EQ(RunTool(common + QStringList{skipped}).status, 0);
        ASSERT_EQ(RunTool(common + QStringList{full, "--full-recursion"}).status, 0);
        const QImage a(skipped), b(full);
        // Two images that failed to load would compare equal, so at least one must be known to
        // hold a picture.
        ASSERT_FALSE(a.isNull());
        EXPECT_TRUE(a == b);
    }
}

TEST(TraceToolTest, CancelAtTheEdgeOfSkippedWork)
{
    // A cancel point just before, at the first, at the last and just after the calls of a
    // skipped block: the block must be made for real where the point falls among its
    // calls, and skipped where it does not.
    struct Case {
        Tessarin::Figure figure;
        const char *name;
        const char *level;
    };
    // The levels must be deep enough for the run to skip at least two blocks, which is asserted
    // below.
    const Case cases[] = {{Tessarin::Figure::Koch, "koch", "8"},
                          {Tessarin::Figure::Sierpinski, "sierpinski", "9"},
                          {Tessarin::Figure::Hilbert, "hilbert", "9"}};
    QTemporaryDir folder;
    for (const Case &c : cases) {
        // These settings and the seed 77 must match the arguments given to the tool further down.
        // Otherwise the block positions found here would not be those of the tool's run, and the
        // cancel points would miss the edges.
        Tessarin::Settings settings;
        settings.SelectedFigure = c.figure;
        settings.LevelText = c.level;
        settings.Colors = Tessarin::ColorMode::More;
        const auto blocks = Tessarin::Testing::SkippedBlocks(settings, 77);
        // Also guards blocks.front() against an empty list. With two or more blocks, size() / 2 is
        // at least 1, so the two blocks taken are different ones.
        ASSERT_GE(blocks.size(), 2u) << c.name;
        // made is the number of calls before the block and calls the number inside it, so the
        // block covers the calls made + 1 to made + calls.
        for (const auto &[made, calls] : {blocks.front(), blocks[blocks.size() / 2]}) {
            // With a single call the first and the last call would be the same, and two of the
            // four cancel points would coincide.
            ASSERT_GT(calls, 1u);
            // For a block of 50 calls after 100 these are 100, 101, 150 and 151. made must not be
            // 0 here, since the tool refuses --cancel-at 0 and the first run would then fail.
            for (const std::uint64_t cancelAt : {made, made + 1, made + calls, made + calls + 1}) {
                for (const QString format : {"svg", "png"}) {
                    SCOPED_TRACE(QStringLiteral("%1 level %2, block of %3 calls after %4, cancel at %5, %6")
                                     .arg(c.name, c.level)
                                     .arg(calls)
                                     .arg(made)
                                     .arg(cancelAt)
                                     .arg(format)
                                     .toStdString());
                    // The names have no extension, so --format alone decides in both rounds.
                    const QString skipped = folder.filePath("skipped"), full = folder.filePath("full");
                    const QStringList common{"--figure", c.name,   "--level", c.level,       "--colors",
                                             "more",     "--seed", "77",      "--cancel-at", QString::number(cancelAt),
                                             "--format", format,   "--output"};
                    ASSERT_EQ(RunTool(common + QStringList{skipped}).status, 0);
                    ASSERT_EQ(RunTool(common + QStringList{full, "--full-recursion"}).status, 0);
                    QFile a(skipped), b(full);
                    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
                    // Compares file bytes and not just pixels. For SVG that also covers how the
                    // lines are ordered and joined into paths, which a rendered picture would not
                    // show.
                    EXPECT_TRUE(a.readAll() == b.readAll());
                }
            }
        }
    }
}

TEST(TraceToolTest, SeedMakesRunsRepeatable)
{
    // Returns only the output. A failed run gives an empty one, which the count of colours below
    // would reveal.
    const auto run = [](const char *seed) {
        return RunTool({"--figure", "sierpinski", "--level", "3", "--colors", "more", "--seed", seed}).out;
    };
    const QByteArray first = run("1234");
    // 13 is 1 + 3 + 9, the triangles of the three levels.
    EXPECT_EQ(first.count("color #"), 1 + 13); // the start's pen and one per triangle
    EXPECT_EQ(run("1234"), first);
    // Without this check a tool that ignored the seed and always used the same colours would pass.
    EXPECT_NE(run("1235"), first);
}

// An interrupted run must clean up after itself and end with a status of its own, not leave half a
// trace. RunTool does not fit because it returns only once the tool has ended.
TEST(TraceToolTest, InterruptLeavesNoFile)
{
    QTemporaryDir folder;
    QProcess tool;
    // Level 20 keeps the tool busy long enough to be interrupted. At a low level it could finish
    // first and leave a complete file.
    tool.start(TESSARIN_TRACE_PATH,
               {"--figure", "sierpinski", "--level", "20", "--output", folder.filePath("long.trace")});
    ASSERT_TRUE(tool.waitForStarted());
    // The temporary output is opened once the signal handlers are in place. It may have no
    // name in the folder, so look for it among the tool's open files.
    for (int i = 0; i < 2000 && !WritesInto(tool, folder); ++i)
        QThread::msleep(10);
    // The loop also ends after its 2000 rounds of 10 ms, about 20 seconds, so the condition is
    // asked once more before the signal is sent.
    ASSERT_TRUE(WritesInto(tool, folder));
    ::kill(pid_t(tool.processId()), SIGINT);
    ASSERT_TRUE(tool.waitForFinished(30000));
    // QProcess reports a process killed by a signal as CrashExit. NormalExit therefore shows that
    // the tool handled SIGINT and left by itself.
    EXPECT_EQ(tool.exitStatus(), QProcess::NormalExit);
    // 130 is 128 + 2, the shell's customary status for a program ended by SIGINT, whose number is
    // 2.
    EXPECT_EQ(tool.exitCode(), 130);
    EXPECT_TRUE(Entries(folder).isEmpty()) << Entries(folder).join(' ').toStdString();
}

TEST(TraceToolTest, HelpPrintsUsage)
{
    const Outcome outcome = RunTool({"--help"});
    // Help that was asked for is no error, so it goes to standard output with status 0.
    EXPECT_EQ(outcome.status, 0);
    EXPECT_TRUE(outcome.out.startsWith("Aufruf: tessarin-trace"));
    EXPECT_TRUE(outcome.out.contains("--cancel-at"));
    // Matches just the beginning of the list, so formats named after bmp neither help nor hurt
    // this check.
    EXPECT_TRUE(outcome.out.contains("--format trace|svg|png|jpg|bmp"));
}

TEST(TraceToolTest, NewcomerMistakes)
{
    // The arguments as someone types them who has not read --help yet: what the tool says
    // on standard error, its exit status, and the files it leaves. A run that reads a field
    // text as another number draws what the corrected arguments draw.
    struct Case {
        QStringList arguments;
        int status;
        // The complete standard error, compared byte for byte including the final line break.
        // Empty means that the tool must say nothing.
        QString message;
        // Names of the files left in the folder of the run; without a value there must be none.
        QStringList files = {};
        // Corrected arguments that must draw the same. Empty skips the comparison.
        QStringList drawsAs = {};
    };
    // File names are relative, so the messages show them as typed. In the row with scale 64 the
    // size is 505 * 64 = 32320. Rows that end up with random angles or colours carry a --seed,
    // since two runs could not be compared without one.
    const Case cases[] = {
        {{"koch"}, 2, "tessarin-trace: unerwartetes Argument \"koch\"; gemeint ist wohl --figure koch\n"},
        {{"-figure", "koch"}, 2, "tessarin-trace: -figure: unbekannte Option; gemeint ist wohl --figure\n"},
        {{"--colours", "bunt"}, 2, "tessarin-trace: --colours: unbekannte Option (--help zeigt alle)\n"},
        {{"--tree-look=ja"}, 2, "tessarin-trace: --tree-look=ja: unbekannte Option; --tree-look nimmt keinen Wert\n"},
        {{"--level"}, 2, "tessarin-trace: --level: der Wert fehlt\n"},
        {{"--figure", "spirale"},
         2,
         "tessarin-trace: --figure: erwartet wird baum, dreiecke, hilbert oder schneeflocke (auch tree, "
         "sierpinski, koch), nicht \"spirale\"\n"},
        {{"--colors", "rot"},
         2,
         "tessarin-trace: --colors: erwartet wird eine, level oder bunt (auch one, more), nicht \"rot\"\n"},
        {{"--size", "800"},
         2,
         "tessarin-trace: --size: erwartet wird BREITExHÖHE, jede von 1 bis 16384, nicht \"800\"\n"},
        {{"--line-color", "red"}, 2, "tessarin-trace: --line-color: erwartet wird eine Farbe #rrggbb, nicht \"red\"\n"},
        {{"--factor", "0,5"},
         2,
         "tessarin-trace: --factor: erwartet wird eine ganze Zahl von 1 bis 100, nicht \"0,5\"\n"},
        {{"--scale", "3"},
         2,
         "tessarin-trace: --scale: erwartet wird eine Zweierpotenz von 1 bis 1048576, nicht \"3\"\n"},
        {{"--format", "tiff", "--output", "baum.tiff"},
         2,
         "tessarin-trace: --format: erwartet wird trace, svg, png, jpg, bmp, gif oder webp, nicht \"tiff\"\n"},
        {{"--output", "baum.tiff"},
         2,
         "tessarin-trace: --output: die Endung \".tiff\" nennt kein Format (.png, .svg, .jpg, .bmp, .gif, .webp, "
         ".txt); --format wählt eines\n"},
        {{"--output", "baum.png", "--duration", "5"},
         2,
         "tessarin-trace: --duration: gilt nur für eine Animation (--format gif oder webp)\n"},
        {{"--output", "baum.gif", "--duration", "5", "--stages", "1"},
         2,
         "tessarin-trace: --stages: zeigt Stufen statt einer Dauer; --duration und --stages schließen sich aus\n"},
        {{"--format", "svg", "--output", "baum.png"},
         2,
         "tessarin-trace: --output: die Endung \".png\" passt nicht zu --format svg\n"},
        {{"--format", "png"},
         2,
         "tessarin-trace: --output: ein Bild (png, jpg, bmp, gif, webp) braucht eine Datei; auf die "
         "Standardausgabe gehen nur trace und svg\n"},
        {{"--scale", "64", "--output", "baum.png"},
         2,
         "tessarin-trace: --scale: das ganze Bild hätte 32320x32320 Pixel, mehr als 16384 je Seite; --view "
         "zeichnet einen Teil davon\n"},
        {{"--level", "1", "--output", "fehlt/baum.png"},
         1,
         "tessarin-trace: kann \"fehlt/baum.png\" nicht schreiben: den Ordner gibt es nicht\n"},
        // Field texts drawn as the window reads them, with a note.
        {{"--level", "25", "--output", "baum.png"},
         0,
         "Hinweis: --level 25 liegt über 20; gezeichnet wird Level 20.\n",
         {"baum.png"},
         {"--level", "20", "--output", "baum.png"}},
        {{"--level", "abc"},
         0,
         "Hinweis: --level \"abc\" ist keine ganze Zahl; gezeichnet wird Level 1.\n",
         {},
         {"--level", "1"}},
        {{"--level", "3", "--length", "lang"},
         0,
         "Hinweis: --length \"lang\" ist keine ganze Zahl; gezeichnet wird mit Anfangslänge 0.\n",
         {},
         {"--level", "3", "--length", "0"}},
        {{"--level", "3", "--angle", "45 Grad", "--seed", "9"},
         0,
         "Hinweis: --angle \"45 Grad\" ist keine ganze Zahl; gezeichnet wird mit Winkel 0, also mit zufälligen "
         "Winkeln.\n",
         {},
         {"--level", "3", "--angle", "0", "--seed", "9"}},
        // Taken as they are, without a word.
        {{"--level", "3", "--angle", "400"}, 0, ""},
        {{"--figure", "Hilbert", "--colors", "Bunt", "--level", "2", "--seed", "1"},
         0,
         "",
         {},
         {"--figure", "hilbert", "--colors", "more", "--level", "2", "--seed", "1"}},
        {{"--figure", "schneeflocke", "--level", "2", "--output", "koch.svg"},
         0,
         "",
         {"koch.svg"},
         {"--figure", "koch", "--level", "2", "--format", "svg", "--output", "koch.svg"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        QTemporaryDir folder;
        // The corrected run gets a folder of its own inside the first. It can then use the same
        // file names without overwriting anything, and Entries does not list the subfolder.
        ASSERT_TRUE(QDir(folder.path()).mkdir("expected"));
        const Outcome outcome = RunTool(c.arguments, folder.path());
        EXPECT_EQ(outcome.status, c.status);
        // Notes go to standard error, so a trace on standard output stays free of them and can
        // equal that of the corrected arguments.
        EXPECT_EQ(QString::fromUtf8(outcome.errors), c.message);
        EXPECT_EQ(Entries(folder), c.files);
        if (c.status != 0) {
            // A refused or failed run must not have begun to print a trace.
            EXPECT_TRUE(outcome.out.isEmpty());
        }
        if (c.drawsAs.isEmpty())
            continue;
        const QString expectedFolder = folder.filePath("expected");
        const Outcome expected = RunTool(c.drawsAs, expectedFolder);
        ASSERT_EQ(expected.status, 0) << expected.errors.toStdString();
        // The corrected arguments must not cause a note themselves, or they would not be a
        // correction.
        EXPECT_TRUE(expected.errors.isEmpty()) << expected.errors.toStdString();
        // Covers the rows that print a trace. Where --output is given, the files are compared in
        // the loop below.
        EXPECT_TRUE(outcome.out == expected.out);
        for (const QString &file : c.files) {
            QFile written(folder.filePath(file)), corrected(QDir(expectedFolder).filePath(file));
            ASSERT_TRUE(written.open(QIODevice::ReadOnly) && corrected.open(QIODevice::ReadOnly)) << file.toStdString();
            // Both files were written under the same name in different folders, so the extension
            // chose the same format for both.
            EXPECT_TRUE(written.readAll() == corrected.readAll()) << file.toStdString();
        }
    }
}

TEST(TraceToolTest, OutputNameChoosesTheFormat)
{
    // Each name without --format, and the format Qt finds in the file; the images hold the
    // same picture as the PNG written with --format.
    struct Case {
        QString name;
        QByteArray format;
    };
    const Case cases[] = {
        {"baum.png", "png"},   {"baum.PNG", "png"}, {"baum.bmp", "bmp"},   {"baum.Bmp", "bmp"}, {"baum.jpg", "jpeg"},
        {"baum.JPEG", "jpeg"}, {"baum.svg", "svg"}, {"baum.txt", "trace"}, {"baum", "trace"},   {"baum.trace", "trace"},
    };
    QTemporaryDir folder;
    // The seed matters because --colors more draws random colours; the reference and the runs of
    // the cases must agree on them.
    const QStringList figure{"--level", "6", "--colors", "more", "--seed", "3"};
    // Has no extension on purpose: --format alone makes it a PNG, independent of the rule under
    // test. QImage is told the format for the same reason.
    const QString reference = folder.filePath("reference");
    ASSERT_EQ(RunTool(figure + QStringList{"--format", "png", "--output", reference}).status, 0);
    const QImage picture(reference, "png");
    ASSERT_EQ(picture.size(), QSize(505, 505));
    const QByteArray trace = RunTool(figure).out;
    const QByteArray svg = RunTool(figure + QStringList{"--format", "svg"}).out;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const QString path = folder.filePath(c.name);
        const Outcome outcome = RunTool(figure + QStringList{"--output", path});
        ASSERT_EQ(outcome.status, 0) << outcome.errors.toStdString();
        EXPECT_TRUE(outcome.errors.isEmpty()) << outcome.errors.toStdString();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray content = file.readAll();
        if (c.format == "trace") {
            // Text outputs are compared with what the tool prints to standard output for the same
            // figure.
            EXPECT_TRUE(content == trace);
        } else if (c.format == "svg") {
            EXPECT_TRUE(content == svg);
        } else {
            QImageReader reader(path);
            EXPECT_EQ(reader.format(), c.format);
            const QImage image = reader.read();
            // The only check of the contents that a JPEG gets beyond its format, so it must be an
            // ASSERT that a file which cannot be decoded fails too.
            ASSERT_EQ(image.size(), picture.size());
            // JPEG loses detail; the lossless formats keep every pixel.
            if (c.format != "jpeg") {
                // Qt may load a BMP in another pixel format than a PNG. Converting first makes the
                // comparison one of colours and not of storage.
                EXPECT_TRUE(image.convertToFormat(picture.format()) == picture);
            }
        }
        // Leaves just the reference behind, so each name is written as a new file.
        QFile::remove(path);
    }
}

TEST(TraceToolTest, AnimationsEndInThePicture)
{
    // A magnified, cancelled run in every colour mode: the last frame of either file is the
    // PNG of the same options, and .gif and .webp choose their formats.
    QTemporaryDir folder;
    // German names for the colour modes one, level and more.
    for (const QString colors : {"eine", "level", "bunt"}) {
        SCOPED_TRACE(colors.toStdString());
        // --duration and --fps must stay the last four words, because the PNG run below cuts them
        // off by position.
        const QStringList figure{"--figure",    "hilbert", "--level",    "7", "--colors", colors,
                                 "--seed",      "5",       "--scale",    "2", "--view",   "100,200,300,250",
                                 "--cancel-at", "20000",   "--duration", "2", "--fps",    "10"};
        const QString reference = folder.filePath("reference.png");
        // Drops --duration 2 --fps 10. The tool refuses --duration for a still picture, so the PNG
        // has to be made without them.
        QStringList asPng = figure.mid(0, figure.size() - 4);
        ASSERT_EQ(RunTool(asPng + QStringList{"--output", reference}).status, 0);
        // Brought to one pixel format so that it can be compared with the decoded frames.
        const QImage picture = QImage(reference).convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(picture.size(), QSize(300, 250));
        for (const QString name : {"growth.gif", "growth.webp"}) {
            const QString path = folder.filePath(name);
            const Outcome outcome = RunTool(figure + QStringList{"--output", path});
            ASSERT_EQ(outcome.status, 0) << outcome.errors.toStdString();
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const QByteArray bytes = file.readAll();
            // The file name picks the decoder, so a file written in the wrong format for its
            // extension would not decode.
            const auto animation = name.endsWith("gif") ? Tessarin::Testing::DecodeGif(bytes)
                                                        : Tessarin::Testing::DecodeWebp(bytes);
            ASSERT_TRUE(animation.ok);
            // A single frame would pass the comparison with the finished picture without showing
            // any growth.
            ASSERT_GE(animation.frames.size(), 2u);
            // Both file formats use a loop count of 0 for an endless repeat.
            EXPECT_EQ(animation.loops, std::optional(0));
            // Lines spread over two seconds, and the finished picture two more.
            int milliseconds = 0;
            for (const auto &frame : animation.frames)
                milliseconds += frame.milliseconds;
            // The 2 seconds of --duration are 2000 ms, and the finished picture stands for 2000 ms
            // more.
            EXPECT_EQ(milliseconds, 4000);
            // A GIF frame's colour table holds at most 256 colours, and bunt draws in random ones,
            // so an exact match is asked of that mode only for WebP.
            if (colors != "bunt" || name.endsWith("webp")) {
                EXPECT_TRUE(animation.frames.back().picture == picture);
            }
        }
    }
    // By stages: one frame at the end of each of the four orders.
    const QString path = folder.filePath("stages.webp");
    // --stages takes a decimal comma: 0,5 is half a second for each stage, so each frame lasts 500
    // ms. It replaces --duration, and the tool refuses both together.
    ASSERT_EQ(RunTool({"--figure", "hilbert", "--level", "4", "--stages", "0,5", "--output", path}).status, 0);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const auto stages = Tessarin::Testing::DecodeWebp(file.readAll());
    ASSERT_EQ(stages.frames.size(), 4u);
    for (const auto &frame : stages.frames)
        EXPECT_EQ(frame.milliseconds, 500);
}

} // namespace
