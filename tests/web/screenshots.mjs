// The README's pictures of the page, taken as a phone shows it (390 x 844 CSS pixels at devicePixelRatio 3,
// touch): aiming in play, the game-over card, and the settings panel in Japanese and in Arabic.
//   node screenshots.mjs OUTDIR [web-play.png ...]      env: TARVIX_WEB_URL (tests/web/run serves the page the same way)
import path from 'node:path';
import { adOpen, closeInterstitial, freshProfile, launch, loseGame, openGame, playTurn, state, until } from './browser.test.mjs';

const out = process.argv[2] || '.';
const only = process.argv.slice(3);
const pause = (ms) => new Promise((r) => setTimeout(r, ms));

async function shot(name, query, act) {
  if (only.length && !only.includes(name)) return;
  const browser = await launch(freshProfile());
  try {
    const page = await openGame(browser, { query });
    await act(page);
    await page.screenshot({ path: path.join(out, name) });
    console.log('wrote ' + path.join(out, name));
  } finally {
    await browser.close();
  }
}

await shot('web-play.png', '', async (page) => {
  await playTurn(page, 0.05);
  await playTurn(page, -0.06);
  await until(page, 'aiming', () => window.tarvixPage.state().aiming);
  // Held mid-aim, so the picture shows the aiming line.
  await page.touchscreen.touchStart(195, 420);
  for (let i = 1; i <= 8; ++i) {
    await page.touchscreen.touchMove(195 - 4 * i, 420 + 12 * i);
    await pause(16);
  }
  await pause(300);
});
await shot('web-game-over.png', '', async (page) => {
  await loseGame(page);
  // A player closes the interstitial (one game over in two) to see the card under it.
  if (adOpen(await state(page))) await closeInterstitial(page);
  await pause(2500);  // the card's score has counted up
});
for (const [name, language] of [['web-settings-japanese.png', 'Japanese'], ['web-settings-arabic.png', 'Arabic']])
  await shot(name, '?args=' + encodeURIComponent(`--language ${language} --open settings`), async (page) => {
    await until(page, language, (l) => window.tarvixPage.state().language === l, 20000, language);
    await pause(1000);
    const s = await state(page);
    if (!s.texts.length) throw new Error('no texts shown');
  });
