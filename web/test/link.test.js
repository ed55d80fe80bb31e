// The link's and the Lupe's pure functions, without a browser.

import assert from 'node:assert/strict';
import { describe, test } from 'node:test';

import { DefaultSettings, DefaultView, formatLink, levelFromText, parseLink } from '../link.js';
import { keyStep, mapFrame, movedView, viewAtMap, zoomedView } from '../lupe.js';

describe('link', () => {
    test('an empty address takes the window\'s defaults and no random state', () => {
        for (const fragment of ['', '#', '#&&']) {
            const link = parseLink(fragment);
            assert.deepEqual(link.settings, DefaultSettings);
            assert.deepEqual(link.view, DefaultView);
            assert.equal(link.tempo, 'sofort');
            assert.equal(link.state, null);
            assert.deepEqual(link.notes, []);
        }
    });

    test('what a link writes it reads back, every key', () => {
        const cases = [
            { settings: { ...DefaultSettings }, state: 0, view: { scale: 1, left: 0, top: 0 }, tempo: 'sofort' },
            {
                settings: { figure: 'hilbert', levelText: '20', colors: 'more', lineColor: 0xa0b0c0, lengthText: '+1,5',
                    angleText: '-30', scalePosition: 100, treeLook: true, randomScaling: true },
                state: 4294967295, view: { scale: 1048576, left: 529530375, top: 0 }, tempo: 'langsam',
            },
            {
                settings: { figure: 'koch', levelText: '1', colors: 'level', lineColor: 0xffffff, lengthText: '',
                    angleText: '0', scalePosition: 1, treeLook: false, randomScaling: true },
                state: 12345, view: { scale: 2, left: 505, top: 17 }, tempo: 'mittel',
            },
            {
                settings: { ...DefaultSettings, figure: 'sierpinski', colors: 'level' },
                state: null, view: { scale: 64, left: 100, top: 31815 }, tempo: 'schnell',
            },
        ];
        for (const written of cases) {
            const read = parseLink(formatLink(written));
            assert.deepEqual(read.notes, []);
            assert.deepEqual(read.settings, written.settings);
            assert.deepEqual(read.view, written.view);
            assert.equal(read.state, written.state);
            assert.equal(read.tempo, written.tempo);
        }
    });

    test('the link names the level a run takes from the field\'s text', () => {
        const level = (text) => parseLink(formatLink({ settings: { ...DefaultSettings, levelText: text },
            state: null, view: DefaultView, tempo: 'sofort' })).settings.levelText;
        assert.deepEqual(['25', 'abc', '', '-3', '+9', '2147483648', '1,5'].map(level),
            ['20', '1', '1', '1', '9', '1', '1']);
        assert.equal(levelFromText('07'), 7);
    });

    test('a value out of range or not understood is ignored with a note; the rest still counts', () => {
        const cases = [
            ['level=99', 'Im Link ignoriert: level=99 (erlaubt: 1 bis 20)'],
            ['level=0', 'level=0'],
            ['level=7a', 'level=7a'],
            ['figur=kreis', 'figur=kreis'],
            ['farben=rot', 'farben=rot'],
            ['farbe=12345G', 'farbe=12345G'],
            ['farbe=FFF', 'farbe=FFF'],
            ['laenge=1e3', 'laenge=1e3'],
            ['winkel=45%C2%B0', 'winkel=45°'],
            ['faktor=0', 'faktor=0'],
            ['faktor=101', 'faktor=101'],
            ['aussehen=2', 'aussehen=2'],
            ['zufall=ja', 'zufall=ja'],
            ['zustand=4294967296', 'zustand=4294967296'],
            ['zustand=-1', 'zustand=-1'],
            ['lupe=3', 'lupe=3'],
            ['lupe=2097152', 'lupe=2097152'],
            ['lupe=0', 'lupe=0'],
            ['x=1', 'x=1 (erlaubt: 0 bis 0)'],
            ['y=1516', 'y=1516 (erlaubt: 0 bis 1515)', 'lupe=4'],
            ['tempo=eilig', 'tempo=eilig'],
            ['farbe', 'farbe='],
            ['groesse=3', 'Im Link ignoriert: groesse (unbekannter Schlüssel)'],
            ['level=%E0%A4%A', 'level=%E0%A4%A (nicht lesbar)'],
        ];
        for (const [bad, note, context] of cases) {
            // Another key beside the bad one is still taken.
            const other = (context ? `${context}&` : '') + (bad.startsWith('figur') ? 'faktor=9' : 'figur=hilbert');
            const link = parseLink(`#${bad}&${other}`);
            assert.equal(link.notes.length, 1, bad);
            assert.ok(link.notes[0].startsWith('Im Link ignoriert: '), link.notes[0]);
            assert.ok(link.notes[0].includes(note), `${bad}: ${link.notes[0]}`);
            const { notes, ...rest } = parseLink(`#${other}`);
            assert.deepEqual(notes, []);
            assert.deepEqual({ ...link, notes: [] }, { ...rest, notes: [] }, bad);
        }
    });

    test('a corner is checked against the link\'s own scale', () => {
        assert.deepEqual(parseLink('#x=1515&lupe=4&y=1515').view, { scale: 4, left: 1515, top: 1515 });
        const wrongScale = parseLink('#lupe=5&x=10');
        assert.deepEqual(wrongScale.view, DefaultView);
        assert.equal(wrongScale.notes.length, 2);
    });
});

