// The locator for platform services. Get<I>() always returns an implementation: the one the platform set,
// or the interface's own silent stand-in (I::Silent) until then, so no component depends on start order.
//
// Adding a service: one header in common/ with the interface, its silent stand-in and `using Silent = ...`
// inside the interface; the platform installs the real one with Services::Set<I>(...). Nothing here changes.
#pragma once

#include <memory>
#include <vector>

#include "common/AudioDevice.h"
#include "common/KeyValueStore.h"
#include "common/LinkOpener.h"

namespace Ostrelle::Common {

class Services {
public:
    template <class I>
    static I& Get() {
        std::shared_ptr<I>& slot = Slot<I>();
        if (!slot) slot = std::make_shared<typename I::Silent>();
        return *slot;
    }
    // The locator keeps the object alive; nullptr puts the silent stand-in back.
    template <class I>
    static void Set(std::shared_ptr<I> service) {
        Slot<I>() = std::move(service);
    }
    // Every service back to its stand-in. Tests start with this.
    static void Reset();

    // Shorthands for the services most of the game reaches.
    static IKeyValueStore& Store() { return Get<IKeyValueStore>(); }
    static IAudioDevice& Audio() { return Get<IAudioDevice>(); }
    static ILinkOpener& Links() { return Get<ILinkOpener>(); }

private:
    using Resetter = void (*)();
    static std::vector<Resetter>& Resetters();

    template <class I>
    static std::shared_ptr<I>& Slot() {
        static std::shared_ptr<I> slot;
        static const bool registered = (Resetters().push_back([] { Slot<I>().reset(); }), true);
        (void)registered;
        return slot;
    }
};

}  // namespace Ostrelle::Common
