/*
 * Checks on each update whether the store fails to save and, the first time it does, logs and
 * shows a pill; the static flag then keeps later instances quiet too, until Forget() clears it.
 */
#include "screens/UnsavedNotice.h"

#include <string>

#include "common/KeyValueStore.h"
#include "common/Localization.h"
#include "common/Log.h"
#include "common/NoticePill.h"
#include "common/Services.h"
#include "screens/TextKeys.h"

namespace Ostrelle::Tarvix {

using namespace Common;

void UnsavedNotice::Update() {
    if (shown_ || !Services::Store().SavingFails()) return;
    shown_ = true;
    const std::string text =
        Localization::Get().Lookup(Plus::TextKeys::TxtUnsaved).value_or("Your progress cannot be saved");
    Log::Info("told the player: {}", text);
    NoticePill::Show(GetScene(), "UnsavedNotice", text, kSeconds, kFromTop);
}

}  // namespace Ostrelle::Tarvix
