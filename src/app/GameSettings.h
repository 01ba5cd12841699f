// The scene's tunables and account values. Defaults live here in code; a TOML settings file may override
// any of them. A bad file gives one clear error naming the file, the key and what was expected.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/Math.h"
#include "flow/GameManagerSettings.h"
#include "screens/ScreenSettings.h"

namespace Ostrelle::Tarvix {

struct GameSettings : GameManagerSettings, ScreenSettings {
    // The scene's own palette and brick weights (square, then the four triangles).
    GameSettings() {
        brickProbabilities = {5, 1, 1, 1, 1};
        cellColors = {
            Common::Rgba::Hex(0x3FC1C9),  // low numbers: teal fading towards the next colour
            Common::Rgba::Hex(0x4E9BE8), Common::Rgba::Hex(0x7B6CF6), Common::Rgba::Hex(0xC45BE0),
            Common::Rgba::Hex(0xF0567A), Common::Rgba::Hex(0xFF8A3D),
        };
    }

    // Reads path over the defaults. On a problem returns the error line and leaves the settings unchanged.
    std::optional<std::string> LoadFile(const std::string& path);
    // Same, from text; `source` names it in errors.
    std::optional<std::string> LoadText(const std::string& text, const std::string& source);
};

// Only web links are opened; anything else in a settings file is refused.
bool IsWebLink(const std::string& url);

}  // namespace Ostrelle::Tarvix
