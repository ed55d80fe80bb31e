// The page: the window's controls and rules around the engine, which draws in a worker
// (engine.js). The page keeps the address current, so that a link is the picture.

import {
    DefaultSettings, figureName, formatLink, levelFromText, parseLink, parseWholeNumber, PictureSide,
} from './link.js';
import {
    keyStep, mapFrame, MapSide, movedView, sameView, viewAtMap, zoomedView,
} from './lupe.js';

const ProgramTitle = 'Tessarin';
const ProgramVersion = '5.0';
const CreditLine = '© 2026 Tessarin-Team';
/// The paper's colour, which a view without a line holds alone.
const PaperColor = 0xf0f0f0;
/// A step of the number fields' arrows repeats after this long, and then at this rate.
const RepeatDelayMs = 400;
const RepeatEveryMs = 100;
/// How far the fingers spread or close for one power of two.
const PinchStep = 2;

const $ = (id) => document.getElementById(id);

const canvas = $('Canvas');
const paintBox = $('PaintBox');
const startButton = $('StartButton');
const cancelButton = $('CancelButton');
const treeConfig = $('BinaryTreeConfig');
const colorInput = $('ColorDialog1');
const swatch = $('OneColorPanel');
const trackBar = $('TrackBar1');
const treeLook = $('TreeColorCheckBox');
const randomScaling = $('RandomSkalingCheckBox');
const tempoChoice = $('Tempo');
const saveFormat = $('SaveFormat');
const scaleMark = $('ScaleMark');
const map = $('OverviewMap');
const hint = $('EmptyViewHint');
const strip = $('ProgressStrip');
const infoBox = $('InfoBox');
const memo = $('Memo1');

/// The engine once it is loaded; the controls work without it.
let engine = null;
let lineColor = DefaultSettings.lineColor;
/// The view asked for and not yet shown by the engine; null when the engine's view is current.
let pendingView = null;
/// A link's view that a start of another figure may have left for the whole picture.
let linkView = null;
/// Counts the runs started, so that the map knows when its picture is old.
let starts = 0;
/// Whether "Abbrechen" stopped the drawing since the latest start or view asked for.
let cancelled = false;
let lastLink = null;

// ---------------------------------------------------------------------------------------
// Number fields: digits, "+", "-" and the decimal comma; Up, Down and the arrows step by 1.

class SpinEdit {
    constructor(spin) {
        this.input = spin.querySelector('input');
        this.min = Number(spin.dataset.min);
        this.max = Number(spin.dataset.max);
        this.input.addEventListener('input', () => this.dropOtherCharacters());
        this.input.addEventListener('keydown', (event) => this.key(event));
        this.input.addEventListener('blur', () => this.bringIntoBounds());
        // The arrows are no tab stops: the keyboard steps with Up and Down.
        const arrows = document.createElement('span');
        arrows.className = 'arrows';
        for (const [step, text, name] of [[1, '▲', 'Erhöhen'], [-1, '▼', 'Verringern']]) {
            const arrow = document.createElement('button');
            Object.assign(arrow, { type: 'button', tabIndex: -1, textContent: text });
            arrow.dataset.step = String(step);
            arrow.setAttribute('aria-label', name);
            this.repeatWhileHeld(arrow, step);
            arrows.append(arrow);
        }
        spin.append(arrows);
    }

    get bounded() { return this.min !== this.max; }

    /// The text's number as it stands; the lower bound if the text is no number.
    read() { return parseWholeNumber(this.input.value) ?? this.min; }

    clamp(value) { return this.bounded ? Math.min(Math.max(value, this.min), this.max) : value; }

    setValue(value) {
        this.input.value = String(this.clamp(value));
        sendSettings();
    }

    step(by) {
        // Any 32-bit value may stand in an unbounded field; a step past either end wraps.
        this.setValue((this.read() + by) | 0);
    }

    dropOtherCharacters() {
        const text = this.input.value;
        const kept = text.replace(/[^0-9+\-,]/g, '');
        if (kept !== text) {
            const caret = this.input.selectionStart ?? kept.length;
            const before = text.slice(0, caret).replace(/[^0-9+\-,]/g, '').length;
            this.input.value = kept;
            this.input.setSelectionRange(before, before);
        }
        sendSettings();
    }

