#pragma once

#include <QByteArray>
#include <QImage>

#include <gif_lib.h>
#include <webp/demux.h>

#include <cstring>
#include <optional>
#include <vector>

namespace Tessarin::Testing {

/// One frame of an animation file, as its library decodes it: the whole picture and how long
/// it stands.
struct DecodedFrame {
    QImage picture;
    int milliseconds = 0;
};

struct DecodedAnimation {
    std::vector<DecodedFrame> frames;
    /// The loop count the file asks for (0: forever); none if it says nothing.
    std::optional<int> loops;
    bool ok = false;
};

/// Decodes a GIF with giflib's DGifSlurp and paints each frame over the one before, as a
/// viewer does where the frames dispose of nothing.
inline DecodedAnimation DecodeGif(const QByteArray &bytes)
{
    struct Reader {
        const QByteArray &bytes;
        qsizetype at = 0;
    } reader{bytes};
    const auto read = [](GifFileType *file, GifByteType *into, int length) {
        auto &source = *static_cast<Reader *>(file->UserData);
        const int taken = int(std::min<qsizetype>(length, source.bytes.size() - source.at));
        std::memcpy(into, source.bytes.constData() + source.at, std::size_t(taken));
        source.at += taken;
        return taken;
    };
    DecodedAnimation animation;
    int error = 0;
    GifFileType *gif = DGifOpen(&reader, read, &error);
    if (!gif)
        return animation;
    if (DGifSlurp(gif) != GIF_OK) {
        DGifCloseFile(gif, &error);
        return animation;
    }
    QImage canvas(gif->SWidth, gif->SHeight, QImage::Format_RGB32);
    canvas.fill(Qt::black);
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage &image = gif->SavedImages[i];
        for (int e = 0; e + 1 < image.ExtensionBlockCount; ++e) {
            const ExtensionBlock &block = image.ExtensionBlocks[e];
            const ExtensionBlock &next = image.ExtensionBlocks[e + 1];
            if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
                std::memcmp(block.Bytes, "NETSCAPE2.0", 11) == 0 && next.ByteCount == 3 && next.Bytes[0] == 1)
                animation.loops = next.Bytes[1] | next.Bytes[2] << 8;
        }
        const GifImageDesc &desc = image.ImageDesc;
        const ColorMapObject *palette = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
        for (int y = 0; y < desc.Height; ++y) {
            auto *row = reinterpret_cast<QRgb *>(canvas.scanLine(desc.Top + y));
            for (int x = 0; x < desc.Width; ++x) {
                const GifColorType &colour = palette->Colors[image.RasterBits[y * desc.Width + x]];
                row[desc.Left + x] = qRgb(colour.Red, colour.Green, colour.Blue);
            }
        }
        GraphicsControlBlock control{};
        DGifSavedExtensionToGCB(gif, i, &control);
        animation.frames.push_back({canvas.copy(), control.DelayTime * 10});
    }
    DGifCloseFile(gif, &error);
    animation.ok = true;
    return animation;
}

/// Decodes an animated WebP with libwebp's WebPAnimDecoder, which hands out whole pictures.
inline DecodedAnimation DecodeWebp(const QByteArray &bytes)
{
    DecodedAnimation animation;
    WebPData data{reinterpret_cast<const uint8_t *>(bytes.constData()), std::size_t(bytes.size())};
    WebPAnimDecoderOptions options;
    WebPAnimDecoderOptionsInit(&options);
    options.color_mode = MODE_RGBA;
    WebPAnimDecoder *decoder = WebPAnimDecoderNew(&data, &options);
    if (!decoder)
        return animation;
    WebPAnimInfo info;
    WebPAnimDecoderGetInfo(decoder, &info);
    animation.loops = int(info.loop_count);
    while (WebPAnimDecoderHasMoreFrames(decoder)) {
        uint8_t *pixels = nullptr;
        int timestamp = 0;
        if (!WebPAnimDecoderGetNext(decoder, &pixels, &timestamp))
            break;
        const QImage picture(pixels, int(info.canvas_width), int(info.canvas_height), int(info.canvas_width) * 4,
                             QImage::Format_RGBA8888);
        // The decoder's timestamp is where the frame ends.
        animation.frames.push_back({picture.convertToFormat(QImage::Format_RGB32), timestamp});
    }
    int start = 0;
    for (DecodedFrame &frame : animation.frames) {
        const int end = frame.milliseconds;
        frame.milliseconds = end - start;
        start = end;
    }
    WebPAnimDecoderDelete(decoder);
    animation.ok = true;
    return animation;
}

} // namespace Tessarin::Testing