describe('lupe', () => {
    const middle = { x: 252.5, y: 252.5 };

    test('a zoom keeps the picture point under the pointer, within the picture', () => {
        const cases = [
            [{ scale: 1, left: 0, top: 0 }, 1, middle, { scale: 2, left: 252, top: 252 }],
            [{ scale: 1, left: 0, top: 0 }, 1, { x: 0, y: 504.9 }, { scale: 2, left: 0, top: 504 }],
            [{ scale: 2, left: 252, top: 252 }, -1, middle, { scale: 1, left: 0, top: 0 }],
            [{ scale: 8, left: 1000, top: 3535 }, -1, { x: 10, y: 20 }, { scale: 4, left: 495, top: 1515 }],
            [{ scale: 4, left: 100, top: 200 }, 3, { x: 100, y: 50 }, { scale: 32, left: 1500, top: 1950 }],
            [{ scale: 1048576, left: 7, top: 9 }, 1, middle, { scale: 1048576, left: 7, top: 9 }],
            [{ scale: 2, left: 505, top: 0 }, 40, { x: 504, y: 0 }, { scale: 1048576, left: 529006088, top: 0 }],
        ];
        for (const [view, steps, at, expected] of cases)
            assert.deepEqual(zoomedView(view, steps, at), expected, JSON.stringify([view, steps, at]));
    });

    test('a move shifts the corner the other way and stops at the picture\'s edges', () => {
        const view = { scale: 4, left: 600, top: 10 };
        assert.deepEqual(movedView(view, { x: 100, y: -50 }), { scale: 4, left: 500, top: 60 });
        assert.deepEqual(movedView(view, { x: -5000, y: 50 }), { scale: 4, left: 1515, top: 0 });
        assert.deepEqual(movedView({ scale: 1, left: 0, top: 0 }, { x: 30, y: 30 }), { scale: 1, left: 0, top: 0 });
        assert.deepEqual(movedView(view, keyStep('ArrowLeft')), { scale: 4, left: 474, top: 10 });
        assert.deepEqual(movedView(view, keyStep('ArrowDown')), { scale: 4, left: 600, top: 136 });
        assert.equal(keyStep('Home'), null);
    });

    test('the map centres the view at the point clicked and frames where it lies', () => {
        assert.deepEqual(viewAtMap({ scale: 2, left: 0, top: 0 }, { x: 63, y: 0 }), { scale: 2, left: 253, top: 0 });
        assert.deepEqual(viewAtMap({ scale: 4, left: 0, top: 0 }, { x: 126, y: 125.9 }),
            { scale: 4, left: 1515, top: 1515 });
        const half = mapFrame({ scale: 2, left: 505, top: 0 });
        assert.deepEqual([half.x, half.y, half.width], [63, 0, 63]);
        assert.equal(mapFrame({ scale: 1048576, left: 0, top: 0 }).width, 5);
    });
});

