// What the game asks of the page it runs in (the browser build only): a shared picture goes to the
// browser's share sheet when it has one for files, else it downloads; a shared text goes on the clipboard.
#pragma once

#include <string>

namespace Ostrelle::Platform::BrowserPage {

// The PNG file at path (in the module's memory file system), offered as name. False when the page cannot.
bool SharePicture(const std::string& path, const std::string& name);
// False when the page has no clipboard to write to.
bool CopyText(const std::string& text);

}  // namespace Ostrelle::Platform::BrowserPage
