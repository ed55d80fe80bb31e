/*
 * Formats a colour's three bytes as hexadecimal text.
 */
#include "figures/Color.h"

#include <cstdio>

namespace Tessarin {

std::string HexText(Color color)
{
    // Seven characters and the terminator.
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", RedOf(color), GreenOf(color), BlueOf(color));
    return text;
}

} // namespace Tessarin