    key(event) {
        if (event.altKey || event.ctrlKey || event.metaKey)
            return;
        switch (event.key) {
        case 'ArrowUp': this.step(1); break;
        case 'ArrowDown': this.step(-1); break;
        case 'PageUp': case 'PageDown': case 'Enter': break;
        default: return;
        }
        event.preventDefault();
    }

    /// Only a number out of bounds is corrected; text that is no number stays as typed.
    bringIntoBounds() {
        const value = parseWholeNumber(this.input.value);
        if (value !== null && this.clamp(value) !== value)
            this.setValue(value);
    }

    repeatWhileHeld(arrow, by) {
        let timer = null;
        const stop = () => {
            clearTimeout(timer);
            clearInterval(timer);
            timer = null;
        };
        arrow.addEventListener('pointerdown', (event) => {
            if (event.button !== 0)
                return;
            // The field keeps the focus, as a spin box's own arrows leave it there.
            event.preventDefault();
            this.input.focus();
            this.step(by);
            stop();
            timer = setTimeout(() => { timer = setInterval(() => this.step(by), RepeatEveryMs); }, RepeatDelayMs);
            arrow.setPointerCapture(event.pointerId);
        });
        for (const end of ['pointerup', 'pointercancel', 'lostpointercapture'])
            arrow.addEventListener(end, stop);
    }
}

const levelField = new SpinEdit($('LevelSpinEdit').closest('.spin'));
const lengthField = new SpinEdit($('LengthSpinEdit').closest('.spin'));
const angleField = new SpinEdit($('AngleSpinEdit').closest('.spin'));
const fields = [levelField.input, lengthField.input, angleField.input];

// ---------------------------------------------------------------------------------------
// Settings: read from the controls and sent whole at every change, as the window does.

function checked(name) {
    return document.querySelector(`input[name="${name}"]:checked`)?.value;
}

function readSettings() {
    return {
        figure: checked('figure'),
        levelText: levelField.input.value,
        colors: checked('colors'),
        lineColor,
        lengthText: lengthField.input.value,
        angleText: angleField.input.value,
        scalePosition: Number(trackBar.value),
        treeLook: treeLook.checked,
        randomScaling: randomScaling.checked,
    };
}

function colorText(color) {
    return '#' + color.toString(16).padStart(6, '0');
}

function showColor(color) {
    lineColor = color;
    swatch.style.backgroundColor = colorText(color);
    colorInput.value = colorText(color);
}

function showSettings(settings) {
    document.querySelector(`input[name="figure"][value="${settings.figure}"]`).checked = true;
    document.querySelector(`input[name="colors"][value="${settings.colors}"]`).checked = true;
    levelField.input.value = String(levelFromText(settings.levelText));
    lengthField.input.value = settings.lengthText;
    angleField.input.value = settings.angleText;
    trackBar.value = String(settings.scalePosition);
    treeLook.checked = settings.treeLook;
    randomScaling.checked = settings.randomScaling;
    showColor(settings.lineColor);
    showTreeConfig();
    showFactor();
}

function showTreeConfig() {
    treeConfig.hidden = checked('figure') !== 'tree';
}

/// The shortening factor the tree takes, with a decimal comma: "0,50".
function showFactor() {
    trackBar.title = (Number(trackBar.value) / 100).toFixed(2).replace('.', ',');
}

function sendSettings() {
    engine?.choose(readSettings());
    keepAddress();
}

for (const radio of document.querySelectorAll('input[name="figure"]')) {
    radio.addEventListener('change', () => {
        showTreeConfig();
        sendSettings();
    });
}
for (const control of [...document.querySelectorAll('input[name="colors"]'), treeLook, randomScaling])
    control.addEventListener('change', sendSettings);
