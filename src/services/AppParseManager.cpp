/*
 * Cuts the text into lines and each line into fields with the same Split helper, then keeps the
 * entries that pass AppInfo::IsValid, in file order. The pieces are views into the caller's text;
 * ParseContent copies them into the strings of AppInfo, so the finished list does not depend on
 * that text.
 */
#include "services/AppParseManager.h"

#include "common/Log.h"
#include "common/TomlText.h"

namespace Ostrelle::Plus {

using namespace Common;

namespace {
std::vector<std::string_view> Split(std::string_view text, std::string_view separators, bool keepEmpty) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    // The test is <= so that an empty last piece is seen: "a\t" gives "a", then start is 2, equal
    // to the size, and an empty piece follows when keepEmpty is set.
    while (start <= text.size()) {
        std::size_t end = text.find_first_of(separators, start);
        if (end == std::string_view::npos) end = text.size();
        if (keepEmpty || end > start) pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}
}  // namespace

AppParseManager::AppParseManager(const std::optional<std::string>& textAsset) { init(textAsset); }

void AppParseManager::init(const std::optional<std::string>& ta) {
    appList.clear();
    if (!ta) return;
    const std::vector<std::string_view> lines = Split(*ta, "\r\n", false);
    // Index 0 is the header. The i in the warnings counts non-empty lines only, so it can be lower
    // than the line's place in the file.
    for (std::size_t i = 1; i < lines.size(); ++i) {
        std::optional<AppInfo> info = ParseContent(lines[i]);
        if (!info) {
            Log::Warn("cross-promotion list, entry {}: fewer than five tab-separated fields; skipped", i);
            continue;
        }
        if (!info->IsValid()) {
            Log::Warn("cross-promotion list, entry {} ({}): its link may not be opened; skipped", i,
                      TomlText::OneLine(info->name));
            continue;
        }
        appList.push_back(std::move(*info));
    }
}

std::optional<AppInfo> AppParseManager::ParseContent(std::string_view content) {
    if (content.empty()) return std::nullopt;
    // Empty fields are kept, or a blank icon would move both links one place to the left.
    const std::vector<std::string_view> f = Split(content, "\t", true);
    if (f.size() < 5) return std::nullopt;
    AppInfo info;
    info.id = f[0];
    info.name = f[1];
    info.icon = f[2];
    // An empty Android field becomes the suffix alone, which has no scheme, so IsValid turns the
    // entry down.
    info.aaddres = std::string(f[3]) + std::string(kCampaignSuffix);
    info.iaddres = f[4];
    return info;
}

}  // namespace Ostrelle::Plus
