// The page's address: its fragment names the settings, the random state, the view and the
// tempo, so that a link opens the same picture. Pure functions, without the page or the engine.

/// The side of the picture in pixels, which the figures' formulas read.
export const PictureSide = 505;
/// The Lupe's largest scale, 2^20.
export const MaxScale = 1048576;
/// The random generator's states are 32-bit.
export const MaxRandomState = 4294967295;

/// The window's settings at its start.
export const DefaultSettings = Object.freeze({
    figure: 'tree',
    levelText: '7',
    colors: 'one',
    lineColor: 0x000000,
    lengthText: '150',
    angleText: '45',
    scalePosition: 50,
    treeLook: false,
    randomScaling: false,
});

export const DefaultView = Object.freeze({ scale: 1, left: 0, top: 0 });
export const DefaultTempo = 'sofort';
export const Tempos = ['sofort', 'schnell', 'mittel', 'langsam'];

/// The link's names of figures and colour modes, in the engine's names.
const FigureNames = { baum: 'tree', dreiecke: 'sierpinski', hilbert: 'hilbert', schneeflocke: 'koch' };
const ColorNames = { eine: 'one', level: 'level', bunt: 'more' };

/// The order in which a link lists its keys.
const Keys = ['figur', 'level', 'farben', 'farbe', 'laenge', 'winkel', 'faktor', 'aussehen', 'zufall', 'zustand',
    'lupe', 'x', 'y', 'tempo'];

/// The characters a number field takes: digits, "+", "-" and the decimal comma.
export const FieldCharacters = /^[0-9+\-,]*$/;
/// A field text longer than this is no text a user typed.
const LongestFieldText = 32;

function nameOf(table, value) {
    return Object.keys(table).find((name) => table[name] === value);
}

/// The link's German name of a figure: "baum" for 'tree'.
export function figureName(figure) {
    return nameOf(FigureNames, figure);
}

/// An optional sign followed by decimal digits, nothing else, within 32 bits; null otherwise.
export function parseWholeNumber(text) {
    if (!/^[+-]?[0-9]+$/.test(text))
        return null;
    const value = Number(text);
    return value >= -2147483648 && value <= 2147483647 ? value : null;
}

/// The level a run takes from the level field's text: 1 to 20, and 1 for text that is no number.
export function levelFromText(text) {
    const value = parseWholeNumber(text) ?? 1;
    return Math.min(Math.max(value, 1), 20);
}

/// Whether `scale` is a power of two the Lupe shows.
export function isScale(scale) {
    return Number.isInteger(scale) && scale >= 1 && scale <= MaxScale && (scale & (scale - 1)) === 0;
}

/// The largest corner a view of the whole side may have at `scale`.
export function largestCorner(scale) {
    return PictureSide * scale - PictureSide;
}

/// A whole number in decimal digits within min .. max; null otherwise.
function wholeIn(text, min, max) {
    if (!/^[0-9]+$/.test(text))
        return null;
    const value = Number(text);
    return value >= min && value <= max ? value : null;
}

function ignored(key, text, allowed) {
    return `Im Link ignoriert: ${key}=${text} (erlaubt: ${allowed})`;
}

