// The account values the screens show or open. The program fills them (defaults, then its settings file)
// and hands them over already checked: web links are https or http, the store link may also be a store
// app's own scheme; a value that fails its check arrives empty and its button opens nothing.
#pragma once

#include <string>

namespace Ostrelle::Tarvix {

struct ScreenSettings {
    // Links opened with the system's link handler.
    std::string makerPage = "https://www.ostrelle.com/";
    std::string facebookPage = "https://www.facebook.com/ostrellegames";
    std::string twitterPage = "https://twitter.com/ostrellegames";
    std::string tiktokPage = "https://www.tiktok.com/@ostrellegames";
    // The game's page in the app store, opened by the rate-us dialog.
    std::string rateLink = "https://play.google.com/store/apps/details?id=com.ostrelle.tarvix";
    // The two store pages of the shared message: each is its first part followed by the game's id.
    std::string googlePlayUrl = "https://play.google.com/store/apps/details?id=";
    std::string googlePlayAppId = "com.ostrelle.tarvix";
    std::string appStoreUrl = "https://apps.apple.com/app/id";
    std::string appStoreAppId = "6446817290";
};

}  // namespace Ostrelle::Tarvix
