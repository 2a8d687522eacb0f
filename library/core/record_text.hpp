// The text type of the record fields: a UTF-16 text, never null, held in one machine word.
//
// A feed record has a dozen or more text fields and most of them are empty or short, while a parsed
// document holds one record per item: a std::u16string costs 32 bytes even when empty, which made an
// item cost about 500 bytes whatever it held. A RecordText is 8 bytes: zero when empty, up to three
// UTF-16 units inline, otherwise a pointer to a block holding the length and the units.
//
// It reads like a std::u16string_view (into which it converts implicitly) and converts to and from
// std::u16string, so the records keep their plain-value meaning: copying copies the text, and two
// copies never share anything.
#pragma once

#include <algorithm>
#include <bit>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "core/unicode.hpp"

namespace rssex {

class RecordText {
public:
    using value_type = char16_t;
    using size_type = size_t;
    using const_iterator = const char16_t*;
    using iterator = char16_t*;
    static constexpr size_t npos = std::u16string_view::npos;

    RecordText() noexcept = default;
    RecordText(std::u16string_view text) { store(text); }
    RecordText(const std::u16string& text) { store(text); }
    RecordText(const char16_t* text) { store(std::u16string_view(text)); }
    RecordText(const char16_t* text, size_t size) { store(std::u16string_view(text, size)); }
    RecordText(const RecordText& other) { store(other.view()); }
    RecordText(RecordText&& other) noexcept {
        std::memcpy(units_, other.units_, sizeof units_);
        other.setWord(0);
    }
    RecordText& operator=(const RecordText& other) { return assign(other.view()); }
    RecordText& operator=(RecordText&& other) noexcept {
        std::swap(units_, other.units_);
        return *this;
    }
    RecordText& operator=(std::u16string_view text) { return assign(text); }
    RecordText& operator=(const std::u16string& text) { return assign(text); }
    RecordText& operator=(const char16_t* text) { return assign(std::u16string_view(text)); }
    ~RecordText() { release(); }

    size_t size() const noexcept {
        if (isInline()) return units_[0] >> 1;
        return empty() ? 0 : block()->size;
    }
    size_t length() const noexcept { return size(); }
    bool empty() const noexcept { return word() == 0; }
    const char16_t* data() const noexcept {
        if (isInline()) return units_ + 1;
        return empty() ? u"" : block()->units();
    }
    char16_t* data() noexcept { return const_cast<char16_t*>(std::as_const(*this).data()); }
    const char16_t* begin() const noexcept { return data(); }
    const char16_t* end() const noexcept { return data() + size(); }
    char16_t* begin() noexcept { return data(); }
    char16_t* end() noexcept { return data() + size(); }
    char16_t operator[](size_t index) const noexcept { return data()[index]; }
    char16_t& operator[](size_t index) noexcept { return data()[index]; }
    char16_t front() const noexcept { return data()[0]; }
    char16_t back() const noexcept { return data()[size() - 1]; }

    std::u16string_view view() const noexcept { return {data(), size()}; }
    operator std::u16string_view() const noexcept { return view(); }
    std::u16string str() const { return std::u16string(view()); }
    operator std::u16string() const { return str(); }

    // The new text is made before the old one goes: a part of this very text may be assigned, and
    // a failed allocation leaves the text as it was.
    RecordText& assign(std::u16string_view text) { return *this = RecordText(text); }
    RecordText& assign(const char16_t* text, size_t size) { return assign(std::u16string_view(text, size)); }
    void clear() noexcept { release(); }
    RecordText& append(std::u16string_view text) {
        if (text.empty()) return *this;
        std::u16string joined;
        joined.reserve(size() + text.size());
        joined.append(view()).append(text);
        return assign(joined);
    }
    RecordText& append(size_t count, char16_t unit) { return append(std::u16string(count, unit)); }
    RecordText& operator+=(std::u16string_view text) { return append(text); }
    RecordText& operator+=(char16_t unit) { return append(std::u16string_view(&unit, 1)); }
    void push_back(char16_t unit) { append(std::u16string_view(&unit, 1)); }

