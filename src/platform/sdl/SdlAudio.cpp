#include "platform/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <cstring>
#include <string>
#include <type_traits>

#include "common/Log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace Ostrelle::Platform {

namespace {
constexpr int kChannels = SdlAudio::kLoopChannels + SdlAudio::kEffectChannels;

}  // namespace

// SDL2_mixer is loaded when a sound card is opened, not at start: a headless run never needs it, and it
// brings a dozen codec libraries that take milliseconds to link.
struct SdlAudio::Mixer {
    decltype(&Mix_OpenAudio) OpenAudio = nullptr;
    decltype(&Mix_QuerySpec) QuerySpec = nullptr;
    decltype(&Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&Mix_ReserveChannels) ReserveChannels = nullptr;
    decltype(&Mix_HaltChannel) HaltChannel = nullptr;
    decltype(&Mix_FreeChunk) FreeChunk = nullptr;
    decltype(&Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&Mix_QuickLoad_RAW) QuickLoad_RAW = nullptr;
    decltype(&Mix_PlayChannelTimed) PlayChannelTimed = nullptr;
    decltype(&Mix_Volume) Volume = nullptr;
    decltype(&Mix_Playing) Playing = nullptr;

    int PlayChannel(int channel, Mix_Chunk* chunk, int loops) const {
        return PlayChannelTimed(channel, chunk, loops, -1);
    }
};

const SdlAudio::Mixer* SdlAudio::LoadMixer(std::string& why) {
    static Mixer mixer;
    static std::string error;
    static const bool ok = [] {
#ifdef __EMSCRIPTEN__
        // The browser build links the mixer in: a page has no shared libraries to open.
        mixer = {Mix_OpenAudio,   Mix_QuerySpec,      Mix_AllocateChannels, Mix_ReserveChannels,
                 Mix_HaltChannel, Mix_FreeChunk,      Mix_CloseAudio,       Mix_QuickLoad_RAW,
                 Mix_PlayChannelTimed, Mix_Volume, Mix_Playing};
        return true;
#endif
        void* lib = SDL_LoadObject("libSDL2_mixer-2.0.so.0");
        if (!lib) {
            error = SDL_GetError();
            return false;
        }
        bool all = true;
        auto load = [&](auto& fn, const char* name) {
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(SDL_LoadFunction(lib, name));
            if (!fn && all) error = SDL_GetError();
            all = all && fn;
        };
        load(mixer.OpenAudio, "Mix_OpenAudio");
        load(mixer.QuerySpec, "Mix_QuerySpec");
        load(mixer.AllocateChannels, "Mix_AllocateChannels");
        load(mixer.ReserveChannels, "Mix_ReserveChannels");
        load(mixer.HaltChannel, "Mix_HaltChannel");
        load(mixer.FreeChunk, "Mix_FreeChunk");
        load(mixer.CloseAudio, "Mix_CloseAudio");
        load(mixer.QuickLoad_RAW, "Mix_QuickLoad_RAW");
        load(mixer.PlayChannelTimed, "Mix_PlayChannelTimed");
        load(mixer.Volume, "Mix_Volume");
        load(mixer.Playing, "Mix_Playing");
        return all;
    }();
    why = error;
    return ok ? &mixer : nullptr;
}

namespace {

void ReportSilent(const char* what, const char* why) {
    static std::atomic<bool> said{false};
    if (!said.exchange(true)) Common::Log::Warn("audio: {} failed ({}); playing without sound", what, why);
}
}  // namespace

std::shared_ptr<Common::IAudioDevice> SdlAudio::Open() { return std::make_shared<SdlAudio>(); }

std::shared_ptr<SdlAudio> SdlAudio::Unopened() { return std::make_shared<SdlAudio>(Later{}); }

SdlAudio::SdlAudio() { OpenCard(); }

