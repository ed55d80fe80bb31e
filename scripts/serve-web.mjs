#!/usr/bin/env node
// Serves a folder over HTTP on localhost, as any plain static web server would: the web page
// needs nothing more. Prints the address once it listens.
//   node scripts/serve-web.mjs [FOLDER] [PORT]      (build/web, and PORT or 8080)
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';

const types = {
    '.html': 'text/html; charset=utf-8',
    '.css': 'text/css; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.mjs': 'text/javascript; charset=utf-8',
    '.json': 'application/json',
    '.wasm': 'application/wasm',
    '.png': 'image/png',
    '.svg': 'image/svg+xml',
    '.webmanifest': 'application/manifest+json',
};

/// Starts serving `folder` on `port` (0: any free one); resolves to the server once it listens.
export function serve(folder, port, host = '127.0.0.1') {
    const root = path.resolve(folder);
    const server = http.createServer((request, response) => {
        let file;
        try {
            file = path.join(root, decodeURIComponent(new URL(request.url, 'http://localhost').pathname));
        } catch {
            response.writeHead(400).end();
            return;
        }
        // Nothing outside the folder, however the path is spelt.
        if (file !== root && !file.startsWith(root + path.sep)) {
            response.writeHead(403).end();
            return;
        }
        if (file.endsWith(path.sep) || file === root)
            file = path.join(file, 'index.html');
        fs.readFile(file, (error, data) => {
            if (error) {
                response.writeHead(404, { 'content-type': 'text/plain; charset=utf-8' }).end('Nicht gefunden');
                return;
            }
            response.writeHead(200, {
                'content-type': types[path.extname(file)] ?? 'application/octet-stream',
                'cache-control': 'no-cache',
            });
            response.end(data);
        });
    });
    return new Promise((resolve, reject) => {
        server.once('error', reject);
        server.listen(port, host, () => resolve(server));
    });
}

if (import.meta.url === `file://${process.argv[1]}`) {
    const folder = process.argv[2] ?? 'build/web';
    const port = Number(process.argv[3] ?? process.env.PORT ?? 8080);
    const server = await serve(folder, port, process.env.HOST ?? '127.0.0.1');
    console.log(`Tessarin im Browser: http://localhost:${server.address().port}/`);
}
