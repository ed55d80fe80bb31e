// Every 32-bit angle: the fast sine and cosine evaluation proves its rounding through its
// error bound, or it is repeated with twice the limbs, which must then prove it. Those close
// cases, and every 4096th angle besides, are compared with MPFR's correctly rounded values.
//   sine-check [THREADS]
// Prints the counts and the close angles, and exits with 1 on any undecided or wrong result.

#include "figures/DegreeSine.h"

#include "tests/figures/ExtendedOperands.h"
#include "tests/figures/Mpfr.h"

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using namespace Tessarin;

struct Tally {
    std::uint64_t angles = 0, longer = 0, undecided = 0, againstMpfr = 0, wrong = 0;
    std::vector<std::int32_t> close;
};

bool MatchesMpfr(const Extended &radians, const sine::Evaluation &evaluation)
{
    Extended sine, cosine;
    Testing::CorrectlyRounded(radians, sine, cosine);
    return Testing::SameBits(evaluation.sin, sine) && Testing::SameBits(evaluation.cos, cosine);
}

void Check(std::int64_t from, std::int64_t to, Tally &tally)
{
    for (std::int64_t angle = from; angle < to; ++angle) {
        const auto degrees = static_cast<std::int32_t>(angle);
        const Extended radians = DegreesToRadians(degrees);
        ++tally.angles;
        sine::Evaluation evaluation = sine::Evaluate(radians, 2);
        bool compare = (angle & 4095) == 0;
        if (!evaluation.certain) {
            ++tally.longer;
            tally.close.push_back(degrees);
            evaluation = sine::Evaluate(radians, 4);
            tally.undecided += !evaluation.certain;
            compare = true;
        }
        if (compare) {
            ++tally.againstMpfr;
            tally.wrong += !MatchesMpfr(radians, evaluation);
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    const unsigned threads = argc > 1 ? unsigned(std::atoi(argv[1]))
                                      : std::max(1u, std::thread::hardware_concurrency());
    const auto start = std::chrono::steady_clock::now();
    constexpr std::int64_t first = INT32_MIN, end = std::int64_t{INT32_MAX} + 1;
    // Small slices handed out in turn keep the threads equally busy.
    constexpr std::int64_t slice = std::int64_t{1} << 20;
    std::int64_t next = first;
    std::mutex lock;
    std::vector<Tally> tallies(threads);
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            for (;;) {
                std::int64_t from;
                {
                    const std::lock_guard<std::mutex> guard(lock);
                    from = next;
                    next += slice;
                }
                if (from >= end)
                    return;
                Check(from, std::min(from + slice, end), tallies[t]);
            }
        });
    }
    for (std::thread &worker : workers)
        worker.join();
    Tally total;
    for (const Tally &tally : tallies) {
        total.angles += tally.angles;
        total.longer += tally.longer;
        total.undecided += tally.undecided;
        total.againstMpfr += tally.againstMpfr;
        total.wrong += tally.wrong;
        total.close.insert(total.close.end(), tally.close.begin(), tally.close.end());
    }
    std::sort(total.close.begin(), total.close.end());
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%" PRIu64 " angles; the fast evaluation proved %" PRIu64 ", the longer one %" PRIu64
                " (undecided: %" PRIu64 ")\n",
                total.angles, total.angles - total.longer, total.longer - total.undecided, total.undecided);
    std::printf("compared with MPFR: %" PRIu64 " (the close ones and every 4096th), wrong: %" PRIu64 "\n",
                total.againstMpfr, total.wrong);
    std::printf("close angles:");
    for (const std::int32_t degrees : total.close)
        std::printf(" %" PRId32, degrees);
    std::printf("\n%u threads, %.0f s\n", threads, seconds);
    return total.undecided == 0 && total.wrong == 0 ? 0 : 1;
}
