// Tells the player, once a run, that progress cannot be saved (a full disk, a read-only data folder): the
// game plays on from memory, but losing progress without a word would pass a failure off as success.
#pragma once

#include "common/Component.h"

namespace Ostrelle::Tarvix {

class UnsavedNotice : public Common::Component {
public:
    static constexpr float kSeconds = 5;
    // Below the HUD on a phone, over the playfield's first row: the score and the diamonds stay readable.
    static constexpr float kFromTop = 470;

    void Update() override;

    // Whether this run has shown it; tests start again with Forget().
    static bool Shown() { return shown_; }
    static void Forget() { shown_ = false; }

private:
    // Once per run, not per scene: the bot plays each game in a scene of its own.
    static inline bool shown_ = false;
};

}  // namespace Ostrelle::Tarvix