trackBar.addEventListener('input', () => {
    showFactor();
    sendSettings();
});
trackBar.addEventListener('keydown', (event) => {
    // Page Up and Page Down move the slider by 2, as the arrow keys move it by 1.
    const by = { PageUp: 2, PageDown: -2 }[event.key];
    if (by === undefined || event.altKey || event.ctrlKey || event.metaKey)
        return;
    event.preventDefault();
    trackBar.value = String(Number(trackBar.value) + by);
    showFactor();
    sendSettings();
});

$('ColorButton').addEventListener('click', () => {
    // Opened on the current colour; only a confirmed choice changes it.
    colorInput.value = colorText(lineColor);
    try {
        colorInput.showPicker();
    } catch {
        colorInput.click();
    }
});
colorInput.addEventListener('change', () => {
    showColor(parseInt(colorInput.value.slice(1), 16));
    sendSettings();
});

tempoChoice.addEventListener('change', () => {
    engine?.setTempo(tempoChoice.value);
    keepAddress();
});

// ---------------------------------------------------------------------------------------
// Zeichnen, Abbrechen and the window's Enter and Esc.

startButton.addEventListener('click', () => {
    if (!engine)
        return;
    engine.choose(readSettings());
    engine.start();
    starts += 1;
    cancelled = false;
    linkView = null;
});

cancelButton.addEventListener('click', () => {
    engine?.cancel();
    cancelled = true;
});

function isField(element) {
    return fields.includes(element);
}

function isButton(element) {
    return element instanceof HTMLButtonElement;
}

/// Enter and Esc as in the window, and the Lupe's keys from anywhere on the page.
function windowKey(event) {
    if (infoBox.open)
        return;
    if (lupeKey(event)) {
        event.preventDefault();
        return;
    }
    if (event.shiftKey || event.ctrlKey || event.altKey || event.metaKey)
        return;
    const focus = document.activeElement;
    if (event.key === 'Enter') {
        // A number field refuses Enter; a button takes it; any other control gives it to Zeichnen.
        event.preventDefault();
        if (isField(focus))
            return;
        (isButton(focus) ? focus : startButton).click();
    } else if (event.key === 'Escape') {
        if (isField(focus))
            return;
        event.preventDefault();
        cancelButton.click();
    }
}

window.addEventListener('keydown', windowKey, true);
// "Zeichnen" looks like the default button while Enter would reach it.
document.addEventListener('focusin', () => {
    const focus = document.activeElement;
    startButton.classList.toggle('default', !isButton(focus) && !isField(focus));
});

// ---------------------------------------------------------------------------------------
// Info: modal, the figure goes on drawing behind it.

$('InfoButton').addEventListener('click', () => {
    $('InfoLabel').textContent = `${ProgramTitle} - Version ${ProgramVersion}\n${CreditLine}`;
    infoBox.showModal();
    // OK the first time, and the control that last had the focus after that.
    (infoFocus ?? $('OKButton')).focus();
});
let infoFocus = null;
infoBox.addEventListener('focusin', (event) => { infoFocus = event.target; });
$('OKButton').addEventListener('click', () => infoBox.close());
infoBox.addEventListener('keydown', (event) => {
    // The memo takes Enter itself; anywhere else Enter closes as OK does.
    if (event.key === 'Enter' && document.activeElement !== memo) {
        event.preventDefault();
        infoBox.close();
    }
});

// ---------------------------------------------------------------------------------------
// The Lupe: wheel, drag, pinch, keys and the map.

function shownView() {
    if (pendingView)
        return pendingView;
    const view = engine?.view;
    return view ? { scale: view.scale, left: view.left, top: view.top } : { scale: 1, left: 0, top: 0 };
}

function tempo() {
    return tempoChoice.value;
}

/// A Lupe step: drawn at once, the engine shows the old picture moved until it is done.
/// A drag at "Sofort" follows the hand instead, one view at a time.
function askView(view, follow = false) {
    if (sameView(view, shownView()))
        return;
    pendingView = view;
    cancelled = false;
    if (follow)
        engine?.followView(view);
    else
        engine?.requestView(view);
    showLupe();
}

function requestView(view) {
    askView(view);
}

function followView(view) {
    askView(view, true);
}

function middle() {
    return { x: PictureSide / 2, y: PictureSide / 2 };
}

