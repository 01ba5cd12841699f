/*
 * Forwards a flush request to the hook on the page's Module object.
 */
#include "platform/web/BrowserStorage.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace Ostrelle::Platform::BrowserStorage {

void Flush() {
#ifdef __EMSCRIPTEN__
    // Without that hook the request is dropped silently; the caller gets no result.
    EM_ASM({
        if (Module.tarvixFlushData) Module.tarvixFlushData();
    });
#endif
}

}  // namespace Ostrelle::Platform::BrowserStorage
