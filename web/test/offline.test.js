// Once loaded, the page works without its server: the service worker answers from the files it
// kept, and the figures still draw what the tool draws.

import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { parseLink } from '../link.js';
import { canvasPixels, firstDifference, launch, open, serve, toolArguments, toolPixels, waitDone } from './support.js';

let browser;

before(async () => {
    browser = await launch();
});

after(async () => {
    await browser?.close();
});

test('once loaded, the page opens and draws with its server gone', async () => {
    const server = await serve();
    const page = await open(browser, server.url, '', { width: 900, height: 600 });
    // Kept once the service worker is active and holds the page.
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
    await server.close();

    const fragment = '#figur=hilbert&level=6&farben=bunt&zustand=77';
    await page.evaluate((hash) => history.replaceState(null, '', hash), fragment);
    await page.reload({ waitUntil: 'load' });
    await page.waitForFunction(() => window.tessarinEngine !== undefined, { timeout: 30000 });
    await waitDone(page);
    const [shown, drawn] = await Promise.all([canvasPixels(page), toolPixels(toolArguments(parseLink(fragment)))]);
    assert.equal(firstDifference(shown, drawn), null, 'the page drawn offline against the tool');
    await page.close();
});
