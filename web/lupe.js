// The Lupe's views as the window works them out: zooming about a point, moving by a distance
// and the map's view at a point. A view is { scale, left, top }: a power of two and the top
// left corner in the magnified picture's pixels; it always shows the picture's side.

import { MaxScale, PictureSide } from './link.js';

export const MaxScaleExponent = Math.log2(MaxScale);
/// The map's side in pixels: the whole picture at a quarter of its size.
export const MapSide = 126;

/// The corner that keeps a view of `size` within a picture of `picture` pixels on this axis.
function within(corner, size, picture) {
    return Math.min(Math.max(corner, 0), Math.max(picture - size, 0));
}

function exponentOf(scale) {
    return Math.round(Math.log2(scale));
}

/// The view `steps` powers of two nearer (positive) or farther, about the point `at` of the
/// shown picture (in its pixels): the picture pixel under it stays there.
export function zoomedView(view, steps, at) {
    const exponent = exponentOf(view.scale);
    const target = Math.min(Math.max(exponent + steps, 0), MaxScaleExponent);
    if (target === 0)
        return { scale: 1, left: 0, top: 0 };
    const scale = 2 ** target;
    const corner = (shownCorner, point) => {
        const offset = Math.floor(point);
        const pixel = shownCorner + offset;
        const scaled = target >= exponent ? pixel * 2 ** (target - exponent)
            : Math.floor(pixel / 2 ** (exponent - target));
        return within(scaled - offset, PictureSide, PictureSide * scale);
    };
    return { scale, left: corner(view.left, at.x), top: corner(view.top, at.y) };
}

/// The view with the picture moved by `by` pixels: the corner goes the other way.
export function movedView(view, by) {
    if (view.scale === 1)
        return { ...view };
    const whole = PictureSide * view.scale;
    return {
        scale: view.scale,
        left: within(view.left - Math.round(by.x), PictureSide, whole),
        top: within(view.top - Math.round(by.y), PictureSide, whole),
    };
}

/// A quarter of the view's side, the picture moved so that what lies that way comes in sight.
export function keyStep(key) {
    const quarter = Math.trunc(PictureSide / 4);
    switch (key) {
    case 'ArrowLeft': return { x: quarter, y: 0 };
    case 'ArrowRight': return { x: -quarter, y: 0 };
    case 'ArrowUp': return { x: 0, y: quarter };
    case 'ArrowDown': return { x: 0, y: -quarter };
    default: return null;
    }
}

/// The view of the same scale centred at the map's point `at` (in the map's pixels).
export function viewAtMap(view, at) {
    const whole = PictureSide * view.scale;
    const corner = (mapped) => {
        const point = Math.floor(mapped / MapSide * whole);
        return within(point - Math.trunc(PictureSide / 2), PictureSide, whole);
    };
    return { scale: view.scale, left: corner(at.x), top: corner(at.y) };
}

/// Where the view lies in the map, in the map's pixels, never smaller than `least`.
export function mapFrame(view, least = 5) {
    const k = MapSide / PictureSide / view.scale;
    const width = Math.max(PictureSide * k, least);
    const centreX = (view.left + PictureSide / 2) * k;
    const centreY = (view.top + PictureSide / 2) * k;
    return { x: centreX - width / 2, y: centreY - width / 2, width, height: width };
}

export function sameView(a, b) {
    return a.scale === b.scale && a.left === b.left && a.top === b.top;
}

