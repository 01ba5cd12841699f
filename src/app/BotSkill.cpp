#include "app/BotSkill.h"

#include <charconv>
#include <cmath>

namespace Ostrelle::Tarvix {

BotSkill BotSkill::FromLevel(int level) {
    BotSkill s;
    s.level = level;
    if (level < kNormal) {
        // Below normal: coarser aims, and a hand that shakes more the lower the level (at 0: 20 degrees
        // between aims and a 16 degree error, about one brick's width at the far end of the field).
        const float below = float(kNormal - level) / float(kNormal);
        s.angleStep = 4 + 16 * below;
        s.fan = 72 - 48 * below;
        s.aimNoise = 8 * below;
    } else if (level > kNormal) {
        // Above normal: finer aims, a steadier release and a look one bounce further.
        const float above = float(level - kNormal) / float(kMax - kNormal);
        s.angleStep = 4 - 3 * above;
        s.releaseJitter = 1 - above;
        s.bounces = 1 + int(std::lround(3 * above));
    }
    return s;
}

std::optional<BotSkill> BotSkill::Parse(std::string_view text) {
    if (text == "weak") return FromLevel(kWeak);
    if (text == "normal") return FromLevel(kNormal);
    if (text == "strong") return FromLevel(kStrong);
    int level = -1;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), level);
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size() || level < 0 || level > kMax)
        return std::nullopt;
    return FromLevel(level);
}

std::string BotSkill::Name() const {
    switch (level) {
        case kWeak:
            return "weak";
        case kNormal:
            return "normal";
        case kStrong:
            return "strong";
        default:
            return std::to_string(level);
    }
}

}  // namespace Ostrelle::Tarvix
