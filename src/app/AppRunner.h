// The application runner: parses the command line, opens the window (or runs headless), builds the game
// scene and runs its frames until the window closes, --frames are done or a hook asks to quit.
#pragma once

#include "app/AppOptions.h"

namespace Ostrelle::Tarvix {

// main(): the whole program. Returns the process exit code (2 for a bad command line).
int RunApp(int argc, char** argv);
// One run with parsed options; the overload takes hooks a driver (tests, the bot) has set up.
int RunWithOptions(const AppOptions& options);
int RunWithOptions(const AppOptions& options, AppHooks& hooks);

}  // namespace Ostrelle::Tarvix
