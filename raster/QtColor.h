#pragma once

#include "figures/Color.h"

#include <QColor>
#include <QRgb>

namespace Tessarin {

/// The colour as Qt shows it.
inline QColor ToQColor(Color color)
{
    return QColor(RedOf(color), GreenOf(color), BlueOf(color));
}

/// The colour as an opaque pixel of a 32-bit image.
constexpr QRgb ToQRgb(Color color)
{
    return qRgb(RedOf(color), GreenOf(color), BlueOf(color));
}

/// The plain red-green-blue value of a Qt colour; alpha is dropped.
inline Color FromQColor(const QColor &color)
{
    return RGBColor(std::uint8_t(color.red()), std::uint8_t(color.green()), std::uint8_t(color.blue()));
}

} // namespace Tessarin
