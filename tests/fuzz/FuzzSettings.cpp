// The settings file's text, as --settings reads it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/GameSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Ostrelle::Tarvix::GameSettings settings;
    const auto error = settings.LoadText(std::string(reinterpret_cast<const char*>(data), size), "fuzz.toml");
    if (error && error->find('\n') != std::string::npos) __builtin_trap();  // an error is one line
    return 0;
}
