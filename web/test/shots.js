// Screenshots of the page in Chromium at a laptop's and a phone's size:
// node shots.js [FOLDER] (default /work/web-shots).

import { mkdir } from 'node:fs/promises';
import path from 'node:path';

import { launch, open, serve, waitDone } from './support.js';

const folder = process.argv[2] ?? '/work/web-shots';
const sizes = [[1280, 800], [360, 740]];
const pictures = {
    baum: '#figur=baum',
    schneeflocke: '#figur=schneeflocke&level=6&farben=level',
    'hilbert-lupe': `#figur=hilbert&level=20&farben=bunt&zustand=1&lupe=1048576&x=${505 * 524288 - 252}` +
        `&y=${505 * 524288 - 252}`,
};

await mkdir(folder, { recursive: true });
const server = await serve();
const browser = await launch();
try {
    for (const [width, height] of sizes) {
        for (const [name, fragment] of Object.entries(pictures)) {
            const page = await open(browser, server.url, fragment, { width, height });
            await waitDone(page);
            const file = path.join(folder, `${name}-${width}x${height}.png`);
            await page.screenshot({ path: file });
            console.log(file);
            await page.close();
        }
    }
} finally {
    await browser.close();
    await server.close();
}
