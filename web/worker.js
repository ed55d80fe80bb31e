// The figures' worker: runs the engine, compiled to WebAssembly, and takes the page's
// requests. The engine takes them itself, in order, whenever it is idle or hands the thread
// back to the browser during a run (see Bridge.cpp); this script only queues them and
// carries frames, states and answers back.
'use strict';

importScripts('tessarin.js');

const requests = [];
let engine = null;
let busy = false;
let lastTaken = 0;

// A wait of 0 ms through a message to ourselves: timers are clamped to several milliseconds.
const channel = new MessageChannel();
const woken = [];
channel.port1.onmessage = () => woken.shift()();

const page = {
    takeRequest() {
        const request = requests.shift();
        if (request === undefined)
            return null;
        lastTaken = request.seq;
        return request;
    },
    waitInBrowser(ms) {
        return new Promise(resolve => {
            if (ms > 0) {
                setTimeout(resolve, ms);
            } else {
                woken.push(resolve);
                channel.port2.postMessage(0);
            }
        });
    },
    postFrame(kind, view, area, bytes) {
        const pixels = new Uint8ClampedArray(bytes); // a copy: the engine's buffer changes
        postMessage({ type: 'frame', kind, view, area, pixels }, [pixels.buffer]);
    },
    postState(state) {
        postMessage({ type: 'state', state });
    },
    answer(id, answer) {
        const transfer = answer instanceof Uint8Array ? [answer.buffer] : [];
        postMessage({ type: 'answer', id, answer }, transfer);
    },
};

async function work() {
    if (busy || !engine)
        return;
    busy = true;
    while (requests.length)
        await engine.ccall('TessarinHandleRequests', null, [], [], { async: true });
    busy = false;
    postMessage({ type: 'idle', seq: lastTaken });
}

onmessage = event => {
    requests.push(event.data);
    work();
};

createTessarin({ page }).then(module => {
    engine = module;
    requests.unshift({ type: 'hello', seq: 0 });
    work();
});