function lupeKey(event) {
    if (!event.ctrlKey || event.altKey || event.metaKey)
        return false;
    const step = event.shiftKey ? null : keyStep(event.key);
    if (step) {
        if (!drag)
            requestView(movedView(shownView(), step));
        return true;
    }
    switch (event.key) {
    case '+': case '=': requestView(zoomedView(shownView(), 1, middle())); return true;
    case '-': requestView(zoomedView(shownView(), -1, middle())); return true;
    case '0': requestView({ scale: 1, left: 0, top: 0 }); return true;
    default: return false;
    }
}

/// A point of the page in the picture's pixels, however large the picture is shown.
function picturePoint(event) {
    const box = paintBox.getBoundingClientRect();
    return {
        x: (event.clientX - box.left) * PictureSide / box.width,
        y: (event.clientY - box.top) * PictureSide / box.height,
    };
}

let wheelRest = 0;
let pinchRest = 1;

paintBox.addEventListener('wheel', (event) => {
    event.preventDefault();
    if (event.target === map)
        return;
    const at = picturePoint(event);
    if (event.ctrlKey) {
        // A touchpad's pinch: a step each time the fingers have spread or closed by two.
        pinchRest *= Math.exp(-event.deltaY / 100);
        const steps = pinchRest >= PinchStep ? 1 : pinchRest <= 1 / PinchStep ? -1 : 0;
        if (steps !== 0 && !drag) {
            pinchRest = 1;
            requestView(zoomedView(shownView(), steps, at));
        }
        return;
    }
    // One notch of a mouse wheel is a power of two; a touchpad's small turns add up to one.
    const perNotch = [100, 3, 1][event.deltaMode] ?? 100;
    const turn = -event.deltaY / perNotch;
    let steps;
    if (Math.abs(turn) >= 0.4) {
        steps = Math.sign(turn) * Math.max(1, Math.round(Math.abs(turn)));
        wheelRest = 0;
    } else {
        wheelRest += turn;
        steps = Math.trunc(wheelRest);
        wheelRest -= steps;
    }
    if (steps !== 0 && !drag)
        requestView(zoomedView(shownView(), steps, at));
}, { passive: false });

/// The drag under way: where it began, the view then, and whether the view follows the hand.
let drag = null;
/// The touch points on the picture, for a pinch and a two-finger drag.
const touches = new Map();
let pinch = null;

function dragTo(point) {
    const view = movedView(drag.origin, { x: point.x - drag.start.x, y: point.y - drag.start.y });
    if (drag.follows) {
        followView(view);
        return view;
    }
    // At a paced tempo the picture only follows the hand; it is drawn when the hand lets go.
    const box = paintBox.getBoundingClientRect();
    const k = box.width / PictureSide;
    canvas.style.transform = `translate(${(drag.origin.left - view.left) * k}px, ${(drag.origin.top - view.top) * k}px)`;
    drag.view = view;
    showLupe(view);
    return view;
}

function endDrag(point) {
    const view = dragTo(point);
    const follows = drag.follows;
    drag = null;
    paintBox.classList.remove('dragging');
    // The address held back during the drag is written now.
    if (addressTimer)
        writeAddress();
    if (follows)
        return;
    canvas.style.transform = '';
    if (!sameView(view, shownView()))
        requestView(view);
    else
        showLupe();
}

function beginDrag(point) {
    drag = { start: point, origin: shownView(), follows: tempo() === 'sofort' };
    paintBox.classList.add('dragging');
}

function pinchState() {
    const [a, b] = [...touches.values()];
    return {
        distance: Math.hypot(a.x - b.x, a.y - b.y),
        centre: { x: (a.x + b.x) / 2, y: (a.y + b.y) / 2 },
    };
}

paintBox.addEventListener('pointerdown', (event) => {
    if (event.target === map || event.button !== 0)
        return;
    const point = picturePoint(event);
    if (event.pointerType === 'touch') {
        touches.set(event.pointerId, point);
        paintBox.setPointerCapture(event.pointerId);
        if (touches.size === 2) {
            // Two fingers: the drag of one ends where it is, and the two pinch and move.
            if (drag)
                endDrag(drag.last ?? drag.start);
            pinch = pinchState();
            beginDrag(pinch.centre);
            return;
        }
        if (touches.size > 2)
            return;
    }
    if (shownView().scale === 1)
        return;
    paintBox.setPointerCapture(event.pointerId);
    beginDrag(point);
});

