// The list of a record's kept elements: whole elements as they stand in the file, in document order.
//
// A parent may keep millions of elements of a few bytes each (`<x/>` over and over), where a text
// apiece would cost ten times the bytes it came from: the handle, and a heap block of at least 32
// bytes. The list holds all its elements as one text, element after element, with the place where
// each ends, behind one pointer, so that a record without kept elements pays one word for them.
//
// It is a plain value like the records: copying copies the elements, and two copies share nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace rssex {

class KeptElementList {
public:
    class const_iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = std::u16string_view;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = std::u16string_view;

        const_iterator() = default;
        const_iterator(const KeptElementList* list, size_t index) : list_(list), index_(index) {}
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
        const KeptElementList* list_ = nullptr;
        size_t index_ = 0;
    };
    using value_type = std::u16string_view;
    using iterator = const_iterator;

    KeptElementList() = default;
    KeptElementList(std::initializer_list<std::u16string_view> elements) {
        for (std::u16string_view element : elements) push_back(element);
    }
    KeptElementList(const KeptElementList& other)
        : elements_(other.elements_ ? std::make_unique<Elements>(*other.elements_) : nullptr) {}
    KeptElementList(KeptElementList&&) noexcept = default;
    KeptElementList& operator=(const KeptElementList& other) {
        if (this != &other) *this = KeptElementList(other);
        return *this;
    }
    KeptElementList& operator=(KeptElementList&&) noexcept = default;
    ~KeptElementList() = default;

    size_t size() const noexcept { return elements_ ? elements_->ends.size() : 0; }
    bool empty() const noexcept { return size() == 0; }
    std::u16string_view operator[](size_t index) const {
        const Elements& e = *elements_;
        const size_t start = index == 0 ? 0 : e.ends[index - 1];
        return std::u16string_view(e.units).substr(start, e.ends[index] - start);
    }
    std::u16string_view at(size_t index) const {
        if (index >= size()) throw std::out_of_range("KeptElementList index");
        return (*this)[index];
    }
    std::u16string_view front() const { return (*this)[0]; }
    std::u16string_view back() const { return (*this)[size() - 1]; }
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, size()); }

    // Room for `count` more elements of `units` units in all, so that a list filled at once is
    // allocated once.
    void reserve(size_t count, size_t units) {
        Elements& e = own();
        e.ends.reserve(e.ends.size() + count);
        e.units.reserve(e.units.size() + units);
    }
    // Appends an element. All or nothing: a failure leaves the list as it was.
    void push_back(std::u16string_view element) {
        Elements& e = own();
        if (element.size() > kMostUnits - e.units.size()) throw std::length_error("KeptElementList too long");
        e.ends.push_back(static_cast<uint32_t>(e.units.size() + element.size()));
        try {
            e.units.append(element);
        } catch (...) {
            e.ends.pop_back();
            throw;
        }
    }
    void clear() noexcept { elements_.reset(); }

    friend bool operator==(const KeptElementList& a, const KeptElementList& b) {
        if (a.empty() || b.empty()) return a.empty() == b.empty();
        return a.elements_->ends == b.elements_->ends && a.elements_->units == b.elements_->units;
    }

private:
    static constexpr size_t kMostUnits = std::numeric_limits<uint32_t>::max();

    struct Elements {
        std::u16string units;        // every element, one after the other
        std::vector<uint32_t> ends;  // where each element ends in `units`
    };
    Elements& own() {
        if (!elements_) elements_ = std::make_unique<Elements>();
        return *elements_;
    }

    std::unique_ptr<Elements> elements_;  // null: no elements
};

}  // namespace rssex
