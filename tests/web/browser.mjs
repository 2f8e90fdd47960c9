// Headless Chromium driven through the DevTools protocol with node's own WebSocket (node 20:
// --experimental-websocket), for the browser test and the start-up benchmark. Chromium is found on
// PATH (chromium, chromium-browser, google-chrome) or in $CHROMIUM.
import {spawn, spawnSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

export function FindChromium() {
  const candidates = [process.env.CHROMIUM, 'chromium', 'chromium-browser', 'google-chrome'].filter(Boolean);
  for (const name of candidates) {
    const found = name.includes('/') ? (fs.existsSync(name) ? name : '') :
        spawnSync('sh', ['-c', `command -v ${name}`], {encoding: 'utf8'}).stdout.trim();
    if (found) return found;
  }
  return '';
}

// One page of a fresh browser profile. Console lines collect in `lines`; waitForLine waits for one.
export class Browser {
  static async Launch() {
    const executable = FindChromium();
    if (!executable) throw new Error('no chromium on PATH (apt-get install chromium, or set CHROMIUM)');
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'roadblaze-chromium-'));
    const args = [
      '--headless=new', '--no-first-run', '--no-default-browser-check', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--disable-quic', '--disable-extensions',
      '--mute-audio', '--autoplay-policy=user-gesture-required',
      // WebGL2 on the CPU: there is no GPU here.
      '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
      `--user-data-dir=${profile}`, '--remote-debugging-port=0', 'about:blank',
    ];
    // Chromium will not start as root with its sandbox; the game's players are not root.
    if (process.getuid?.() === 0) args.unshift('--no-sandbox');
    const child = spawn(executable, args, {stdio: ['ignore', 'ignore', 'pipe']});
    const endpoint = await new Promise((resolve, reject) => {
      let text = '';
      const timer = setTimeout(() => reject(new Error(`chromium did not start:\n${text}`)), 30000);
      child.stderr.on('data', chunk => {
        text += chunk;
        const m = /DevTools listening on (ws:\/\/\S+)/.exec(text);
        if (m) {
          clearTimeout(timer);
          resolve(m[1]);
        }
      });
      child.once('exit', code => reject(new Error(`chromium exited (${code}):\n${text}`)));
    });
    const browser = new Browser(child, profile, new WebSocket(endpoint));
    await new Promise((resolve, reject) => {
      browser._socket.addEventListener('open', resolve, {once: true});
      browser._socket.addEventListener('error', reject, {once: true});
    });
    return browser;
  }

  constructor(child, profile, socket) {
    this._child = child;
    this._profile = profile;
    this._socket = socket;
    this._next = 1;
    this._pending = new Map();
    this._listeners = [];
    this.lines = [];
    socket.addEventListener('message', event => this._Receive(JSON.parse(event.data)));
  }

  _Receive(message) {
    if (message.id && this._pending.has(message.id)) {
      const {resolve, reject, method} = this._pending.get(message.id);
      this._pending.delete(message.id);
      if (message.error) reject(new Error(`${method}: ${message.error.message}`));
      else resolve(message.result);
      return;
    }
    if (message.method === 'Runtime.consoleAPICalled') {
      const text = message.params.args.map(a => (a.value !== undefined ? String(a.value) : a.description || '')).join(' ');
      this.lines.push(text);
    } else if (message.method === 'Runtime.exceptionThrown') {
      this.lines.push(`page exception: ${message.params.exceptionDetails.exception?.description || message.params.exceptionDetails.text}`);
    }
    for (const listener of this._listeners) listener();
  }

  Send(method, params = {}, sessionId = this._session) {
    const id = this._next++;
    const message = {id, method, params};
    if (sessionId) message.sessionId = sessionId;
    this._socket.send(JSON.stringify(message));
    return new Promise((resolve, reject) => this._pending.set(id, {resolve, reject, method}));
  }

  // A phone held sideways by default: 844x390 CSS pixels at a density of 2, with touch.
  async OpenPage({width = 844, height = 390, scale = 2, beforeLoad = ''} = {}) {
    const {targetId} = await this.Send('Target.createTarget', {url: 'about:blank'}, null);
    const {sessionId} = await this.Send('Target.attachToTarget', {targetId, flatten: true}, null);
    this._session = sessionId;
    await this.Send('Runtime.enable');
    await this.Send('Page.enable');
    await this.Send('Emulation.setDeviceMetricsOverride', {width, height, deviceScaleFactor: scale, mobile: true});
    await this.Send('Emulation.setTouchEmulationEnabled', {enabled: true, maxTouchPoints: 5});
    if (beforeLoad) await this.Send('Page.addScriptToEvaluateOnNewDocument', {source: beforeLoad});
    this.size = {width, height, scale};
  }

  async Navigate(address) {
    this.lines.length = 0;
    await this.Send('Page.navigate', {url: address});
  }

  async Reload() {
    this.lines.length = 0;
    await this.Send('Page.reload', {ignoreCache: false});
  }

  // Resolves with the first console line (since the last navigation) that matches; rejects, with
  // everything the page said, after `seconds`.
  WaitForLine(pattern, seconds = 90) {
    return new Promise((resolve, reject) => {
      const check = () => {
        const found = this.lines.find(line => pattern.test(line));
        if (!found) return false;
        clearTimeout(timer);
        this._listeners = this._listeners.filter(l => l !== check);
        resolve(found);
        return true;
      };
      const timer = setTimeout(() => {
        this._listeners = this._listeners.filter(l => l !== check);
        reject(new Error(`no console line like ${pattern} within ${seconds} s; the page said:\n${this.lines.join('\n')}`));
      }, seconds * 1000);
      if (!check()) this._listeners.push(check);
    });
  }

  async Evaluate(expression) {
    const result = await this.Send('Runtime.evaluate', {expression, awaitPromise: true, returnByValue: true});
    if (result.exceptionDetails) throw new Error(`${expression}: ${result.exceptionDetails.exception?.description}`);
    return result.result.value;
  }

  // Waits for `count` of the page's animation frames (the game runs one frame per animation frame).
  Frames(count) {
    return this.Evaluate(`new Promise(done => { let n = ${count}; const f = () => (--n > 0 ? requestAnimationFrame(f) : done(true)); requestAnimationFrame(f); })`);
  }

  // A finger put down and lifted at CSS pixel (x, y), a few frames apart.
  async Tap(x, y) {
    const point = {x, y, radiusX: 4, radiusY: 4, force: 1, id: 0};
    await this.Send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [point]});
    await this.Frames(3);
    await this.Send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
    await this.Frames(3);
  }

  // One finger held on the screen: put down, moved, lifted (CSS pixels), a frame after each.
  async FingerDown(x, y) {
    await this.Send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [{x, y, radiusX: 4, radiusY: 4, force: 1, id: 0}]});
    await this.Frames(1);
  }

  async FingerMove(x, y) {
    await this.Send('Input.dispatchTouchEvent', {type: 'touchMove', touchPoints: [{x, y, radiusX: 4, radiusY: 4, force: 1, id: 0}]});
    await this.Frames(1);
  }

  async FingerUp() {
    await this.Send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
    await this.Frames(1);
  }

  async Screenshot() {
    const {data} = await this.Send('Page.captureScreenshot', {format: 'png'});
    return Buffer.from(data, 'base64');
  }

  async Close() {
    try {
      await this.Send('Browser.close', {}, null);
    } catch {
      // already gone
    }
    await new Promise(resolve => {
      if (this._child.exitCode !== null) return resolve();
      const timer = setTimeout(() => {
        this._child.kill('SIGKILL');
        resolve();
      }, 5000);
      this._child.once('exit', () => {
        clearTimeout(timer);
        resolve();
      });
    });
    fs.rmSync(this._profile, {recursive: true, force: true});
  }
}

