// The browser build in a real browser: headless Chromium (Debian's, through its DevTools
// protocol) emulating a phone held in landscape — 915x412 CSS pixels, device pixel ratio 2.625,
// touch, a mobile user agent — plays the page served from the build folder.
//
//   node web_test.mjs BUILD_DIR CASE
// CASE: play      splash, main menu, a touch tap on PLAY, level 1, two fingers at once
//       saves     later page loads keep what earlier ones stored (coins, level, layout)
//       faults    no WebGL2, storage refused, a refused script name, a damaged store file
//       scenario:FILE  runs tests/scenarios/FILE in the page (FILE.restart.vms, when there is
//                      one, as a second page load)
// Exit 0 when every check holds; otherwise the failures are printed and the exit is 1.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import puppeteer from 'puppeteer-core';

export const PHONE = {
  viewport: { width: 915, height: 412, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true,
              isLandscape: true },
  userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 7) AppleWebKit/537.36 (KHTML, like Gecko) ' +
             'Chrome/124.0.0.0 Mobile Safari/537.36',
};
export const CHROMIUM_ARGS = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader',
                              '--no-sandbox', '--disable-dev-shm-usage', '--mute-audio',
                              '--autoplay-policy=no-user-gesture-required'];

const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.json': 'application/json', '.svg': 'image/svg+xml', '.png': 'image/png',
                '.data': 'application/octet-stream', '.vms': 'text/plain' };

// The build folder over HTTP on a free port of 127.0.0.1; nothing outside the folder is served.
export function serve(root) {
  root = path.resolve(root);
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://localhost');
    let file = path.resolve(root, '.' + decodeURIComponent(url.pathname));
    if (file !== root && !file.startsWith(root + path.sep)) {
      res.writeHead(403).end();
      return;
    }
    if (url.pathname.endsWith('/')) file = path.join(file, 'index.html');
    fs.readFile(file, (err, data) => {
      if (err) { res.writeHead(404).end(); return; }
      res.writeHead(200, { 'content-type': TYPES[path.extname(file)] || 'application/octet-stream',
                           'cache-control': 'no-store' });
      res.end(data);
    });
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () =>
    resolve({ server, origin: `http://127.0.0.1:${server.address().port}` })));
}

