// A list of texts held as one text: the kept elements of a record, and the names of a category.
//
// Both may run to millions of entries of a few units each (`<x/>` over and over, `a/a/a/…`), where a
// text apiece would cost several times the bytes it came from: the handle, and a heap block of at
// least 32 bytes for anything over three units. The list holds all its texts one after the other in
// one text, with the place where each ends, behind one pointer, so that a record without any pays one
// word for them.
//
// It is a plain value like the records: copying copies the texts, and two copies share nothing. Every
// change is all or nothing: a failure leaves the list as it was. Entries read as std::u16string_view
// (valid until the list changes); an entry of a list that may change is replaced by assigning to it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/unicode.hpp"

namespace rssex {

class TextList {
public:
    class const_iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = std::u16string_view;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = std::u16string_view;

        const_iterator() = default;
        const_iterator(const TextList* list, size_t index) : list_(list), index_(index) {}
        std::u16string_view operator*() const { return (*list_)[index_]; }
        std::u16string_view operator[](difference_type n) const { return (*list_)[index_ + static_cast<size_t>(n)]; }
        const_iterator& operator++() {
            ++index_;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator old = *this;
            ++index_;
            return old;
        }
        const_iterator& operator--() {
            --index_;
            return *this;
        }
        const_iterator operator--(int) {
            const_iterator old = *this;
            --index_;
            return old;
        }
        const_iterator& operator+=(difference_type n) {
            index_ += static_cast<size_t>(n);
            return *this;
        }
        const_iterator& operator-=(difference_type n) {
            index_ -= static_cast<size_t>(n);
            return *this;
        }
        friend const_iterator operator+(const_iterator it, difference_type n) { return it += n; }
        friend const_iterator operator+(difference_type n, const_iterator it) { return it += n; }
        friend const_iterator operator-(const_iterator it, difference_type n) { return it -= n; }
        friend difference_type operator-(const const_iterator& a, const const_iterator& b) {
            return static_cast<difference_type>(a.index_) - static_cast<difference_type>(b.index_);
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.index_ == b.index_; }
        friend auto operator<=>(const const_iterator& a, const const_iterator& b) { return a.index_ <=> b.index_; }

    private:
        friend class TextList;
        const TextList* list_ = nullptr;
        size_t index_ = 0;
    };
    using value_type = std::u16string_view;
    using iterator = const_iterator;
    // The texts 0 .. count - 1, read-only.
    class View {
    public:
        View(const TextList& list, size_t count) : list_(&list), count_(count) {}
        size_t size() const { return count_; }
        bool empty() const { return count_ == 0; }
        std::u16string_view operator[](size_t index) const { return (*list_)[index]; }
        const_iterator begin() const { return const_iterator(list_, 0); }
        const_iterator end() const { return const_iterator(list_, count_); }

    private:
        const TextList* list_;
        size_t count_;
    };

    // One entry of a changeable list: it reads as the text, and assigning a text replaces it.
    class Entry {
    public:
        Entry(TextList& list, size_t index) : list_(&list), index_(index) {}
        std::u16string_view view() const { return static_cast<const TextList&>(*list_)[index_]; }
        operator std::u16string_view() const { return view(); }  // NOLINT(google-explicit-constructor)
        const Entry& operator=(std::u16string_view text) const {
            list_->set(index_, text);
            return *this;
        }
        const Entry& operator=(const Entry& other) const { return *this = std::u16string(other.view()); }
        friend bool operator==(const Entry& a, std::u16string_view b) { return a.view() == b; }
        friend std::ostream& operator<<(std::ostream& out, const Entry& entry) { return out << toUtf8(entry.view()); }

    private:
        TextList* list_;
        size_t index_;
    };

    TextList() = default;
    // `count` empty texts.
    explicit TextList(size_t count) { resize(count); }
    TextList(std::initializer_list<std::u16string_view> texts) {
        for (std::u16string_view text : texts) push_back(text);
    }
    template <typename Iterator>
    TextList(Iterator first, Iterator last) {
        for (; first != last; ++first) push_back(*first);
    }
    TextList(const TextList& other) : texts_(other.texts_ ? std::make_unique<Texts>(*other.texts_) : nullptr) {}
    TextList(TextList&&) noexcept = default;
    TextList& operator=(const TextList& other) {
        if (this != &other) *this = TextList(other);
        return *this;
    }
    TextList& operator=(TextList&&) noexcept = default;
    ~TextList() = default;

