// The command line: tarvix [--headless] [--seed N] [--frames N] [--fixed-step] [--data-dir DIR]
// [--log-level L] [--screenshot FILE] [--size WxH] [--dump-scene] [--autoplay] [--games N] and more (--help).
// Every option is one row of OptionTable in CommandLine.cpp, with the rules it keeps with the others: a new
// option is a new row there.
#pragma once

#include <iosfwd>

#include "app/AppOptions.h"

namespace Ostrelle::Tarvix {

struct CommandLine {
    // Fills options; returns -1 to go on, or the exit code to stop with (0 after --help, 2 after an error,
    // which is written to err as one line).
    static int Parse(int argc, char** argv, AppOptions& options, std::ostream& out, std::ostream& err);
};

}  // namespace Ostrelle::Tarvix