paintBox.addEventListener('pointermove', (event) => {
    const point = picturePoint(event);
    if (event.pointerType === 'touch' && touches.has(event.pointerId)) {
        touches.set(event.pointerId, point);
        if (touches.size === 2 && pinch) {
            const now = pinchState();
            const ratio = now.distance / pinch.distance;
            const steps = ratio >= PinchStep ? 1 : ratio <= 1 / PinchStep ? -1 : 0;
            if (steps !== 0) {
                // The fingers' middle stays on its picture point.
                endDrag(now.centre);
                requestView(zoomedView(shownView(), steps, now.centre));
                pinch = now;
                beginDrag(now.centre);
                return;
            }
            if (drag && shownView().scale > 1) {
                drag.last = now.centre;
                dragTo(now.centre);
            }
            return;
        }
    }
    if (drag) {
        drag.last = point;
        dragTo(point);
    }
});

function pointerEnds(event) {
    if (event.pointerType === 'touch') {
        touches.delete(event.pointerId);
        if (touches.size < 2)
            pinch = null;
        if (drag && touches.size > 0)
            return;
    }
    if (drag)
        endDrag(drag.last ?? drag.start);
}
paintBox.addEventListener('pointerup', pointerEnds);
paintBox.addEventListener('pointercancel', pointerEnds);

/// A point of the map in the map's pixels, inside its border.
function mapPoint(event) {
    const box = map.getBoundingClientRect();
    const border = map.clientLeft;
    return {
        x: (event.clientX - box.left - border) * MapSide / map.clientWidth,
        y: (event.clientY - box.top - border) * MapSide / map.clientHeight,
    };
}

let mapDragging = false;
map.addEventListener('pointerdown', (event) => {
    if (event.button !== 0)
        return;
    event.stopPropagation();
    mapDragging = true;
    map.setPointerCapture(event.pointerId);
    requestView(viewAtMap(shownView(), mapPoint(event)));
});
map.addEventListener('pointermove', (event) => {
    event.stopPropagation();
    if (mapDragging)
        followView(viewAtMap(shownView(), mapPoint(event)));
});
for (const end of ['pointerup', 'pointercancel']) {
    map.addEventListener(end, (event) => {
        event.stopPropagation();
        mapDragging = false;
    });
}

/// The map's picture: the latest run's whole picture, a quarter of its size.
let mapPicture = null;
let mapRun = -1;
let mapAsked = false;

function updateMapPicture() {
    if (!engine || mapAsked || mapRun === starts || shownView().scale === 1 || !engine.drawn)
        return;
    mapAsked = true;
    const run = starts;
    engine.overview(MapSide).then((small) => {
        mapAsked = false;
        mapRun = run;
        mapPicture = small;
        showLupe();
    }, () => { mapAsked = false; });
}

function drawMap(view) {
    const context = map.getContext('2d');
    context.fillStyle = colorText(PaperColor);
    context.fillRect(0, 0, MapSide, MapSide);
    if (mapPicture)
        context.putImageData(mapPicture, 0, 0);
    const frame = mapFrame(view);
    context.lineWidth = 3;
    context.strokeStyle = 'white';
    context.strokeRect(frame.x, frame.y, frame.width, frame.height);
    context.lineWidth = 1;
    context.strokeStyle = 'rgb(208, 0, 0)';
    context.strokeRect(frame.x, frame.y, frame.width, frame.height);
}

/// Whether the picture holds a pixel other than the paper.
function holdsLine(picture) {
    const pixels = new Uint32Array(picture.data.buffer);
    // Little-endian bytes R, G, B, A read as one number: the paper is 0xF0F0F0 in any order.
    const paper = 0xff000000 | PaperColor;
    return pixels.some((pixel) => (pixel | 0xff000000) >>> 0 !== paper >>> 0);
}

