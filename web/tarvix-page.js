// The page around the game: it keeps every line the game prints (the browser tests read them), measures the
// game's frame function, fetches the fonts into the game's file system (the first load before main runs, a
// language's own faces when the game asks for them) and registers the service worker that keeps the game
// playable offline. Loaded before tarvix.js, which finds `Module` as this file leaves it.
'use strict';
(function () {
  const M = (window.Module = window.Module || {});
  const page = (window.tarvixPage = {
    lines: [],
    frames: [],  // milliseconds inside the game's frame function, the latest last
    fontBytes: 0,  // font bytes fetched so far
    startedAt: performance.now(),
  });

  // --- The player's language, as the game maps the browser's (common/Language.cpp) ---
  // tarvix-notice.js (scripts/web-page) holds the game's locale codes and each language's notice for a
  // second tab, which shows before the game runs; English where the language is not one of the game's.
  const notices = window.tarvixNoticeTexts || { codes: {}, texts: {} };
  page.language = (() => {
    const parts = (navigator.language || '').toLowerCase().split(/[-_]/);
    const found = notices.codes[parts[0]];
    if (found !== 'Chinese') return found;
    if (parts.includes('hant')) return 'ChineseTW';
    if (parts.includes('hans')) return 'Chinese';
    return parts.some((p) => p === 'tw' || p === 'hk' || p === 'mo') ? 'ChineseTW' : 'Chinese';
  })();
  if (notices.texts[page.language]) M.tarvixOtherTabText = notices.texts[page.language];
  // The page's own text (the notice) in the player's script and direction.
  if (navigator.language) document.documentElement.lang = navigator.language;
  if (page.language === 'Arabic') document.documentElement.dir = 'rtl';

  // --- What the game prints ---
  const keep = (previous, fallback) => (text) => {
    page.lines.push(text);
    (previous || fallback)(text);
  };
  M.print = keep(M.print, (t) => console.log(t));
  M.printErr = keep(M.printErr, (t) => console.warn(t));

  // --- The frame function's time (emscripten calls these around each main-loop iteration) ---
  let frameStart = 0;
  M.preMainLoop = () => {
    frameStart = performance.now();
  };
  M.postMainLoop = () => {
    page.frames.push(performance.now() - frameStart);
    if (page.frames.length > 2000) page.frames.splice(0, 1000);
    // The first frame with the playfield or the resume prompt on it (a blank canvas does not count), in
    // milliseconds from the navigation's start.
    if (page.drawnAt === undefined) {
      const s = page.state();
      if (s && (s.bricks || s.buttons.some((b) => b.name === 'Continue'))) page.drawnAt = performance.now();
    }
  };

  // The game's own view of itself (app/PageState): turn, score, buttons, texts.
  page.state = () => {
    const f = M._tarvix_page_state;
    return f ? JSON.parse(M.UTF8ToString(f())) : null;
  };

  // --- Fonts ---
  // fonts/fonts.json (scripts/web-fonts) lists the first load and each language's faces. The game reads the
  // chain from /fonts/g<N>/, a folder of links to the fetched files; a new language makes a new folder and
  // the game moves to it (SdlText), so a font it has open is never rewritten.
  const fonts = (M.tarvixFonts = { generation: 0, manifest: null, current: {}, settled: {}, loading: {} });
  const get = (url) =>
    fetch(url).then((r) => {
      if (!r.ok) throw new Error(url + ': ' + r.status);
      return r.arrayBuffer();
    });
  const fetchAll = (folder, names) =>
    Promise.all(
      names.map((n) =>
        get('fonts/' + folder + '/' + n).then((b) => {
          page.fontBytes += b.byteLength;
          return [n, new Uint8Array(b)];
        })
      )
    );
  const manifest = get('fonts/fonts.json').then((b) => JSON.parse(new TextDecoder().decode(b)));
  const base = manifest.then((m) => {
    fonts.manifest = m;
    return fetchAll('base', m.base);
  });
  const packs = {};  // language -> promise of its files
  const pack = (language) => {
    if (!packs[language])
      packs[language] = manifest.then((m) => fetchAll(language, m.languages[language] || []));
    return packs[language];
  };
  // Fetched early: the pack of the language the game will most likely start in.
  const guess = page.language;
  if (guess) manifest.then((m) => m.languages[guess] && pack(guess)).catch(() => {});

  const writeFolder = (language) => {
    const FS = M.FS;
    const dir = '/fonts/g' + (fonts.generation + 1);
    FS.mkdirTree(dir);
    for (const [name, target] of Object.entries(fonts.current)) FS.symlink(target, dir + '/' + name);
    fonts.generation += 1;
    fonts.settled[language] = true;
  };
  // Asked by the game whenever its language changes: 1 when the current folder has what it needs.
  fonts.want = (language) => {
    const m = fonts.manifest;
    if (!m || !m.languages[language] || fonts.settled[language]) return 1;
    const names = m.languages[language];
    if (names.every((n) => fonts.current[n] === '/fonts/' + language + '/' + n)) return 1;
    if (!fonts.loading[language]) {
      fonts.loading[language] = true;
      pack(language)
        .then((files) => {
          M.FS.mkdirTree('/fonts/' + language);
          for (const [n, bytes] of files) {
            M.FS.writeFile('/fonts/' + language + '/' + n, bytes);
            fonts.current[n] = '/fonts/' + language + '/' + n;
          }
        })
        .catch((e) => console.warn('fonts for ' + language + ' not fetched: ' + e))
        .finally(() => {
          fonts.loading[language] = false;
          writeFolder(language);  // with or without them: the game draws on and counts what it misses
        });
    }
    return 0;
  };

  M.preRun = [].concat(M.preRun || [], () => {
    M.addRunDependency('fonts');
    base
      .then((files) => {
        M.FS.mkdirTree('/fonts/base');
        M.FS.mkdirTree('/fonts/g0');
        for (const [n, bytes] of files) {
          M.FS.writeFile('/fonts/base/' + n, bytes);
          fonts.current[n] = '/fonts/base/' + n;
          M.FS.symlink('/fonts/base/' + n, '/fonts/g0/' + n);
        }
      })
      .catch((e) => console.warn('fonts not fetched: ' + e))
      .finally(() => {
        M.ENV.TARVIX_FONT_DIR = '/fonts/g0';
        M.removeRunDependency('fonts');
      });
  });

  // --- Offline: the service worker, once the game runs (its first visit's downloads come first) ---
  // A later visit asks at once whether a new build is out: the browser's own check after a navigation may
  // wait until the worker has been idle a while, and a game's page keeps it busy. A new build's worker
  // fetches its files beside the game and the next visit runs it.
  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    window.addEventListener('load', () => {
      setTimeout(() => {
        const returning = !!navigator.serviceWorker.controller;
        navigator.serviceWorker
          .register('sw.js')
          .then((r) => returning && r.update().catch(() => {}))  // offline: the copy it has is the one
          .catch((e) => console.warn('no offline copy: ' + e));
      }, 2000);
    });
  }
})();
