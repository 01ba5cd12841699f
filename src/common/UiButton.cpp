#include "common/UiButton.h"

namespace Ostrelle::Common {

UiButton::~UiButton() {
    if (held_ == this) held_ = nullptr;
}

void UiButton::OnDisable() {
    if (held_ == this) held_ = nullptr;  // hidden while held: the release finds nothing to click
}

void UiButton::AddListener(std::function<void()> onClick) {
    if (onClick) listeners_.push_back(std::move(onClick));
}

void UiButton::Click() {
    // A listener may add listeners, or destroy this button's object (freed at the end of the frame).
    const std::vector<std::function<void()>> listeners = listeners_;
    for (const auto& fn : listeners) fn();
}

}  // namespace Ostrelle::Common
