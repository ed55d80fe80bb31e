#!/usr/bin/env node
// The web page against the desktop tool, and the page's responsiveness, measured in headless
// Chromium on this machine. Needs the page built (scripts/dev web) and the tool
// (build/tools/tessarin-trace), and the browser tests' packages (npm ci in web/test).
//   node bench/web/page-bench.mjs figures      each figure at level 20 in each colour mode
//   node bench/web/page-bench.mjs views        the Lupe's views of view-bench, page and tool
//   node bench/web/page-bench.mjs responsive   frame gaps during runs, Esc to the run's end
//   node bench/web/page-bench.mjs              all three
// Times are medians of a few runs; ratios are the page's time over the tool's.
import { execFile } from 'node:child_process';
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { promisify } from 'node:util';

import { launch, open, serve, Side, traceTool, waitDone } from '../../web/test/support.js';

const Seed = 20240501;
const Repeats = 5;
const toolTime = process.env.TESSARIN_TOOL_TIME ?? path.join(path.dirname(traceTool), '..', 'bench', 'tool-time');
const Figures = { tree: 'baum', sierpinski: 'dreiecke', hilbert: 'hilbert', koch: 'schneeflocke' };
const Modes = { one: 'eine', level: 'level', more: 'bunt' };

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const worst = (values) => Math.max(...values);
const ms = (value) => value.toFixed(1).padStart(8);

function link({ figure, mode, level = 20, scale = 1, left = 0, top = 0, tempo = 'sofort' }) {
    let fragment = `#figur=${Figures[figure]}&level=${level}&farben=${Modes[mode]}&zustand=${Seed}&tempo=${tempo}`;
    if (scale > 1)
        fragment += `&lupe=${scale}&x=${left}&y=${top}`;
    return fragment;
}

/// The tool's time to draw the same picture and write it as BMP, in its process without the
/// process's start: the least of a few runs (bench/ToolTime.cpp).
async function toolMs({ figure, mode, level = 20, scale = 1, left = 0, top = 0 }, folder) {
    const args = ['--figure', figure, '--level', String(level), '--colors', mode, '--seed', String(Seed),
        '--format', 'bmp', '--output', path.join(folder, 'picture.bmp')];
    if (scale > 1)
        args.push('--scale', String(scale), '--view', `${left},${top},${Side},${Side}`);
    const { stdout } = await promisify(execFile)(toolTime, args);
    return Number(stdout);
}

/// The page's time for a run it is asked for by `ask` (in the page), from the request to
/// "done": the wall time the page saw, and the run's own time in the worker.
async function pageRun(page, ask) {
    return page.evaluate(async (askText) => {
        const engine = window.tessarinEngine;
        const done = () => new Promise((resolve) => {
            const observer = new MutationObserver(() => {
                if (document.body.dataset.run === 'done') {
                    observer.disconnect();
                    resolve(performance.now());
                }
            });
            observer.observe(document.body, { attributes: true, attributeFilter: ['data-run'] });
        });
        const finished = done();
        const start = performance.now();
        new Function('engine', askText)(engine);
        const end = await finished;
        return { wall: end - start, worker: engine.runMs, stretch: engine.stretchMs };
    }, ask);
}

async function figures(browser, url, folder) {
    console.log('Each figure at level 20, page against tool (ms; the page from the request to "done", and its run in the worker)');
    console.log('case                      page wall  page run     tool  run ratio  wall ratio  longest stretch');
    for (const figure of Object.keys(Figures)) {
        for (const mode of Object.keys(Modes)) {
            const page = await open(browser, url, link({ figure, mode }));
            await waitDone(page);
            const runs = [];
            for (let i = 0; i < Repeats; ++i)
                runs.push(await pageRun(page, 'engine.start()'));
            await page.close();
            const tool = await toolMs({ figure, mode }, folder);
            const wall = median(runs.map((r) => r.wall));
            const run = median(runs.map((r) => r.worker));
            console.log(`${(figure + '/' + mode + '/20').padEnd(24)} ${ms(wall)} ${ms(run)} ${ms(tool)}` +
                ` ${(run / tool).toFixed(2).padStart(10)} ${(wall / tool).toFixed(2).padStart(11)}` +
                ` ${ms(worst(runs.map((r) => r.stretch)))}`);
        }
    }
}

/// Views as view-bench spreads them: a grid over the magnified picture.
function viewsAt(scale) {
    const picture = Side * scale;
    const within = (corner) => Math.max(0, Math.min(picture - Side, Math.round(corner)));
    return [0.1, 0.3, 0.5, 0.7, 0.9].map((f, i) => ({
        scale, left: within(picture * f - Side / 2), top: within(picture * [0.5, 0.2, 0.5, 0.8, 0.35][i] - Side / 2),
    }));
}

