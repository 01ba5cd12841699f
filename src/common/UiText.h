// A text label of the screen layout. It shows a literal text, the text of a key in the current language, or
// a key's format filled with arguments; bound labels (key or format) follow every language switch.
// Sizes are canvas units; fontSize is the height from the top of the capitals to the bottom of the
// descenders, as world labels count it.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "common/Component.h"
#include "common/IUiPainter.h"
#include "common/Localization.h"
#include "common/Math.h"

namespace Ostrelle::Common {

class UiText : public Component {
public:
    UiText() = default;
    ~UiText() override;

    float fontSize = 48;
    Rgba color;
    bool bold = false;
    TextAlign alignment = TextAlign::MiddleCenter;
    bool wrap = false;           // break lines at spaces (or anywhere inside a word too long for a line)
    bool shrinkToFit = false;    // shrink the font so the widest line fits the rectangle's width
    float minFontSize = 16;      // shrinkToFit stops here
    float lineSpacing = 1.0f;    // multiple of the font's line height
    int maxLines = 0;            // > 0: lines past it are dropped and the last one kept ends in an ellipsis
    bool raycastTarget = false;  // see UiImage

    const std::string& Text() const { return text_; }
    // A literal text; unbinds any key or format.
    void SetText(std::string text);
    // Binds to a key: the key's text in the current language, now and after every switch. Before the
    // framework is ready the label stays empty and fills in when it becomes ready.
    void SetKey(std::string_view key);
    // Binds to a key's format filled with these arguments (copied), refreshed after every switch; the label
    // is empty when the text is missing, empty or not a usable format.
    template <class... Args>
    void SetFormat(std::string_view key, Args... args) {
        // The key is the label's own (Key()): the call then fits in std::function without a heap block.
        Bind(std::string(key), [this, args...] { return Localization::Get().Format(key_, args...); });
    }
    // The bound key, or empty.
    const std::string& Key() const { return key_; }
    bool Bound() const { return static_cast<bool>(source_); }
    // Fetches the bound text again (the framework calls this on a switch).
    void Refresh();

private:
    void Bind(std::string key, std::function<std::optional<std::string>()> source);
    void Unbind();

    std::string text_;
    std::string key_;
    std::function<std::optional<std::string>()> source_;
    bool listening_ = false;
};

}  // namespace Ostrelle::Common