/// The mark, the map and the hint, for the view shown or, while a drag shows one, that one.
function showLupe(view = drag?.view ?? shownView()) {
    const magnified = view.scale > 1;
    scaleMark.hidden = !magnified;
    scaleMark.textContent = `Lupe ${view.scale}×`;
    map.hidden = !magnified;
    if (magnified)
        drawMap(view);
    paintBox.classList.toggle('magnified', magnified);
    const finished = engine && engine.drawn && !engine.running && !pendingView && !drag && !cancelled;
    hint.hidden = !(finished && magnified && !holdsLine(engine.picture()));
}

// ---------------------------------------------------------------------------------------
// Saving and copying.

function showStatus(text, action) {
    const status = $('Status');
    status.replaceChildren(text);
    if (action) {
        const button = document.createElement('button');
        button.type = 'button';
        button.textContent = action.text;
        button.addEventListener('click', action.run);
        status.append(' ', button);
    }
    status.hidden = false;
}

/// The view as a PNG file, without the marks and strips over it.
function pictureBlob() {
    const copy = document.createElement('canvas');
    copy.width = canvas.width;
    copy.height = canvas.height;
    if (engine)
        copy.getContext('2d').putImageData(engine.picture(), 0, 0);
    else
        copy.getContext('2d').drawImage(canvas, 0, 0);
    return new Promise((resolve) => copy.toBlob(resolve, 'image/png'));
}

function fileName(extension) {
    const settings = readSettings();
    return `tessarin-${figureName(settings.figure)}-${levelFromText(settings.levelText)}.${extension}`;
}

function download(blob, name) {
    const url = URL.createObjectURL(blob);
    const anchor = document.createElement('a');
    anchor.href = url;
    anchor.download = name;
    document.body.append(anchor);
    anchor.click();
    anchor.remove();
    setTimeout(() => URL.revokeObjectURL(url), 10000);
}

async function savePng() {
    download(await pictureBlob(), fileName('png'));
    showStatus(`Gespeichert: ${fileName('png')}`);
}

$('SaveButton').addEventListener('click', async () => {
    if (saveFormat.value === 'png' || !engine) {
        await savePng();
        return;
    }
    const answer = await engine.svg();
    if (answer.svg !== undefined) {
        download(new Blob([answer.svg], { type: 'image/svg+xml' }), fileName('svg'));
        showStatus(`Gespeichert: ${fileName('svg')}`);
    } else {
        showStatus(answer.reason, { text: 'Als PNG speichern', run: savePng });
    }
});

const copyButton = $('CopyButton');
const mayCopyPicture = Boolean(navigator.clipboard?.write) && typeof ClipboardItem === 'function';
copyButton.disabled = !mayCopyPicture;
if (!mayCopyPicture)
    copyButton.title = 'Dieser Browser erlaubt der Seite hier nicht, Bilder zu kopieren.';
copyButton.addEventListener('click', async () => {
    try {
        await navigator.clipboard.write([new ClipboardItem({ 'image/png': pictureBlob() })]);
        showStatus('Bild kopiert.');
    } catch {
        showStatus('Der Browser hat das Kopieren des Bildes nicht erlaubt.');
    }
});

$('LinkButton').addEventListener('click', async () => {
    keepAddress();
    try {
        await navigator.clipboard.writeText(location.href);
        showStatus('Link kopiert.');
    } catch {
        showStatus(`Link: ${location.href}`);
    }
});

// ---------------------------------------------------------------------------------------
// The address: kept current, and opened when it changes.

/// Browsers refuse an address changed too often; a drag writes it at most this often.
const AddressEveryMs = 100;
let addressTimer = null;
let addressWritten = -Infinity;

function keepAddress() {
    const fragment = formatLink({
        settings: readSettings(),
        state: engine ? engine.randomState : null,
        view: shownView(),
        tempo: tempo(),
    });
    if (fragment === lastLink)
        return;
    lastLink = fragment;
    const wait = addressWritten + AddressEveryMs - performance.now();
    if (drag && wait > 0) {
        addressTimer ??= setTimeout(writeAddress, wait);
        return;
    }
    writeAddress();
}

