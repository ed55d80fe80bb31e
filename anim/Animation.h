#pragma once

#include "anim/GrowthFrames.h"
#include "session/RunRecord.h"

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QSize>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace Tessarin {

enum class AnimationFormat { Gif, Webp };

/// Makes an animation file, frame by frame, that loops forever. Each frame keeps only the
/// rectangle that changed since the frame before; a frame equal to the one before makes that
/// one stand longer, or is left out.
class AnimationEncoder {
public:
    /// What a frame equal to the one before does.
    enum class Unchanged { Lengthens, Dropped };

    virtual ~AnimationEncoder() = default;

    /// The next frame, `image` (copied as needed), shown `milliseconds`.
    void Add(const QImage &image, int milliseconds, Unchanged unchanged = Unchanged::Lengthens);
    /// The whole file; empty if the library failed.
    QByteArray Finish();

protected:
    /// Stores `frame`, whose pixels differ from the frame before only in `changed` (the whole
    /// picture for the first), to be shown from `startMs` to `endMs` of the animation.
    virtual bool Put(const QImage &frame, const QRect &changed, std::int64_t startMs, std::int64_t endMs) = 0;
    /// Ends the file at `endMs` and hands it over.
    virtual QByteArray Close(std::int64_t endMs) = 0;

private:
    bool PutPending();

    QImage stored;
    QImage pending;
    int pendingMs = 0;
    std::int64_t clockMs = 0;
    bool failed = false;
};

/// An encoder for `size` pictures: GIF through giflib, each frame's changed rectangle with
/// a palette of its own, exact up to 256 colours in it and beyond that the 256 of giflib's
/// median cut of them; WebP through libwebp's animation encoder, lossless, always exact.
std::unique_ptr<AnimationEncoder> MakeAnimationEncoder(AnimationFormat format, QSize size);

/// The finished picture's size in pixels for a `width` x `height` surface in the run's view.
QSize GrowthSize(const RunRecord &run, int width, int height);

/// Draws the run's growth again as `pace` plans it and encodes it. `progress` hears of each
/// frame taken, with the number of frames planned. Empty if `stopped` said so or the
/// library failed.
QByteArray EncodeGrowth(const RunRecord &run, int width, int height, const GrowthPace &pace, AnimationFormat format,
                        const std::function<void(std::size_t, std::size_t)> &progress = {},
                        const std::function<bool()> &stopped = {});

} // namespace Tessarin
