#include "anim/Animation.h"

#include <webp/encode.h>
#include <webp/mux.h>

#include <cstddef>
#include <cstdint>

namespace Tessarin {

namespace {

/// Writes an animated WebP through libwebp's animation encoder, lossless with exact colours,
/// looping forever. The encoder finds each frame's changed rectangle itself.
class WebpEncoder final : public AnimationEncoder {
public:
    explicit WebpEncoder(QSize size) : size(size)
    {
        WebPAnimEncoderOptions options;
        ok = WebPAnimEncoderOptionsInit(&options) && WebPConfigInit(&config);
        if (!ok)
            return;
        options.anim_params.loop_count = 0;
        options.allow_mixed = 0;
        options.minimize_size = 0;
        // No key frames: each frame is only tried as the rectangle that changed, which keeps
        // the encoding well ahead of the animation. A viewer decodes from the start anyway.
        options.kmin = 0;
        options.kmax = 0;
        config.lossless = 1;
        config.exact = 1;
        // Lossless at low effort: exact all the same, and fast enough to encode a picture
        // well before the animation has shown it.
        config.method = 0;
        config.quality = 0;
        encoder = WebPAnimEncoderNew(size.width(), size.height(), &options);
        ok = encoder != nullptr && WebPValidateConfig(&config);
    }

    ~WebpEncoder() override
    {
        if (encoder)
            WebPAnimEncoderDelete(encoder);
    }

protected:
    bool Put(const QImage &frame, const QRect &, std::int64_t startMs, std::int64_t) override
    {
        if (!ok)
            return false;
        WebPPicture picture;
        if (!WebPPictureInit(&picture))
            return ok = false;
        picture.use_argb = 1;
        picture.width = size.width();
        picture.height = size.height();
        ok = WebPPictureAlloc(&picture);
        // Both hold 0xAARRGGBB words; the frame's are opaque.
        for (int y = 0; ok && y < picture.height; ++y) {
            const auto *row = reinterpret_cast<const QRgb *>(frame.constScanLine(y));
            std::uint32_t *into = picture.argb + std::ptrdiff_t(y) * picture.argb_stride;
            for (int x = 0; x < picture.width; ++x)
                into[x] = row[x] | 0xff000000u;
        }
        ok = ok && WebPAnimEncoderAdd(encoder, &picture, int(startMs), &config);
        WebPPictureFree(&picture);
        return ok;
    }

    QByteArray Close(std::int64_t endMs) override
    {
        // The last frame stands until the end time given with no picture.
        WebPData data;
        WebPDataInit(&data);
        ok = ok && WebPAnimEncoderAdd(encoder, nullptr, int(endMs), nullptr) && WebPAnimEncoderAssemble(encoder, &data);
        QByteArray bytes;
        if (ok)
            bytes = QByteArray(reinterpret_cast<const char *>(data.bytes), qsizetype(data.size));
        WebPDataClear(&data);
        return bytes;
    }

private:
    QSize size;
    WebPConfig config;
    WebPAnimEncoder *encoder = nullptr;
    bool ok = false;
};

} // namespace

std::unique_ptr<AnimationEncoder> MakeWebpEncoder(QSize size)
{
    return std::make_unique<WebpEncoder>(size);
}

} // namespace Tessarin
