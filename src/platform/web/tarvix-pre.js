// Linked into tarvix.js before the game (--pre-js): what the game needs of its page before main runs.
//  - ?args=... in the page's address is the command line (split at spaces), unless the page set
//    Module.arguments itself.
//  - The data folder /data is an IndexedDB mount, read in before main runs; Module.tarvixFlushData() (called
//    by the store at each commit) copies the folder once the turn's code returned and writes that copy
//    back, one flush at a time, another one after it when commits came in meanwhile.
//  - One tab owns the store: a second tab waits (Web Locks) and says so, and starts once the first is gone.
//  - LANG follows navigator.language (ja-JP -> ja_JP.UTF-8), which the game maps to its language as the
//    desktop does its locale.
//  - Sound starts on the first touch, click or key (browsers keep audio shut until a gesture).
/* global Module, FS, IDBFS, addRunDependency, removeRunDependency */
(function () {
  var params = new URLSearchParams(typeof location !== 'undefined' ? location.search : '');
  if (!Module.arguments && params.has('args')) {
    Module.arguments = params.get('args').split(/\s+/).filter(function (a) { return a.length > 0; });
  }

  // The language the game starts in on its first start (then the player's choice, kept in the store).
  if (typeof navigator !== 'undefined' && navigator.language) {
    Module.preRun = [].concat(Module.preRun || [], function () {
      ENV.LANG = navigator.language.replace('-', '_') + '.UTF-8';
    });
  }

  var kDataDir = '/data';
  var queued = false;
  var flushing = false;
  var again = false;
  var flushedAt = 0;  // Date.now() when the last flush written took its copy
  Module.tarvixFlushes = 0;  // completed flushes, for tests

  // The data folder as it is at this moment, every file's bytes copied. The game runs on while IndexedDB
  // is written, and SQLite rewrites its files or removes its log meanwhile: reading them later, as
  // FS.syncfs does, could store a database and a log of different moments, or fail on a file gone.
  function snapshot(mount) {
    var files = {};
    IDBFS.getLocalSet(mount, function (err, local) {  // called back at once
      if (err) throw err;
      Object.keys(local.entries).forEach(function (path) {
        var stat = FS.stat(path);
        files[path] = FS.isDir(stat.mode) ? { 'timestamp': stat.mtime, 'mode': stat.mode }
          : { 'timestamp': stat.mtime, 'mode': stat.mode, 'contents': FS.readFile(path) };
      });
    });
    return files;
  }

  function flushNow() {
    if (flushing) { again = true; return; }
    flushing = true;
    var ended = false;
    function finished(err) {
      if (ended) return;
      ended = true;
      flushing = false;
      if (err) console.error('tarvix: saving to IndexedDB failed: ' + err);
      else Module.tarvixFlushes++;
      if (again) { again = false; flushNow(); }
    }
    var mount = FS.lookupPath(kDataDir).node.mount;
    var takenAt = Date.now();
    var files;
    try {
      files = snapshot(mount);
    } catch (e) {
      return finished(e);
    }
    IDBFS.getRemoteSet(mount, function (err, remote) {
      if (err) return finished(err);
      try {
        var tx = remote.db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
        var store = tx.objectStore(IDBFS.DB_STORE_NAME);
        Object.keys(files).forEach(function (path) {
          var stamp = files[path]['timestamp'].getTime();
          var there = remote.entries[path];
          // A file written in the millisecond the last flush copied it carries that copy's stamp.
          if (!there || there['timestamp'].getTime() !== stamp || stamp >= flushedAt) store.put(files[path], path);
        });
        Object.keys(remote.entries).forEach(function (path) {
          if (!files[path]) store.delete(path);
        });
        tx.oncomplete = function () {
          flushedAt = takenAt;
          finished(null);
        };
        tx.onerror = function (e) {
          e.preventDefault();
          finished(tx.error || 'a write failed');
        };
        tx.onabort = function () { finished(tx.error || 'aborted'); };
      } catch (e) {
        finished(e);
      }
    });
  }
  // Called inside a commit: the flush starts when the game's code of this turn has returned, so it sees
  // the committed file; several commits of one frame make one flush.
  Module.tarvixFlushData = function () {
    if (queued) return;
    queued = true;
    queueMicrotask(function () { queued = false; flushNow(); });
  };

  function say(text) {
    if (Module.tarvixNotice) { Module.tarvixNotice(text); return; }
    var el = document.getElementById('tarvix-notice');
    if (!el && !text) return;
    if (!el) {
      el = document.createElement('div');
      el.id = 'tarvix-notice';
      el.style.cssText = 'position:fixed;inset:0;display:flex;align-items:center;justify-content:center;' +
        'text-align:center;padding:2em;color:#fff;background:#111;font:20px sans-serif';
      document.body.appendChild(el);
    }
    el.textContent = text;
    el.style.display = text ? 'flex' : 'none';
  }

  Module.preRun = [].concat(Module.preRun || [], function () {
    addRunDependency('tarvix-data');
    var mount = function () {
      FS.mkdir(kDataDir);
      FS.mount(IDBFS, {}, kDataDir);
      ENV.TARVIX_DATA_DIR = kDataDir;
      FS.syncfs(true, function (err) {
        if (err) console.error('tarvix: reading IndexedDB failed: ' + err);
        flushedAt = Date.now();  // what was read in is IndexedDB's already
        removeRunDependency('tarvix-data');
      });
    };
    if (!(typeof navigator !== 'undefined' && navigator.locks)) { mount(); return; }
    var waiting = setTimeout(function () {
      console.log('tarvix: open in another tab');
      say(Module.tarvixOtherTabText || 'Tarvix is already running in another tab.');
    }, 300);
    // Held for the page's life: the next tab in line gets it when this one closes.
    navigator.locks.request('tarvix-store', function () {
      clearTimeout(waiting);
      say('');
      mount();
      return new Promise(function () {});
    });
  });

  function resumeAudio() {
    var sdl = Module.SDL2;
    if (sdl && sdl.audioContext && sdl.audioContext.state === 'suspended') sdl.audioContext.resume();
  }
  ['pointerdown', 'touchend', 'keydown', 'mousedown'].forEach(function (type) {
    if (typeof window !== 'undefined') window.addEventListener(type, resumeAudio, true);
  });
})();