export function launch() {
  return puppeteer.launch({ executablePath: process.env.VELMORA_CHROMIUM || '/usr/bin/chromium',
                            headless: true, args: CHROMIUM_ARGS, protocolTimeout: 240000 });
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// One page load of the game, with its console lines and page errors collected.
export class GamePage {
  static async open(browser, origin, query = '', { beforeLoad } = {}) {
    const g = new GamePage();
    g.page = await browser.newPage();
    await g.page.emulate(PHONE);
    g.lines = [];
    g.errors = [];
    g.page.on('console', (m) => g.lines.push(m.text()));
    g.page.on('pageerror', (e) => g.errors.push(e.message));
    if (beforeLoad) await g.page.evaluateOnNewDocument(beforeLoad);
    g.cdp = await g.page.createCDPSession();
    await g.page.goto(`${origin}/index.html${query}`);
    return g;
  }

  // Waits for a console line matching `re` (seconds of real time); the line, or throws.
  async line(re, seconds = 30, from = 0) {
    const end = Date.now() + seconds * 1000;
    for (;;) {
      const hit = this.lines.slice(from).find((l) => re.test(l));
      if (hit) return hit;
      if (this.errors.length) throw new Error('page error: ' + this.errors[0]);
      if (Date.now() > end) throw new Error(`no console line ${re} within ${seconds} s`);
      await sleep(50);
    }
  }

  // What an automation selector finds in the running game (see velmora_web_inspect).
  inspect(selector) {
    return this.page.evaluate((s) => JSON.parse(
      Module.ccall('velmora_web_inspect', 'string', ['string'], [s])), selector);
  }

  async until(selector, test = (r) => r.ok, seconds = 20) {
    const end = Date.now() + seconds * 1000;
    let r;
    for (;;) {
      r = await this.inspect(selector);
      if (test(r)) return r;
      if (Date.now() > end) throw new Error(`${selector}: not as expected within ${seconds} s: ` +
                                            JSON.stringify(r));
      await sleep(100);
    }
  }

  // Real touches through the browser's input pipeline: `points` are every finger on the glass.
  touch(type, points) {
    return this.cdp.send('Input.dispatchTouchEvent', {
      type, touchPoints: points.map((p) => ({ x: p.x, y: p.y, id: p.id, radiusX: 4, radiusY: 4,
                                               force: 1 })) });
  }

  async tap(at, id = 1) {
    await this.touch('touchStart', [{ ...at, id }]);
    await sleep(60);
    await this.touch('touchEnd', []);
    await sleep(60);
  }

  async tapSelector(selector) {
    const r = await this.until(selector);
    await this.tap({ x: r.x, y: r.y });
    return r;
  }

  close() { return this.page.close(); }
}

// ---- cases ---------------------------------------------------------------------------------

const checks = [];
function check(ok, what) {
  checks.push({ ok: !!ok, what });
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
}

// The first number of a text ("12 / 30" is 12).
function num(text) { const m = /-?\d+/.exec(String(text)); return m ? Number(m[0]) : NaN; }

async function playCase(browser, origin) {
  // Addresses the game opens are recorded instead of opened (a new tab would leave the test).
  const g = await GamePage.open(browser, origin, '?fresh=1', { beforeLoad: () => {
    window.openedTabs = [];
    window.open = (...args) => { window.openedTabs.push(args); return null; };
  } });
  await g.line(/SCENE: \[Splash\] loaded/);
  await g.line(/SCENE: \[MainMenu\] loaded/, 30);
  check(true, 'splash leads to the main menu');

  // RATE US opens the store page in a new tab that has no link back to the game.
  await g.tapSelector('btnRateUs');
  const tabs = await g.page.evaluate(() => window.openedTabs);
  check(tabs.length === 1 && /^https:\/\/play\.google\.com\//.test(tabs[0][0]) &&
        tabs[0][1] === '_blank' && /noopener/.test(tabs[0][2]),
        'a tap on RATE US opens a new tab with noopener: ' + JSON.stringify(tabs));

  // The canvas follows the page: turned to portrait and back, the menu lays itself out again.
  await g.page.setViewport({ ...PHONE.viewport, width: 412, height: 915, isLandscape: false });
  const portrait = await g.until('btnPlay', (r) => r.ok && Math.abs(r.x - 206) < 2, 5);
  await g.page.setViewport(PHONE.viewport);
  const landscape = await g.until('btnPlay', (r) => r.ok && Math.abs(r.x - 457.5) < 2, 5);
  const size = await g.page.$eval('#canvas', (c) => [c.width, c.height]);
  check(portrait.ok && landscape.ok && size[0] === Math.round(915 * 2.625) &&
        size[1] === Math.round(412 * 2.625),
        `the canvas follows resizes at the device pixel ratio (${size.join('x')})`);

  // A real tap on PLAY, where the game drew it.
  const play = await g.until('btnPlay');
  await g.tap({ x: play.x, y: play.y });
  await g.line(/SCENE: \[LevelSelection\] loaded/, 15);
  check(true, 'a touch tap on PLAY reaches level selection');

  await g.tapSelector('button:btnSelectLevel(1)');
  await g.tapSelector('button:playbutton');
  await g.line(/SCENE: \[GamePlay\] loaded/, 60);
  await g.until('Level01');
  check(true, 'level 1 starts');
  await g.tapSelector('btnCloseBriefing');
  await sleep(500);

  // Two fingers at once: the stick held down (walking back, away from the weapon pickup ahead,
  // which would refill the magazine) while the fire button is tapped.
  const stick = await g.until('component:Joystick');
  const fire = await g.until('Fire');
  const player0 = await g.until('tag:Player');
  const home = { x: stick.x, y: stick.y, id: 11 };
  const pushed = { x: stick.x, y: stick.y + Math.max(20, stick.h * 0.45), id: 11 };
  await g.touch('touchStart', [home]);
  for (let i = 1; i <= 5; ++i) {
    await g.touch('touchMove', [{ ...home, y: home.y + (pushed.y - home.y) * i / 5 }]);
    await sleep(30);
  }
  await sleep(300);
  const ammo0 = await g.inspect('txtAmmo');
  for (let shot = 0; shot < 3; ++shot) {
    await g.touch('touchStart', [pushed, { x: fire.x, y: fire.y, id: 12 }]);
    await sleep(120);
    await g.touch('touchEnd', [{ x: fire.x, y: fire.y, id: 12 }]);  // the stick finger stays
    await sleep(250);
  }
  await sleep(800);
  const player1 = await g.inspect('tag:Player');
  const ammo1 = await g.inspect('txtAmmo');
  await g.touch('touchEnd', []);
  const moved = Math.hypot(player1.position[0] - player0.position[0],
                           player1.position[2] - player0.position[2]);
  check(moved > 0.5, `the held stick moves the player (${moved.toFixed(2)} m)`);
  check(ammo0.ok && ammo1.ok && num(ammo1.text) < num(ammo0.text),
        `the fire finger fires while the stick is held (ammo ${ammo0.text} -> ${ammo1.text})`);

  // A keyboard works too: F fires.
  const beforeKey = await g.inspect('txtAmmo');
  // Held until a shot shows (or 5 s), since a loaded machine may draw few frames a second.
  await g.page.keyboard.down('KeyF');
  let afterKey = beforeKey;
  for (let waited = 0; waited < 5000 && !(num(afterKey.text) < num(beforeKey.text)); waited += 100) {
    await sleep(100);
    afterKey = await g.inspect('txtAmmo');
  }
  await g.page.keyboard.up('KeyF');
  check(num(afterKey.text) < num(beforeKey.text),
        `the F key fires (ammo ${beforeKey.text} -> ${afterKey.text})`);

  // The page hidden (another app, the lock screen) pauses the game, as a lost focus does.
  await g.page.evaluate(() => window.dispatchEvent(new PageTransitionEvent('pagehide')));
  const paused = await g.until('pnPause', (r) => r.ok, 5).catch((e) => ({ ok: false, why: e.message }));
  check(paused.ok, 'the page hidden pauses the game');
  check(g.errors.length === 0, 'no page errors' + (g.errors.length ? ': ' + g.errors[0] : ''));
  await g.close();
}

async function savesCase(browser, origin) {
  // Three page loads on one browser profile store progress (a level won, coins spent on a
  // weapon, a moved control); a fourth checks that all of it is still there.
  const loads = ['scenarios/fresh_install.vms&fresh=1', 'scenarios/purchase.vms',
                 'scenarios/custom_layout.vms', 'checks/saved_progress.vms'];
  let errors = 0;
  for (const query of loads) {
    const g = await GamePage.open(browser, origin, '?script=' + query);
    const end = await g.line(/velmora: script .* exit \d+$/, 300);
    if (!/exit 0$/.test(end)) console.log(g.lines.filter((l) => !/^\[info\]/.test(l)).join('\n'));
    check(/exit 0$/.test(end), `page load ${query}: ${end}`);
    errors += g.errors.length;
    await g.close();
  }
  check(errors === 0, 'no page errors');
}

async function faultsCase(browser, origin) {
  // No WebGL2: a message on the page, not a blank canvas.
  const noGl = await GamePage.open(browser, origin, '', { beforeLoad: () => {
    const get = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
      return kind === 'webgl2' ? null : get.call(this, kind, ...rest);
    };
  } });
  await noGl.line(/velmora: notice: .*WebGL2/, 20);
  const shown = await noGl.page.$eval('#notice', (n) => !n.hidden && n.textContent);
  check(shown && /WebGL2/.test(shown), 'without WebGL2 the page says so: ' + shown);
  await noGl.close();

  // Storage refused: the game plays on with its saves in memory, and says so once.
  const noStore = await GamePage.open(browser, origin, '?fresh=1', { beforeLoad: () => {
    Object.defineProperty(window, 'indexedDB', { get() {
      throw new DOMException('The user denied storage', 'SecurityError'); } });
  } });
  await noStore.line(/SCENE: \[MainMenu\] loaded/, 30);
  const notices = await noStore.page.evaluate(() => Module.velmora.notices);
  check(notices.length === 1 && /saved/.test(notices[0]),
        'storage refused: one notice: ' + JSON.stringify(notices));
  const play = await noStore.until('btnPlay');
  await noStore.tap({ x: play.x, y: play.y });
  await noStore.line(/SCENE: \[LevelSelection\] loaded/, 15);
  check(noStore.errors.length === 0, 'storage refused: the game plays on');
  await noStore.close();

  // Script names other than plain paths of this site are refused before anything is fetched.
  for (const name of ['https://example.com/x.vms', '../etc/passwd', '/scenarios/x.vms',
                      'scenarios/../x.vms', '//example.com/x.vms', 'javascript:alert(1)']) {
    const g = await GamePage.open(browser, origin, '?script=' + encodeURIComponent(name));
    const end = await g.line(/script .* exit \d/, 20);
    check(/refused/.test(g.lines.join('\n')) && /exit 2$/.test(end), `script "${name}" refused`);
    await g.close();
  }

  // A damaged store file in the browser's storage: kept aside, and the game starts. The file is
  // damaged in the page's IndexedDB from a page of the same origin that does not run the game, so
  // no running store can write its pages over the damage before the next start.
  const first = await GamePage.open(browser, origin, '?fresh=1');
  await first.line(/SCENE: \[MainMenu\] loaded/, 30);
  await first.close();
  const plain = await browser.newPage();
  await plain.goto(`${origin}/icon.svg`);
  const damaged = await plain.evaluate(() => new Promise((resolve) => {
    const open = indexedDB.open('/data');
    open.onerror = () => resolve('cannot open: ' + open.error);
    open.onsuccess = () => {
      const db = open.result;
      const tx = db.transaction('FILE_DATA', 'readwrite');
      const files = tx.objectStore('FILE_DATA');
      const get = files.get('/data/prefs.sqlite3');
      get.onsuccess = () => {
        const entry = get.result;
        if (!entry) return resolve('no store file');
        entry.contents = new TextEncoder().encode('this is not a database '.repeat(200));
        files.put(entry, '/data/prefs.sqlite3');
        files.delete('/data/prefs.sqlite3-wal');
        files.delete('/data/prefs.sqlite3-shm');
      };
      tx.oncomplete = () => resolve('damaged');
      tx.onerror = () => resolve('cannot write: ' + tx.error);
    };
  }));
  await plain.close();
  check(damaged === 'damaged', 'the store file in browser storage was damaged for the test: ' + damaged);
  const second = await GamePage.open(browser, origin, '');
  await second.line(/SCENE: \[MainMenu\] loaded/, 30);
  const aside = second.lines.find((l) => /moved aside/.test(l));
  check(aside, 'a damaged store file is moved aside and the game starts: ' + aside);
  check(second.errors.length === 0, 'no page errors after the damaged file');
  await second.close();
}

