// Keeps the page's files, so that once loaded the page works without a network. Each request
// goes to the server first, so that a newer page is taken as soon as there is one; without a
// network the kept copy answers.
'use strict';

const Store = 'tessarin-v1';
const PageFiles = ['./', 'index.html', 'page.css', 'page.js', 'link.js', 'lupe.js', 'engine.js', 'worker.js',
    'tessarin.js', 'tessarin.wasm'];

self.addEventListener('install', event => {
    event.waitUntil(caches.open(Store).then(store => store.addAll(PageFiles)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', event => {
    event.waitUntil(caches.keys()
        .then(names => Promise.all(names.filter(name => name !== Store).map(name => caches.delete(name))))
        .then(() => self.clients.claim()));
});

self.addEventListener('fetch', event => {
    const request = event.request;
    if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin)
        return;
    event.respondWith(fetch(request)
        .then(response => {
            if (response.ok) {
                const copy = response.clone();
                caches.open(Store).then(store => store.put(request, copy));
            }
            return response;
        })
        .catch(() => caches.match(request, { ignoreSearch: true })
            .then(kept => kept ?? Response.error())));
});
