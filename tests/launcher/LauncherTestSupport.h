// Small probes shared by the launcher tests: a recorder of the swipe events and a sound counter.
#pragma once

#include <memory>
#include <vector>

#include "common/Audio.h"
#include "common/Math.h"
#include "common/Scene.h"
#include "common/Services.h"
#include "launcher/InputManager.h"
#include "screens/Sound.h"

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

// Counts one-shots per clip.
class CountingAudio : public Common::IAudioDevice {
public:
    std::vector<std::shared_ptr<const Common::AudioClip>> oneShots;

    int CreateSource() override { return next_++; }
    void PlayOneShot(int, std::shared_ptr<const Common::AudioClip> clip) override { oneShots.push_back(clip); }
    void Play(int, std::shared_ptr<const Common::AudioClip>, bool) override {}
    void Stop(int) override {}
    void SetMute(int, bool) override {}

    int Count(const std::shared_ptr<const Common::AudioClip>& clip) const {
        int n = 0;
        for (const auto& c : oneShots) n += (c && c == clip) ? 1 : 0;
        return n;
    }

private:
    int next_ = 0;
};

// The effects player on its own object, heard through a CountingAudio.
struct SoundProbe {
    std::shared_ptr<CountingAudio> audio = std::make_shared<CountingAudio>();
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
    int Hits() const { return audio->Count(sound->hit_sound); }
    int Coins() const { return audio->Count(sound->coin_sound); }
};

}  // namespace Ostrelle::Tarvix::Testing
