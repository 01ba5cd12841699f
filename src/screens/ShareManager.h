// Hands the end-of-game screenshot, or a message with both store links, to the system's share sheet.
#pragma once

#include <string>

#include "common/Component.h"
#include "common/FrameCapture.h"
#include "screens/ScreenSettings.h"

namespace Ostrelle::Plus {

class ShareManager : public Common::Component {
public:
    static inline ShareManager* instance = nullptr;

    // The image handed over by the last image share.
    Common::RgbImage image;
    std::string Gurl;
    std::string GAppID;
    std::string Aurl;
    std::string AAppID;

    // The controller on its own root object, with the store links of the settings.
    static ShareManager* Build(Common::Scene& scene, const Tarvix::ScreenSettings& settings);

    ~ShareManager() override;
    void Awake() override;

    // The latest capture as PNG; before any capture of the run there is nothing to share (one log line).
    void ShareImg();
    void ShareString();
    // "ShareMsg" in the current language, then both store links.
    std::string ShareText() const;
};

}  // namespace Ostrelle::Plus
