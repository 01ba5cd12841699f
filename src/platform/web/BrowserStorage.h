// The browser's data folder is an IndexedDB mount (src/platform/web/tarvix-pre.js): files change in memory
// and reach IndexedDB only when flushed. The store flushes after each commit, so what SQLite committed is
// what IndexedDB holds; a tab closed right after a turn keeps that turn.
#pragma once

namespace Ostrelle::Platform::BrowserStorage {

// Writes the data folder to IndexedDB once the code of this browser turn has returned (so from inside a
// commit it copies the committed file); one flush at a time, one more when commits came in meanwhile.
// Does nothing outside the browser.
void Flush();

}  // namespace Ostrelle::Platform::BrowserStorage
