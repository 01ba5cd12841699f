// A strict JSON well-formedness check for tests (RFC 8259 grammar; no values are built).
#pragma once

#include <cctype>
#include <string_view>

namespace TarvixTest {

// Walks the text once from left to right by recursive descent, with one method for each kind of
// value and a single shared position that moves forward only. Value picks the method from the next
// character, and objects and arrays call back into it for what they hold. The first failure is
// passed straight up as false, and the position is then of no further use.
class JsonCheck {
public:
    static bool Valid(std::string_view text) {
        JsonCheck c{text};
        c.Space();
        if (!c.Value()) return false;
        c.Space();
        return c.i_ == text.size();
    }

private:
    explicit JsonCheck(std::string_view t) : t_(t) {}
    bool More() const { return i_ < t_.size(); }
    // The end of the text reads as '\0', which no branch accepts, so cut-off input fails without
    // separate length checks.
    char Peek() const { return More() ? t_[i_] : '\0'; }
    void Space() {
        while (More() && (t_[i_] == ' ' || t_[i_] == '\n' || t_[i_] == '\r' || t_[i_] == '\t')) ++i_;
    }
    bool Eat(char c) {
        if (Peek() != c) return false;
        ++i_;
        return true;
    }
    bool Word(std::string_view w) {
        if (t_.substr(i_, w.size()) != w) return false;
        i_ += w.size();
        return true;
    }
    bool Value() {
        switch (Peek()) {
            case '{':
                return Object();
            case '[':
                return Array();
            case '"':
                return String();
            case 't':
                return Word("true");
            case 'f':
                return Word("false");
            case 'n':
                return Word("null");
            default:
                return Number();
        }
    }
    bool Object() {
        Eat('{');
        Space();
        // The empty object is settled before the loop, which demands a member after each comma, so
        // {"a":1,} fails.
        if (Eat('}')) return true;
        do {
            Space();
            if (!String()) return false;
            Space();
            if (!Eat(':')) return false;
            Space();
            if (!Value()) return false;
            Space();
        } while (Eat(','));
        return Eat('}');
    }
    bool Array() {
        Eat('[');
        Space();
        if (Eat(']')) return true;
        do {
            Space();
            if (!Value()) return false;
            Space();
        } while (Eat(','));
        return Eat(']');
    }
    bool String() {
        if (!Eat('"')) return false;
        while (More()) {
            // Unsigned, because a UTF-8 byte of 0x80 or more could be negative as a plain char and
            // be taken for a control character.
            const auto c = static_cast<unsigned char>(t_[i_++]);
            if (c == '"') return true;
            if (c < 0x20) return false;
            if (c != '\\') continue;
            const char e = Peek();
            // After a backslash that ends the text this steps one past the end, but e is then
            // '\0', which is no valid escape, so the method returns before reading there.
            ++i_;
            if (e == 'u') {
                for (int k = 0; k < 4; ++k)
                    if (!std::isxdigit(static_cast<unsigned char>(Peek())) || !More())
                        return false;
                    else
                        ++i_;
            } else if (std::string_view("\"\\/bfnrt").find(e) == std::string_view::npos) {
                return false;
            }
        }
        return false;
    }
    bool Digits() {
        const std::size_t start = i_;
        while (std::isdigit(static_cast<unsigned char>(Peek()))) ++i_;
        return i_ > start;
    }
    bool Number() {
        Eat('-');
        // A leading zero stands alone: for 01 this stops after the 0, and the caller then fails on
        // the 1 left over.
        if (Eat('0')) {
        } else if (!Digits()) {
            return false;
        }
        if (Eat('.') && !Digits()) return false;
        if (Peek() == 'e' || Peek() == 'E') {
            ++i_;
            if (!Eat('+')) Eat('-');
            if (!Digits()) return false;
        }
        return true;
    }

    std::string_view t_;
    std::size_t i_ = 0;
};

}  // namespace TarvixTest
