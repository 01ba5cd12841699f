// The browser build in Debian's chromium, headless, through puppeteer-core: each test starts its own browser
// on a fresh profile against the built page served on localhost (tests/web/run starts the server and names
// the folder). What the game does is read from its printed lines and its state hook (app/PageState).
//
//   node browser.test.mjs [name ...]      env: TARVIX_WEB_URL, TARVIX_WEB_DIR (the folder served there),
//                                         TARVIX_NATIVE (the desktop binary), CHROMIUM
import { AsyncLocalStorage } from 'node:async_hooks';
import { spawn, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';
import { decodePng } from './png.mjs';

const URL_BASE = process.env.TARVIX_WEB_URL || 'http://127.0.0.1:8080/';
const HERE = path.dirname(new URL(import.meta.url).pathname);
const WEB_DIR = process.env.TARVIX_WEB_DIR || path.join(HERE, '../../build-web');
const NATIVE = process.env.TARVIX_NATIVE || '';
const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  if (fs.existsSync('/usr/bin/chromium')) return '/usr/bin/chromium';
  for (const dir of (process.env.PATH || '').split(':')) {
    for (const name of ['chromium', 'chromium-browser']) {
      const p = path.join(dir, name);
      if (fs.existsSync(p)) return p;
    }
  }
  throw new Error('no chromium: install Debian\'s chromium or set CHROMIUM');
}

