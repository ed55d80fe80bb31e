// The page in headless Chromium: its German texts, the window's keys, runs during runs, the
// Lupe and the link, the canvas compared with the tool's PNG of the same picture.

import assert from 'node:assert/strict';
import { mkdtemp, readdir, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import { parseLink } from '../link.js';
import { zoomedView } from '../lupe.js';
import {
    canvasPixels, decodePng, firstDifference, fragmentOf, launch, open, serve, toolArguments, toolPixels, waitDone,
    waitRunning,
} from './support.js';

/// At this size the picture is shown at its own 505 x 505 pixels, one a CSS pixel.
const Exact = { width: 900, height: 600 };

let server;
let browser;

before(async () => {
    server = await serve();
    browser = await launch();
});

after(async () => {
    await browser?.close();
    await server?.close();
});

function openPage(fragment = '', size = Exact) {
    return open(browser, server.url, fragment, size);
}

function engineState(page) {
    return page.evaluate(() => {
        const engine = window.tessarinEngine;
        return { running: engine.running, depth: engine.depth, run: document.body.dataset.run };
    });
}

/// The canvas equals the tool's PNG of what the page's own address names.
async function assertShowsItsLink(page) {
    await waitDone(page);
    const link = parseLink(await fragmentOf(page));
    assert.deepEqual(link.notes, []);
    assert.notEqual(link.state, null, 'the address names the random state');
    const [shown, drawn] = await Promise.all([canvasPixels(page), toolPixels(toolArguments(link))]);
    assert.equal(firstDifference(shown, drawn), null, `canvas against the tool for ${await fragmentOf(page)}`);
    return link;
}

function text(page, selector) {
    return page.$eval(selector, (element) => element.textContent.trim());
}

describe('German texts and controls', () => {
    test('every control has the window\'s German caption; the tree group only for the tree', async () => {
        const page = await openPage();
        assert.equal(await page.$eval('html', (html) => html.lang), 'de');
        assert.equal(await page.title(), 'Tessarin - 5.0');
        const labels = await page.$$eval('label, legend, button, option, #CopyrightLabel',
            (elements) => elements.map((element) => element.textContent.trim()));
        for (const caption of ['Binärer Baum', 'Sierpinski-Dreiecke', 'Hilbert-Kurve', 'Kochsche Schneeflocke',
            'Zeichnen', 'Abbrechen', 'Grundkonfiguration', 'Maximales Level', 'Farbe ändern', 'Einfarbig',
            'Eine Farbe pro Level', 'Komplett bunt', 'Baumkonfiguration', 'Anfangslänge', 'Winkel (0=Zufall)',
            'Verkürzungsfaktor', 'Baumaussehen', 'zufällige Verkürzung', 'Tempo', 'Sofort', 'Schnell', 'Mittel',
            'Langsam', 'Bild speichern', 'Bild kopieren', 'Link kopieren', 'Info', '© 2026 Tessarin-Team'])
            assert.ok(labels.includes(caption), caption);
        assert.deepEqual(await page.$$eval('#Label5, #Label6', (ends) => ends.map((end) => end.textContent)), ['0', '1']);
        assert.deepEqual(await page.$eval('#LevelSpinEdit', (field) => [field.value, field.maxLength]), ['7', 2]);

        const treeShown = () => page.$eval('#BinaryTreeConfig', (group) => group.checkVisibility());
        assert.equal(await treeShown(), true);
        for (const [figure, shown] of [['hilbert', false], ['koch', false], ['sierpinski', false], ['tree', true]]) {
            await page.click(`input[name="figure"][value="${figure}"]`);
            assert.equal(await treeShown(), shown, figure);
        }
        await page.close();
    });

    test('the number fields take digits, signs and the comma, step by 1 and come into bounds', async () => {
        const page = await openPage();
        const value = (id) => page.$eval(`#${id}`, (field) => field.value);
        const retype = async (id, typed) => {
            await page.click(`#${id}`, { count: 3 });
            await page.keyboard.press('Backspace');
            await page.type(`#${id}`, typed);
        };
        await retype('LevelSpinEdit', 'a1x9');
        assert.equal(await value('LevelSpinEdit'), '19');
        await page.keyboard.press('ArrowUp');
        await page.keyboard.press('ArrowUp');
        assert.equal(await value('LevelSpinEdit'), '20');
        await retype('LevelSpinEdit', '0');
        await page.keyboard.press('ArrowDown');
        assert.equal(await value('LevelSpinEdit'), '1');
        await retype('LevelSpinEdit', '25');
        await page.keyboard.press('Tab');
        assert.equal(await value('LevelSpinEdit'), '20', 'brought into bounds when it loses the focus');
        assert.match(await fragmentOf(page), /level=20/);

        await retype('LengthSpinEdit', '-1,5e+');
        assert.equal(await value('LengthSpinEdit'), '-1,5+');
        await page.keyboard.press('ArrowUp');
        assert.equal(await value('LengthSpinEdit'), '1', 'text that is no number reads as 0');
        await retype('AngleSpinEdit', '2147483647');
        await page.keyboard.press('ArrowUp');
        assert.equal(await value('AngleSpinEdit'), '-2147483648', 'an unbounded field wraps round');
        assert.match(await fragmentOf(page), /laenge=1&winkel=-2147483648/);

        // The arrow buttons step the field they belong to and leave the focus in it.
        await page.click('#LevelSpinEdit + .arrows button[data-step="-1"]');
        assert.equal(await value('LevelSpinEdit'), '19');
        assert.equal(await page.evaluate(() => document.activeElement.id), 'LevelSpinEdit');

        await page.focus('#TrackBar1');
        await page.keyboard.press('PageUp');
        await page.keyboard.press('ArrowLeft');
        assert.equal(await page.$eval('#TrackBar1', (slider) => [slider.value, slider.title].join(' ')), '51 0,51');
        assert.match(await fragmentOf(page), /faktor=51/);
        await page.close();
    });

    test('Info: a modal German dialog; the figure draws on behind it; Enter and Esc close it', async () => {
        const page = await openPage('#figur=baum&level=20&tempo=langsam');
        await waitRunning(page);
        await page.click('#InfoButton');
        assert.equal(await page.$eval('#InfoBox', (dialog) => dialog.open), true);
        assert.equal(await page.$eval('#InfoLabel', (label) => label.innerText),
            'Tessarin - Version 5.0\n© 2026 Tessarin-Team');
        assert.match(await page.$eval('#Memo1', (memo) => memo.value), /^LIZENZBEDINGUNGEN \n=================\n\n1\. /);
        assert.equal(await page.evaluate(() => document.activeElement.id), 'OKButton');
        await page.keyboard.press('Enter');
        assert.equal(await page.$eval('#InfoBox', (dialog) => dialog.open), false);
        // Esc closes the dialog and leaves the run alone.
        await page.click('#InfoButton');
        await page.keyboard.press('Escape');
        assert.equal(await page.$eval('#InfoBox', (dialog) => dialog.open), false);
        assert.equal((await engineState(page)).running, true);
        await page.close();
    });
});

describe('Enter and Esc', () => {
    test('Enter clicks the focused button, or Zeichnen from a control that is neither; a nested run', async () => {
        const page = await openPage('', Exact);
        await page.select('#Tempo', 'langsam');
        await page.click('#LevelSpinEdit', { count: 3 });
        await page.type('#LevelSpinEdit', '20');
        await page.keyboard.press('Enter');
        await page.focus('#RandomSkalingCheckBox');
        await page.keyboard.down('Shift');
        await page.keyboard.press('Enter');
        await page.keyboard.up('Shift');
        // Everything sent has been worked off: neither key started a run.
        await waitDone(page);
        assert.equal(await page.evaluate(() => window.tessarinEngine.hasRun), false,
            'Enter in a field and Shift+Enter start nothing');

        assert.equal(await page.$eval('#StartButton', (button) => button.classList.contains('default')), true);
        await page.keyboard.press('Enter');
        await waitRunning(page);
        assert.equal((await engineState(page)).depth, 1);

        // Esc in a field leaves the run alone: Zeichnen, taking Enter as the focused button,
        // nests a second run inside it.
        await page.focus('#AngleSpinEdit');
        await page.keyboard.press('Escape');
        await page.focus('#StartButton');
        await page.keyboard.press('Enter');
        await page.waitForFunction(() => window.tessarinEngine.depth === 2, { timeout: 30000 });

        // From the tempo choice Esc cancels both.
        await page.focus('#Tempo');
        await page.keyboard.press('Escape');
        await waitDone(page);
        assert.deepEqual(await engineState(page), { running: false, depth: 0, run: 'done' });

        // A focused button takes Enter itself: Info opens, nothing is drawn.
        await page.focus('#InfoButton');
        assert.equal(await page.$eval('#StartButton', (button) => button.classList.contains('default')), false);
        await page.keyboard.press('Enter');
        assert.equal(await page.$eval('#InfoBox', (dialog) => dialog.open), true);
        assert.equal((await engineState(page)).running, false);
        await page.close();
    });

    test('a colour mode chosen during a run reaches it at once', async () => {
        const page = await openPage('#figur=hilbert&level=8&tempo=mittel&farben=eine&zustand=7');
        await waitRunning(page);
        const colours = () => page.evaluate(() => {
            const seen = new Set();
            const data = window.tessarinEngine.picture().data;
            for (let i = 0; i < data.length; i += 4)
                seen.add((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]);
            return seen.size;
        });
        assert.ok(await colours() <= 2, 'paper and one colour');
        await page.click('#MoreColorRadioButton');
        await page.waitForFunction(() => {
            const data = window.tessarinEngine.picture().data;
            const seen = new Set();
            for (let i = 0; i < data.length; i += 4)
                seen.add((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]);
            return seen.size > 4;
        }, { timeout: 60000, polling: 50 });
        assert.equal((await engineState(page)).depth, 1, 'the same run, not a new one');
        await page.click('#CancelButton');
        await waitDone(page);
        // Drawn so, the run cannot be drawn again as SVG: the page says why, in German.
        await page.select('#SaveFormat', 'svg');
        await page.click('#SaveButton');
        await page.waitForFunction(() => !document.getElementById('Status').hidden);
        assert.equal(await text(page, '#Status'), 'Während der Zeichnung wurde die Farbgebung („Einfarbig“, ' +
            '„Eine Farbe pro Level“, „Komplett bunt“) geändert, eine Einstellung, die die Figur beim Zeichnen liest. ' +
            'Als PNG speichern');
        await page.close();
    });
});

describe('Lupe', () => {
    test('wheel, keys and drag move the view; the link follows; the canvas is the tool\'s view', async () => {
        const page = await openPage('#figur=hilbert&level=7&farben=level&zustand=42');
        await assertShowsItsLink(page);
        const box = await page.$eval('#PaintBox', (element) => element.getBoundingClientRect().toJSON());
        assert.equal(box.width, 505);
        // Whole pixels of the page at whole pixels of the picture: the browser gives the
        // pointer's place in whole pixels.
        const at = (x, y) => [Math.ceil(box.x) + x, Math.ceil(box.y) + y];
        const step = async (action) => {
            const before = await fragmentOf(page);
            await action();
            await page.waitForFunction((old) => location.hash !== old, { timeout: 20000 }, before);
            return (await assertShowsItsLink(page)).view;
        };
        const withControl = (...keys) => async () => {
            await page.keyboard.down('Control');
            for (const key of keys)
                await page.keyboard.press(key);
            await page.keyboard.up('Control');
        };

        // One notch towards the screen: twice as large about the pointer.
        await page.mouse.move(...at(100, 300));
        assert.deepEqual(await step(() => page.mouse.wheel({ deltaY: -100 })), { scale: 2, left: 100, top: 300 });
        assert.equal(await text(page, '#ScaleMark'), 'Lupe 2×');
        assert.equal(await page.$eval('#OverviewMap', (map) => map.hidden), false);

        assert.deepEqual(await step(withControl('ArrowRight', 'ArrowDown')), { scale: 2, left: 226, top: 426 });

        // A drag moves the picture with the hand; drawn for where it is let go.
        assert.deepEqual(await step(async () => {
            await page.mouse.move(...at(300, 300));
            await page.mouse.down();
            await page.mouse.move(...at(250, 280), { steps: 4 });
            await page.mouse.move(...at(200, 260), { steps: 4 });
            await page.mouse.up();
        }), { scale: 2, left: 326, top: 466 });

        assert.deepEqual(await step(withControl('+')), { scale: 4, left: 904, top: 1184 });
        // A click in the map shows the view of the same scale centred there: the map's middle
        // column, and a row 100 of its 126 down, within a map pixel (16 picture pixels).
        const centred = await step(async () => {
            const map = await page.$eval('#OverviewMap', (element) => element.getBoundingClientRect().toJSON());
            await page.mouse.click(Math.ceil(map.x) + 1 + 63, Math.ceil(map.y) + 1 + 100);
        });
        assert.equal(centred.scale, 4);
        assert.ok(Math.abs(centred.left - 758) <= 16 && Math.abs(centred.top - 1351) <= 16, JSON.stringify(centred));
        assert.deepEqual(await step(withControl('-')), zoomedView(centred, -1, { x: 252.5, y: 252.5 }));

        assert.deepEqual(await step(withControl('0')), { scale: 1, left: 0, top: 0 });
        assert.equal(await page.$eval('#ScaleMark', (mark) => mark.hidden), true);
        await page.close();
    });

    test('a pinch zooms about the fingers\' middle and two fingers move the view', async () => {
        const page = await openPage('#figur=hilbert&level=6&farben=bunt&zustand=11', { ...Exact, hasTouch: true });
        await assertShowsItsLink(page);
        const box = await page.$eval('#PaintBox', (element) => element.getBoundingClientRect().toJSON());
        const touch = await page.createCDPSession();
        const fingers = (type, points) => touch.send('Input.dispatchTouchEvent', {
            type, touchPoints: points.map(([x, y], id) => ({ x: box.x + x, y: box.y + y, id })),
        });
        await fingers('touchStart', [[200, 250], [300, 250]]);
        for (const spread of [20, 40, 50])
            await fingers('touchMove', [[200 - spread, 250], [300 + spread, 250]]);
        for (const by of [10, 25, 40])
            await fingers('touchMove', [[150 - by, 250], [350 - by, 250]]);
        await fingers('touchEnd', []);
        const link = await assertShowsItsLink(page);
        assert.deepEqual(link.view, { scale: 2, left: 290, top: 250 });
        await page.close();
    });

    test('a drag at a paced tempo is drawn where it is let go', async () => {
        const page = await openPage('#figur=schneeflocke&level=6&farben=bunt&zustand=3&lupe=8&x=1500&y=1000&tempo=mittel');
        let link = await assertShowsItsLink(page);
        const box = await page.$eval('#PaintBox', (element) => element.getBoundingClientRect().toJSON());
        await page.mouse.move(box.x + 100, box.y + 100);
        await page.mouse.down();
        await page.mouse.move(box.x + 160, box.y + 130, { steps: 5 });
        await page.mouse.up();
        link = await assertShowsItsLink(page);
        assert.deepEqual(link.view, { scale: 8, left: 1440, top: 970 });
        await page.close();
    });

    test('an empty view shows the hint over the paper', async () => {
        const page = await openPage('#figur=schneeflocke&level=3&zustand=1&lupe=2&x=252&y=252');
        await assertShowsItsLink(page);
        assert.equal(await page.$eval('#EmptyViewHint', (hint) => hint.hidden), true, 'lines in sight: no hint');
        await page.evaluate(() => { location.hash = '#figur=schneeflocke&level=3&zustand=1&lupe=1048576&x=0&y=0'; });
        await page.waitForFunction(() => !document.getElementById('EmptyViewHint').hidden);
        await assertShowsItsLink(page);
        assert.match(await text(page, '#EmptyViewHint'), /^Dieser Ausschnitt enthält keine Linie der Figur\./);
        await page.close();
    });
});

describe('link', () => {
    test('a bad value gives a German note and the default', async () => {
        const page = await openPage('#figur=dreiecke&level=99&farben=level&zustand=5');
        const link = await assertShowsItsLink(page);
        assert.equal(await text(page, '#LinkNotes'), 'Im Link ignoriert: level=99 (erlaubt: 1 bis 20)');
        assert.equal(await page.$eval('#LevelSpinEdit', (field) => field.value), '7');
        assert.equal(link.settings.levelText, '7');
        assert.equal(link.settings.figure, 'sierpinski');
        assert.deepEqual(page.problems, []);
        await page.close();
    });

    test('a link opens the same picture: random tree, its own state, and again from the address', async () => {
        const fragment = '#figur=baum&level=9&farben=bunt&farbe=1060A0&laenge=120&winkel=0&faktor=70&aussehen=0' +
            '&zufall=1&lupe=2&x=200&y=100';
        const page = await openPage(fragment);
        const link = await assertShowsItsLink(page);
        assert.equal(link.settings.lineColor, 0x1060a0);
        assert.equal(link.settings.angleText, '0');
        assert.deepEqual(link.view, { scale: 2, left: 200, top: 100 });
        const shown = await canvasPixels(page);

        // The page's own address, state included, opens the same pixels in a new tab.
        const again = await openPage(await fragmentOf(page));
        await assertShowsItsLink(again);
        assert.equal(firstDifference(await canvasPixels(again), shown), null);

        // A new address in the same tab draws what it names.
        await again.evaluate(() => { location.hash = '#figur=baum&level=6&aussehen=1&zustand=99&tempo=schnell'; });
        await again.waitForFunction(() => location.hash.includes('aussehen=1') && location.hash.includes('level=6'));
        const other = await assertShowsItsLink(again);
        assert.equal(other.settings.treeLook, true);
        assert.equal(other.state, 99);
        assert.equal(await again.$eval('#TreeColorCheckBox', (box) => box.checked), true);
        await page.close();
        await again.close();
    });
});

describe('saving', () => {
    test('Bild speichern writes the view as PNG, and as SVG where the run can be drawn again', async () => {
        const page = await openPage('#figur=dreiecke&level=5&farben=bunt&zustand=8&lupe=2&x=100&y=200');
        await assertShowsItsLink(page);
        const folder = await mkdtemp(path.join(tmpdir(), 'tessarin-saved-'));
        try {
            const cdp = await page.createCDPSession();
            await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: folder });
            const saved = async (name) => {
                await page.waitForFunction(() => !document.getElementById('Status').hidden);
                for (const deadline = Date.now() + 60000; Date.now() < deadline;) {
                    const files = await readdir(folder);
                    if (files.includes(name))
                        return readFile(path.join(folder, name));
                    await new Promise((resolve) => setTimeout(resolve, 50));
                }
                throw new Error(`${name} was not saved`);
            };
            await page.click('#SaveButton');
            const png = decodePng(await saved('tessarin-dreiecke-5.png'));
            assert.deepEqual([png.width, png.height], [505, 505]);
            assert.equal(firstDifference(png.pixels, await canvasPixels(page)), null);
            assert.equal(await text(page, '#Status'), 'Gespeichert: tessarin-dreiecke-5.png');

            await page.select('#SaveFormat', 'svg');
            await page.click('#SaveButton');
            const svg = (await saved('tessarin-dreiecke-5.svg')).toString('utf8');
            assert.match(svg, /<svg[^>]*>/);
            assert.match(svg, /<(line|path|polyline)\b/);
        } finally {
            await rm(folder, { recursive: true, force: true });
            await page.close();
        }
    });
});

