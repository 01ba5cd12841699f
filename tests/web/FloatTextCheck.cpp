// The browser build's check of the saved game's numbers: the desktop test's table, run under node on the
// browser's C++ library. Prints each mismatch and "floats: N passed, N failed"; exits non-zero on any.
#include <cstdio>
#include <cstring>

#include "common/FloatText.h"
#include "common/FloatTextCases.h"

int main() {
    using Ostrelle::Common::FloatFromText;
    using Ostrelle::Common::FloatText;
    int passed = 0, failed = 0;
    auto check = [&](bool ok, const char* what, const char* text, const char* got) {
        if (ok) {
            ++passed;
            return;
        }
        ++failed;
        std::printf("float text: %s \"%s\" gave \"%s\"\n", what, text, got);
    };
    for (const auto& c : FloatTextCases::kCases) {
        const std::string written = FloatText(c.value);
        check(written == c.text, "writing", c.text, written.c_str());
        const auto back = FloatFromText(c.text);
        check(back && std::memcmp(&*back, &c.value, sizeof(float)) == 0, "reading", c.text,
              back ? FloatText(*back).c_str() : "nothing");
    }
    for (const char* text : FloatTextCases::kRefused) {
        const auto v = FloatFromText(text);
        check(!v, "refusing", text, v ? FloatText(*v).c_str() : "");
    }
    for (const auto& c : FloatTextCases::kRead) {
        const auto v = FloatFromText(c.text);
        check(v && std::memcmp(&*v, &c.value, sizeof(float)) == 0, "reading", c.text,
              v ? FloatText(*v).c_str() : "nothing");
    }
    std::printf("floats: %d passed, %d failed\n", passed, failed);
    return failed ? 1 : 0;
}