export async function launch(profile, extraArgs = []) {
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`, ...extraArgs];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: chromiumPath(), headless: true, args, userDataDir: profile,
    protocolTimeout: 120000 });
}

export const freshProfile = () => fs.mkdtempSync(path.join(os.tmpdir(), 'tarvix-chromium-'));

// Opens the page with this viewport; resolves once the game has drawn a frame with its playfield (or the
// resume prompt) on it.
export async function openGame(browser, { viewport = PHONE, query = '', language, wait = true, base = URL_BASE } = {}) {
  const page = await browser.newPage();
  if (language) {
    await page.evaluateOnNewDocument((lang) => {
      Object.defineProperty(navigator, 'language', { get: () => lang });
      Object.defineProperty(navigator, 'languages', { get: () => [lang] });
    }, language);
  }
  await page.setViewport(viewport);
  watchErrors(page);
  await page.goto(base + query, { waitUntil: 'load' });
  if (wait) await until(page, 'the first frame', () => window.tarvixPage.drawnAt !== undefined, 30000);
  return page;
}

// Every uncaught exception and console error of a page fails the test that opened it (runOne reads them;
// the slow test runs beside the others, so each test keeps its own list).
const testErrors = new AsyncLocalStorage();
export function watchErrors(page) {
  const pageErrors = testErrors.getStore() || [];
  page.on('pageerror', (e) => {
    const where = String(e.stack || '').split('\n').slice(1, 9).map((l) => l.trim()).join(' < ');
    pageErrors.push(`page error: ${e.message}${where ? ' at ' + where : ''}`);
  });
  page.on('console', (m) => {
    if (m.type() === 'error') pageErrors.push(`console error: ${m.text()} (${m.location().url || 'page'})`);
  });
}

// Polled from here, a short evaluation at a time: one long wait inside the page would outlast the
// browser connection's own time limit.
export async function until(page, what, fn, timeout = 20000, arg) {
  const end = Date.now() + timeout;
  const errors = testErrors.getStore() || [];
  for (;;) {
    if (await page.evaluate(fn, arg).catch(() => false)) return;
    // A page that failed stops its game: no use waiting out the time.
    if (errors.length) throw new Error(`${what}: ${errors.join('\n    ')}`);
    if (Date.now() > end) break;
    await new Promise((r) => setTimeout(r, 50));
  }
  const tail = await page.evaluate(() => (window.tarvixPage ? window.tarvixPage.lines.slice(-15) : [])).catch(() => []);
  throw new Error(`${what} did not come within ${timeout} ms; the last lines:\n    ${tail.join('\n    ')}`);
}

export const state = (page) => page.evaluate(() => window.tarvixPage.state());
export const lines = (page) => page.evaluate(() => window.tarvixPage.lines.slice());

// The canvas's pixels per CSS pixel (the game's state is in canvas pixels).
const ratio = (page) => page.evaluate(() => {
  const c = document.getElementById('canvas');
  return { k: c.width / c.getBoundingClientRect().width, left: c.getBoundingClientRect().left,
    top: c.getBoundingClientRect().top };
});

export async function tapButton(page, name) {
  const s = await state(page);
  const b = s.buttons.find((x) => x.name === name);
  if (!b) throw new Error(`no button ${name}; showing: ${s.buttons.map((x) => x.name).join(', ')}`);
  const r = await ratio(page);
  const x = r.left + (b.x + b.w / 2) / r.k, y = r.top + (b.y + b.h / 2) / r.k;
  // Down and up a few frames apart, as a finger does.
  await page.touchscreen.touchStart(x, y);
  await new Promise((r) => setTimeout(r, 80));
  await page.touchscreen.touchEnd();
  return b;
}

// A finger drag in CSS pixels, a few moves a frame apart.
export async function drag(page, from, to, steps = 12) {
  await page.touchscreen.touchStart(from.x, from.y);
  for (let i = 1; i <= steps; ++i) {
    await page.touchscreen.touchMove(from.x + ((to.x - from.x) * i) / steps, from.y + ((to.y - from.y) * i) / steps);
    await new Promise((r) => setTimeout(r, 16));
  }
  await page.touchscreen.touchEnd();
}

// One turn at the phone's size: a pull down from the middle of the playfield fires the volley up; resolves
// when the next row has come down.
export async function playTurn(page, lean = 0.08) {
  const before = await state(page);
  const vp = page.viewport();
  await drag(page, { x: vp.width * 0.5, y: vp.height * 0.5 }, { x: vp.width * (0.5 + lean), y: vp.height * 0.62 });
  await until(page, 'the next turn', (turn) => window.tarvixPage.state().turn > turn, 60000, before.turn);
  await new Promise((r) => setTimeout(r, 1500));  // the new row settles before the next aim is taken
  return { before, after: await state(page) };
}

// Shot straight up through the first gaps until the game is lost: the rows come down fast and the game ends
// within a few turns. Resolves with the game-over card showing (and the interstitial over it, if one came).
export async function loseGame(page) {
  for (let turn = 0; turn < 40; ++turn) {
    await until(page, 'aiming or the end', () => window.tarvixPage.state().aiming || window.tarvixPage.state().over, 60000);
    if ((await state(page)).over) break;
    await drag(page, { x: 195, y: 420 }, { x: 195, y: 520 }, 6);
    await until(page, 'the volley', () => !window.tarvixPage.state().aiming || window.tarvixPage.state().over, 10000);
  }
  await until(page, 'the game-over card', () => window.tarvixPage.state().over, 60000);
  await new Promise((r) => setTimeout(r, 300));  // an interstitial opens in the frame of the loss
}

// The ad card is open: its download button shows from the start, its CLOSE once the countdown ran out.
export const adOpen = (s) => s.buttons.some((b) => b.name === 'Download');

// Waits out an open interstitial's countdown and closes it with a finger's tap.
export async function closeInterstitial(page) {
  await until(page, 'the interstitial\'s CLOSE', () => window.tarvixPage.state().buttons.some((b) => b.name === 'AdClose'), 15000);
  await tapButton(page, 'AdClose');
  await until(page, 'the interstitial closed', () => !window.tarvixPage.state().buttons.some((b) => b.name === 'Download'), 5000);
}

// Every button showing is at least 44 CSS px each way, a fingertip's size (k: canvas pixels per CSS pixel).
// The banner is the ad network's strip, sized by its own rule for the screen.
function checkTouchTargets(s, k) {
  const small = s.buttons.filter((b) => b.w >= 1 && b.name !== 'BannerAd' && Math.min(b.w, b.h) / k < 44);
  check(!small.length, `buttons under 44 CSS px: ${small.map((b) => `${b.name} ${(b.w / k).toFixed(1)} x ${(b.h / k).toFixed(1)}`).join(', ')}`);
}

// A second server, on a folder of its own: a copy of the build whose page and service worker a test may
// rewrite (the big files are links to the build's). Resolves with its address and a way to stop it.
async function serveCopyOfTheBuild() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'tarvix-build-'));
  for (const name of fs.readdirSync(WEB_DIR)) {
    const from = path.join(WEB_DIR, name);
    if (['index.html', 'sw.js', 'version.txt'].includes(name)) fs.copyFileSync(from, path.join(dir, name));
    else fs.symlinkSync(from, path.join(dir, name));
  }
  const server = spawn(process.execPath, [path.join(HERE, 'serve.mjs'), dir, '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
  const url = await new Promise((resolve, reject) => {
    server.stdout.once('data', (d) => resolve(String(d).trim()));
    server.once('exit', () => reject(new Error('the second page server did not start')));
  });
  return { dir, url, stop: () => server.kill() };
}

async function screenshot(page) {
  return decodePng(await page.screenshot({ type: 'png' }));
}

const notDrawn = (ls) => ls.filter((l) => l.includes('no font draws'));

// --- The tests -------------------------------------------------------------------------------------------
const tests = {
  async firstFrameAndATouchVolley() {
    const browser = await launch(freshProfile());
    try {
      const page = await openGame(browser);
      const shot = await screenshot(page);
      const c = await page.evaluate(() => {
        const el = document.getElementById('canvas');
        return { w: el.width, h: el.height, cssW: el.getBoundingClientRect().width, cssH: el.getBoundingClientRect().height,
          scrollable: document.scrollingElement.scrollHeight > innerHeight, touchAction: getComputedStyle(el).touchAction };
      });
      check(c.w === Math.round(c.cssW * 3) && c.h === Math.round(c.cssH * 3), `canvas at device pixels: ${JSON.stringify(c)}`);
      check(c.cssW === 390 && c.cssH === 844, `canvas fills the screen: ${c.cssW}x${c.cssH}`);
      check(!c.scrollable && c.touchAction === 'none', 'no scrolling, every touch to the canvas');
      check(distinctColours(shot) > 20, 'the first frame is not blank');
      const s0 = await state(page);
      check(s0.screen[0] === c.w && s0.screen[1] === c.h, `the game draws at ${s0.screen}`);
      const k = c.w / c.cssW;
      checkTouchTargets(s0, k);
      // Aimed a little further round each turn until the volley hits (a gap lets a single ball through).
      const first = await state(page);
      let after = first;
      for (const lean of [0.05, -0.05, 0.12, -0.12]) {
        const turn = await playTurn(page, lean);
        check(turn.after.bricks !== turn.before.bricks, 'the next row came');
        after = turn.after;
        if (after.score > first.score) break;
      }
      check(after.score > first.score, `the score rose: ${first.score} -> ${after.score}`);
      // A second finger during a swipe changes nothing; the first still fires.
      const client = await page.createCDPSession();
      const t = (type, points) => client.send('Input.dispatchTouchEvent', { type, touchPoints: points });
      const one = { x: 195, y: 420, id: 1 }, two = { x: 300, y: 300, id: 2 };
      await t('touchStart', [one]);
      await t('touchMove', [{ ...one, y: 480 }]);
      await t('touchStart', [{ ...one, y: 480 }, two]);
      // The first finger lifts while the second stays down: that fires.
      await t('touchEnd', [{ ...one, y: 480 }]);
      await until(page, 'the volley of the first finger', (turn) => window.tarvixPage.state().turn > turn, 60000, after.turn);
      await t('touchEnd', [two]);
    } finally {
      await browser.close();
    }
  },

  async continueAfterTheBrowserIsClosed() {
    const profile = freshProfile();
    let browser = await launch(profile);
    let saved;
    try {
      const page = await openGame(browser);
      await playTurn(page);
      saved = await state(page);
      await until(page, 'the store flushed to IndexedDB', () => Module.tarvixFlushes > 0, 10000);
    } finally {
      await browser.close();
    }
    browser = await launch(profile);
    try {
      const page = await openGame(browser);
      await until(page, 'the resume prompt', () => window.tarvixPage.state().buttons.some((b) => b.name === 'Continue'));
      await tapButton(page, 'Continue');
      await until(page, 'the game back', () => !window.tarvixPage.state().buttons.some((b) => b.name === 'Continue'));
      await new Promise((r) => setTimeout(r, 500));
      const back = await state(page);
      check(back.bricks === saved.bricks, `the same bricks:\n  ${saved.bricks}\n  ${back.bricks}`);
      check(back.score === saved.score && back.diamonds === saved.diamonds,
        `score ${saved.score} -> ${back.score}, diamonds ${saved.diamonds} -> ${back.diamonds}`);
    } finally {
      await browser.close();
    }
  },

  async japaneseFromTheBrowsersLanguage() {
    const browser = await launch(freshProfile());
    try {
      const page = await openGame(browser, { language: 'ja-JP' });
      await until(page, 'Japanese', () => window.tarvixPage.state().language === 'Japanese');
      await new Promise((r) => setTimeout(r, 300));
      const hud = await state(page);
      check(hud.texts.some((t) => /[\u3040-\u30ff\u4e00-\u9fff]/.test(t)), `the HUD in Japanese: ${hud.texts.join(' | ')}`);
      await tapButton(page, 'SettingBtn');
      await new Promise((r) => setTimeout(r, 600));
      const settings = await state(page);
      const lang = settings.buttons.find((b) => /Lang/i.test(b.name));
      check(lang, `a language button in the settings: ${settings.buttons.map((b) => b.name)}`);
      await tapButton(page, lang.name);
      await new Promise((r) => setTimeout(r, 600));
      const picker = await state(page);
      check(picker.texts.includes('العربية') && picker.texts.includes('한국어'), 'the picker names every language in its own script');
      const missing = notDrawn(await lines(page));
      check(missing.length === 0, `no glyph missing: ${missing.join('; ')}`);
      const fontBytes = await page.evaluate(() => window.tarvixPage.fontBytes);
      console.log(`  fonts fetched for Japanese: ${fontBytes} bytes`);
    } finally {
      await browser.close();
    }
  },

  async seededBotGamesMatchTheDesktop() {
    if (!NATIVE) throw new Error('TARVIX_NATIVE names no desktop binary');
    const args = '--autoplay --games 3 --seed 7 --size 450x800';
    const data = fs.mkdtempSync(path.join(os.tmpdir(), 'tarvix-native-'));
    const native = spawnSync(NATIVE, ['--headless', ...args.split(' '), '--data-dir', data], {
      env: { ...process.env, SDL_VIDEODRIVER: 'dummy', SDL_AUDIODRIVER: 'dummy' }, encoding: 'utf8' });
    const want = native.stdout.split('\n').filter((l) => l.startsWith('game '));
    check(want.length === 3, `the desktop played 3 games: ${native.stdout}${native.stderr}`);
    const browser = await launch(freshProfile());
    try {
      const page = await openGame(browser, { viewport: { width: 450, height: 800 }, query: '?args=' + encodeURIComponent(args) });
      await until(page, 'three games', () => window.tarvixPage.lines.filter((l) => l.startsWith('game ')).length >= 3, 600000);
      const got = (await lines(page)).filter((l) => l.startsWith('game '));
      check(JSON.stringify(got) === JSON.stringify(want), `the same game lines:\n  desktop ${want.join('\n          ')}\n  browser ${got.join('\n          ')}`);
    } finally {
      await browser.close();
    }
  },

  async theInterstitialClosesWithATapOverTheGameOverCard() {
    const browser = await launch(freshProfile());
    try {
      // This seed's random source offers an interstitial at its first loss; a game or two more if timing
      // moved the draw.
      const page = await openGame(browser, { query: '?args=' + encodeURIComponent('--seed 3') });
      let shown = false;
      for (let game = 0; game < 3 && !shown; ++game) {
        await loseGame(page);
        shown = adOpen(await state(page));
        if (!shown) {
          await tapButton(page, 'Repaly');
          await until(page, 'a new game', () => !window.tarvixPage.state().over, 10000);
        }
      }
      check(shown, 'an interstitial at one of three losses');
      await until(page, 'the interstitial\'s CLOSE', () => window.tarvixPage.state().buttons.some((b) => b.name === 'AdClose'), 15000);
      checkTouchTargets(await state(page), 3);
      await closeInterstitial(page);
      await new Promise((r) => setTimeout(r, 500));
      const s = await state(page);
      check(s.over && s.texts.includes('GAME OVER'), `the game-over card: ${s.texts.join(' | ')}`);
      // Seen, not just listed: PLAY AGAIN's green is on the screen where the button is.
      const again = s.buttons.find((b) => b.name === 'Repaly');
      const shot = await screenshot(page);
      const i = (Math.round(again.y + again.h * 0.15) * shot.width + Math.round(again.x + again.w * 0.1)) * 4;
      const [r, g, b] = shot.data.slice(i, i + 3);
      check(g > r + 60 && g > b + 30, `PLAY AGAIN shows on the screen (rgb ${r},${g},${b} at its corner)`);
      checkTouchTargets(s, 3);
    } finally {
      await browser.close();
    }
  },

  async aSecondTabWaitsAndLeavesTheStoreAlone() {
    const browser = await launch(freshProfile());
    try {
      const first = await openGame(browser);
      // The notice is in the browser's language, English where the game has not got it.
      const notices = [['ja-JP', 'Tarvix はすでに別のタブで実行中です。', 'ltr'], ['zh-HK', 'Tarvix 已在另一個分頁中執行。', 'ltr'],
        ['ar-EG', 'Tarvix يعمل بالفعل في علامة تبويب أخرى.', 'rtl'], ['nb-NO', 'Tarvix is already running in another tab.', 'ltr']];
      const tabs = [];
      for (const [language, want, dir] of notices) {
        const tab = await openGame(browser, { wait: false, language });
        await until(tab, 'the notice', () => {
          const el = document.getElementById('tarvix-notice');
          return el && el.style.display !== 'none' && el.textContent;
        }, 5000);
        const got = await tab.evaluate(() => [document.getElementById('tarvix-notice').textContent,
          getComputedStyle(document.getElementById('tarvix-notice')).direction]);
        check(got[0] === want && got[1] === dir, `the notice in ${language}: ${got}`);
        tabs.push(tab);
      }
      const second = tabs[0];
      // The first tab plays on and saves; the second has neither started the game nor opened the data folder.
      await first.bringToFront();
      await playTurn(first);
      await until(first, 'the store flushed', () => Module.tarvixFlushes > 0, 10000);
      const idle = await second.evaluate(() => ({ lines: window.tarvixPage.lines.length, flushes: Module.tarvixFlushes,
        data: !!Module.FS && Module.FS.analyzePath('/data').exists }));
      check(idle.lines === 0 && idle.flushes === 0 && !idle.data, `the second tab kept out: ${JSON.stringify(idle)}`);
      // Once the first tab is gone the second starts by itself, on the game the first one saved.
      for (const tab of tabs.slice(1)) await tab.close();
      await first.close();
      await second.bringToFront();
      await until(second, 'the resume prompt in the second tab',
        () => !!Module._tarvix_page_state && window.tarvixPage.state().buttons.some((b) => b.name === 'Continue'), 20000);
      const shown = await second.evaluate(() => document.getElementById('tarvix-notice').style.display);
      check(shown === 'none', 'the notice is gone');
    } finally {
      await browser.close();
    }
  },

  async aNewBuildReplacesTheOfflineCopy() {
    const build = await serveCopyOfTheBuild();
    const profile = freshProfile();
    // A small window: at the phone's 1170 x 2532 pixels the software-drawn frames keep headless chromium
    // too busy to run the worker's update.
    const visit = async () => {
      const browser = await launch(profile);
      const page = await openGame(browser, { base: build.url, viewport: { width: 300, height: 500 } });
      return { browser, page };
    };
    const copies = (page) => page.evaluate(() => caches.keys().then((k) => k.filter((x) => x.startsWith('tarvix-')).join()));
    let browser;
    try {
      let page;
      ({ browser, page } = await visit());
      await page.evaluate(() => navigator.serviceWorker.ready);
      const version = /const VERSION = '([^']+)'/.exec(fs.readFileSync(path.join(build.dir, 'sw.js'), 'utf8'))[1];
      check((await copies(page)) === `tarvix-${version}`, 'the first visit\'s offline copy');
      await browser.close();
      // The next build: another version, and a page that tells itself apart.
      const sw = path.join(build.dir, 'sw.js');
      fs.writeFileSync(sw, fs.readFileSync(sw, 'utf8').replace(`const VERSION = '${version}'`, `const VERSION = '${version}-next'`));
      fs.writeFileSync(path.join(build.dir, 'version.txt'), `${version}-next\n`);
      const index = path.join(build.dir, 'index.html');
      fs.writeFileSync(index, fs.readFileSync(index, 'utf8').replace('<head>', '<head>\n<meta name="tarvix-build" content="next">'));
      // The next visit runs the old copy and finds the new worker, which fetches the new build and drops the
      // old copy. Headless chromium takes 7 s for it in some runs and 50 to 65 s in others, on a quiet
      // machine as well: the limit leaves room for the slow ones.
      ({ browser, page } = await visit());
      await until(page, 'the new copy alone', (want) => caches.keys().then((k) => k.filter((x) => x.startsWith('tarvix-')).join() === want),
        90000, `tarvix-${version}-next`);
      // Offline now, the page comes from the new copy.
      await page.setOfflineMode(true);
      await page.reload({ waitUntil: 'load' });
      const served = await page.evaluate(() => document.querySelector('meta[name=tarvix-build]')?.content);
      check(served === 'next', 'the new page served from the offline copy');
      await until(page, 'the first frame offline', () => window.tarvixPage.drawnAt !== undefined, 30000);
    } finally {
      if (browser) await browser.close();
      build.stop();
      fs.rmSync(build.dir, { recursive: true, force: true });
    }
  },

  async offlineAfterTheFirstVisit() {
    const browser = await launch(freshProfile());
    try {
      const page = await openGame(browser);
      const version = await page.evaluate(async () => {
        await navigator.serviceWorker.ready;
        const keys = await caches.keys();
        const cache = await caches.open(keys.find((k) => k.startsWith('tarvix-')));
        return (await cache.match('tarvix.wasm')) ? keys : null;
      });
      check(version, 'the service worker keeps the game');
      await page.setOfflineMode(true);
      await page.reload({ waitUntil: 'load' });
      await until(page, 'the first frame offline', () => window.tarvixPage.drawnAt !== undefined, 30000);
      const s = await state(page);
      check(s.bricks || s.buttons.some((b) => b.name === 'Continue'), 'the playfield or the resume prompt offline');
    } finally {
      await browser.close();
    }
  },

  async wideWindowIsPillarboxed() {
    const browser = await launch(freshProfile());
    try {
      const page = await openGame(browser, { viewport: { width: 1280, height: 720 } });
      await new Promise((r) => setTimeout(r, 500));
      const s = await state(page);
      check(s.screen[0] === 1280 && s.screen[1] === 720, `the canvas fills the window: ${s.screen}`);
      checkTouchTargets(s, 1);
      const column = (720 * 9) / 16, left = (1280 - column) / 2;
      for (const b of s.buttons)
        if (b.w >= 1 && b.w < 1280) check(b.x >= left - 2 && b.x + b.w <= left + column + 2 && b.y >= -1 && b.y + b.h <= 721,
          `${b.name} inside the 9:16 column: ${JSON.stringify(b)}`);
      const shot = await screenshot(page);
      const bar = (x0, x1) => distinctColours(shot, x0, x1);
      check(bar(0, Math.floor(left) - 4) <= 2 && bar(Math.ceil(left + column) + 4, 1280) <= 2, 'plain bars on both sides');
      check(bar(Math.ceil(left), Math.floor(left + column)) > 20, 'the game between them');
    } finally {
      await browser.close();
    }
  },
};

function check(ok, what) {
  if (!ok) throw new Error(what);
}

// Distinct colours (quantised) in the columns [x0, x1) of a decoded screenshot.
export function distinctColours(img, x0 = 0, x1 = img.width) {
  const seen = new Set();
  for (let y = 0; y < img.height; y += 3)
    for (let x = Math.max(0, x0); x < Math.min(img.width, x1); x += 3) {
      const i = (y * img.width + x) * 4;
      seen.add(((img.data[i] >> 3) << 10) | ((img.data[i + 1] >> 3) << 5) | (img.data[i + 2] >> 3));
    }
  return seen.size;
}

async function runOne(name) {
  const t0 = Date.now();
  const pageErrors = [];
  try {
    await testErrors.run(pageErrors, tests[name]);
    if (pageErrors.length) throw new Error(pageErrors.join('\n    '));
    console.log(`ok   ${name} (${((Date.now() - t0) / 1000).toFixed(1)} s)`);
    return true;
  } catch (e) {
    console.log(`FAIL ${name}: ${e.message}`);
    return false;
  }
}

// The bot's three games take minutes of real frames: they run beside the others, which run one by one.
const SLOW = ['seededBotGamesMatchTheDesktop'];

async function main() {
  const names = process.argv.slice(2).length ? process.argv.slice(2) : Object.keys(tests);
  for (const name of names) if (!tests[name]) throw new Error('no test ' + name);
  const slow = Promise.all(names.filter((n) => SLOW.includes(n)).map(runOne));
  const results = [];
  for (const name of names.filter((n) => !SLOW.includes(n))) results.push(await runOne(name));
  results.push(...(await slow));
  const failed = results.filter((ok) => !ok).length;
  console.log(failed ? `${failed} of ${names.length} browser tests failed` : `all ${names.length} browser tests passed`);
  process.exit(failed ? 1 : 0);
}

if (import.meta.url === `file://${process.argv[1]}`) main();
