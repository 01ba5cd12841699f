// Small probes shared by the launcher tests: a recorder of the swipe events and a counter of the effects.
#pragma once

#include <memory>
#include <vector>

#include "common/Audio.h"
#include "common/Math.h"
#include "common/Scene.h"
#include "common/Services.h"
#include "launcher/InputManager.h"
#include "screens/Sound.h"
#include "support/PlayfieldFixture.h"
#include "support/RecordingAudio.h"

namespace Ostrelle::Tarvix::Testing {

// Listens to the three class-wide swipe events for as long as it lives.
struct SwipeRecorder {
    std::vector<Common::Vec3> started, swipes, ended;

    SwipeRecorder() {
        InputManager::OnSwipeStarted.Add<&SwipeRecorder::Started>(this);
        InputManager::OnSwipe.Add<&SwipeRecorder::Swiped>(this);
        InputManager::OnSwipeEnded.Add<&SwipeRecorder::Ended>(this);
    }
    ~SwipeRecorder() {
        InputManager::OnSwipeStarted.Remove<&SwipeRecorder::Started>(this);
        InputManager::OnSwipe.Remove<&SwipeRecorder::Swiped>(this);
        InputManager::OnSwipeEnded.Remove<&SwipeRecorder::Ended>(this);
    }
    SwipeRecorder(const SwipeRecorder&) = delete;
    SwipeRecorder& operator=(const SwipeRecorder&) = delete;

    void Started(Common::Vec3 v) { started.push_back(v); }
    void Swiped(Common::Vec3 v) { swipes.push_back(v); }
    void Ended(Common::Vec3 v) { ended.push_back(v); }
};

// Counts the effects the scene's player sends to the playfield's recording device.
struct SoundProbe {
    std::shared_ptr<Ostrelle::Testing::RecordingAudio> audio;
    Sound* sound;

    explicit SoundProbe(const Playfield& f) : audio(f.audio), sound(Sound::instance) {}
    int Hits() const { return Count(sound->hit_sound); }
    int Coins() const { return Count(sound->coin_sound); }
    int Count(const std::shared_ptr<const Common::AudioClip>& clip) const {
        int n = 0;
        for (const auto& shot : audio->oneShots) n += shot.clip == clip ? 1 : 0;
        return n;
    }
};

}  // namespace Ostrelle::Tarvix::Testing
