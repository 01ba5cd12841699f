// The locator for platform services. Each getter always returns an implementation (a silent or in-memory
// one until the platform sets its own), so no component depends on start order.
#pragma once

#include <memory>
#include <string>

#include "common/Audio.h"
#include "common/KeyValueStore.h"

namespace Ostrelle::Common {

// The system's link handler (browser, store app).
class ILinkOpener {
public:
    virtual ~ILinkOpener() = default;
    virtual void OpenURL(const std::string& url) = 0;
};

class Services {
public:
    static IKeyValueStore& Store();
    static IAudioDevice& Audio();
    static ILinkOpener& Links();

    // The locator keeps the object alive; nullptr puts the fallback back.
    static void SetStore(std::shared_ptr<IKeyValueStore> s);
    static void SetAudio(std::shared_ptr<IAudioDevice> a);
    static void SetLinks(std::shared_ptr<ILinkOpener> l);
    // Back to the fallbacks (fresh in-memory store, silent audio, links only logged). Tests start with this.
    static void Reset();
};

}  // namespace Ostrelle::Common
