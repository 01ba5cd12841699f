/*
 * Sets up the simulated services around one queue that the runner advances in game time.
 * InstallSimulatedServices makes the queue and hands it to the ad network and, given a data
 * folder, to analytics. TickSimulatedServices then moves it on before each frame, and
 * DropSimulatedServices empties and releases it when the session ends.
 */
#include <memory>

#include "app/AppServices.h"
#include "common/AdNetwork.h"
#include "common/Analytics.h"
#include "common/DeviceUniqueId.h"
#include "common/PackagedResources.h"
#include "common/Services.h"
#include "platform/sdl/SdlPackagedResources.h"
#include "platform/simulated/FileDeviceId.h"
#include "platform/simulated/JsonlAnalytics.h"
#include "platform/simulated/MainLoopQueue.h"
#include "platform/simulated/SimulatedAdNetwork.h"

namespace Ostrelle::Tarvix {

using namespace Common;

namespace {
// Null before the first install and after a drop, which is why the tick and the drop test it
// first.
std::shared_ptr<Platform::MainLoopQueue>& Queue() {
    static std::shared_ptr<Platform::MainLoopQueue> queue;
    return queue;
}
}  // namespace

void InstallSimulatedServices(const AppOptions& o, const std::string& dataDir, std::uint64_t seed) {
    auto queue = std::make_shared<Platform::MainLoopQueue>();
    Queue() = queue;
    Services::Set<IPackagedResources>(std::make_shared<Platform::SdlPackagedResources>());
    Services::Set<IDeviceUniqueId>(std::make_shared<Platform::FileDeviceId>(dataDir));
    // Without a data folder there is nowhere to append to: analytics stays off.
    if (!dataDir.empty())
        Services::Set<IAnalytics>(std::make_shared<Platform::JsonlAnalytics>(queue, dataDir));
    const Plus::AdSettings& units = o.settings.ads;
    Services::Set<IAdNetwork>(std::make_shared<Platform::SimulatedAdNetwork>(
        queue,
        o.settings.simulatedAds.For(
            units.bannerUnit, {units.rewardedHigh, units.rewardedMiddle, units.rewardedAll},
            {units.interstitialHigh, units.interstitialMiddle, units.interstitialAll}),
        seed));
}

void TickSimulatedServices(double seconds) {
    if (Queue()) Queue()->Tick(seconds);
}

void DropSimulatedServices() {
    // Cleared before the reset because the registered services were given the queue too: letting
    // go of this pointer alone need not destroy it or its pending work.
    if (Queue()) Queue()->Clear();
    Queue().reset();
}

}  // namespace Ostrelle::Tarvix
