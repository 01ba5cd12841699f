// A language table's text: loaded, then every text formatted with the arguments the screens pass.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <spdlog/spdlog.h>

#include "common/Localization.h"

using namespace Ostrelle::Common;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (spdlog::set_level(spdlog::level::off), true);
    (void)quiet;
    Localization& l = Localization::Get();
    l.Reset();
    if (!l.LoadTable(Language::English, std::string_view(reinterpret_cast<const char*>(data), size), "fuzz"))
        return 0;
    if (const Localization::Table* table = l.CurrentTable())
        for (const auto& [key, text] : *table) {
            const auto out = l.Format(key, 2147483647, "text", -1.5);
            // "{0}" gives at most the ten digits of the largest int: a text never grows by more than that.
            if (out && out->size() > 4 * text.size()) __builtin_trap();
        }
    return 0;
}
