/*
 * Resets services through callbacks that each slot registers on its first use.
 */
#include "common/Services.h"

namespace Ostrelle::Common {

std::vector<Services::Resetter>& Services::Resetters() {
    static std::vector<Resetter> all;
    return all;
}

void Services::Reset() {
    for (Resetter r : Resetters()) r();
}

}  // namespace Ostrelle::Common
