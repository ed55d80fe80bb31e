/*
 * Turns a run's growth into the bytes of an animation file. EncodeGrowth plans the frames, has
 * DrawGrowth draw the run again and feed each picture to Add, then lets Finish end the file. One
 * picture is held back in `pending`, as its duration is settled only when a different picture or
 * the end arrives; PutPending then passes it to the format's Put and keeps it in `stored` for the
 * next comparison. Finish comes last, after the final Add.
 */
#include "anim/Animation.h"

#include "raster/ImageSurface.h"

#include <algorithm>

namespace Tessarin {

namespace {

/// The smallest rectangle outside which `a` and `b`, of the same size and format, agree;
/// empty where they are equal.
QRect ChangedRect(const QImage &a, const QImage &b)
{
    int top = -1, bottom = -1;
    int left = a.width(), right = -1;
    const auto *ra = a.constBits();
    const auto *rb = b.constBits();
    for (int y = 0; y < a.height(); ++y) {
        const auto *pa = reinterpret_cast<const QRgb *>(ra + qsizetype(y) * a.bytesPerLine());
        const auto *pb = reinterpret_cast<const QRgb *>(rb + qsizetype(y) * b.bytesPerLine());
        // Skipping equal rows also guarantees that the two searches below stop inside the row.
        if (std::equal(pa, pa + a.width(), pb))
            continue;
        if (top < 0)
            top = y;
        bottom = y;
        int first = 0;
        while (pa[first] == pb[first])
            ++first;
        int last = a.width() - 1;
        while (pa[last] == pb[last])
            --last;
        left = std::min(left, first);
        right = std::max(right, last);
    }
    if (top < 0)
        return {};
    // Both corners are inclusive: changes in columns 3 to 5 of row 2 alone give a rectangle at (3,
    // 2), 3 wide and 1 high.
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

} // namespace

// In GifAnimation.cpp and WebpAnimation.cpp.
std::unique_ptr<AnimationEncoder> MakeGifEncoder(QSize size);
std::unique_ptr<AnimationEncoder> MakeWebpEncoder(QSize size);

std::unique_ptr<AnimationEncoder> MakeAnimationEncoder(AnimationFormat format, QSize size)
{
    return format == AnimationFormat::Gif ? MakeGifEncoder(size) : MakeWebpEncoder(size);
}

void AnimationEncoder::Add(const QImage &image, int milliseconds, Unchanged unchanged)
{
    // With Dropped the repeat's time is discarded too, so the animation runs shorter.
    if (!pending.isNull() && pending == image) {
        if (unchanged == Unchanged::Lengthens)
            pendingMs += milliseconds;
        return;
    }
    PutPending();
    // A copy of its own: the surface goes on drawing into the pixels it shares.
    pending = image.format() == QImage::Format_RGB32 ? image.copy() : image.convertToFormat(QImage::Format_RGB32);
    pendingMs = milliseconds;
}

bool AnimationEncoder::PutPending()
{
    // Nothing pending counts as success; after a failure no further frame reaches Put.
    if (pending.isNull() || failed)
        return !failed;
    const QRect changed = stored.isNull() ? pending.rect() : ChangedRect(stored, pending);
    failed = !Put(pending, changed, clockMs, clockMs + pendingMs);
    // Frame times join without gaps: a 40 ms picture lengthened by 40 runs from 0 to 80, and the
    // next starts at 80.
    clockMs += pendingMs;
    stored = pending;
    pending = QImage();
    return !failed;
}

QByteArray AnimationEncoder::Finish()
{
    // If no frame was ever added, `stored` is null and Close is not called.
    if (!PutPending() || stored.isNull())
        return {};
    return Close(clockMs);
}

QSize GrowthSize(const RunRecord &run, int width, int height)
{
    const View view = ImageSurface::SizedView(width, height, run.RunView());
    return QSize(view.Width, view.Height);
}

QByteArray EncodeGrowth(const RunRecord &run, int width, int height, const GrowthPace &pace, AnimationFormat format,
                        const std::function<void(std::size_t, std::size_t)> &progress,
                        const std::function<bool()> &stopped)
{
    const std::vector<PlannedFrame> plan = PlanGrowth(run, width, height, pace);
    const std::unique_ptr<AnimationEncoder> encoder = MakeAnimationEncoder(format, GrowthSize(run, width, height));
    // A stage that changes no pixel is no stage to look at; a frame by time keeps its time.
    const auto unchanged = pace.way == GrowthPace::Way::Stages ? AnimationEncoder::Unchanged::Dropped
                                                               : AnimationEncoder::Unchanged::Lengthens;
    std::size_t taken = 0;
    const bool drawn = DrawGrowth(
        run, width, height, plan,
        [&](const QImage &picture, const PlannedFrame &frame) {
            encoder->Add(picture, frame.milliseconds, unchanged);
            // Counts the frames Add merges or drops as well, to match plan.size().
            if (progress)
                progress(++taken, plan.size());
        },
        stopped);
    if (!drawn)
        return {};
    return encoder->Finish();
}

} // namespace Tessarin
