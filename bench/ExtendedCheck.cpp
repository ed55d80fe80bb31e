// The software extended real against the x87 FPU on many random operands, per operation:
//   extended-check [OPERATIONS-PER-KIND [THREADS]]      (default 10^9 each, all cores)
// Prints, for each kind of operation, how many were compared and how many differed, and
// exits with 1 if any did. Takes a while: run it niced.

#include "figures/Extended.h"

#include "tests/figures/ExtendedOperands.h"
#include "tests/figures/X87.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

using namespace Tessarin;
using Testing::SameBits;

// Splits the requested number of rounds over worker threads, each of which draws operands from its
// own seed and puts every round through all the kinds of operation, once in software and once on
// the FPU. Workers share no counters: each fills its own tally, and main adds these up per kind
// after joining them all. The enumerators index both the names and the tally arrays, so their
// order must match the names, and KindCount must stay last.
enum Kind { Add, Subtract, Multiply, Divide, Sqrt, Round, Compare, Convert, KindCount };
const char *const KindNames[KindCount] = {"+", "-", "*", "/", "sqrt", "Round", "compare", "from int64"};

struct Tally {
    std::uint64_t compared[KindCount] = {};
    std::uint64_t differed[KindCount] = {};
};

// All operands come from one seeded stream, so adding, removing or reordering a draw changes every
// operand after it.
void Check(std::uint64_t seed, std::uint64_t count, Tally &tally)
{
    Testing::RandomOperands operands(seed);
    for (std::uint64_t i = 0; i < count; ++i) {
        const Extended a = operands.Any();
        const Extended near = operands.Near(a);
        tally.differed[Add] += !SameBits(a + near, Testing::X87::Add(a, near));
        tally.differed[Subtract] += !SameBits(a - near, Testing::X87::Subtract(a, near));
        // Even rounds draw a scaled partner and odd ones reuse near, so multiplication, and
        // division below, meet both sorts of pair.
        const Extended forProduct = i % 2 == 0 ? operands.Scaled(a, false) : near;
        tally.differed[Multiply] += !SameBits(a * forProduct, Testing::X87::Multiply(a, forProduct));
        const Extended forQuotient = i % 2 == 0 ? operands.Scaled(a, true) : near;
        tally.differed[Divide] += !SameBits(a / forQuotient, Testing::X87::Divide(a, forQuotient));
        tally.differed[Sqrt] += !SameBits(a.Sqrt(), Testing::X87::Sqrt(a));
        // Half of Round's operands where it has work to do, between 2^-2 and 2^64.
        const Extended toRound = i % 2 == 0 ? a
                                            : Testing::Fields(a.Negative(), 16383 - 2 + int(operands.Bits() % 67),
                                                              a.Mantissa() | Testing::Top);
        tally.differed[Round] += toRound.Round() != Testing::X87::Round(toRound);
        tally.differed[Compare] += Testing::Compare(a, near) != Testing::X87::Compare(a, near);
        // The shift of 0 to 63 bits varies the magnitude; it works on the unsigned value, so only
        // a shift of 0 can leave a negative number.
        const auto whole = static_cast<std::int64_t>(operands.Bits() >> (operands.Bits() % 64));
        tally.differed[Convert] +=
            !SameBits(Extended(whole), Extended::FromLongDouble(static_cast<long double>(whole)));
    }
    // Each round tests each kind exactly once, so the count need not be kept inside the loop.
    for (std::uint64_t &compared : tally.compared)
        compared = count;
}

} // namespace

int main(int argc, char **argv)
{
    const std::uint64_t count = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1000000000;
    // hardware_concurrency may return 0 when the number is unknown, hence the minimum of 1.
    const unsigned threads = argc > 2 ? unsigned(std::atoi(argv[2]))
                                      : std::max(1u, std::thread::hardware_concurrency());
    const auto start = std::chrono::steady_clock::now();
    // Sized before any worker starts, as the workers hold references to its elements.
    std::vector<Tally> tallies(threads);
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < threads; ++t) {
        // The first threads take the remainder: 10 rounds on 4 threads become 3, 3, 2 and 2.
        const std::uint64_t share = count / threads + (t < count % threads ? 1 : 0);
        workers.emplace_back(Check, 0x5EED0000 + t, share, std::ref(tallies[t]));
    }
    // The tallies may be read only after every join.
    for (std::thread &worker : workers)
        worker.join();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    bool any = false;
    for (int kind = 0; kind < KindCount; ++kind) {
        std::uint64_t compared = 0, differed = 0;
        for (const Tally &tally : tallies) {
            compared += tally.compared[kind];
            differed += tally.differed[kind];
        }
        any = any || differed != 0;
        std::printf("%-10s %" PRIu64 " compared, %" PRIu64 " differed\n", KindNames[kind], compared, differed);
    }
    std::printf("%u threads, %.0f s\n", threads, seconds);
    return any ? 1 : 0;
}
