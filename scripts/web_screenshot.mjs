// Takes docs/screenshots/phone.png: the browser build in headless Chromium as the phone of the
// web tests (915x412 landscape, DPR 2.625), level 1 reached by touch taps, briefing closed.
//   node scripts/web_screenshot.mjs [WEB_BUILD] [OUT]
import path from 'node:path';

import { GamePage, launch, serve } from '../tests/web/web_test.mjs';

const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '..');
const build = path.resolve(process.argv[2] || path.join(root, 'build-web'));
const out = path.resolve(process.argv[3] || path.join(root, 'docs', 'screenshots', 'phone.png'));
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

const { server, origin } = await serve(build);
const browser = await launch();
try {
  const g = await GamePage.open(browser, origin, '?fresh=1');
  await g.line(/SCENE: \[MainMenu\] loaded/, 30);
  await g.tapSelector('btnPlay');
  await g.line(/SCENE: \[LevelSelection\] loaded/, 15);
  await g.tapSelector('button:btnSelectLevel(1)');
  await g.tapSelector('button:playbutton');
  await g.line(/SCENE: \[GamePlay\] loaded/, 60);
  await g.tapSelector('btnCloseBriefing');
  await sleep(1500);
  await g.page.screenshot({ path: out });
  console.log('wrote ' + out);
} finally {
  await browser.close();
  server.close();
}
