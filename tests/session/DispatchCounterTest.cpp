/*
 * Checks a counter that numbers dispatches from 1 and runs an action during the dispatch it was
 * scheduled for, whether the count moves by single Dispatch calls or jumps ahead with Skip.
 */
#include "session/DispatchCounter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Tessarin {
namespace {

TEST(DispatchCounterTest, NeverSkipsADispatchWithSomethingScheduled)
{
    struct Case {
        const char *name;
        std::uint64_t made;
        std::uint64_t calls;
        bool skipped;
    };
    // Something is scheduled for dispatch 10.
    const Case cases[] = {
        {"ending just before it", 0, 9, true},    {"ending on it", 0, 10, false}, {"starting on it", 9, 1, false},
        {"reaching far past it", 5, 1000, false}, {"none at all", 9, 0, true},    {"once it is made", 10, 1000, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DispatchCounter counter;
        int runs = 0;
        counter.At(10, [&runs] { ++runs; });
        for (std::uint64_t i = 0; i < c.made; ++i)
            counter.Dispatch();
        // Skip is refused when dispatch 10 lies within made + 1 to made + calls: 9 made and 1 call
        // reaches it, 9 made and 0 calls does not.
        EXPECT_EQ(counter.Skip(c.calls), c.skipped);
        EXPECT_EQ(counter.Dispatches(), c.made + (c.skipped ? c.calls : 0));
        // Only the Dispatch loop above runs the action; Skip itself runs nothing, accepted or
        // refused.
        EXPECT_EQ(runs, c.made >= 10 ? 1 : 0);
    }
}

TEST(DispatchCounterTest, RunsWhatIsScheduledDuringItsDispatchInOrder)
{
    DispatchCounter counter;
    std::vector<std::string> log;
    const auto note = [&](const std::string &what) {
        return [&log, &counter, what] { log.push_back(what + " " + std::to_string(counter.Dispatches())); };
    };
    counter.At(3, note("second"));
    counter.At(2, note("first"));
    counter.At(3, note("third"));
    // An action may dispatch on its own, as a nested run does, and schedule more.
    counter.At(4, [&] {
        counter.Dispatch();
        counter.Dispatch();
        // The count is already 6 here, so 7 still lies ahead, while 5 has passed and its action
        // never runs.
        counter.At(7, note("scheduled late"));
        counter.At(5, note("too late"));
    });
    counter.At(6, note("nested"));
    counter.At(0, note("never"));
    for (int i = 0; i < 8; ++i)
        counter.Dispatch();
    EXPECT_EQ(log, (std::vector<std::string>{"first 2", "second 3", "third 3", "nested 6", "scheduled late 7"}));
    // Eight calls from the loop plus the two nested in dispatch 4.
    EXPECT_EQ(counter.Dispatches(), 10u);
}

} // namespace
} // namespace Tessarin
