/*
 * Gathers a text's digits into a 64-bit magnitude, then applies the sign and narrows the result.
 */
#include "figures/FieldText.h"

#include <limits>

namespace Tessarin {

std::optional<std::int32_t> ParseWholeNumber(std::string_view text)
{
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // A lone sign ends here too.
    if (text.empty())
        return std::nullopt;
    std::int64_t magnitude = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        magnitude = magnitude * 10 + (c - '0');
        // Checked at every digit, so long input cannot overflow; 2^31 passes because its negative
        // fits.
        if (magnitude > (std::int64_t{1} << 31))
            return std::nullopt;
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    // Stops 2147483648 without a minus.
    if (value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

} // namespace Tessarin