    size_t size() const noexcept { return texts_ ? texts_->ends.size() : 0; }
    bool empty() const noexcept { return size() == 0; }
    std::u16string_view operator[](size_t index) const {
        const Texts& t = *texts_;
        const size_t start = startOf(index);
        return std::u16string_view(t.units).substr(start, t.ends[index] - start);
    }
    Entry operator[](size_t index) { return Entry(*this, index); }
    std::u16string_view at(size_t index) const {
        checkIndex(index);
        return (*this)[index];
    }
    Entry at(size_t index) {
        checkIndex(index);
        return Entry(*this, index);
    }
    std::u16string_view front() const { return (*this)[0]; }
    std::u16string_view back() const { return (*this)[size() - 1]; }
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, size()); }
    View first(size_t count) const { return View(*this, count); }

    // Room for `count` more texts of `units` units in all, so that a list filled at once is allocated
    // once.
    void reserve(size_t count, size_t units) {
        Texts& t = own();
        t.ends.reserve(t.ends.size() + count);
        t.units.reserve(t.units.size() + units);
    }
    void push_back(std::u16string_view text) {
        Texts& t = own();
        checkRoom(text.size());
        t.ends.push_back(t.units.size() + text.size());
        try {
            t.units.append(text);
        } catch (...) {
            t.ends.truncate(t.ends.size() - 1);
            throw;
        }
    }
    void emplace_back() { push_back({}); }
    // Replaces the text at `index`.
    void set(size_t index, std::u16string_view text) {
        checkIndex(index);
        const size_t oldSize = std::as_const(*this)[index].size();
        checkRoom(text.size() - std::min(text.size(), oldSize));
        const int64_t delta = static_cast<int64_t>(text.size()) - static_cast<int64_t>(oldSize);
        Ends::Shift shift = texts_->ends.prepareShift(index, delta);
        replaceUnits(index, oldSize, text);
        texts_->ends.apply(std::move(shift));
    }
    // Inserts `text` before `position`; the iterator of the inserted text.
    const_iterator insert(const_iterator position, std::u16string_view text) {
        const size_t index = position.index_;
        if (index > size()) throw std::out_of_range("TextList insert");
        Texts& t = own();
        checkRoom(text.size());
        t.ends.reserve(t.ends.size() + 1);
        // The new text first ends where it starts; then it and every text after it move by its size.
        Ends::Shift shift = t.ends.prepareShift(index, static_cast<int64_t>(text.size()));
        replaceUnits(index, 0, text);
        t.ends.insert(index, startOf(index));
        t.ends.apply(std::move(shift));
        return const_iterator(this, index);
    }
    const_iterator erase(const_iterator position) {
        const size_t index = position.index_;
        checkIndex(index);
        Texts& t = *texts_;
        const size_t start = startOf(index);
        const size_t length = t.ends[index] - start;
        Ends::Shift shift = t.ends.prepareShift(index, -static_cast<int64_t>(length));
        t.units.erase(start, length);
        t.ends.erase(index);
        t.ends.apply(std::move(shift));
        return const_iterator(this, index);
    }
    // Drops the texts from `count` on, or adds empty ones up to it.
    void resize(size_t count) {
        if (count == size()) return;
        Texts& t = own();
        if (count > t.ends.size()) {
            t.ends.reserve(count);
            while (t.ends.size() < count) t.ends.push_back(t.units.size());
        } else {
            t.units.resize(startOf(count));
            t.ends.truncate(count);
        }
    }
    void clear() noexcept { texts_.reset(); }

    friend bool operator==(const TextList& a, const TextList& b) {
        if (a.empty() || b.empty()) return a.empty() == b.empty();
        return a.texts_->ends == b.texts_->ends && a.texts_->units == b.texts_->units;
    }

