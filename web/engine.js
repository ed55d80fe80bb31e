// The page's engine: the figures and their run session, running in a worker (worker.js), seen
// from the page. Requests go to the worker in order; the pictures it draws come back as
// frames and are put on the canvas, at most once per animation frame.

import { sameView } from './lupe.js';

/// The paper as one pixel of a canvas's bytes R, G, B, A read as a little-endian number.
const FacePixel = 0xfff0f0f0;
const Side = 505;

/// `view` at its size on the canvas: cut at the magnified picture's right and bottom ends.
export function sizedView(view) {
    const whole = Side * view.scale;
    return {
        scale: view.scale,
        left: view.left,
        top: view.top,
        width: Math.max(1, Math.min(Side, whole - view.left)),
        height: Math.max(1, Math.min(Side, whole - view.top)),
    };
}

export class TessarinEngine {
    /// Starts the worker and resolves once the engine is ready to draw onto `canvas`.
    static create(canvas, workerUrl = new URL('./worker.js', import.meta.url)) {
        const engine = new TessarinEngine(canvas, workerUrl);
        return engine.ready.then(() => engine);
    }

    constructor(canvas, workerUrl) {
        this.canvas = canvas;
        this.context = canvas.getContext('2d', { willReadFrequently: true });
        this.context.imageSmoothingEnabled = false;
        this.running = false;
        this.depth = 0;
        this.hasRun = false;
        this.randomState = 0;
        this.progress = null;
        this.view = sizedView({ scale: 1, left: 0, top: 0 });
        /// The picture the canvas showed when a view was asked for, shown moved and scaled
        /// until the view asked for is drawn.
        this.held = null;
        this.drawn = true;
        this.listeners = [];
        this.sent = 0;
        this.done = 0;
        this.answers = new Map();
        this.nextAnswer = 1;
        this.clear();
        this.setRun();
        this.worker = new Worker(workerUrl);
        this.ready = new Promise(resolve => {
            this.worker.onmessage = event => {
                if (event.data.type === 'state' && !this.started) {
                    this.started = true;
                    resolve();
                }
                this.receive(event.data);
            };
        });
    }

    onChange(listener) {
        this.listeners.push(listener);
    }

    choose(settings) {
        this.send({ type: 'choose', settings: { ...settings } });
    }
    setTempo(tempo) {
        this.send({ type: 'tempo', tempo });
    }
    setRandomState(state) {
        this.send({ type: 'randomState', state: state >>> 0 });
    }
    start() {
        this.send({ type: 'start' });
    }
    cancel() {
        this.send({ type: 'cancel' });
    }
    /// For tests: the next run started by the user is cancelled at its call `call`.
    cancelAt(call) {
        this.send({ type: 'cancelAt', call });
    }
    requestView(view) {
        this.askView(view, false);
    }
    followView(view) {
        this.askView(view, true);
    }
    svg() {
        return this.ask('svg');
    }
    /// The map's picture, `side` x `side` pixels of the latest run's whole picture.
    overview(side) {
        return this.ask('overview', { side }).then(bytes =>
            bytes ? new ImageData(new Uint8ClampedArray(bytes.buffer), side, side) : null);
    }
    /// What the canvas shows now (kept, so that it need not be read back from the canvas).
    picture() {
        return this.shown;
    }

    askView(view, follow) {
        const target = sizedView(view);
        if (!this.held) {
            if (sameView(target, this.view))
                return;
            this.held = { picture: this.shown, view: this.view };
        }
        this.view = target;
        this.drawn = false;
        this.showHeld();
        this.send({ type: 'view', view: { scale: view.scale, left: view.left, top: view.top }, follow });
        this.changed();
    }

    ask(type, details = {}) {
        const id = this.nextAnswer++;
        return new Promise(resolve => {
            this.answers.set(id, resolve);
            this.send({ ...details, type, id });
        });
    }

    send(request) {
        request.seq = ++this.sent;
        this.setRun();
        this.worker.postMessage(request);
    }

    receive(message) {
        switch (message.type) {
        case 'frame': this.frame(message); break;
        case 'state': this.state(message.state); break;
        case 'answer': {
            const resolve = this.answers.get(message.id);
            this.answers.delete(message.id);
            resolve(message.answer);
            break;
        }
        case 'idle':
            this.done = message.seq;
            this.setRun();
            this.changed();
            break;
        }
    }

