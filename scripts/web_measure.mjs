// Measures the browser build on this machine, in headless Chromium emulating the phone of the
// web tests (915x412 landscape, DPR 2.625, SwiftShader's WebGL2), and prints the figures:
//   download     .wasm + .js + .data (+ page files) gzipped
//   first frame  page load to the first frame drawn (median of 5 loads)
//   play frame   CPU time of one engine frame of the heaviest level (no drawing), in the browser
//                and in the native headless program
//   fps          frames per second in the page's own loop: main menu and the heaviest level
//   node scripts/web_measure.mjs [WEB_BUILD] [NATIVE_BINARY]
// Needs `make web`, `make build` and the web tests' node packages (scripts/deps.sh).
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

import { GamePage, launch, serve } from '../tests/web/web_test.mjs';

const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '..');
const build = path.resolve(process.argv[2] || path.join(root, 'build-web'));
const native = path.resolve(process.argv[3] || path.join(root, 'build', 'velmora'));
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const PLAY_FRAMES = 12000;
// The heavy candidates: the level of the shooter benchmark (eight enemies) and the largest files.
const CANDIDATES = [11, 29, 37, 40];

function gz(file) { return zlib.gzipSync(fs.readFileSync(path.join(build, file)), { level: 9 }).length; }

// Plays LEVEL from the play scene: the briefing closed, then FRAMES frames.
function levelScript(level, frames) {
  return `# velmora: --start-scene GamePlay\nset-pref int levelUnlock 40\nset-pref int level ${level}\n` +
         `wait 0.5\ntap btnCloseBriefing\nwait 0.5\nframes ${frames}\n`;
}

function nativeSeconds(script, dataDir) {
  const file = path.join(os.tmpdir(), `velmora-measure-${process.pid}.vms`);
  fs.writeFileSync(file, script);
  const t0 = process.hrtime.bigint();
  execFileSync(native, ['--headless', '--script', file, '--fresh-data', '--data-dir', dataDir,
                        '--log-level', 'error', ...script.match(/--start-scene \S+/)[0].split(' ')],
               { env: { ...process.env, VELMORA_TEST: '1' } });
  return Number(process.hrtime.bigint() - t0) / 1e9;
}

function nativeFrameMs(level, dataDir) {
  // The run with the frames less the run without: what the frames alone cost.
  const runs = [0, 1, 2].map(() => nativeSeconds(levelScript(level, PLAY_FRAMES), dataDir) -
                                   nativeSeconds(levelScript(level, 0), dataDir));
  return (median(runs) * 1000) / PLAY_FRAMES;
}

async function main() {
  const files = ['velmora.wasm', 'velmora.js', 'velmora.data', 'index.html', 'boot.js'];
  const sizes = Object.fromEntries(files.map((f) => [f, gz(f)]));
  const total = Object.values(sizes).reduce((a, b) => a + b, 0);
  console.log('download (gzip -9):');
  for (const f of files) console.log(`  ${f.padEnd(14)} ${(sizes[f] / 1024).toFixed(0).padStart(6)} KiB`);
  console.log(`  total          ${(total / 1048576).toFixed(2)} MiB (target <= 4 MB)`);

  const dataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'velmora-measure-'));
  // Heaviest level: of the candidates, the one whose frames cost the native program most.
  let heaviest = CANDIDATES[0], nativeMs = 0;
  for (const level of CANDIDATES) {
    const ms = nativeFrameMs(level, dataDir);
    console.log(`native headless play frame, level ${level}: ${ms.toFixed(3)} ms`);
    if (ms > nativeMs) { nativeMs = ms; heaviest = level; }
  }
  fs.writeFileSync(path.join(build, 'measure.vms'), levelScript(heaviest, PLAY_FRAMES));

  const { server, origin } = await serve(build);
  const browser = await launch();
  try {
    const firsts = [];
    for (let i = 0; i < 5; ++i) {
      const g = await GamePage.open(browser, origin, '?fresh=1');
      const line = await g.line(/WEB: first frame drawn \d+ ms/, 60);
      firsts.push(Number(/drawn (\d+) ms/.exec(line)[1]));
      if (i === 4) {
        // Main menu frames per second in the page's own loop.
        await g.line(/SCENE: \[MainMenu\] loaded/, 30);
        await sleep(1000);
        const a = await stats(g), t0 = Date.now();
        await sleep(5000);
        const b = await stats(g), t1 = Date.now();
        console.log(`main menu: ${((b.drawnFrames - a.drawnFrames) * 1000 / (t1 - t0)).toFixed(1)} ` +
                    `frames a second at 915x412 (x2.625), ` +
                    `${((b.drawnMs - a.drawnMs) / (b.drawnFrames - a.drawnFrames)).toFixed(2)} ms a frame in step()`);
      }
      await g.close();
    }
    console.log(`page load -> first frame: median ${median(firsts)} ms of ${firsts.join(', ')} ` +
                '(target <= 1500 ms)');

    // The heaviest level: a script's fast frames (no drawing) give the CPU time of a frame, then
    // the game goes on in the page's loop for the frames a second.
    const g = await GamePage.open(browser, origin, '?script=measure.vms&fresh=1&keep=1');
    await g.line(/velmora: script .* exit 0/, 600);
    const s = await stats(g);
    const webMs = s.quietMs / s.quietFrames;
    console.log(`play frame, level ${heaviest} (CPU, no drawing): browser ${webMs.toFixed(3)} ms, ` +
                `native ${nativeMs.toFixed(3)} ms: ${(webMs / nativeMs).toFixed(2)}x (target <= 3x)`);
    await sleep(1000);
    const a = await stats(g), t0 = Date.now();
    await sleep(5000);
    const b = await stats(g), t1 = Date.now();
    console.log(`level ${heaviest}: ${((b.drawnFrames - a.drawnFrames) * 1000 / (t1 - t0)).toFixed(1)} ` +
                `frames a second at 915x412 (x2.625), ` +
                `${((b.drawnMs - a.drawnMs) / (b.drawnFrames - a.drawnFrames)).toFixed(2)} ms a frame in step()`);
    await g.close();
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(path.join(build, 'measure.vms'), { force: true });
    fs.rmSync(dataDir, { recursive: true, force: true });
  }
}

function stats(g) {
  return g.page.evaluate(() => JSON.parse(Module.ccall('velmora_web_stats', 'string', [], [])));
}

main().catch((e) => { console.error(e); process.exit(1); });
