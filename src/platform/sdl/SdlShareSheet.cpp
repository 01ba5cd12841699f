/*
 * Gives the player a copy of a picture or a text: a picture goes to the browser or into a PNG
 * file, a text to the clipboard or into a text file. Both share calls clear last_ first and set it
 * only on success, so an empty last_ afterwards means nothing was shared. File names come from
 * Stamp and FreshPath, and the outcome goes through SavedTo and Notice to the log and the screen.
 * Headless, the browser, clipboard and Pictures folder are passed over and dataDir_ takes the
 * files.
 */
#include "platform/sdl/SdlShareSheet.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/BoundedFile.h"
#include "common/Localization.h"
#include "common/Log.h"
#include "common/NoticePill.h"
#include "common/Scene.h"
#include "platform/sdl/PngFile.h"
#include "platform/web/BrowserPage.h"

namespace Ostrelle::Platform {

using namespace Common;
namespace fs = std::filesystem;

namespace {

// The game-over card, the only screen that shares, stands centred with its buttons on and below it: the pill
// above it covers none of them.
constexpr float kNoticeSeconds = 3;

// Replaces the first occurrence of each spelling: with HOME=/home/me, "${HOME}/Pictures" becomes
// "/home/me/Pictures". Without HOME the value comes back unchanged.
std::string Expand(std::string value) {
    const char* home = std::getenv("HOME");
    for (const char* var : {"$HOME", "${HOME}"}) {
        const auto at = value.find(var);
        if (at != std::string::npos && home) value.replace(at, std::string(var).size(), home);
    }
    return value;
}

// XDG_PICTURES_DIR="$HOME/Pictures" in the user-dirs file.
std::string FromUserDirs() {
    fs::path config;
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x)
        config = x;
    else if (const char* home = std::getenv("HOME"); home && *home)
        config = fs::path(home) / ".config";
    else
        return {};
    // A list of a dozen folders; past this it is not the file xdg-user-dirs writes.
    constexpr std::size_t kMaxUserDirsBytes = 64 * 1024;
    const fs::path path = config / "user-dirs.dirs";
    const BoundedFile file = BoundedFile::Read(path, kMaxUserDirsBytes);
    if (file.Refused() && BoundedFile::FirstReport(file.Line(path)))
        Log::Warn("{}; pictures go to the usual Pictures folder", file.Line(path));
    std::istringstream in(file.text);
    std::string line;
    const std::string key = "XDG_PICTURES_DIR=";
    while (std::getline(in, line)) {
        // The key must stand at the very start, so a line commented out with '#' does not match.
        // The first match decides.
        if (line.rfind(key, 0) != 0) continue;
        std::string value = line.substr(key.size());
        // Quotes go only as a pair; the size check keeps a lone quote from counting as both ends.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        return Expand(value);
    }
    return {};
}

// Local time to the second, such as 20240131-090507, so names sort by time. Two shares within one
// second get the same stamp, which is why FreshPath follows.
std::string Stamp() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

// A name no earlier share took.
fs::path FreshPath(const fs::path& folder, const std::string& stem, const char* ext) {
    fs::path p = folder / (stem + ext);
    // The unnumbered name counts as the first, so a taken "a.png" leads to "a-2.png", then
    // "a-3.png".
    for (int i = 2; fs::exists(p); ++i) p = folder / (stem + "-" + std::to_string(i) + ext);
    return p;
}

std::string SavedTo(const std::string& where) {
    const char* home = std::getenv("HOME");
    const std::string shown = SdlShareSheet::ShownPath(where, home ? home : "");
    return Localization::Get().Format("TxtSavedTo", shown).value_or(shown);
}

}  // namespace

SdlShareSheet::SdlShareSheet(bool headless, std::string dataDir)
    : headless_(headless), dataDir_(std::move(dataDir)) {}

// With home /home/me, "/home/me/Pictures/a.png" shows as "~/Pictures/" above "a.png", and
// "/data/x/shots/a.png" as "…/shots/" above "a.png". A bare file name stays on one line.
std::string SdlShareSheet::ShownPath(const std::string& path, const std::string& home) {
    std::string shown = path;
    std::string root = "/";
    // The slash after home keeps /home/me2 from passing as a folder inside /home/me.
    if (!home.empty() && home != "/" && shown.rfind(home + "/", 0) == 0) {
        shown = shown.substr(home.size() + 1);
        root = "~/";
    } else if (!shown.empty() && shown.front() == '/') {
        shown.erase(0, 1);
    } else {
        root.clear();
    }
    // Deeper than one folder, only the last one is named: the file's name is what the player looks for, and
    // the log keeps the whole path.
    const std::size_t file = shown.rfind('/');
    if (file == std::string::npos) return root + shown;
    // At file == 0 the subtraction would wrap round to the largest size_t and search the whole
    // string again.
    const std::size_t folder = file > 0 ? shown.rfind('/', file - 1) : std::string::npos;
    const std::string where = folder != std::string::npos
                                  ? "\u2026/" + shown.substr(folder + 1, file - folder)
                                  : root + shown.substr(0, file + 1);
    // The file's name on a line of its own: a line never breaks inside it.
    return where + "\n" + shown.substr(file + 1);
}

