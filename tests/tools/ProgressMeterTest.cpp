#include "tools/ProgressMeter.h"

#include <gtest/gtest.h>

#include <string>

namespace Tessarin {
namespace {

struct LineCase {
    const char *name;
    std::uint64_t done;
    double seconds;
    const char *expected;
};

class ProgressLineTest : public testing::TestWithParam<LineCase> {};

// The tool's line says what the window's strip says, in the tool's language.
TEST_P(ProgressLineTest, ShowsShareAndTimeLeft)
{
    TimeLeftEstimate estimate({1000});
    estimate.Note(GetParam().done, GetParam().seconds);
    EXPECT_EQ(ProgressMeter::Describe(20, estimate), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Runs, ProgressLineTest,
                         testing::Values(LineCase{"Seconds", 250, 4, "level 20: 25 %, about 12 s left"},
                                         LineCase{"Minutes", 100, 30, "level 20: 10 %, about 5 min left"},
                                         LineCase{"Hours", 250, 2400, "level 20: 25 %, about 2 h left"},
                                         // Too far ahead of what the run has shown.
                                         LineCase{"NotYetJudged", 1, 24, "level 20: 0 %"},
                                         // A cancelled run counts calls past the whole.
                                         LineCase{"BeyondTheWhole", 1500, 2, "level 20: 99 %, about 1 s left"},
                                         LineCase{"NothingYet", 0, 2, "level 20: 0 %"}),
                         [](const testing::TestParamInfo<LineCase> &info) { return std::string(info.param.name); });

} // namespace
} // namespace Tessarin