async function views(browser, url, folder) {
    console.log('Lupe views at level 20, page against tool: medians over 5 views (ms); the page from the request');
    console.log('to "done" (worst too) and its run in the worker; ratios of the page\'s run and of its wall time');
    console.log('case                      page wall  worst   page run   tool   run ratio  wall ratio');
    let slowest = 0;
    for (const figure of Object.keys(Figures)) {
        for (const mode of Object.keys(Modes)) {
            const page = await open(browser, url, link({ figure, mode }));
            await waitDone(page);
            for (const scale of [4, 1024, 1048576]) {
                const walls = [];
                const runs = [];
                const toolTimes = [];
                for (const view of viewsAt(scale)) {
                    const run = await pageRun(page,
                        `engine.requestView({ scale: ${view.scale}, left: ${view.left}, top: ${view.top} })`);
                    walls.push(run.wall);
                    runs.push(run.worker);
                    toolTimes.push(await toolMs({ figure, mode, ...view }, folder));
                }
                slowest = Math.max(slowest, worst(walls));
                const tool = median(toolTimes);
                console.log(`${(figure + '/' + mode + '/' + scale).padEnd(24)} ${ms(median(walls))} ${ms(worst(walls))}` +
                    ` ${ms(median(runs))} ${ms(tool)} ${(median(runs) / tool).toFixed(2).padStart(9)}` +
                    ` ${(median(walls) / tool).toFixed(2).padStart(10)}`);
            }
            await page.close();
        }
    }
    console.log(`slowest view in the page: ${slowest.toFixed(1)} ms`);
}

/// Gaps between animation frames and between changes of the canvas while a run goes on.
async function frameGaps(page, seconds) {
    return page.evaluate(async (duration) => {
        const engine = window.tessarinEngine;
        const frames = [];
        engine.frameLog = [];
        let going = true;
        const tick = (time) => {
            frames.push(time);
            if (going)
                requestAnimationFrame(tick);
        };
        requestAnimationFrame(tick);
        const start = performance.now();
        engine.start();
        await new Promise((resolve) => {
            const look = () => (document.body.dataset.run === 'done' || performance.now() - start > duration * 1000
                ? resolve() : setTimeout(look, 20));
            look();
        });
        going = false;
        const updates = engine.frameLog;
        engine.frameLog = null;
        engine.cancel();
        const gaps = (times) => times.slice(1).map((t, i) => t - times[i]);
        const longest = (times) => Math.max(0, ...gaps(times));
        const seen = performance.now() - start;
        return { animationFrames: longest(frames), canvasUpdates: longest(updates),
            updatesPerSecond: updates.length / (seen / 1000), stretch: engine.stretchMs };
    }, seconds);
}

/// Esc at random moments of runs: from the key to the run's end, as the page saw them.
async function escapes(page, count, within) {
    const times = [];
    for (let i = 0; i < count; ++i) {
        await page.evaluate(() => {
            window.tessarinEngine.start();
            document.activeElement?.blur();
        });
        await new Promise((resolve) => setTimeout(resolve, Math.random() * within));
        const took = await page.evaluate(() => new Promise((resolve) => {
            if (document.body.dataset.run === 'done') {
                resolve(null);
                return;
            }
            const start = performance.now();
            const observer = new MutationObserver(() => {
                if (document.body.dataset.run === 'done') {
                    observer.disconnect();
                    resolve(performance.now() - start);
                }
            });
            observer.observe(document.body, { attributes: true, attributeFilter: ['data-run'] });
            document.body.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', code: 'Escape', bubbles: true }));
        }));
        if (took !== null)
            times.push(took);
        await waitDone(page);
    }
    return times;
}

async function responsive(browser, url) {
    console.log('Responsiveness (ms)');
    for (const [name, settings, seconds] of [
        ['paced: hilbert/one/20 at "Schnell"', { figure: 'hilbert', mode: 'one', tempo: 'schnell' }, 5],
        ['paced: tree/more/20 at "Mittel"', { figure: 'tree', mode: 'more', tempo: 'mittel' }, 5],
        ['hilbert/more/20 at "Sofort"', { figure: 'hilbert', mode: 'more' }, 5],
    ]) {
        const page = await open(browser, url, link(settings));
        await waitDone(page);
        const gaps = await frameGaps(page, seconds);
        await waitDone(page);
        console.log(`${name}: longest gap between animation frames ${gaps.animationFrames.toFixed(1)},` +
            ` between canvas updates ${gaps.canvasUpdates.toFixed(1)} (${gaps.updatesPerSecond.toFixed(0)} a second),` +
            ` longest stretch without a look at requests ${gaps.stretch.toFixed(1)}`);
        await page.close();
    }
    for (const [name, settings, within] of [
        ['hilbert/more/20 at "Sofort"', { figure: 'hilbert', mode: 'more' }, 70],
        ['tree/more/20 with "Baumaussehen" at "Sofort"', { figure: 'tree', mode: 'more' }, 400],
        ['hilbert/one/20 at "Schnell"', { figure: 'hilbert', mode: 'one', tempo: 'schnell' }, 1000],
    ]) {
        const page = await open(browser, url, link(settings) + (name.includes('Baumaussehen') ? '&aussehen=1' : ''));
        await waitDone(page);
        const times = await escapes(page, 60, within);
        console.log(`Esc during ${name}: ${times.length} seen during a run, median ${median(times).toFixed(1)},` +
            ` worst ${worst(times).toFixed(1)}`);
        await page.close();
    }
}

const what = process.argv[2] ?? 'all';
const server = await serve();
const browser = await launch();
const folder = await mkdtemp(path.join(tmpdir(), 'tessarin-bench-'));
try {
    if (what === 'figures' || what === 'all')
        await figures(browser, server.url, folder);
    if (what === 'views' || what === 'all')
        await views(browser, server.url, folder);
    if (what === 'responsive' || what === 'all')
        await responsive(browser, server.url);
} finally {
    await browser.close();
    await server.close();
    await rm(folder, { recursive: true, force: true });
}