function writeAddress() {
    clearTimeout(addressTimer);
    addressTimer = null;
    addressWritten = performance.now();
    history.replaceState(null, '', lastLink);
}

function showNotes(notes) {
    const place = $('LinkNotes');
    place.replaceChildren(...notes.flatMap((note, i) => (i ? [document.createElement('br'), note] : [note])));
    place.hidden = notes.length === 0;
}

/// Shows and draws what the address names: its settings, random state, view and tempo.
function openLink(fragment) {
    const link = parseLink(fragment);
    showSettings(link.settings);
    tempoChoice.value = link.tempo;
    showNotes(link.notes);
    if (!engine) {
        keepAddress();
        return;
    }
    if (engine.running)
        engine.cancel();
    engine.choose(link.settings);
    engine.setTempo(link.tempo);
    if (link.state !== null)
        engine.setRandomState(link.state);
    pendingView = sameView(link.view, shownView()) ? null : link.view;
    if (engine.hasRun) {
        // A view asked for now would draw the picture shown before; the new run is drawn
        // again in the view instead, as a Lupe step during a run is.
        engine.start();
        engine.requestView(link.view);
    } else {
        engine.requestView(link.view);
        engine.start();
    }
    starts += 1;
    cancelled = false;
    linkView = link.view;
    showLupe();
}

window.addEventListener('hashchange', () => {
    if (location.hash !== lastLink)
        openLink(location.hash);
});

// ---------------------------------------------------------------------------------------
// The engine's state shown: the strip, the Lupe's marks, the address.

function engineChanged() {
    const view = engine.view;
    const done = document.body.dataset.run === 'done';
    if (pendingView && (sameView(pendingView, view) || done))
        pendingView = null;
    // Another figure's start goes back to the whole picture; a link keeps its own view.
    if (linkView && done && !engine.running) {
        const wanted = linkView;
        linkView = null;
        if (!sameView(wanted, view))
            requestView(wanted);
    }
    const progress = engine.progress;
    strip.hidden = !progress;
    $('ProgressText').textContent = progress?.text ?? '';
    $('ProgressNote').textContent = progress?.note ?? '';
    document.body.classList.toggle('running', engine.running);
    showLupe();
    updateMapPicture();
    keepAddress();
}

/// The picture's size on the screen: a whole number of screen pixels for each of its own
/// wherever there is room for one, so that every line keeps its width; smaller only on a
/// screen too small for it.
function fitPicture() {
    const rem = parseFloat(getComputedStyle(document.documentElement).fontSize);
    const room = matchMedia('(max-width: 760px)').matches
        ? innerWidth - 1 * rem
        : Math.min(innerWidth - 19 * rem, Math.max(PictureSide, innerHeight - 8 * rem));
    const times = Math.floor(room * devicePixelRatio / PictureSide);
    const shown = times >= 1 ? times * PictureSide / devicePixelRatio : room;
    document.documentElement.style.setProperty('--shown', `${shown}px`);
}
addEventListener('resize', fitPicture);
fitPicture();

/// Pixels stay sharp when the picture is shown larger than it is.
function showPixels() {
    const shown = canvas.getBoundingClientRect().width * devicePixelRatio;
    canvas.classList.toggle('pixelated', shown >= canvas.width);
}
new ResizeObserver(showPixels).observe(paintBox);

async function loadEngine() {
    try {
        const { TessarinEngine } = await import('./engine.js');
        engine = await TessarinEngine.create(canvas);
    } catch (error) {
        showStatus(`Die Zeichenmaschine ließ sich nicht laden: ${error.message}`);
        return;
    }
    // Scripts reach the engine's state here, as they wait on document.body.dataset.run.
    window.tessarinEngine = engine;
    engine.onChange(engineChanged);
}

async function main() {
    // Once loaded, the page works without a network.
    navigator.serviceWorker?.register('offline.js').catch(() => {});
    showColor(lineColor);
    showFactor();
    showTreeConfig();
    startButton.focus();
    await loadEngine();
    // An address that names nothing leaves the paper blank, as the window starts.
    if (location.hash.length > 1)
        openLink(location.hash);
    else
        keepAddress();
}

main();
