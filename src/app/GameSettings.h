// The scene's tunables and account values. Defaults live here in code; a TOML settings file may override
// any of them, each within a range in which the game plays. A bad file (an unknown section or key, a value
// out of range, values that do not fit together) gives one error line naming the file, the key and what was
// expected. The keys are listed in one table in GameSettings.cpp.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/Math.h"
#include "flow/BrickPalette.h"
#include "flow/GameManagerSettings.h"
#include "platform/simulated/SimulatedAdTiers.h"
#include "screens/ScreenSettings.h"
#include "services/AdSettings.h"

namespace Ostrelle::Tarvix {

struct GameSettings : GameManagerSettings, ScreenSettings {
    // Beyond this a brick is narrower than its number on the smallest window.
    static constexpr int kMaxColumns = 20;

    // The scene's own palette and brick weights (square, then the four triangles).
    GameSettings() {
        brickProbabilities = {5, 1, 1, 1, 1};
        // Deep enough that the white numbers keep a contrast of 4.5:1 or more on every colour and blend.
        cellColors = {
            Common::Rgba::Hex(0x0E7F87),  // low numbers: teal fading towards the next colour
            Common::Rgba::Hex(0x2B6CD0), Common::Rgba::Hex(0x6A4FE3), Common::Rgba::Hex(0xA43BC8),
            Common::Rgba::Hex(0xD0305E), Common::Rgba::Hex(0xC4501A),
        };
    }

    // The review stand-in fails its request or its launch, so the rate dialog's fallback can be reached.
    bool reviewRequestFails = false;
    bool reviewLaunchFails = false;
    // The publisher's ad units, and how the simulated network that stands in for the ad SDK behaves.
    Plus::AdSettings ads;
    Platform::SimulatedAdTiers simulatedAds;

    // [game] palette: the palette for this run; none leaves it to the player's stored choice.
    std::optional<BrickPalette::Kind> palette;

    // Reads path over the defaults. On a problem returns the error line and leaves the settings unchanged.
    // text (if given) receives what was read, so no one reads the file a second time.
    std::optional<std::string> LoadFile(const std::string& path, std::string* text = nullptr);
    // Same, from text; `source` names it in errors.
    std::optional<std::string> LoadText(const std::string& text, const std::string& source);

    // Every value that differs from the defaults, as ("section.key", value as a file would hold it), in
    // the order of the key table.
    std::vector<std::pair<std::string, std::string>> Changes() const;
    // The section of a key's name; none when no key, or keys in several sections, have it.
    static std::optional<std::string> SectionOf(std::string_view name);
};

// Only web links without spaces, quotes or control characters are opened; anything else is refused.
bool IsWebLink(const std::string& url);

}  // namespace Ostrelle::Tarvix
