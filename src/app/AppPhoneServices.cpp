/*
 * Registers desktop versions of services a phone would provide, and prints the stored reminders
 * without starting a game. The two halves meet in dataDir: the scheduler registered for a session
 * is given that folder, and PrintReminders reads it through the same class.
 */
#include <memory>

#include "app/AppServices.h"
#include "common/DeviceLanguage.h"
#include "common/FrameCapture.h"
#include "common/InAppReview.h"
#include "common/NotificationScheduler.h"
#include "common/Services.h"
#include "common/ShareSheet.h"
#include "platform/sdl/SdlDeviceLanguage.h"
#include "platform/sdl/SdlFrameCapture.h"
#include "platform/sdl/SdlShareSheet.h"
#include "platform/simulated/FileNotificationScheduler.h"
#include "platform/simulated/SimulatedReview.h"

namespace Ostrelle::Tarvix {

using namespace Common;

void InstallPhoneServices(const AppOptions& o, bool headless, const std::string& dataDir,
                          Platform::SdlRenderer& renderer) {
    Services::Set<IShareSheet>(std::make_shared<Platform::SdlShareSheet>(headless, dataDir));
    Services::Set<IFrameCapture>(std::make_shared<Platform::SdlFrameCapture>(renderer));
    // The two settings flags choose whether the review request or its launch fails, so either
    // failure can be tried from a settings file.
    Services::Set<IInAppReview>(std::make_shared<Platform::SimulatedReview>(Platform::SimulatedReviewConfig{
        .requestFails = o.settings.reviewRequestFails, .launchFails = o.settings.reviewLaunchFails}));
    Services::Set<INotificationScheduler>(std::make_shared<Platform::FileNotificationScheduler>(dataDir));
    Services::Set<IDeviceLanguage>(std::make_shared<Platform::SdlDeviceLanguage>());
}

int PrintReminders(const std::string& dataDir, std::ostream& out) {
    // ResolveDataDir returns an empty path when there is no per-user folder; the 1 returned here
    // becomes the exit code.
    if (dataDir.empty()) {
        out << "no data folder: no reminders are kept\n";
        return 1;
    }
    out << Platform::FileNotificationScheduler::Describe(Platform::FileNotificationScheduler::Read(dataDir),
                                                         Platform::FileNotificationScheduler::SystemNow());
    return 0;
}

}  // namespace Ostrelle::Tarvix