    // The searches and comparisons of std::u16string_view.
    template <typename... Args>
    size_t find(Args&&... args) const {
        return view().find(std::forward<Args>(args)...);
    }
    template <typename... Args>
    size_t rfind(Args&&... args) const {
        return view().rfind(std::forward<Args>(args)...);
    }
    template <typename... Args>
    size_t find_first_of(Args&&... args) const {
        return view().find_first_of(std::forward<Args>(args)...);
    }
    template <typename... Args>
    size_t find_first_not_of(Args&&... args) const {
        return view().find_first_not_of(std::forward<Args>(args)...);
    }
    template <typename... Args>
    size_t find_last_of(Args&&... args) const {
        return view().find_last_of(std::forward<Args>(args)...);
    }
    template <typename... Args>
    size_t find_last_not_of(Args&&... args) const {
        return view().find_last_not_of(std::forward<Args>(args)...);
    }
    template <typename... Args>
    int compare(Args&&... args) const {
        return view().compare(std::forward<Args>(args)...);
    }
    bool starts_with(std::u16string_view prefix) const noexcept { return view().starts_with(prefix); }
    bool starts_with(char16_t unit) const noexcept { return view().starts_with(unit); }
    bool ends_with(std::u16string_view suffix) const noexcept { return view().ends_with(suffix); }
    bool ends_with(char16_t unit) const noexcept { return view().ends_with(unit); }
    std::u16string substr(size_t position = 0, size_t count = npos) const {
        return std::u16string(view().substr(position, count));
    }

    friend bool operator==(const RecordText& a, const RecordText& b) noexcept { return a.view() == b.view(); }
    friend bool operator==(const RecordText& a, std::u16string_view b) noexcept { return a.view() == b; }
    friend bool operator==(const RecordText& a, const std::u16string& b) noexcept { return a.view() == b; }
    friend bool operator==(const RecordText& a, const char16_t* b) noexcept { return a.view() == b; }
    friend auto operator<=>(const RecordText& a, const RecordText& b) noexcept { return a.view() <=> b.view(); }
    friend auto operator<=>(const RecordText& a, std::u16string_view b) noexcept { return a.view() <=> b; }

    // Joining gives a std::u16string, as joining std::u16strings does.
    template <typename Text>
    requires std::is_convertible_v<const Text&, std::u16string_view>
    friend std::u16string operator+(const RecordText& a, const Text& b) {
        return a.str().append(std::u16string_view(b));
    }
    template <typename Text>
    requires(std::is_convertible_v<const Text&, std::u16string_view> &&
             !std::is_same_v<Text, RecordText>) friend std::u16string
    operator+(const Text& a, const RecordText& b) {
        return std::u16string(std::u16string_view(a)).append(b.view());
    }
    friend std::u16string operator+(const RecordText& a, char16_t b) { return a.str() + b; }
    friend std::u16string operator+(char16_t a, const RecordText& b) { return a + b.str(); }

private:
    static_assert(std::endian::native == std::endian::little, "the inline tag is the low byte of the word");
    static constexpr size_t kInlineUnits = 3;

    // A text longer than three units: its length, then its units (allocated with ::operator new,
    // whose alignment leaves the word's low bit clear).
    struct Block {
        uint32_t size;
        char16_t* units() noexcept { return reinterpret_cast<char16_t*>(this + 1); }
        static Block* make(std::u16string_view text) {
            if (text.size() > UINT32_MAX) throw std::length_error("RecordText");
            void* memory = ::operator new(sizeof(Block) + text.size() * sizeof(char16_t));
            Block* made = new (memory) Block{static_cast<uint32_t>(text.size())};
            std::memcpy(made->units(), text.data(), text.size() * sizeof(char16_t));
            return made;
        }
    };

    // Inline, units_[0] holds the tag (bit 0 set) and the length, units_[1..3] the units. Otherwise
    // the four units hold a pointer to the block, or zero.
    bool isInline() const noexcept { return units_[0] & 1; }
    uintptr_t word() const noexcept {
        uintptr_t word;
        std::memcpy(&word, units_, sizeof word);
        return word;
    }
    void setWord(uintptr_t word) noexcept { std::memcpy(units_, &word, sizeof word); }
    Block* block() const noexcept { return reinterpret_cast<Block*>(word()); }

    void store(std::u16string_view text) {
        if (text.empty()) {
            setWord(0);
        } else if (text.size() <= kInlineUnits) {
            setWord(0);
            units_[0] = static_cast<char16_t>(1 | (text.size() << 1));
            std::copy(text.begin(), text.end(), units_ + 1);
        } else {
            setWord(reinterpret_cast<uintptr_t>(Block::make(text)));
        }
    }
    void release() noexcept {
        if (!empty() && !isInline()) ::operator delete(block());
        setWord(0);
    }

    alignas(void*) char16_t units_[4] = {};
};

static_assert(sizeof(RecordText) == sizeof(void*));

// Written as UTF-8, as logs and test failures show it.
inline std::ostream& operator<<(std::ostream& out, const RecordText& text) { return out << toUtf8(text); }
// GoogleTest's printer takes this over the unit-by-unit form it gives a range of units.
inline void PrintTo(const RecordText& text, std::ostream* out) { *out << text; }

}  // namespace rssex
