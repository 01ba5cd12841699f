/*
 * Accepts a link by matching its beginning, letter by letter, against a fixed list of schemes.
 */
#include "services/AppInfo.h"

#include <array>
#include <cctype>

namespace Ostrelle::Plus {

bool AppInfo::IsOpenableLink(std::string_view url) {
    static constexpr std::array<std::string_view, 4> kSchemes = {"https://", "http://", "market://",
                                                                 "itms-apps://"};
    // Without the cast, UTF-8 bytes from 0x80 up would be negative where char is signed and count
    // as control characters.
    for (const char c : url)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7F) return false;
    for (std::string_view scheme : kSchemes) {
        if (url.size() <= scheme.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < scheme.size() && same; ++i)
            same = std::tolower(static_cast<unsigned char>(url[i])) == scheme[i];
        if (same) return true;
    }
    return false;
}

}  // namespace Ostrelle::Plus