async function scenarioCase(browser, origin, file) {
  const stem = file.replace(/\.vms$/, '');
  const run = async (name, fresh) => {
    const g = await GamePage.open(browser, origin,
                                  `?script=scenarios/${name}${fresh ? '&fresh=1' : ''}`);
    const end = await g.line(/velmora: script .* exit \d+$/, 600);
    const ok = /exit 0$/.test(end) && g.errors.length === 0;
    if (!ok) console.log(g.lines.filter((l) => !/^\[info\]/.test(l)).slice(-30).join('\n'));
    check(ok, `${name} in the browser: ${end}`);
    await g.close();
  };
  await run(file, true);
  const restart = `${stem}.restart.vms`;
  if (fs.existsSync(path.join(scenarioDir, restart))) await run(restart, false);
}

const scenarioDir = path.join(path.dirname(fileURLToPath(import.meta.url)), '..', 'scenarios');

async function main() {
  const [build, name] = process.argv.slice(2);
  if (!build || !name) {
    console.error('usage: node web_test.mjs BUILD_DIR play|saves|faults|scenario:FILE');
    process.exit(2);
  }
  const { server, origin } = await serve(build);
  const browser = await launch();
  try {
    if (name === 'play') await playCase(browser, origin);
    else if (name === 'saves') await savesCase(browser, origin);
    else if (name === 'faults') await faultsCase(browser, origin);
    else if (name.startsWith('scenario:')) await scenarioCase(browser, origin, name.slice(9));
    else throw new Error('no case ' + name);
  } catch (e) {
    check(false, e.message);
  } finally {
    await browser.close();
    server.close();
  }
  process.exit(checks.length && checks.every((c) => c.ok) ? 0 : 1);
}

if (process.argv[1] === fileURLToPath(import.meta.url)) main();