void SdlAudio::OpenCard() {
    if (!unopened_) return;
    unopened_ = false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        ReportSilent("SDL audio init", SDL_GetError());
        return;
    }
    subsystem_ = true;
    std::string why;
    mix_ = LoadMixer(why);
    if (!mix_) {
        ReportSilent("loading SDL2_mixer", why.c_str());
        return;
    }
    // Mono, like every clip: the mixer then plays a clip's own samples, with no converted copy of each
    // track beside it. A stereo sound card gets the same signal on both sides, as it did before.
    if (mix_->OpenAudio(44100, AUDIO_S16SYS, 1, 1024) != 0) {
        ReportSilent("opening the audio device", Mix_GetError());
        return;
    }
    open_ = true;
    mix_->QuerySpec(&frequency_, &format_, &channels_);
    mix_->AllocateChannels(kChannels);
    // Channels 0..kLoopChannels-1 are only ever started by number, never by PlayChannel(-1).
    mix_->ReserveChannels(kLoopChannels);
    owner_.assign(kChannels, -1);
    Common::Log::Debug("audio: {} Hz, {} channels out, {} mixer channels", frequency_, channels_, kChannels);
    Pump();
}

SdlAudio::~SdlAudio() {
    if (open_) {
        mix_->HaltChannel(-1);
        for (auto& [key, c] : chunks_) mix_->FreeChunk(c.chunk);  // the chunk does not own pcm
        chunks_.clear();
#ifdef __EMSCRIPTEN__
        // SDL's browser backend disconnects its audio node on close but leaves the node's handler set: an
        // audio event the browser had already queued then mixes into the freed device (memory access out
        // of bounds, divide by zero), as when a run ends or the page closes.
        EM_ASM({
            var audio = Module['SDL2'] && Module['SDL2'].audio;
            if (audio && audio.scriptProcessorNode) audio.scriptProcessorNode.onaudioprocess = null;
        });
#endif
        mix_->CloseAudio();
    }
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int SdlAudio::CreateSource() {
    sources_.emplace_back();
    return int(sources_.size()) - 1;
}

SdlAudio::Source* SdlAudio::Find(int source) {
    if (source < 0 || source >= int(sources_.size())) return nullptr;
    return &sources_[std::size_t(source)];
}

Mix_Chunk* SdlAudio::ChunkFor(const std::shared_ptr<const Common::AudioClip>& clip) {
    if (!clip || !clip->Ready() || clip->samples.empty() || clip->sampleRate <= 0) return nullptr;
    if (auto it = chunks_.find(clip.get()); it != chunks_.end()) return it->second.chunk;

    const int bytes = int(clip->samples.size() * sizeof(std::int16_t));
    SDL_AudioCVT cvt;
    const int needed =
        SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, clip->sampleRate, format_, Uint8(channels_), frequency_);
    if (needed < 0) {
        Common::Log::Warn("audio: cannot convert clip \"{}\": {}", clip->name, SDL_GetError());
        return nullptr;
    }
    Converted c;
    c.clip = clip;
    // Already in the mixer's format, the chunk reads the clip's own samples (the mixer never writes them).
    auto* data = reinterpret_cast<Uint8*>(const_cast<std::int16_t*>(clip->samples.data()));
    int length = bytes;
    if (needed == 1) {
        c.pcm.resize(std::size_t(bytes) * std::size_t(cvt.len_mult > 0 ? cvt.len_mult : 1));
        std::memcpy(c.pcm.data(), clip->samples.data(), std::size_t(bytes));
        cvt.buf = c.pcm.data();
        cvt.len = bytes;
        if (SDL_ConvertAudio(&cvt) != 0) {
            Common::Log::Warn("audio: cannot convert clip \"{}\": {}", clip->name, SDL_GetError());
            return nullptr;
        }
        length = cvt.len_cvt;
        c.pcm.resize(std::size_t(length));
        c.pcm.shrink_to_fit();  // the conversion's scratch room (float samples) is not kept
        data = c.pcm.data();
    }
    c.chunk = mix_->QuickLoad_RAW(data, Uint32(length));
    if (!c.chunk) return nullptr;
    Mix_Chunk* chunk = c.chunk;
    chunks_.emplace(clip.get(), std::move(c));  // moving the vector keeps its buffer where the chunk points
    return chunk;
}