std::string SdlShareSheet::PicturesFolder() {
    std::string dir;
    // A variable that is set settles it: if it names no directory the result is empty, and the
    // user-dirs file is not asked.
    if (const char* x = std::getenv("XDG_PICTURES_DIR"); x && *x) dir = Expand(x);
    if (dir.empty()) dir = FromUserDirs();
    std::error_code ec;
    if (dir.empty() || !fs::is_directory(dir, ec)) return {};
    return dir;
}

// Can return an empty string when dataDir_ is empty; ShareImage checks for that.
std::string SdlShareSheet::FolderForImages() const {
    if (!headless_)
        if (std::string pictures = PicturesFolder(); !pictures.empty()) return pictures;
    return dataDir_;
}

void SdlShareSheet::Notice(const std::string& text) {
    std::string line = text;
    // The log gets one line, while the pill keeps the break before the file's name.
    std::replace(line.begin(), line.end(), '\n', ' ');
    Log::Info("share: {}", line);
    if (Scene* scene = Scene::Current()) NoticePill::Show(*scene, "ShareNotice", text, kNoticeSeconds);
}

void SdlShareSheet::ShareImage(const RgbImage& image) {
    last_.clear();
#ifdef __EMSCRIPTEN__
    // The page hands the picture to the browser (its share sheet, else a download) from a scratch file.
    if (!image.Empty() && !headless_) {
        const std::string name = "tarvix-" + Stamp() + ".png";
        const std::string scratch = "/tmp/" + name;
        std::string why;
        const bool written = PngFile::Write(scratch, image.width, image.height, image.pixels.data(),
                                            image.width * 3, false, &why);
        const bool shared = written && BrowserPage::SharePicture(scratch, name);
        std::error_code ec;
        // Removed whether or not the hand-over worked; a failure to remove is ignored.
        fs::remove(scratch, ec);
        if (shared) {
            // The bare name, since the scratch path no longer matters to the player.
            last_ = name;
            Notice(SavedTo(name));
            return;
        }
        Log::Error("could not hand the shared picture to the browser{}", written ? "" : ": " + why);
        return;
    }
#endif
    const std::string folder = FolderForImages();
    if (image.Empty() || folder.empty()) {
        Log::Error("nothing to save the shared picture into");
        return;
    }
    const fs::path path = FreshPath(folder, "tarvix-" + Stamp(), ".png");
    std::string why;
    if (!PngFile::Write(path.string(), image.width, image.height, image.pixels.data(), image.width * 3, false,
                        &why)) {
        Log::Error("could not save the shared picture as {}: {}", path.string(), why);
        return;
    }
    last_ = path.string();
    Notice(SavedTo(last_));
}

void SdlShareSheet::ShareText(const std::string& text) {
    last_.clear();
#ifdef __EMSCRIPTEN__
    const bool copied = !headless_ && BrowserPage::CopyText(text);
#else
    // The clipboard needs a real video driver; headless, the text is kept in the data folder instead.
    const bool copied = !headless_ && SDL_WasInit(SDL_INIT_VIDEO) && SDL_SetClipboardText(text.c_str()) == 0;
#endif
    if (copied) {
        last_ = "clipboard";
        Notice(Localization::Get().Lookup("TxtCopied").value_or("clipboard"));
        return;
    }
    // Reached headless and also after a failed copy, so the text still lands in a file if there is
    // a data folder.
    if (dataDir_.empty()) {
        Log::Error("no clipboard and no data folder for the shared text");
        return;
    }
    const fs::path path = FreshPath(dataDir_, "tarvix-" + Stamp(), ".txt");
    std::ofstream out(path, std::ios::binary);
    out << text << '\n';
    if (!out) {
        Log::Error("could not write the shared text into {}", path.string());
        return;
    }
    last_ = path.string();
    Notice(SavedTo(last_));
}

}  // namespace Ostrelle::Platform