// The pixels of an 8-bit RGB or RGBA PNG (what Chromium's screenshots are): {width, height, at(x, y)}.
export function DecodePng(png) {
  let offset = 8;
  let width = 0, height = 0, channels = 0;
  const idat = [];
  while (offset < png.length) {
    const length = png.readUInt32BE(offset);
    const type = png.toString('latin1', offset + 4, offset + 8);
    const body = png.subarray(offset + 8, offset + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      const depth = body[8], color = body[9], interlace = body[12];
      if (depth !== 8 || (color !== 2 && color !== 6) || interlace !== 0) throw new Error('unexpected PNG format');
      channels = color === 6 ? 4 : 3;
    } else if (type === 'IDAT') {
      idat.push(body);
    }
    offset += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; ++i) {
      const left = i >= channels ? pixels[y * stride + i - channels] : 0;
      const up = y > 0 ? pixels[(y - 1) * stride + i] : 0;
      const upLeft = y > 0 && i >= channels ? pixels[(y - 1) * stride + i - channels] : 0;
      let value = line[i];
      if (filter === 1) value += left;
      else if (filter === 2) value += up;
      else if (filter === 3) value += (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - upLeft;
        const pa = Math.abs(p - left), pb = Math.abs(p - up), pc = Math.abs(p - upLeft);
        value += pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft;
      }
      pixels[y * stride + i] = value & 255;
    }
  }
  return {
    width,
    height,
    at(x, y) {
      const i = (Math.floor(y) * width + Math.floor(x)) * channels;
      return [pixels[i], pixels[i + 1], pixels[i + 2]];
    },
  };
}
