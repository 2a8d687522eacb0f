// Names for the rows of parameterized tables, built from the row's own values. GoogleTest accepts
// only letters, digits and underscores; a name must read the same in every build, so that a test
// keeps its name in ctest and in a failure report.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace rssex::case_names {

// The ASCII letters and digits of `text` as they are; "/" spelt out, so that 2004/05/06 and
// 2004-05-06 stay apart; every other run of characters one underscore.
inline std::string fromText(std::u16string_view text) {
    std::string name;
    const auto separate = [&name] {
        if (name.empty() || name.back() != '_') name += '_';
    };
    for (char16_t ch : text) {
        const bool letter = (ch | 0x20) >= u'a' && (ch | 0x20) <= u'z';
        if (letter || (ch >= u'0' && ch <= u'9')) {
            name += static_cast<char>(ch);
        } else if (ch == u'/') {
            separate();
            name += "slash_";
        } else {
            separate();
        }
    }
    return name.empty() ? "empty" : name;
}

// A position or count, with its sign spelt out: -1 is "minus1".
inline std::string fromNumber(int32_t number) {
    return number < 0 ? "minus" + std::to_string(-static_cast<int64_t>(number)) : std::to_string(number);
}

}  // namespace rssex::case_names
