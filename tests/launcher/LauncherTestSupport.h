// Small probes shared by the launcher tests: a recorder of the swipe events and the effects player.
#pragma once

#include <memory>
#include <vector>

#include "common/Audio.h"
#include "common/Math.h"
#include "common/Scene.h"
#include "common/Services.h"
#include "launcher/InputManager.h"
#include "screens/Sound.h"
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

// The effects player on its own object, heard through a recording device.
struct SoundProbe {
    std::shared_ptr<Ostrelle::Testing::RecordingAudio> audio = std::make_shared<Ostrelle::Testing::RecordingAudio>();
    Sound* sound = nullptr;

    explicit SoundProbe(Common::Scene& scene) {
        Common::Services::SetAudio(audio);
        Common::SceneObject* obj = scene.CreateObject("Sound");
        auto* source = obj->AddComponent<Common::AudioSource>();
        source->loop = false;
        sound = obj->AddComponent<Sound>();
        sound->audioSource = source;
        auto clip = [](const char* name) {
            auto c = std::make_shared<Common::AudioClip>();
            c->name = name;
            c->samples.assign(64, 0);
            return c;
        };
        sound->hit_sound = clip("hit");
        sound->coin_sound = clip("coin");
        sound->over_sound = clip("over");
        scene.WakeAll();
    }
    int Hits() const { return Count(sound->hit_sound); }
    int Coins() const { return Count(sound->coin_sound); }
    int Count(const std::shared_ptr<const Common::AudioClip>& clip) const {
        int n = 0;
        for (const auto& shot : audio->oneShots) n += shot.clip == clip ? 1 : 0;
        return n;
    }
};

}  // namespace Ostrelle::Tarvix::Testing
