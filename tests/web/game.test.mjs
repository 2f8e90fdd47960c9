// The real game in headless Chromium, as a player on a phone meets it: the boot scene brings up
// level 1's start screen, a tap in the middle of the screen starts the level, a finger held down and
// swept across the road fires at the soldiers and their kills pay money, and after a reload the
// money earned is still there, read back by the game itself. The page reports the game's state
// (app/PageReport.cpp). Run by `make test-web` (after `make web`). Nothing here measures time.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {after, before, test} from 'node:test';
import url from 'node:url';

import {startServer} from '../../scripts/web-serve.mjs';
import {Browser, DecodePng} from './browser.mjs';

const repository = path.resolve(path.dirname(url.fileURLToPath(import.meta.url)), '..', '..');
const site = process.env.RB_WEB_SITE || path.join(repository, 'build', 'web');
const shots = path.join(site, 'test-shots');
const kMoneyKey = 'IntDataValue Money';
// A level lasts well under a minute of game time; the sweep stops at the level's end, or here.
const kMaxSweepFrames = 6000;
const kLimit = {timeout: 300000};

let server = null;
let address = '';

before(async () => {
  assert.ok(fs.existsSync(path.join(site, 'roadblaze.wasm')), `${site} has no build: run \`make web\` first`);
  ({server, url: address} = await startServer({root: site, host: '127.0.0.1', port: 0}));
  fs.mkdirSync(shots, {recursive: true});
});

after(() => server?.close());

function Said(lines, pattern) {
  return lines.some(line => pattern.test(line));
}

// The last "money N" the page reported.
function ReportedMoney(lines) {
  const reports = lines.map(line => /^roadblaze: money (-?\d+)$/.exec(line)).filter(Boolean);
  return reports.length ? Number(reports[reports.length - 1][1]) : NaN;
}

// Colour spread of a picture's pixels on a grid: a drawn game screen has sky, road, grass, UI.
function DistinctColours(picture) {
  const seen = new Set();
  for (let y = 10; y < picture.height; y += 40)
    for (let x = 10; x < picture.width; x += 40) seen.add(picture.at(x, y).map(v => v >> 5).join(','));
  return seen.size;
}

test('a tap starts level 1, kills pay money, and the money is saved across a reload', kLimit, async () => {
  const browser = await Browser.Launch();
  try {
    await browser.OpenPage();
    await browser.Navigate(address);
    // The boot scene hands over to the game; level 1 waits for its first tap.
    await browser.WaitForLine(/^roadblaze: start screen up: tap to play/);
    assert.ok(Said(browser.lines, /^roadblaze: scene of the build list's start loaded/), browser.lines.join('\n'));
    assert.equal(ReportedMoney(browser.lines), 0, 'a fresh profile starts with no money');
    assert.equal(await browser.Evaluate(`roadblaze.store.getInt(${JSON.stringify(kMoneyKey)}, 0)`), 0);
    await browser.Frames(10);
    const png = await browser.Screenshot();
    fs.writeFileSync(path.join(shots, 'game-start.png'), png);
    const picture = DecodePng(png);
    assert.deepEqual([picture.width, picture.height], [1688, 780]);
    assert.ok(DistinctColours(picture) >= 6, 'the start screen is drawn, not a cleared canvas');
    assert.ok(!Said(browser.lines, /^roadblaze: level started/), 'nothing starts the level before the tap');

    const {width, height} = browser.size;
    await browser.Tap(width / 2, height / 2);
    await browser.WaitForLine(/^roadblaze: level started/, 30);

    // Below the crosshair, clear of the corner controls: dragging steers the aim, holding fires.
    await browser.FingerDown(width / 2, height * 0.65);
    for (let frame = 0; frame < kMaxSweepFrames && !Said(browser.lines, /^roadblaze: level (won|lost)/); ++frame)
      await browser.FingerMove(width / 2 + width * 0.14 * Math.sin(frame / 15), height * 0.65 + 15 * Math.sin(frame / 40));
    await browser.FingerUp();
    const ending = await browser.WaitForLine(/^roadblaze: level (won|lost) \(money \d+\)/, 5);
    const earned = Number(/money (\d+)/.exec(ending)[1]);
    assert.ok(earned > 0, `the kills of a level pay money; the page said:\n${browser.lines.join('\n')}`);
    assert.equal(ReportedMoney(browser.lines), earned);
    assert.equal(await browser.Evaluate(`roadblaze.store.getInt(${JSON.stringify(kMoneyKey)}, -1)`), earned);

    // Copied to the browser's storage after the last payment (the store commits within a second).
    const lastPaid = browser.lines.findLastIndex(line => /^roadblaze: money /.test(line));
    await new Promise((resolve, reject) => {
      const deadline = Date.now() + 30000;
      const check = () => {
        if (browser.lines.slice(lastPaid).some(l => /^roadblaze: progress copied to browser storage/.test(l))) return resolve();
        if (Date.now() > deadline) return reject(new Error(`the money was never copied to storage:\n${browser.lines.join('\n')}`));
        setTimeout(check, 200);
      };
      check();
    });

    await browser.Reload();
    await browser.WaitForLine(/^roadblaze: start screen up: tap to play/);
    assert.equal(ReportedMoney(browser.lines), earned, 'the game reads the saved money back');
    assert.equal(await browser.Evaluate(`roadblaze.store.getInt(${JSON.stringify(kMoneyKey)}, -1)`), earned);
    assert.ok(!Said(browser.lines, /page exception|Aborted|stopped/), browser.lines.join('\n'));
  } finally {
    await browser.Close();
  }
});
