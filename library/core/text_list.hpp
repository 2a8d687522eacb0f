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
        t.ends.push_back(static_cast<uint32_t>(t.units.size() + text.size()));
        try {
            t.units.append(text);
        } catch (...) {
            t.ends.pop_back();
            throw;
        }
    }
    void emplace_back() { push_back({}); }
    // Replaces the text at `index`.
    void set(size_t index, std::u16string_view text) {
        checkIndex(index);
        const size_t oldSize = std::as_const(*this)[index].size();
        checkRoom(text.size() - std::min(text.size(), oldSize));
        replaceUnits(index, oldSize, text);
        if (text.size() != oldSize) shiftEnds(index, static_cast<int64_t>(text.size()) - static_cast<int64_t>(oldSize));
    }
    // Inserts `text` before `position`; the iterator of the inserted text.
    const_iterator insert(const_iterator position, std::u16string_view text) {
        const size_t index = position.index_;
        if (index > size()) throw std::out_of_range("TextList insert");
        Texts& t = own();
        checkRoom(text.size());
        t.ends.reserve(t.ends.size() + 1);
        replaceUnits(index, 0, text);
        t.ends.insert(t.ends.begin() + static_cast<std::ptrdiff_t>(index), static_cast<uint32_t>(startOf(index)));
        shiftEnds(index, static_cast<int64_t>(text.size()));
        return const_iterator(this, index);
    }
    const_iterator erase(const_iterator position) {
        const size_t index = position.index_;
        checkIndex(index);
        Texts& t = *texts_;
        const size_t start = startOf(index);
        const size_t length = t.ends[index] - start;
        t.units.erase(start, length);
        t.ends.erase(t.ends.begin() + static_cast<std::ptrdiff_t>(index));
        shiftEnds(index, -static_cast<int64_t>(length));
        return const_iterator(this, index);
    }
    // Drops the texts from `count` on, or adds empty ones up to it.
    void resize(size_t count) {
        if (count == size()) return;
        Texts& t = own();
        if (count > t.ends.size()) {
            t.ends.resize(count, static_cast<uint32_t>(t.units.size()));
        } else {
            t.units.resize(startOf(count));
            t.ends.resize(count);
        }
    }
    void clear() noexcept { texts_.reset(); }

    friend bool operator==(const TextList& a, const TextList& b) {
        if (a.empty() || b.empty()) return a.empty() == b.empty();
        return a.texts_->ends == b.texts_->ends && a.texts_->units == b.texts_->units;
    }

private:
    static constexpr size_t kMostUnits = std::numeric_limits<uint32_t>::max();

    struct Texts {
        std::u16string units;        // every text, one after the other
        std::vector<uint32_t> ends;  // where each text ends in `units`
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
    // Moves the ends of the texts from `index` on by `delta` units.
    void shiftEnds(size_t index, int64_t delta) noexcept {
        for (size_t i = index; i < texts_->ends.size(); ++i)
            texts_->ends[i] = static_cast<uint32_t>(static_cast<int64_t>(texts_->ends[i]) + delta);
    }

    std::unique_ptr<Texts> texts_;  // null: no texts
};

inline std::ostream& operator<<(std::ostream& out, const TextList& list) {
    out << '[';
    for (size_t i = 0; i < list.size(); ++i) out << (i ? ", \"" : "\"") << toUtf8(list[i]) << '"';
    return out << ']';
}

}  // namespace rssex
