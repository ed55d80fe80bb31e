#include "raster/Overview.h"

#include "raster/QtColor.h"

#include <algorithm>
#include <cstdint>

namespace Tessarin {

QImage OverviewPicture(const QImage &whole, int side)
{
    const QImage source = whole.convertToFormat(QImage::Format_RGB32);
    const QRgb background = ToQRgb(clBtnFace);
    QImage picture(side, side, QImage::Format_RGB32);
    const auto cut = [side](int i, int length) { return int(std::int64_t{i} * length / side); };
    for (int y = 0; y < side; ++y) {
        const int top = cut(y, source.height());
        const int bottom = std::max(top + 1, cut(y + 1, source.height()));
        auto *out = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < side; ++x) {
            const int left = cut(x, source.width());
            const int right = std::max(left + 1, cut(x + 1, source.width()));
            int covered = 0;
            int red = 0, green = 0, blue = 0;
            for (int row = top; row < bottom; ++row) {
                const auto *in = reinterpret_cast<const QRgb *>(source.constScanLine(row));
                for (int column = left; column < right; ++column) {
                    if (((in[column] ^ background) & 0xffffff) == 0)
                        continue;
                    ++covered;
                    red += qRed(in[column]);
                    green += qGreen(in[column]);
                    blue += qBlue(in[column]);
                }
            }
            if (covered == 0) {
                out[x] = background;
                continue;
            }
            // Out of 2 * all: half the lines' colour, and the covered share of the rest.
            const int all = (bottom - top) * (right - left);
            const int weight = all + covered;
            const auto mix = [&](int sum, int face) {
                return int((std::int64_t{sum} * weight + std::int64_t{face} * covered * (2 * all - weight)) /
                           (std::int64_t{2} * all * covered));
            };
            out[x] = qRgb(mix(red, qRed(background)), mix(green, qGreen(background)), mix(blue, qBlue(background)));
        }
    }
    return picture;
}

} // namespace Tessarin