void SdlAudio::PlayOneShot(int source, std::shared_ptr<const Common::AudioClip> clip) {
    Source* s = Find(source);
    if (!open_ || !s || s->mute) return;  // muted one-shots are dropped, not queued
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk || !BurstAllows(source, clip.get())) return;
    const int ch = mix_->PlayChannel(-1, chunk, 0);  // -1 when every effect channel is busy: drop it
    if (ch >= 0) owner_[std::size_t(ch)] = source;
}

bool SdlAudio::BurstAllows(int source, const Common::AudioClip* clip) {
    Burst& b = bursts_[{source, clip}];
    const unsigned long long now = SDL_GetTicks64();
    if (b.count == 0 || now - b.since >= kBurstWindowMs) {
        b.since = now;
        b.count = 0;
    }
    if (b.count == kBurstMax) return false;
    ++b.count;
    return true;
}

void SdlAudio::Play(int source, std::shared_ptr<const Common::AudioClip> clip, bool loop) {
    Source* s = Find(source);
    if (!s || !Audible()) return;
    s->waiting = nullptr;
    if (unopened_) {
        s->waiting = std::move(clip);
        s->waitingLoop = loop;
        return;
    }
    if (clip && !clip->Ready()) {
        if (s->loopChannel >= 0) mix_->HaltChannel(s->loopChannel);
        s->waiting = std::move(clip);
        s->waitingLoop = loop;
        return;
    }
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) {  // nothing to play: what ran before stops, as it would for a new clip
        if (s->loopChannel >= 0) mix_->HaltChannel(s->loopChannel);
        return;
    }
    if (s->loopChannel < 0) {
        if (nextLoopChannel_ == kLoopChannels) {
            Common::Log::Warn("audio: no channel left for continuous playback of source {}", source);
            return;
        }
        s->loopChannel = nextLoopChannel_++;
        owner_[std::size_t(s->loopChannel)] = source;
    }
    // A muted source keeps its track running at volume 0, so unmuting picks it up where it is.
    mix_->Volume(s->loopChannel, s->mute ? 0 : MIX_MAX_VOLUME);
    mix_->PlayChannel(s->loopChannel, chunk, loop ? -1 : 0);
}

void SdlAudio::HaltOneShots(int source) {
    for (int ch = kLoopChannels; ch < kChannels; ++ch) {
        if (owner_[std::size_t(ch)] != source) continue;
        if (mix_->Playing(ch)) mix_->HaltChannel(ch);
        owner_[std::size_t(ch)] = -1;
    }
}

void SdlAudio::Pump() {
    if (!open_) return;
    for (std::size_t i = 0; i < sources_.size(); ++i) {
        Source& s = sources_[i];
        if (s.waiting && s.waiting->Ready()) Play(int(i), s.waiting, s.waitingLoop);
    }
}

void SdlAudio::Stop(int source) {
    Source* s = Find(source);
    if (!s) return;
    s->waiting = nullptr;
    if (!open_) return;
    if (s->loopChannel >= 0) mix_->HaltChannel(s->loopChannel);
    HaltOneShots(source);
}

void SdlAudio::SetMute(int source, bool mute) {
    Source* s = Find(source);
    if (!s) return;
    s->mute = mute;
    if (!open_) return;
    if (mute) HaltOneShots(source);
    if (s->loopChannel >= 0) mix_->Volume(s->loopChannel, mute ? 0 : MIX_MAX_VOLUME);
}

std::size_t SdlAudio::CopiedBytes() const {
    std::size_t n = 0;
    for (const auto& [key, c] : chunks_) n += c.pcm.capacity();
    return n;
}

int SdlAudio::Sounding(int source) const {
    if (!open_) return 0;
    int n = 0;
    for (int ch = 0; ch < kChannels; ++ch)
        if (owner_[std::size_t(ch)] == source && mix_->Playing(ch)) ++n;
    return n;
}

}  // namespace Ostrelle::Platform
