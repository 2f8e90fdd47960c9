// The browser build in headless Chromium on a loopback server, as a phone would use it: the page
// starts the module and draws the game, a finger reaches the game's input at the device's pixels in
// both orientations, saved progress outlives a reload, and a browser that keeps no site data is told
// so on the page. Run by `make test-web` (after `make web`). Nothing here measures time.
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
const kSky = [0x9c, 0xc9, 0xea];  // the showcase camera's background, which its fog also fades to
const kLimit = {timeout: 240000};

let server = null;
let address = '';

before(async () => {
  assert.ok(fs.existsSync(path.join(site, 'roadblaze.wasm')), `${site} has no build: run \`make web\` first`);
  ({server, url: address} = await startServer({root: site, host: '127.0.0.1', port: 0}));
  fs.mkdirSync(shots, {recursive: true});
});

after(() => server?.close());

// A browser with a fresh profile, its page open on the game with its first frame drawn; `query`
// passes the game a command line (index.html?args=...).
async function OpenGame(options = {}) {
  const browser = await Browser.Launch();
  try {
    await browser.OpenPage(options);
    await browser.Navigate(address + (options.query || ''));
    await browser.WaitForLine(/^roadblaze: first frame drawn/);
  } catch (error) {
    await browser.Close();
    throw error;
  }
  return browser;
}

function Touches(lines, what) {
  return lines.map(line => /^roadblaze: touch (\d+) (\w+) at (-?\d+) (-?\d+)/.exec(line))
      .filter(m => m && m[2] === what)
      .map(m => ({x: Number(m[3]), y: Number(m[4])}));
}

function Near(a, b, tolerance) {
  return a.every((v, i) => Math.abs(v - b[i]) <= tolerance);
}

// The showcase, whose sky and ground stay where they are: the picture is probed by colour.
test('the page starts the module and draws the scene at the phone\'s pixel density', kLimit, async () => {
  const browser = await OpenGame({query: '?args=--scene+showcase'});
  try {
    assert.ok(browser.lines.includes('roadblaze: module started'), browser.lines.join('\n'));
    assert.ok(browser.lines.some(l => /^roadblaze: scene showcase loaded/.test(l)), browser.lines.join('\n'));
    // 844x390 CSS pixels at a density of 2: the game draws every device pixel.
    assert.ok(browser.lines.includes('roadblaze: first frame drawn (1688x780)'), browser.lines.join('\n'));
    await browser.Frames(30);
    const png = await browser.Screenshot();
    fs.writeFileSync(path.join(shots, 'phone-landscape.png'), png);
    const picture = DecodePng(png);
    assert.deepEqual([picture.width, picture.height], [1688, 780]);
    // Sky at the top, road and grass below it: a drawn scene, not a cleared canvas.
    const top = picture.at(picture.width / 2, 8);
    assert.ok(Near(top, kSky, 16), `the top of the picture is sky, got ${top}`);
    const ground = [0.3, 0.5, 0.7].map(fx => picture.at(picture.width * fx, picture.height - 10));
    assert.ok(ground.some(p => !Near(p, kSky, 40)), `the bottom of the picture is ground, got ${JSON.stringify(ground)}`);
    assert.ok(!browser.lines.some(l => /page exception|Aborted|stopped/.test(l)), browser.lines.join('\n'));
  } finally {
    await browser.Close();
  }
});

test('a scripted touch reaches the game\'s input where the finger was, held either way', kLimit, async () => {
  const browser = await OpenGame();
  try {
    // Landscape, 844x390 at density 2: CSS (200, 100) from the top-left is pixel (400, 580) from
    // the bottom-left, where the game's screen starts.
    await browser.Tap(200, 100);
    await browser.WaitForLine(/^roadblaze: touch \d+ ended/);
    const [began] = Touches(browser.lines, 'began');
    assert.ok(began, browser.lines.join('\n'));
    assert.ok(Math.abs(began.x - 400) <= 2 && Math.abs(began.y - 580) <= 2, `landscape touch at ${JSON.stringify(began)}`);

    // Turned upright: the canvas follows the screen and so does the input.
    await browser.Send('Emulation.setDeviceMetricsOverride', {width: 390, height: 844, deviceScaleFactor: 2, mobile: true});
    await browser.Frames(20);
    browser.lines.length = 0;
    await browser.Tap(100, 700);
    await browser.WaitForLine(/^roadblaze: touch \d+ ended/);
    const [upright] = Touches(browser.lines, 'began');
    assert.ok(upright, browser.lines.join('\n'));
    assert.ok(Math.abs(upright.x - 200) <= 2 && Math.abs(upright.y - 288) <= 2, `portrait touch at ${JSON.stringify(upright)}`);
    const png = await browser.Screenshot();
    fs.writeFileSync(path.join(shots, 'phone-portrait.png'), png);
    const picture = DecodePng(png);
    assert.deepEqual([picture.width, picture.height], [780, 1688]);
    assert.ok(Near(picture.at(picture.width / 2, 8), kSky, 16), 'the upright picture is drawn too');
  } finally {
    await browser.Close();
  }
});

test('saved progress is still there after a reload', kLimit, async () => {
  const browser = await OpenGame();
  try {
    assert.equal(await browser.Evaluate(`roadblaze.store.has(${JSON.stringify(kMoneyKey)})`), false, 'a fresh profile has no money saved');
    await browser.Evaluate(`roadblaze.store.setInt(${JSON.stringify(kMoneyKey)}, 1234)`);
    // The store commits within a second and the commit is copied to the browser's storage.
    await browser.WaitForLine(/^roadblaze: progress copied to browser storage/);
    await browser.Reload();
    await browser.WaitForLine(/^roadblaze: first frame drawn/);
    assert.equal(await browser.Evaluate(`roadblaze.store.getInt(${JSON.stringify(kMoneyKey)}, -1)`), 1234);
  } finally {
    await browser.Close();
  }
});

test('a browser that keeps no site data is told on the page that progress is not saved', kLimit, async () => {
  const browser = await OpenGame({beforeLoad: 'Object.defineProperty(window, "indexedDB", {get() { return undefined; }});'});
  try {
    const notice = await browser.Evaluate(
        '(() => { const n = document.getElementById("notice"); return getComputedStyle(n).display === "none" ? "" : n.textContent; })()');
    assert.match(notice, /progress is not being saved/);
    // The game plays on, from a store in memory.
    await browser.Evaluate(`roadblaze.store.setInt(${JSON.stringify(kMoneyKey)}, 7)`);
    assert.equal(await browser.Evaluate(`roadblaze.store.getInt(${JSON.stringify(kMoneyKey)}, -1)`), 7);
  } finally {
    await browser.Close();
  }
});
