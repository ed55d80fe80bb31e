/*
 * Checks the text that ProgressMeter::Describe gives for a run's progress. Each case feeds one
 * reading of work done and seconds elapsed into an estimate over 1000 calls, then compares the
 * complete line, with or without a time left.
 */
#include "tools/ProgressMeter.h"

#include <gtest/gtest.h>

#include <string>

namespace Tessarin {
namespace {

struct LineCase {
    // Becomes the last part of the gtest name, so it must be unique and hold only letters, digits
    // or underscores.
    const char *name;
    std::uint64_t done;
    double seconds;
    const char *expected;
};

class ProgressLineTest : public testing::TestWithParam<LineCase> {};

// The tool's line says what the window's strip says.
TEST_P(ProgressLineTest, ShowsShareAndTimeLeft)
{
    TimeLeftEstimate estimate({1000});
    estimate.Note(GetParam().done, GetParam().seconds);
    const RunStage stage{RunStage::Kind::Level, 12, 20, 20};
    EXPECT_EQ(ProgressMeter::Describe(stage, ShownProgressOf(estimate)), GetParam().expected);
}

// With 250 of 1000 calls done after 4 s the whole takes 16 s, so 12 s remain. With 100 done after
// 30 s, 270 s remain, which is 4.5 min and is shown as 5.
INSTANTIATE_TEST_SUITE_P(Runs, ProgressLineTest,
                         testing::Values(LineCase{"Seconds", 250, 4, "Level 12 von 20: 25 %, noch etwa 12 s"},
                                         LineCase{"Minutes", 100, 30, "Level 12 von 20: 10 %, noch etwa 5 min"},
                                         LineCase{"Hours", 250, 2400, "Level 12 von 20: 25 %, noch etwa 2 h"},
                                         // Too far ahead of what the run has shown.
                                         LineCase{"NotYetJudged", 1, 24, "Level 12 von 20: 0 %"},
                                         // A cancelled run counts calls past the whole.
                                         LineCase{"BeyondTheWhole", 1500, 2, "Level 12 von 20: 99 %, noch etwa 1 s"},
                                         LineCase{"NothingYet", 0, 2, "Level 12 von 20: 0 %"}),
                         [](const testing::TestParamInfo<LineCase> &info) { return std::string(info.param.name); });

} // namespace
} // namespace Tessarin
