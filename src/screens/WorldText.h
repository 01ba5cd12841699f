// Texts the playfield's looks draw as world labels: a text key's text in the current language, looked up
// again only when the language changes (a label shown every frame then costs no lookup and no heap block),
// and a width estimate that keeps such a label inside the walls.
#pragma once

#include <string>
#include <string_view>

#include "common/Language.h"

namespace Ostrelle::Tarvix {

class KeyText {
public:
    explicit KeyText(std::string_view key) : key_(key) {}
    // The key's text in the current language; empty when it has none.
    const std::string& Text();

private:
    std::string_view key_;
    std::string text_;
    Common::Language language_ = Common::Language::English;
    bool looked_ = false;
};

// About how wide a line of this height is: wide (CJK, Hangul) characters a full height each, the rest
// six tenths. Measuring needs the renderer's fonts; a label only needs to stay clear of the walls.
float EstimatedWidth(std::string_view utf8, float height);
// The height, at most this one, at which the line's estimated width fits in room.
float FittedHeight(std::string_view utf8, float height, float room);

}  // namespace Ostrelle::Tarvix
