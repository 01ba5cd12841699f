/*
 * Keeps a label's shown string in step with its source: Bind stores a fetch function and
 * subscribes to language changes, Refresh reruns it, and Unbind undoes both.
 */
#include "common/UiText.h"

#include "common/Log.h"

namespace Ostrelle::Common {

// The language event holds a pointer to this label, which must not outlive it.
UiText::~UiText() { Unbind(); }

void UiText::SetText(std::string text) {
    Unbind();
    text_ = std::move(text);
}

void UiText::SetKey(std::string_view key) {
    Bind(std::string(key), [key = std::string(key)] { return Localization::Get().Lookup(key); });
}

void UiText::Bind(std::string key, std::function<std::optional<std::string>()> source) {
    // Set before Refresh runs, because SetFormat's closure reads key_.
    key_ = std::move(key);
    source_ = std::move(source);
    // Rebinding keeps the one subscription, so a switch refreshes the label once.
    if (!listening_) {
        Localization::Get().LanguageChanged.Add<&UiText::Refresh>(this);
        listening_ = true;
    }
    Refresh();
}

void UiText::Unbind() {
    if (listening_) Localization::Get().LanguageChanged.Remove<&UiText::Refresh>(this);
    listening_ = false;
    source_ = nullptr;
    key_.clear();
}

void UiText::Refresh() {
    if (!source_) return;
    if (!Localization::Get().Ready()) {
        text_.clear();  // fills in when the framework becomes ready
        return;
    }
    std::optional<std::string> text = source_();
    if (!text)
        Log::Warn("text key \"{}\" has no text in {}", key_, LanguageName(Localization::Get().Current()));
    text_ = text.value_or(std::string());
}

}  // namespace Ostrelle::Common