/// Reads an address's fragment (with or without its "#"). Every key left out or not
/// understood keeps its default; `notes` names each value that was ignored, in German.
/// `state` is null where the link names no random state.
export function parseLink(fragment) {
    const settings = { ...DefaultSettings };
    const view = { ...DefaultView };
    let tempo = DefaultTempo;
    let state = null;
    const notes = [];
    const values = new Map();

    const text = fragment.startsWith('#') ? fragment.slice(1) : fragment;
    for (const part of text.split('&')) {
        if (part === '')
            continue;
        const equals = part.indexOf('=');
        const rawKey = equals < 0 ? part : part.slice(0, equals);
        const rawValue = equals < 0 ? '' : part.slice(equals + 1);
        let key;
        let value;
        try {
            key = decodeURIComponent(rawKey);
            value = decodeURIComponent(rawValue);
        } catch {
            notes.push(`Im Link ignoriert: ${part} (nicht lesbar)`);
            continue;
        }
        if (!Keys.includes(key)) {
            notes.push(`Im Link ignoriert: ${key} (unbekannter Schlüssel)`);
            continue;
        }
        values.set(key, value);
    }

    const take = (key, read, allowed) => {
        if (!values.has(key))
            return;
        const value = values.get(key);
        if (read(value) === false)
            notes.push(ignored(key, value, allowed));
    };
    const choice = (table, apply) => (value) => {
        if (!(value in table))
            return false;
        apply(table[value]);
    };
    const number = (min, max, apply) => (value) => {
        const n = wholeIn(value, min, max);
        if (n === null)
            return false;
        apply(n);
    };
    const fieldText = (apply) => (value) => {
        if (!FieldCharacters.test(value) || value.length > LongestFieldText)
            return false;
        apply(value);
    };
    const flag = (apply) => number(0, 1, (n) => apply(n === 1));

    take('figur', choice(FigureNames, (f) => { settings.figure = f; }), 'baum, dreiecke, hilbert, schneeflocke');
    take('level', number(1, 20, (n) => { settings.levelText = String(n); }), '1 bis 20');
    take('farben', choice(ColorNames, (c) => { settings.colors = c; }), 'eine, level, bunt');
    take('farbe', (value) => {
        if (!/^[0-9a-fA-F]{6}$/.test(value))
            return false;
        settings.lineColor = parseInt(value, 16);
    }, 'RRGGBB, sechs Hexadezimalziffern');
    take('laenge', fieldText((t) => { settings.lengthText = t; }), 'Ziffern, „+“, „-“ und „,“');
    take('winkel', fieldText((t) => { settings.angleText = t; }), 'Ziffern, „+“, „-“ und „,“');
    take('faktor', number(1, 100, (n) => { settings.scalePosition = n; }), '1 bis 100');
    take('aussehen', flag((b) => { settings.treeLook = b; }), '0 oder 1');
    take('zufall', flag((b) => { settings.randomScaling = b; }), '0 oder 1');
    take('zustand', number(0, MaxRandomState, (n) => { state = n; }), `0 bis ${MaxRandomState}`);
    take('lupe', (value) => {
        const n = wholeIn(value, 1, MaxScale);
        if (n === null || !isScale(n))
            return false;
        view.scale = n;
    }, 'eine Zweierpotenz von 1 bis 1048576');
    // The corner is checked against the scale just taken.
    const largest = largestCorner(view.scale);
    take('x', number(0, largest, (n) => { view.left = n; }), `0 bis ${largest}`);
    take('y', number(0, largest, (n) => { view.top = n; }), `0 bis ${largest}`);
    take('tempo', (value) => {
        if (!Tempos.includes(value))
            return false;
        tempo = value;
    }, Tempos.join(', '));

    return { settings, view, tempo, state, notes };
}

/// A field's text as a link writes it: "+" and "," stay readable where the address allows.
function encodeText(text) {
    return encodeURIComponent(text).replace(/%2C/g, ',');
}

/// The fragment, with its "#", that names these settings, random state, view and tempo.
/// The level is the one a run takes from the field's text.
export function formatLink({ settings, state, view, tempo }) {
    const parts = [
        ['figur', figureName(settings.figure)],
        ['level', String(levelFromText(settings.levelText))],
        ['farben', nameOf(ColorNames, settings.colors)],
        ['farbe', settings.lineColor.toString(16).padStart(6, '0').toUpperCase()],
        ['laenge', encodeText(settings.lengthText)],
        ['winkel', encodeText(settings.angleText)],
        ['faktor', String(settings.scalePosition)],
        ['aussehen', settings.treeLook ? '1' : '0'],
        ['zufall', settings.randomScaling ? '1' : '0'],
    ];
    if (state !== null && state !== undefined)
        parts.push(['zustand', String(state)]);
    parts.push(['lupe', String(view.scale)], ['x', String(view.left)], ['y', String(view.top)], ['tempo', tempo]);
    return '#' + parts.map(([key, value]) => `${key}=${value}`).join('&');
}