private:
    static constexpr size_t kMostUnits = std::numeric_limits<uint32_t>::max();

    // Where each text ends, in two parts: the low 16 bits of each end, and for each multiple of 65536
    // units the first text that ends at or past it. Ends only grow along the list, so the high bits
    // of an end are the number of those multiples its text has reached: half the memory of whole
    // ends, for lists of millions of texts a few units long.
    class Ends {
    public:
        size_t size() const noexcept { return lows_.size(); }
        size_t operator[](size_t index) const noexcept { return highOf(index) << 16 | lows_[index]; }
        void reserve(size_t count) { lows_.reserve(count); }
        void push_back(size_t end) {
            const size_t reachedBefore = reached_.size();
            try {
                while (reached_.size() < (end >> 16)) reached_.push_back(static_cast<uint32_t>(lows_.size()));
                lows_.push_back(static_cast<uint16_t>(end));
            } catch (...) {
                reached_.resize(reachedBefore);
                throw;
            }
        }
        void truncate(size_t count) noexcept {
            lows_.resize(count);
            reached_.erase(std::lower_bound(reached_.begin(), reached_.end(), count), reached_.end());
        }
        // An end for a new text before `index`, the end of the text before it (the new text is empty
        // until a shift moves it and the texts after it); room for it must be reserved.
        void insert(size_t index, size_t end) noexcept {
            lows_.insert(lows_.begin() + static_cast<std::ptrdiff_t>(index), static_cast<uint16_t>(end));
            for (uint32_t& first : reached_) first += first >= index ? 1 : 0;
        }
        // Drops the end of text `index`; a shift then moves the ends after it back.
        void erase(size_t index) noexcept {
            lows_.erase(lows_.begin() + static_cast<std::ptrdiff_t>(index));
            for (uint32_t& first : reached_) first -= first > index ? 1 : 0;
        }

        // A move of the ends of the texts from `index` on by `delta` units, in two steps so that the
        // units can change in between with nothing left to fail after them: prepareShift() allocates
        // what the move needs and changes nothing, and apply() cannot fail. Only a move on needs
        // memory: ends that move back reach fewer multiples, each where an old one was or before.
        struct Shift {
            size_t index;
            int64_t delta;
            std::vector<uint32_t> reached;  // room for the multiples the ends reach after a move on
        };
        Shift prepareShift(size_t index, int64_t delta) const {
            Shift shift{index, delta, {}};
            if (delta > 0) {
                const size_t lastEnd = size() == 0 ? 0 : (*this)[size() - 1];
                shift.reached.reserve(((lastEnd + static_cast<size_t>(delta)) >> 16) + 1);
            }
            return shift;
        }
        void apply(Shift&& shift) noexcept {
            if (shift.delta == 0) return;
            // The texts before the index keep their ends, and the multiples they reached.
            const size_t from = std::min(shift.index, size());
            const auto keptCount =
                static_cast<size_t>(std::lower_bound(reached_.begin(), reached_.end(), from) - reached_.begin());
            const bool movesOn = shift.delta > 0;
            std::vector<uint32_t>& reached = movesOn ? shift.reached : reached_;
            if (movesOn) reached.assign(reached_.begin(), reached_.begin() + static_cast<std::ptrdiff_t>(keptCount));
            size_t count = keptCount;  // the multiples the moved ends reach so far
            size_t oldHigh = keptCount;
            for (size_t i = from; i < size(); ++i) {
                while (oldHigh < reached_.size() && reached_[oldHigh] <= i) ++oldHigh;
                const size_t end = static_cast<size_t>(static_cast<int64_t>(oldHigh << 16 | lows_[i]) + shift.delta);
                for (; count < (end >> 16); ++count) {
                    if (movesOn)
                        reached.push_back(static_cast<uint32_t>(i));
                    else
                        reached[count] = static_cast<uint32_t>(i);
                }
                lows_[i] = static_cast<uint16_t>(end);
            }
            if (movesOn)
                reached_.swap(reached);
            else
                reached_.resize(count);
        }
        bool operator==(const Ends&) const = default;

    private:
        size_t highOf(size_t index) const noexcept {
            return static_cast<size_t>(std::upper_bound(reached_.begin(), reached_.end(), index) - reached_.begin());
        }

        std::vector<uint16_t> lows_;
        std::vector<uint32_t> reached_;  // [k]: the first text whose end is at least (k + 1) << 16
    };

    struct Texts {
        std::u16string units;  // every text, one after the other
        Ends ends;             // where each text ends in `units`
    };
    Texts& own() {
        if (!texts_) texts_ = std::make_unique<Texts>();
        return *texts_;
    }
    size_t startOf(size_t index) const { return index == 0 ? 0 : texts_->ends[index - 1]; }
    void checkIndex(size_t index) const {
        if (index >= size()) throw std::out_of_range("TextList index");
    }
    void checkRoom(size_t added) const {
        const size_t held = texts_ ? texts_->units.size() : 0;
        if (added > kMostUnits - held) throw std::length_error("TextList too long");
    }
    // Puts `text` in place of the `length` units of the text at `index`. The string changes in place
    // when it has room (so that a list filled by setting its last entry grows as by appending), and a
    // string that throws is left as it was; `text` may lie in the list itself.
    void replaceUnits(size_t index, size_t length, std::u16string_view text) {
        texts_->units.replace(startOf(index), length, text);
    }
    std::unique_ptr<Texts> texts_;  // null: no texts
};

inline std::ostream& operator<<(std::ostream& out, const TextList& list) {
    out << '[';
    for (size_t i = 0; i < list.size(); ++i) out << (i ? ", \"" : "\"") << toUtf8(list[i]) << '"';
    return out << ']';
}

}  // namespace rssex
