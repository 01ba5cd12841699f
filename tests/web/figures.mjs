// The browser build's figures for the README: the time from navigation to the first frame with the
// playfield drawn (cold: a fresh profile each time), and the time inside the game's frame function during
// volleys of 100 balls or more (the bot, with a settings file that makes balls plentiful). Not a test: the
// figures depend on the machine.   node figures.mjs         env: TARVIX_WEB_URL
import { freshProfile, launch, openGame } from './browser.test.mjs';

const percentile = (xs, p) => [...xs].sort((a, b) => a - b)[Math.min(xs.length - 1, Math.floor(xs.length * p))];

const drawn = [];
for (let i = 0; i < 5; ++i) {
  const browser = await launch(freshProfile());
  try {
    const page = await openGame(browser);
    drawn.push(await page.evaluate(() => window.tarvixPage.drawnAt));
  } finally {
    await browser.close();
  }
}
console.log(`navigation to the drawn playfield, cold, 390x844 DPR 3: median ${percentile(drawn, 0.5).toFixed(0)} ms ` +
  `(runs: ${drawn.map((d) => d.toFixed(0)).join(', ')})`);

// Balls come with nearly every row, bricks stay weak: the bot's volleys pass 100 balls within some 20 turns.
const settings = '[game]\nstart_min_cell_count = 1\nupgrade_max = 0\nupgrade_min = 0\nturns_to_upgrade_max = 1000\n' +
  'turns_to_upgrade_min = 1000\nadd_ball_probability = 1\npower_up_probability = 3\n';
const browser = await launch(freshProfile());
try {
  const page = await browser.newPage();
  // The settings file goes into the game's file system before main, as the page's Module is made.
  await page.evaluateOnNewDocument((text) => {
    let module;
    Object.defineProperty(window, 'Module', {
      configurable: true,
      get: () => module,
      set: (m) => {
        m.preRun = [].concat(m.preRun || [], () => m.FS.writeFile('/volley.toml', text));
        module = m;
      },
    });
  }, settings);
  await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  await page.goto(process.env.TARVIX_WEB_URL + '?args=' +
    encodeURIComponent('--autoplay --games 1 --seed 22 --settings /volley.toml'), { waitUntil: 'load' });
  await page.waitForFunction(() => window.tarvixPage.drawnAt !== undefined, { timeout: 30000 });
  await page.evaluate(() => {
    const M = window.Module, page = window.tarvixPage;
    page.volley = [];
    const after = M.postMainLoop;
    M.postMainLoop = () => {
      after();
      const s = page.state();
      if (s.volley) page.volley.push([page.frames[page.frames.length - 1], s.balls]);
    };
  });
  // Until 600 such frames, the game's end, or 8 minutes.
  for (let t = 0; t < 96; ++t) {
    await new Promise((r) => setTimeout(r, 5000));
    const { n, over } = await page.evaluate(() => ({ n: window.tarvixPage.volley.filter((x) => x[1] >= 100).length,
      over: window.tarvixPage.lines.some((l) => l.startsWith('game ')) }));
    if (n >= 600 || over) break;
  }
  const all = await page.evaluate(() => window.tarvixPage.volley);
  const most = Math.max(...all.map((x) => x[1]));
  // Volleys of 100 balls or more; if the game ended before, the biggest it reached.
  const v = all.filter((x) => x[1] >= Math.min(100, most));
  if (!v.length) throw new Error('no volley');
  const ms = v.map((x) => x[0]);
  const mean = ms.reduce((a, b) => a + b, 0) / ms.length;
  console.log(`frame function during volleys of ${Math.min(...v.map((x) => x[1]))}-${Math.max(...v.map((x) => x[1]))} balls, ` +
    `${ms.length} frames: mean ${mean.toFixed(2)} ms, median ${percentile(ms, 0.5).toFixed(2)} ms, ` +
    `95th percentile ${percentile(ms, 0.95).toFixed(2)} ms, worst ${Math.max(...ms).toFixed(2)} ms`);
} finally {
  await browser.close();
}
