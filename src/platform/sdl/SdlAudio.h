// The audio device on SDL2_mixer. Continuous playback (music) gets a reserved channel per source; one-shots
// share the other channels, and when all of those are busy a new one-shot is dropped, so a burst of hits
// never cuts the music or another effect. If the sound card cannot be opened the device stays silent.
// One clip started many times within a few milliseconds (every brick hit in one physics step) would start
// on the same sample and add up into one loud, clipped sound; past kBurstMax such starts the rest are
// dropped, which sounds the same, only not distorted. The mixer runs mono, as every clip is: a clip then
// plays from its own samples, and only one at another rate is held converted beside it.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/Audio.h"

struct Mix_Chunk;

namespace Ostrelle::Platform {

class SdlAudio : public Common::IAudioDevice {
public:
    static constexpr int kLoopChannels = 4;
    static constexpr int kEffectChannels = 32;
    static constexpr int kBurstMax = 2;             // starts of one clip on one source ...
    static constexpr unsigned kBurstWindowMs = 20;  // ... within this long

    // Never fails: without a usable sound card the result is a device that plays nothing.
    static std::shared_ptr<Common::IAudioDevice> Open();
    // A device whose sound card OpenCard opens later: loading the mixer's libraries takes milliseconds a
    // window's first frame need not wait for. Until then it counts as audible: sources are made and muted,
    // a track asked for waits and starts when the card opens, and one-shots are dropped.
    static std::shared_ptr<SdlAudio> Unopened();
    // Opens the sound card once (later calls do nothing) and starts the tracks that waited for it; if it
    // cannot be opened the device stays silent from then on.
    void OpenCard();

    // Opens the sound card at once; with Later, when OpenCard is called.
    SdlAudio();
    struct Later {};
    explicit SdlAudio(Later) {}
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    int CreateSource() override;
    void PlayOneShot(int source, std::shared_ptr<const Common::AudioClip> clip) override;
    void Play(int source, std::shared_ptr<const Common::AudioClip> clip, bool loop) override;
    void Stop(int source) override;
    void SetMute(int source, bool mute) override;
    bool Audible() const override { return open_ || unopened_; }
    void Pump() override;

    bool IsOpen() const { return open_; }
    // Channels now sounding for this source (a muted looping channel still counts: it runs at volume 0).
    int Sounding(int source) const;
    // Bytes of samples held converted to the mixer's format, beside the clips' own.
    std::size_t CopiedBytes() const;

private:
    struct Source {
        bool mute = false;
        int loopChannel = -1;
        std::shared_ptr<const Common::AudioClip> waiting;  // still rendering; started by Pump
        bool waitingLoop = false;
    };
    struct Burst {
        unsigned long long since = 0;  // ms
        int count = 0;
    };
    struct Converted {
        std::shared_ptr<const Common::AudioClip> clip;  // keeps the key's address from being reused
        std::vector<unsigned char> pcm;                 // a converted copy, or none: the chunk reads the clip
        Mix_Chunk* chunk = nullptr;
    };

    // SDL2_mixer's functions; nullptr (and why) when the library or one of them is missing. Loaded on
    // the first call, kept for the run.
    struct Mixer;
    static const Mixer* LoadMixer(std::string& why);

    Source* Find(int source);
    Mix_Chunk* ChunkFor(const std::shared_ptr<const Common::AudioClip>& clip);
    void HaltOneShots(int source);
    bool BurstAllows(int source, const Common::AudioClip* clip);

    const Mixer* mix_ = nullptr;
    bool unopened_ = true;  // OpenCard not called yet
    bool subsystem_ = false;
    bool open_ = false;
    int frequency_ = 0;
    unsigned short format_ = 0;
    int channels_ = 0;
    int nextLoopChannel_ = 0;
    std::vector<Source> sources_;
    std::vector<int> owner_;  // source id last started on each mixer channel
    std::unordered_map<const Common::AudioClip*, Converted> chunks_;
    std::map<std::pair<int, const Common::AudioClip*>, Burst> bursts_;
};

}  // namespace Ostrelle::Platform
