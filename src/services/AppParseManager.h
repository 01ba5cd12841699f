// Reads the cross-promotion list: a header line, then one tab-separated entry per line (id, name, icon,
// Android link, iOS link; later fields ignored). CR, LF and CR LF line ends read the same.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/AppInfo.h"

namespace Ostrelle::Plus {

class AppParseManager {
public:
    static constexpr std::string_view kCampaignSuffix = "&utm_source=rp_plinthcarver";

    // textAsset: the list's text, or none when there is no list file.
    explicit AppParseManager(const std::optional<std::string>& textAsset);

    // Starts over from ta. Empty lines are dropped first, then the first line is taken as the header. A line
    // with fewer than five fields, or whose Android link may not be opened, is skipped with one log line.
    void init(const std::optional<std::string>& ta);
    // None for an empty line or one with fewer than five fields; else the entry, the suffix appended to the
    // fourth field exactly as read.
    static std::optional<AppInfo> ParseContent(std::string_view content);
    const std::vector<AppInfo>& GetAppList() const { return appList; }

    std::vector<AppInfo> appList;
};

}  // namespace Ostrelle::Plus
