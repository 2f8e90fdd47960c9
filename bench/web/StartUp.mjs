// How big the browser build is and how soon it shows the game: the gzip size of what a phone
// downloads, and the time from opening the page to the game's first frame in headless Chromium
// (software WebGL, loopback server, a fresh profile each time, so nothing is cached). `make bench-web`.
// Goals: at most 4 MB gzip, first frame within 2 s on this kind of machine.
import fs from 'node:fs';
import path from 'node:path';
import url from 'node:url';
import zlib from 'node:zlib';

import {startServer} from '../../scripts/web-serve.mjs';
import {Browser} from '../../tests/web/browser.mjs';

const repository = path.resolve(path.dirname(url.fileURLToPath(import.meta.url)), '..', '..');
const site = process.env.RB_WEB_SITE || path.join(repository, 'build', 'web');
const kRuns = Number(process.env.RUNS || 5);
const kGoalBytes = 4 * 1024 * 1024;
const kGoalSeconds = 2;

const megabytes = bytes => (bytes / (1024 * 1024)).toFixed(2);
let total = 0;
for (const name of ['index.html', 'roadblaze.js', 'roadblaze.wasm', 'roadblaze.data']) {
  const body = fs.readFileSync(path.join(site, name));
  const packed = zlib.gzipSync(body, {level: 9}).length;
  total += packed;
  console.log(`${name.padEnd(16)} ${megabytes(body.length).padStart(7)} MB, gzip ${megabytes(packed).padStart(6)} MB`);
}
console.log(`download (gzip)  ${megabytes(total)} MB (goal ${megabytes(kGoalBytes)} MB): ${total <= kGoalBytes ? 'met' : 'MISSED'}`);

const {server, url: address} = await startServer({root: site, host: '127.0.0.1', port: 0});
const times = [];
try {
  for (let run = 0; run < kRuns; ++run) {
    const browser = await Browser.Launch();
    try {
      await browser.OpenPage();
      const started = performance.now();
      await browser.Navigate(address);
      await browser.WaitForLine(/^roadblaze: first frame drawn/);
      times.push((performance.now() - started) / 1000);
    } finally {
      await browser.Close();
    }
  }
} finally {
  server.close();
}
times.sort((a, b) => a - b);
const median = times[Math.floor(times.length / 2)];
console.log(`first frame      median ${median.toFixed(2)} s of ${kRuns} (${times.map(t => t.toFixed(2)).join(', ')}) ` +
            `(goal ${kGoalSeconds} s): ${median <= kGoalSeconds ? 'met' : 'MISSED'}`);
