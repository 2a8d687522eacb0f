// What the two writers share when they build a file's text: the element and attribute emitters, the
// test for a value worth writing, and the guard that turns a run-time failure of a builder into "no
// text". Internal to the library.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/counted_array.hpp"
#include "core/fields.hpp"
#include "core/records.hpp"
#include "rules/validation.hpp"
#include "write/well_formed.hpp"

namespace rssex::writer_text {

inline constexpr char16_t kLineEnd = u'\n';  // the only line end a writer produces

// "<name>value</name>", or "<name/>" for an empty value. The value goes out untrimmed and as held,
// entity references and CDATA sections included, with only what would break the file repaired.
inline void appendElement(std::u16string& text, std::u16string_view name, std::u16string_view value) {
    text += u'<';
    text += name;
    if (value.empty()) {
        text += u"/>";
        return;
    }
    text += u'>';
    appendWellFormedText(text, value);
    text += u"</";
    text += name;
    text += u'>';
}

inline std::u16string element(std::u16string_view name, std::u16string_view value) {
    std::u16string text;
    appendElement(text, name, value);
    return text;
}

// A value is set when something other than spaces (U+0020) remains after trimming.
inline bool isSet(std::u16string_view text) { return !text_rules::isBlank(text); }

// An attribute value between double quotes.
inline void appendQuoted(std::u16string& text, std::u16string_view value) {
    text += u'"';
    appendWellFormedAttribute(text, value);
    text += u'"';
}

inline std::u16string quoted(std::u16string_view value) {
    std::u16string text;
    appendQuoted(text, value);
    return text;
}

// One line of a file: the indentation, the content and the line end.
inline void appendLine(std::u16string& text, std::u16string_view indent, std::u16string_view content) {
    text += indent;
    text += content;
    text += kLineEnd;
}

// One line holding one element.
inline void appendElementLine(std::u16string& text, std::u16string_view indent, std::u16string_view name,
                              std::u16string_view value) {
    text += indent;
    appendElement(text, name, value);
    text += kLineEnd;
}

// A line whose content `appendContent` appends, left out when the content is empty.
template <typename AppendContent>
void appendLineIfAny(std::u16string& text, std::u16string_view indent, AppendContent&& appendContent) {
    const size_t start = text.size();
    text += indent;
    const size_t contentStart = text.size();
    appendContent(text);
    if (text.size() == contentStart)
        text.resize(start);
    else
        text += kLineEnd;
}

inline std::u16string decimal(int32_t number) {
    const std::string digits = std::to_string(number);
    return std::u16string(digits.begin(), digits.end());
}

// ASCII letters in either case, as the parsers match element names.
inline bool sameName(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const char16_t x = a[i] >= u'A' && a[i] <= u'Z' ? a[i] + 32 : a[i];
        const char16_t y = b[i] >= u'A' && b[i] <= u'Z' ? b[i] + 32 : b[i];
        if (x != y) return false;
    }
    return true;
}

// Which of a parent's kept elements go out: the earlier occurrences of an element the record holds
// (named as one of `fieldNames`), or the elements it has no field for.
enum class KeptPart { Repeats, Others };

// The kept elements of a parent, one to a line, as they stood in the file (only what would break the
// file repaired, such as an entity that no written file declares). The repeats go before the known
// children, so that the written file read again holds the same value; the others after them.
inline void appendKept(std::u16string& text, std::u16string_view indent, const Typ_KeptElements& kept, KeptPart part,
                       std::span<const std::u16string> fieldNames) {
    for (std::u16string_view keptElement : kept.elements) {
        bool repeat = false;
        for (const std::u16string& name : fieldNames) repeat = repeat || sameName(keptElementName(keptElement), name);
        if (repeat != (part == KeptPart::Repeats)) continue;
        text += indent;
        appendWellFormedText(text, keptElement);
        text += kLineEnd;
    }
}

// The element names a record's field table writes, for telling repeats among its kept elements.
template <typename Record>
std::vector<std::u16string> fieldElementNames() {
    std::vector<std::u16string> names;
    forEachFieldOf<Record>([&](const auto& field) { names.emplace_back(field.elementName()); });
    return names;
}

// The prefix a namespace declaration `xmlns:p="uri"` binds.
inline std::u16string_view declaredPrefix(std::u16string_view declaration) {
    constexpr std::u16string_view kXmlns = u"xmlns:";
    if (!declaration.starts_with(kXmlns)) return {};
    declaration.remove_prefix(kXmlns.size());
    const size_t end = declaration.find_first_of(u" \t\r\n=");
    return declaration.substr(0, end);
}

// The declarations that kept elements need, less those whose prefix the writer declares itself;
// each goes out after `separator`.
inline std::u16string keptDeclarations(const TextList& declarations, std::span<const std::u16string> declaredByWriter,
                                       std::u16string_view separator) {
    std::u16string text;
    for (const std::u16string_view declaration : declarations) {
        const std::u16string_view prefix = declaredPrefix(declaration);
        if (prefix.empty()) continue;
        bool declared = false;
        for (const std::u16string& own : declaredByWriter) declared = declared || own == prefix;
        if (declared) continue;
        text += separator;
        text += declaration;
    }
    return text;
}

// One indent unit: a space when indenting, nothing otherwise.
inline std::u16string indentUnit(bool indent) { return indent ? u" " : u""; }

// The entries in use, by value so that a range-for over it holds no reference into a temporary.
// Throws when the array is shorter than its count.
template <typename Array>
auto inUse(const Array& array, int32_t count) {
    return entriesInUse(array, count).value();
}

// Runs a builder and answers its text, or nothing when it failed at run time: a count beyond its
// array, a nested builder that failed, or memory running out. Inside a builder such failures travel
// as exceptions (from inUse, or from value() on a nested builder's answer).
template <typename Build>
std::optional<std::u16string> guarded(Build&& build) noexcept {
    try {
        return build();
    } catch (...) {
        return std::nullopt;
    }
}

}  // namespace rssex::writer_text
