// The offline copy: every file of the first visit, kept under this build's version. A new build's worker
// (its version differs, so the browser installs it) takes over at once and drops the older copies. A
// language's fonts are kept as they are first fetched. scripts/web-page fills in the version and the files.
'use strict';
const VERSION = '@VERSION@';
const FILES = @FILES@;
const CACHE = 'tarvix-' + VERSION;

self.addEventListener('install', (event) => {
  event.waitUntil(
    caches
      .open(CACHE)
      .then((cache) => cache.addAll(FILES.map((f) => new Request(f, { cache: 'reload' }))))
      .then(() => self.skipWaiting())
  );
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((keys) => Promise.all(keys.filter((k) => k.startsWith('tarvix-') && k !== CACHE).map((k) => caches.delete(k))))
      .then(() => self.clients.claim())
  );
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) return;
  event.respondWith(
    caches.open(CACHE).then(async (cache) => {
      // The page with its arguments (?args=...) is the one page.
      const hit = await cache.match(request, { ignoreSearch: request.mode === 'navigate' });
      if (hit) return hit;
      const response = await fetch(request);
      if (response.ok && url.pathname.includes('/fonts/')) cache.put(request, response.clone());
      return response;
    })
  );
});
