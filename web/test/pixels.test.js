// The page draws what the tool draws, byte for byte: each figure in each colour mode, the tree's
// look and random options, levels from 1 to 20, another line colour, magnified views up to
// 2^20, and runs cancelled at a given call. Each case is opened as a link in one tab, as a user
// opens one address after another, and its canvas is compared with the tool's PNG.

import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { parseLink } from '../link.js';
import { canvasPixels, firstDifference, launch, open, serve, toolArguments, toolPixels, waitDone } from './support.js';

const Cases = [
    // Each figure in each colour mode, at levels 1, 5, 12 and 20.
    'figur=baum&level=1&farben=eine&zustand=1',
    'figur=baum&level=5&farben=level&zustand=2',
    'figur=baum&level=12&farben=bunt&zustand=3',
    'figur=baum&level=20&farben=eine&zustand=4',
    'figur=dreiecke&level=1&farben=bunt&zustand=5',
    'figur=dreiecke&level=5&farben=eine&zustand=6',
    'figur=dreiecke&level=12&farben=level&zustand=7',
    'figur=dreiecke&level=20&farben=bunt&zustand=8',
    'figur=hilbert&level=1&farben=level&zustand=9',
    'figur=hilbert&level=5&farben=bunt&zustand=10',
    'figur=hilbert&level=12&farben=eine&zustand=11',
    'figur=hilbert&level=20&farben=bunt&zustand=12',
    'figur=hilbert&level=20&farben=level&zustand=13',
    'figur=schneeflocke&level=1&farben=eine&zustand=14',
    'figur=schneeflocke&level=5&farben=level&zustand=15',
    'figur=schneeflocke&level=12&farben=bunt&zustand=16',
    'figur=schneeflocke&level=20&farben=level&zustand=17',
    // The tree's look (wide lines), random angles and random shortening, its lengths and factor.
    'figur=baum&level=12&aussehen=1&zustand=18',
    'figur=baum&level=20&farben=bunt&aussehen=1&zustand=19',
    'figur=baum&level=12&winkel=0&zufall=1&zustand=20',
    'figur=baum&level=20&farben=level&winkel=0&zufall=1&aussehen=1&zustand=4294967295',
    'figur=baum&level=9&laenge=220&winkel=30&faktor=73&zustand=21',
    // Another line colour.
    'figur=baum&level=10&farbe=c03050&zustand=22',
    'figur=schneeflocke&level=6&farbe=1e90ff&zustand=23',
    // Magnified views, up to 2^20.
    'figur=baum&level=12&aussehen=1&lupe=64&x=15000&y=20000&zustand=24',
    'figur=dreiecke&level=20&farben=level&lupe=1024&x=258000&y=258000&zustand=25',
    'figur=hilbert&level=20&farben=bunt&lupe=4&x=700&y=900&zustand=26',
    'figur=hilbert&level=20&farben=eine&lupe=1048576&x=264241152&y=264241152&zustand=27',
    'figur=schneeflocke&level=20&farben=bunt&lupe=1048576&x=132120576&y=396361728&zustand=28',
];

// Runs cancelled at a call, as the tool's --cancel-at: in a tree, in the Hilbert curves' sparse
// and in their dense orders, and in a magnified view drawn again up to the cancel. At each of
// these calls a cancel one call later leaves other pixels.
const Cancelled = [
    ['figur=baum&level=8&farben=bunt&zustand=29', 100],
    ['figur=hilbert&level=20&farben=bunt&zustand=30', 5000],
    ['figur=hilbert&level=20&farben=bunt&zustand=30', 3000017],
    ['figur=baum&level=8&farben=bunt&lupe=4&x=500&y=1200&zustand=31', 60],
];

let server;
let browser;
let page;

before(async () => {
    server = await serve();
    browser = await launch();
    page = await open(browser, server.url, '', { width: 900, height: 600 });
    await waitDone(page);
});

after(async () => {
    await browser?.close();
    await server?.close();
});

/// Opens `fragment` in the tab, cancelled at `cancelAt` if given, and compares the canvas with
/// the tool's picture of the same link.
async function assertSameAsTool(fragment, cancelAt) {
    await page.evaluate((hash, call) => {
        if (call !== undefined)
            window.tessarinEngine.cancelAt(call);
        location.hash = hash;
    }, fragment, cancelAt);
    await waitDone(page);
    const link = parseLink('#' + fragment);
    assert.deepEqual(link.notes, [], fragment);
    const args = toolArguments(link);
    if (cancelAt !== undefined)
        args.push('--cancel-at', String(cancelAt));
    const [shown, drawn] = await Promise.all([canvasPixels(page), toolPixels(args)]);
    assert.equal(firstDifference(shown, drawn), null, `canvas against the tool for #${fragment}`);
}

test('the canvas equals the tool\'s PNG for every figure, colour mode, option, level and view', async () => {
    for (const fragment of Cases)
        await assertSameAsTool(fragment);
});

test('a run cancelled at a given call equals the tool\'s run cancelled there', async () => {
    for (const [fragment, call] of Cancelled)
        await assertSameAsTool(fragment, call);
});
