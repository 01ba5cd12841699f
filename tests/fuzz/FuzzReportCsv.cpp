// The balance report's CSVs, as --merge reads them (a games CSV, then after a 0x1e byte its turns CSV): read,
// then the page made from what was read, and the CSVs written again read back to the same.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/BalanceReport.h"

using namespace Ostrelle::Tarvix;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view all(reinterpret_cast<const char*>(data), size);
    const std::size_t cut = all.find('\x1e');
    const std::string_view games = all.substr(0, cut), turns = cut == all.npos ? "" : all.substr(cut + 1);
    std::vector<BalanceReport::Series> series;
    const auto error = BalanceReport::ReadCsv(games, turns, "fuzz.csv", series);
    if (error) {
        if (error->find('\n') != std::string::npos) __builtin_trap();  // an error is one line
        return 0;
    }
    const std::string page = BalanceReport::Html(series);
    if (page.find("</html>") == std::string::npos) __builtin_trap();
    const std::string csv = BalanceReport::Csv(series), turnsCsv = BalanceReport::TurnsCsv(series);
    std::vector<BalanceReport::Series> again;
    if (BalanceReport::ReadCsv(csv, turnsCsv, "again.csv", again) || BalanceReport::Csv(again) != csv ||
        BalanceReport::TurnsCsv(again) != turnsCsv)
        __builtin_trap();  // what the report writes, it reads back as it was
    return 0;
}
