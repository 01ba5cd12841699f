// Where the runner plugs the platform services and the autoplay driver in. Each lives in its own file
// (AppStore.cpp, AppAudio.cpp, AppAutoplay.cpp) so it can be wired without touching the runner.
#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>

#include "app/AppOptions.h"
#include "common/KeyValueStore.h"

namespace Ostrelle::Platform {
class SdlAudio;
class SdlRenderer;
}  // namespace Ostrelle::Platform

namespace Ostrelle::Tarvix {

// The key-value store for this run, kept in dataDir (an existing folder; may be empty if none was found).
void InstallStore(const std::string& dataDir);
// The same store, for the runner to install itself (a recorder wraps it).
std::shared_ptr<Common::IKeyValueStore> OpenStore(const std::string& dataDir);
// The audio device, its sound card not opened yet: the caller opens it (OpenCard) once the first frame is
// shown. Headless: the silent device, which needs no sound card (nullptr).
std::shared_ptr<Platform::SdlAudio> InstallAudio(bool headless);
// The phone-only services' stand-ins: the share sheet and the screenshot target (on the game's renderer,
// which must outlive them: Services::Reset drops them), the store's review sheet, the reminder scheduler
// (kept in dataDir) and the device's language.
void InstallPhoneServices(const AppOptions& options, bool headless, const std::string& dataDir,
                          Platform::SdlRenderer& renderer);
// --reminders: prints what the scheduler keeps in dataDir.
int PrintReminders(const std::string& dataDir, std::ostream& out);
// --open NAME: opens that dialog after the first frame (settings, language, rate, review).
void InstallOpenDialog(const AppOptions& options, AppHooks& hooks);
// The local stand-ins for the phone-only services (ad network, analytics, device id) and the packaged
// resources; before the scene is built, since its components register with them.
void InstallSimulatedServices(const AppOptions& options, const std::string& dataDir, std::uint64_t seed);
// Once before every frame, with the seconds that frame advances: delivers what the stand-ins owe the game.
void TickSimulatedServices(double seconds);
// Drops what the stand-ins still owe (the end of a run).
void DropSimulatedServices();
// Called once the scene is built, before the first frame: sets hooks for --autoplay.
void InstallAutoplay(const AppOptions& options, AppHooks& hooks);

}  // namespace Ostrelle::Tarvix
