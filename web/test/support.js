// Helpers of the page's browser tests: a static server for build/web/, headless Chromium,
// the page's canvas pixels and the tool's PNG pixels of the same picture.

import { execFile } from 'node:child_process';
import { mkdtemp, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';
import { inflateSync } from 'node:zlib';

import puppeteer from 'puppeteer-core';

import { serve as serveFolder } from '../../scripts/serve-web.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
export const projectRoot = path.resolve(here, '../..');
const buildDir = process.env.TESSARIN_BUILD ?? path.join(projectRoot, 'build');
/// What the server serves: the built page, or another folder named by TESSARIN_WEB.
export const webRoot = process.env.TESSARIN_WEB ? path.resolve(process.env.TESSARIN_WEB) : path.join(buildDir, 'web');
export const traceTool = process.env.TESSARIN_TRACE ?? path.join(buildDir, 'tools', 'tessarin-trace');
export const chromium = process.env.CHROMIUM ?? '/usr/bin/chromium';

export const Side = 505;
/// The longest a test waits for the page.
export const Patience = 120000;

/// A plain static server of `root` on a free port of 127.0.0.1, with no special headers: the
/// one `scripts/dev web` runs.
export async function serve(root = webRoot) {
    const server = await serveFolder(root, 0);
    return {
        url: `http://127.0.0.1:${server.address().port}/`,
        close: () => new Promise((resolve) => server.close(resolve)),
    };
}

/// Headless Chromium, without a sandbox so that it runs as root.
export function launch() {
    return puppeteer.launch({
        executablePath: chromium,
        headless: true,
        args: ['--no-sandbox', '--disable-gpu', '--font-render-hinting=none'],
    });
}

/// A new tab at the page's address with `fragment` ("#figur=..." or ""), sized as asked, with
/// a touch screen where `hasTouch`.
/// Resolves once the engine is loaded and the address opened; the page's errors are collected
/// in `page.problems`.
export async function open(browser, baseUrl, fragment = '', { width = 1280, height = 800, hasTouch = false } = {}) {
    const page = await browser.newPage();
    page.problems = [];
    page.on('pageerror', (error) => page.problems.push(String(error)));
    page.on('console', (message) => {
        if (message.type() === 'error')
            page.problems.push(message.text());
    });
    await page.setViewport({ width, height, hasTouch });
    await page.goto(baseUrl + fragment, { waitUntil: 'load' });
    // The page opens its address in the same task as it makes its engine known.
    await page.waitForFunction(() => window.tessarinEngine !== undefined, { timeout: Patience });
    return page;
}

/// Waits until the page has drawn every run and view it was asked for.
export async function waitDone(page, timeout = Patience) {
    await page.waitForFunction(() => document.body.dataset.run === 'done', { timeout, polling: 20 });
}

/// Waits until the engine says that a run is under way.
export async function waitRunning(page, timeout = Patience) {
    await page.waitForFunction(() => window.tessarinEngine?.running === true, { timeout, polling: 5 });
}

/// The canvas's pixels as RGBA bytes, read with getImageData; from the engine where a worker
/// holds the canvas.
export async function canvasPixels(page) {
    const base64 = await page.evaluate(() => {
        const canvas = document.getElementById('Canvas');
        let data;
        try {
            data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
        } catch {
            data = window.tessarinEngine.picture().data;
        }
        let text = '';
        for (let i = 0; i < data.length; i += 0x8000)
            text += String.fromCharCode(...data.subarray(i, i + 0x8000));
        return btoa(text);
    });
    return new Uint8Array(Buffer.from(base64, 'base64'));
}

/// The address's fragment as the page keeps it.
export function fragmentOf(page) {
    return page.evaluate(() => location.hash);
}

/// Decodes an 8-bit PNG (grey, RGB, palette or RGBA, not interlaced) into RGBA bytes.
export function decodePng(bytes) {
    const signature = [137, 80, 78, 71, 13, 10, 26, 10];
    if (!signature.every((b, i) => bytes[i] === b))
        throw new Error('no PNG');
    let width = 0;
    let height = 0;
    let type = 0;
    let palette = null;
    const data = [];
    for (let at = 8; at < bytes.length;) {
        const length = bytes.readUInt32BE(at);
        const name = bytes.toString('latin1', at + 4, at + 8);
        const chunk = bytes.subarray(at + 8, at + 8 + length);
        if (name === 'IHDR') {
            width = chunk.readUInt32BE(0);
            height = chunk.readUInt32BE(4);
            type = chunk[9];
            if (chunk[8] !== 8 || chunk[12] !== 0)
                throw new Error('only 8-bit PNGs without interlacing');
        } else if (name === 'PLTE') {
            palette = chunk;
        } else if (name === 'IDAT') {
            data.push(chunk);
        }
        at += 12 + length;
    }
    const channels = { 0: 1, 2: 3, 3: 1, 4: 2, 6: 4 }[type];
    const raw = inflateSync(Buffer.concat(data));
    const stride = width * channels;
    const rows = new Uint8Array(stride * height);
    for (let y = 0; y < height; ++y) {
        const filter = raw[y * (stride + 1)];
        const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
        for (let x = 0; x < stride; ++x) {
            const left = x >= channels ? rows[y * stride + x - channels] : 0;
            const up = y > 0 ? rows[(y - 1) * stride + x] : 0;
            const corner = x >= channels && y > 0 ? rows[(y - 1) * stride + x - channels] : 0;
            let value = line[x];
            if (filter === 1) value += left;
            else if (filter === 2) value += up;
            else if (filter === 3) value += (left + up) >> 1;
            else if (filter === 4) {
                const p = left + up - corner;
                const pa = Math.abs(p - left);
                const pb = Math.abs(p - up);
                const pc = Math.abs(p - corner);
                value += pa <= pb && pa <= pc ? left : pb <= pc ? up : corner;
            }
            rows[y * stride + x] = value & 0xff;
        }
    }
    const rgba = new Uint8Array(width * height * 4);
    for (let i = 0; i < width * height; ++i) {
        const s = rows.subarray(i * channels, (i + 1) * channels);
        const pixel = type === 0 ? [s[0], s[0], s[0], 255]
            : type === 2 ? [s[0], s[1], s[2], 255]
                : type === 3 ? [palette[s[0] * 3], palette[s[0] * 3 + 1], palette[s[0] * 3 + 2], 255]
                    : type === 4 ? [s[0], s[0], s[0], s[1]] : [s[0], s[1], s[2], s[3]];
        rgba.set(pixel, i * 4);
    }
    return { width, height, pixels: rgba };
}

/// The tool's arguments that draw what a link of these settings, state and view shows.
export function toolArguments({ settings, state, view }) {
    const args = ['--figure', settings.figure, '--level', settings.levelText, '--colors', settings.colors,
        '--line-color', '#' + settings.lineColor.toString(16).padStart(6, '0'),
        '--length', settings.lengthText, '--angle', settings.angleText, '--factor', String(settings.scalePosition)];
    if (settings.treeLook)
        args.push('--tree-look');
    if (settings.randomScaling)
        args.push('--random-scaling');
    if (state !== null && state !== undefined)
        args.push('--seed', String(state));
    if (view && view.scale > 1)
        args.push('--scale', String(view.scale), '--view', `${view.left},${view.top},${Side},${Side}`);
    return args;
}

/// The tool's PNG of the picture these arguments name, as RGBA bytes.
export async function toolPixels(args) {
    const folder = await mkdtemp(path.join(tmpdir(), 'tessarin-web-'));
    try {
        const output = path.join(folder, 'picture.png');
        await promisify(execFile)(traceTool, [...args, '--format', 'png', '--output', output]);
        return decodePng(await readFile(output)).pixels;
    } finally {
        await rm(folder, { recursive: true, force: true });
    }
}

/// The first pixel where two RGBA pictures differ, as "x,y: a != b"; null when they are equal.
export function firstDifference(a, b) {
    if (a.length !== b.length)
        return `sizes ${a.length} != ${b.length}`;
    for (let i = 0; i < a.length; ++i) {
        if (a[i] !== b[i]) {
            const pixel = i >> 2;
            const at = (p) => Array.from(p.subarray(pixel * 4, pixel * 4 + 4)).join(' ');
            return `${pixel % Side},${Math.floor(pixel / Side)}: ${at(a)} != ${at(b)}`;
        }
    }
    return null;
}
