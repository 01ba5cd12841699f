// Where the runner plugs the platform services and the autoplay driver in. Each lives in its own file
// (AppStore.cpp, AppAudio.cpp, AppAutoplay.cpp) so it can be wired without touching the runner.
#pragma once

#include <string>

#include "app/AppOptions.h"

namespace Ostrelle::Tarvix {

// The key-value store for this run, kept in dataDir (an existing folder; may be empty if none was found).
void InstallStore(const std::string& dataDir);
// The audio device; a headless run must not need a sound card.
void InstallAudio(bool headless);
// Called once the scene is built, before the first frame: sets hooks for --autoplay.
void InstallAutoplay(const AppOptions& options, AppHooks& hooks);

}  // namespace Ostrelle::Tarvix
