#include "platform/web/BrowserPage.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// navigator.share with files where the browser has it (a phone), else a download; the file is read out of
// the module's file system first, so the game may remove it.
EM_JS(int, tarvix_share_picture, (const char* path, const char* name), {
    try {
        const bytes = FS.readFile(UTF8ToString(path));
        const fileName = UTF8ToString(name);
        const blob = new Blob([bytes], {type: 'image/png'});
        const file = typeof File === 'function' ? new File([blob], fileName, {type: 'image/png'}) : null;
        if (file && navigator.canShare && navigator.canShare({files: [file]})) {
            navigator.share({files: [file]}).catch(function(e) { console.warn('tarvix: share: ' + e); });
            return 1;
        }
        const a = document.createElement('a');
        a.href = URL.createObjectURL(blob);
        a.download = fileName;
        document.body.appendChild(a);
        a.click();
        a.remove();
        setTimeout(function() { URL.revokeObjectURL(a.href); }, 10000);
        return 1;
    } catch (e) {
        console.warn('tarvix: share: ' + e);
        return 0;
    }
});

// The asynchronous clipboard where the page is a secure context (https, localhost), else the old copy
// command through a hidden text field (a phone on the local network reaches the page over plain http).
EM_JS(int, tarvix_copy_text, (const char* utf8), {
    const text = UTF8ToString(utf8);
    if (navigator.clipboard && window.isSecureContext) {
        navigator.clipboard.writeText(text).catch(function(e) { console.warn('tarvix: clipboard: ' + e); });
        return 1;
    }
    const field = document.createElement('textarea');
    field.value = text;
    field.style.position = 'fixed';
    field.style.opacity = '0';
    document.body.appendChild(field);
    field.select();
    let ok = false;
    try {
        ok = document.execCommand('copy');
    } catch (e) {
    }
    field.remove();
    return ok ? 1 : 0;
});
#endif

namespace Ostrelle::Platform::BrowserPage {

#ifdef __EMSCRIPTEN__
bool SharePicture(const std::string& path, const std::string& name) {
    return tarvix_share_picture(path.c_str(), name.c_str()) != 0;
}
bool CopyText(const std::string& text) { return tarvix_copy_text(text.c_str()) != 0; }
#else
bool SharePicture(const std::string&, const std::string&) { return false; }
bool CopyText(const std::string&) { return false; }
#endif

}  // namespace Ostrelle::Platform::BrowserPage
