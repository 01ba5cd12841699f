// One entry of the cross-promotion list: one of the publisher's other games.
#pragma once

#include <string>
#include <string_view>

namespace Ostrelle::Plus {

struct AppInfo {
    std::string id;       // read, not used further
    std::string name;     // shown on the entry's button
    std::string icon;     // the packaged image resource of its icon
    std::string iaddres;  // the iOS link, as read
    std::string aaddres;  // the Android store link with the campaign suffix: the link that is opened

    // An entry is kept only when it has a link the system may open.
    bool IsValid() const { return !aaddres.empty() && IsOpenableLink(aaddres); }

    // The list is outside input: only web links and the two stores' own schemes are ever opened (a
    // javascript: or file: link never is). The scheme's case does not matter; spaces and control
    // characters are refused.
    static bool IsOpenableLink(std::string_view url);
};

}  // namespace Ostrelle::Plus
