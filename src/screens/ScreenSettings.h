// The account values the screens show or open. The program fills them (defaults, then its settings file)
// and hands them over already checked: the maker's page is a web link or empty.
#pragma once

#include <string>

namespace Ostrelle::Tarvix {

struct ScreenSettings {
    // Links opened with the system's link handler.
    std::string makerPage = "https://www.ostrelle.com/";
};

}  // namespace Ostrelle::Tarvix
