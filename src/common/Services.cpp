#include "common/Services.h"

#include "common/Log.h"

namespace Ostrelle::Common {

namespace {
class SilentAudio : public IAudioDevice {
public:
    int CreateSource() override { return next_++; }
    void PlayOneShot(int, std::shared_ptr<const AudioClip>) override {}
    void Play(int, std::shared_ptr<const AudioClip>, bool) override {}
    void Stop(int) override {}
    void SetMute(int, bool) override {}

private:
    int next_ = 0;
};

class LoggedLinks : public ILinkOpener {
public:
    void OpenURL(const std::string& url) override { Log::Info("open link {}", url); }
};

std::shared_ptr<IKeyValueStore> gStore;
std::shared_ptr<IAudioDevice> gAudio;
std::shared_ptr<ILinkOpener> gLinks;

template <class T, class Fallback>
T& Get(std::shared_ptr<T>& slot) {
    if (!slot) slot = std::make_shared<Fallback>();
    return *slot;
}
}  // namespace

IKeyValueStore& Services::Store() { return Get<IKeyValueStore, MemoryKeyValueStore>(gStore); }
IAudioDevice& Services::Audio() { return Get<IAudioDevice, SilentAudio>(gAudio); }
ILinkOpener& Services::Links() { return Get<ILinkOpener, LoggedLinks>(gLinks); }

void Services::SetStore(std::shared_ptr<IKeyValueStore> s) { gStore = std::move(s); }
void Services::SetAudio(std::shared_ptr<IAudioDevice> a) { gAudio = std::move(a); }
void Services::SetLinks(std::shared_ptr<ILinkOpener> l) { gLinks = std::move(l); }

void Services::Reset() {
    gStore.reset();
    gAudio.reset();
    gLinks.reset();
}

}  // namespace Ostrelle::Common
