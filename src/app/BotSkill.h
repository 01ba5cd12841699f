// How well the autoplay bot aims, from a casual player to a careful one. The normal skill is the bot whose
// games the determinism check pins, so its aim must never change; the others differ only in how many aims
// they weigh, how much their hand shakes and how far past its first bounce they follow a path.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Ostrelle::Tarvix {

struct BotSkill {
    // A level from 0 to 100; the named ones are weak 25, normal 50, strong 75.
    static constexpr int kWeak = 25, kNormal = 50, kStrong = 75, kMax = 100;

    int level = kNormal;
    float angleStep = 4;      // degrees between the aims weighed
    float fan = 72;           // the widest aim weighed, degrees either side of straight up
    float aimNoise = 0;       // the hand's error, standard deviation in degrees
    float releaseJitter = 1;  // a uniform slip of up to this many degrees either way at the release
    int bounces = 0;          // how many bounces further a path is followed and weighed

    static BotSkill FromLevel(int level);
    // "weak", "normal", "strong" or a level; none when the text is neither.
    static std::optional<BotSkill> Parse(std::string_view text);
    // The name for a named level, else the level's digits.
    std::string Name() const;
    bool IsNormal() const { return level == kNormal; }
};

}  // namespace Ostrelle::Tarvix
