#include "anim/Animation.h"

#include <gif_lib.h>

#include <array>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace Tessarin {

namespace {

/// Hundredths of a second, GIF's unit of time, up to `ms` into the animation.
int Centiseconds(std::int64_t ms)
{
    return int(std::lround(double(ms) / 10.0));
}

/// Writes a GIF89a into memory through giflib: a screen without a global palette, the
/// NETSCAPE2.0 extension that loops it forever, and per frame a graphic control block with
/// the frame's time and an image of the changed rectangle with a palette of its own. The
/// frames are drawn over each other (nothing is disposed of), so the rest stays as it was.
class GifEncoder final : public AnimationEncoder {
public:
    explicit GifEncoder(QSize size)
    {
        int error = 0;
        gif = EGifOpen(&bytes, &Append, &error);
        ok = gif != nullptr;
        if (!ok)
            return;
        EGifSetGifVersion(gif, true);
        ok = EGifPutScreenDesc(gif, size.width(), size.height(), 8, 0, nullptr) == GIF_OK;
        // Loop forever: the application block "NETSCAPE2.0" with sub-block 1 and a count of 0.
        static constexpr std::array<GifByteType, 3> loop{1, 0, 0};
        ok = ok && EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
             EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0") == GIF_OK &&
             EGifPutExtensionBlock(gif, int(loop.size()), loop.data()) == GIF_OK &&
             EGifPutExtensionTrailer(gif) == GIF_OK;
    }

    ~GifEncoder() override
    {
        if (gif)
            EGifCloseFile(gif, nullptr);
    }

protected:
    bool Put(const QImage &frame, const QRect &changed, std::int64_t startMs, std::int64_t endMs) override
    {
        if (!ok)
            return false;
        // An unchanged frame after the first still needs a pixel to carry its time.
        const QRect area = changed.isEmpty() ? QRect(0, 0, 1, 1) : changed;
        GraphicsControlBlock control{};
        control.DisposalMode = DISPOSE_DO_NOT;
        control.UserInputFlag = false;
        control.TransparentColor = NO_TRANSPARENT_COLOR;
        control.DelayTime = std::max(1, Centiseconds(endMs) - Centiseconds(startMs));
        GifByteType extension[4];
        const size_t length = EGifGCBToExtension(&control, extension);
        ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(length), extension) == GIF_OK;

        std::vector<GifByteType> indices(std::size_t(area.width()) * std::size_t(area.height()));
        std::vector<GifColorType> colours;
        if (!ExactIndices(frame, area, indices, colours))
            NearestIndices(frame, area, indices, colours);
        // A palette has a power of two entries, at least two.
        const int bits = std::max(1, GifBitSize(int(colours.size())));
        colours.resize(std::size_t{1} << bits, GifColorType{0, 0, 0});
        ColorMapObject *palette = GifMakeMapObject(int(colours.size()), colours.data());
        ok = ok && palette &&
             EGifPutImageDesc(gif, area.x(), area.y(), area.width(), area.height(), false, palette) == GIF_OK;
        for (int row = 0; ok && row < area.height(); ++row)
            ok = EGifPutLine(gif, indices.data() + std::size_t(row) * std::size_t(area.width()), area.width()) ==
                 GIF_OK;
        GifFreeMapObject(palette);
        return ok;
    }

    QByteArray Close(std::int64_t) override
    {
        int error = 0;
        const bool closed = EGifCloseFile(gif, &error) == GIF_OK;
        gif = nullptr;
        if (!ok || !closed)
            return {};
        return bytes;
    }

private:
    static int Append(GifFileType *file, const GifByteType *data, int length)
    {
        static_cast<QByteArray *>(file->UserData)->append(reinterpret_cast<const char *>(data), length);
        return length;
    }

    /// A palette of the area's own colours, if they are at most 256.
    static bool ExactIndices(const QImage &frame, const QRect &area, std::vector<GifByteType> &indices,
                             std::vector<GifColorType> &colours)
    {
        std::unordered_map<QRgb, GifByteType> index;
        QRgb last = 0;
        GifByteType lastIndex = 0;
        bool known = false;
        std::size_t at = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            const auto *row = reinterpret_cast<const QRgb *>(frame.constScanLine(y));
            for (int x = area.left(); x <= area.right(); ++x) {
                const QRgb rgb = row[x] & RGB_MASK;
                if (!known || rgb != last) {
                    auto found = index.find(rgb);
                    if (found == index.end()) {
                        if (colours.size() == 256)
                            return false;
                        found = index.emplace(rgb, GifByteType(colours.size())).first;
                        colours.push_back({GifByteType(qRed(rgb)), GifByteType(qGreen(rgb)), GifByteType(qBlue(rgb))});
                    }
                    last = rgb;
                    lastIndex = found->second;
                    known = true;
                }
                indices[at++] = lastIndex;
            }
        }
        return true;
    }

    /// More than 256 colours: giflib's median cut picks 256 and gives each pixel the nearest.
    static void NearestIndices(const QImage &frame, const QRect &area, std::vector<GifByteType> &indices,
                               std::vector<GifColorType> &colours)
    {
        const std::size_t count = indices.size();
        std::vector<GifByteType> red(count), green(count), blue(count);
        std::size_t at = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            const auto *row = reinterpret_cast<const QRgb *>(frame.constScanLine(y));
            for (int x = area.left(); x <= area.right(); ++x, ++at) {
                red[at] = GifByteType(qRed(row[x]));
                green[at] = GifByteType(qGreen(row[x]));
                blue[at] = GifByteType(qBlue(row[x]));
            }
        }
        int size = 256;
        colours.assign(256, GifColorType{0, 0, 0});
        GifQuantizeBuffer(unsigned(area.width()), unsigned(area.height()), &size, red.data(), green.data(), blue.data(),
                          indices.data(), colours.data());
        colours.resize(std::size_t(size));
    }

    GifFileType *gif = nullptr;
    QByteArray bytes;
    bool ok = false;
};

} // namespace

std::unique_ptr<AnimationEncoder> MakeGifEncoder(QSize size)
{
    return std::make_unique<GifEncoder>(size);
}

} // namespace Tessarin