    state(state) {
        this.running = state.running;
        this.depth = state.depth;
        this.hasRun = state.hasRun;
        this.randomState = state.randomState;
        this.progress = state.progress === null ? null : { text: state.progress, note: '' };
        /// For benchmarks: the latest outermost run's milliseconds in the worker, and the
        /// longest the worker worked without looking at the page's requests.
        this.runMs = state.runMs;
        this.stretchMs = state.stretchMs;
        if (!this.held)
            this.view = state.view;
        this.setRun();
        this.changed();
    }

    frame(message) {
        const { kind, view, area, pixels } = message;
        if (kind === 'grows') {
            // Growth of a view the user has left is not shown.
            if (this.held)
                return;
            this.view = view;
            this.drawn = false;
            this.patch(area, pixels);
            if (!this.frameRequested) {
                this.frameRequested = true;
                requestAnimationFrame(() => this.putFrame());
            }
            return;
        }
        // A finished (or caught up) view: it replaces what is held, or is held itself on the
        // way to the view asked for.
        const picture = new ImageData(pixels, view.width, view.height);
        if (this.held) {
            if (!sameView(view, this.view)) {
                this.held = { picture, view };
                this.showHeld();
                return;
            }
            this.held = null;
        }
        this.view = view;
        this.drawn = kind === 'drawn';
        // There at once, so that what a script reads is what it waited for.
        this.show(picture.width < Side || picture.height < Side ? this.onPaper(picture) : picture);
        this.frameLog?.push(performance.now());
        this.changed();
    }

    /// Lays the part `area` of the view, drawn since the last frame, over the picture kept; the
    /// canvas takes it at the next animation frame.
    patch(area, pixels) {
        const into = new Uint32Array(this.shown.data.buffer);
        const from = new Uint32Array(pixels.buffer, pixels.byteOffset, area.width * area.height);
        for (let y = 0; y < area.height; ++y)
            into.set(from.subarray(y * area.width, (y + 1) * area.width), (area.y + y) * Side + area.x);
        const was = this.unshown;
        this.unshown = !was ? { ...area } : {
            x: Math.min(was.x, area.x),
            y: Math.min(was.y, area.y),
            width: Math.max(was.x + was.width, area.x + area.width) - Math.min(was.x, area.x),
            height: Math.max(was.y + was.height, area.y + area.height) - Math.min(was.y, area.y),
        };
    }

    putFrame() {
        this.frameRequested = false;
        const area = this.unshown;
        if (!area)
            return;
        this.unshown = null;
        this.context.putImageData(this.shown, 0, 0, area.x, area.y, area.width, area.height);
        // A benchmark's record of when the canvas changed.
        this.frameLog?.push(performance.now());
    }

    clear() {
        const paper = new ImageData(Side, Side);
        new Uint32Array(paper.data.buffer).fill(FacePixel);
        this.show(paper);
    }

    /// A view smaller than the canvas, on blank paper of the canvas's size.
    onPaper(picture) {
        const whole = new ImageData(Side, Side);
        const into = new Uint32Array(whole.data.buffer);
        into.fill(FacePixel);
        const from = new Uint32Array(picture.data.buffer, picture.data.byteOffset, picture.width * picture.height);
        for (let y = 0; y < picture.height; ++y)
            into.set(from.subarray(y * picture.width, (y + 1) * picture.width), y * Side);
        return whole;
    }

    show(picture) {
        this.shown = picture;
        this.unshown = null;
        this.context.putImageData(picture, 0, 0);
    }

    /// The held picture, moved and scaled to the view asked for, with nearest pixels; blank
    /// paper where it does not reach. Worked out pixel by pixel: the scales are powers of two,
    /// so every position is exact.
    showHeld() {
        const { picture, view: from } = this.held;
        const to = this.view;
        const k = to.scale / from.scale;
        const shown = new ImageData(Side, Side);
        const into = new Uint32Array(shown.data.buffer);
        const source = new Uint32Array(picture.data.buffer, picture.data.byteOffset, picture.width * picture.height);
        into.fill(FacePixel);
        const columns = new Int32Array(Side);
        for (let x = 0; x < Side; ++x) {
            const column = Math.floor((to.left + x) / k) - from.left;
            columns[x] = column >= 0 && column < picture.width ? column : -1;
        }
        for (let y = 0; y < Side; ++y) {
            const row = Math.floor((to.top + y) / k) - from.top;
            if (row < 0 || row >= picture.height)
                continue;
            for (let x = 0; x < Side; ++x) {
                if (columns[x] >= 0)
                    into[y * Side + x] = source[row * picture.width + columns[x]];
            }
        }
        this.show(shown);
    }

    setRun() {
        const busy = this.running || this.done < this.sent;
        document.body.dataset.run = busy ? 'running' : 'done';
    }

    changed() {
        for (const listener of this.listeners)
            listener();
    }
}
