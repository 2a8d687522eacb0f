// A growable array of records whose blank entries take no memory.
//
// The parsers size the item and entry arrays from a count of start tags taken over the whole file,
// and every link start tag adds a link, so a few bytes of markup stand for a record of hundreds of
// bytes. Holding those entries as real records would make a file of bare tags cost a hundred times
// its size in memory. Here every slot is a pointer; a null slot is a blank entry (a
// default-constructed record), and reading it gives a shared blank record.
//
// To its users this is an array of plain values: copies are deep, comparison goes entry by entry, and
// a blank entry compares equal to a blank record whether it is held or not. Writing through a
// non-const accessor gives the entry storage of its own first.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

namespace rssex {

template <typename T>
class RecordArray {
public:
    using value_type = T;
    using size_type = size_t;

    // Iterates the entries by index. Through a const array blank slots read as the shared blank
    // record; through a mutable one each entry reached gets storage of its own.
    template <bool Mutable>
    class Iterator {
        using Array = std::conditional_t<Mutable, RecordArray, const RecordArray>;

    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = std::conditional_t<Mutable, T*, const T*>;
        using reference = std::conditional_t<Mutable, T&, const T&>;

        Iterator() = default;
        Iterator(Array* array, size_t index) : array_(array), index_(index) {}
        operator Iterator<false>() const { return Iterator<false>(array_, index_); }
        size_t index() const { return index_; }
        reference operator*() const { return (*array_)[index_]; }
        pointer operator->() const { return &(*array_)[index_]; }
        reference operator[](difference_type n) const { return (*array_)[index_ + static_cast<size_t>(n)]; }
        Iterator& operator++() {
            ++index_;
            return *this;
        }
        Iterator operator++(int) {
            Iterator old = *this;
            ++index_;
            return old;
        }
        Iterator& operator--() {
            --index_;
            return *this;
        }
        Iterator operator--(int) {
            Iterator old = *this;
            --index_;
            return old;
        }
        Iterator& operator+=(difference_type n) {
            index_ += static_cast<size_t>(n);
            return *this;
        }
        Iterator& operator-=(difference_type n) {
            index_ -= static_cast<size_t>(n);
            return *this;
        }
        friend Iterator operator+(Iterator it, difference_type n) { return it += n; }
        friend Iterator operator+(difference_type n, Iterator it) { return it += n; }
        friend Iterator operator-(Iterator it, difference_type n) { return it -= n; }
        friend difference_type operator-(const Iterator& a, const Iterator& b) {
            return static_cast<difference_type>(a.index_) - static_cast<difference_type>(b.index_);
        }
        friend bool operator==(const Iterator& a, const Iterator& b) { return a.index_ == b.index_; }
        friend auto operator<=>(const Iterator& a, const Iterator& b) { return a.index_ <=> b.index_; }

    private:
        Array* array_ = nullptr;
        size_t index_ = 0;
    };
    using const_iterator = Iterator<false>;
    using iterator = Iterator<true>;

    // The entries 0 .. count - 1 of an array, read-only.
    class View {
    public:
        View(const RecordArray& array, size_t count) : array_(&array), count_(count) {}
        size_t size() const { return count_; }
        bool empty() const { return count_ == 0; }
        const T& operator[](size_t index) const { return (*array_)[index]; }
        const_iterator begin() const { return const_iterator(array_, 0); }
        const_iterator end() const { return const_iterator(array_, count_); }

    private:
        const RecordArray* array_;
        size_t count_;
    };

    RecordArray() = default;
    explicit RecordArray(size_t count) : slots_(count) {}
    RecordArray(std::initializer_list<T> entries) {
        slots_.reserve(entries.size());
        for (const T& entry : entries) push_back(entry);
    }
    RecordArray(const RecordArray& other) : slots_(other.slots_.size()) {
        for (size_t i = 0; i < slots_.size(); ++i)
            if (other.slots_[i]) slots_[i] = std::make_unique<T>(*other.slots_[i]);
    }
    RecordArray(RecordArray&&) noexcept = default;
    RecordArray& operator=(const RecordArray& other) {
        if (this != &other) {
            RecordArray copy(other);
            swap(copy);
        }
        return *this;
    }
    RecordArray& operator=(RecordArray&&) noexcept = default;
    ~RecordArray() = default;

    static const T& blank() {
        static const T kBlank{};
        return kBlank;
    }

    size_t size() const { return slots_.size(); }
    bool empty() const { return slots_.empty(); }
    void reserve(size_t count) { slots_.reserve(count); }
    void clear() { slots_.clear(); }
    // New entries are blank; entries beyond `count` are dropped.
    void resize(size_t count) { slots_.resize(count); }
    // `count` blank entries and nothing else.
    void assignBlank(size_t count) {
        slots_.clear();
        slots_.resize(count);
    }
    void swap(RecordArray& other) noexcept { slots_.swap(other.slots_); }

    const T& operator[](size_t index) const {
        const std::unique_ptr<T>& slot = slots_[index];
        return slot ? *slot : blank();
    }
    T& operator[](size_t index) {
        std::unique_ptr<T>& slot = slots_[index];
        if (!slot) slot = std::make_unique<T>();
        return *slot;
    }
    const T& at(size_t index) const { return (*this)[checked(index)]; }
    T& at(size_t index) { return (*this)[checked(index)]; }
    const T& front() const { return (*this)[0]; }
    T& front() { return (*this)[0]; }
    const T& back() const { return (*this)[slots_.size() - 1]; }
    T& back() { return (*this)[slots_.size() - 1]; }

    // Stores `value` at `index`; a blank value leaves the slot without storage.
    void set(size_t index, const T& value) { slots_.at(index) = held(value); }
    void set(size_t index, T&& value) { slots_.at(index) = held(std::move(value)); }
    void push_back(const T& value) { slots_.push_back(held(value)); }
    void push_back(T&& value) { slots_.push_back(held(std::move(value))); }
    void pop_back() { slots_.pop_back(); }
    T& emplace_back() {
        slots_.push_back(std::make_unique<T>());
        return *slots_.back();
    }
    // Inserts `value` before `index` (at the end when index == size()).
    void insert(size_t index, const T& value) { insertHeld(index, held(value)); }
    void insert(size_t index, T&& value) { insertHeld(index, held(std::move(value))); }
    void erase(size_t index) { slots_.erase(slots_.begin() + static_cast<std::ptrdiff_t>(index)); }
    void insert(const_iterator before, const T& value) { insert(before.index(), value); }
    void insert(const_iterator before, T&& value) { insert(before.index(), std::move(value)); }
    void erase(const_iterator at) { erase(at.index()); }

    // Runs `fill` on entry `index`. An entry without storage is filled in `scratch`, a blank record
    // the caller keeps for all such calls (making one per call costs more than most fills), and gets
    // storage only when it is no longer blank, also when `fill` throws, so what it stored before a
    // failure stays as it would in a held entry. `scratch` is blank again afterwards.
    template <typename Fill>
    void update(size_t index, T& scratch, Fill&& fill) {
        std::unique_ptr<T>& slot = slots_.at(index);
        if (slot) {
            fill(*slot);
            return;
        }
        const auto keepIfFilled = [&] {
            if (scratch == blank()) return;
            slot = std::make_unique<T>(std::move(scratch));
            scratch = T{};
        };
        try {
            fill(scratch);
        } catch (...) {
            keepIfFilled();
            throw;
        }
        keepIfFilled();
    }

    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, slots_.size()); }
    iterator begin() { return iterator(this, 0); }
    iterator end() { return iterator(this, slots_.size()); }
    View first(size_t count) const { return View(*this, count); }

    bool isHeld(size_t index) const { return static_cast<bool>(slots_.at(index)); }

    friend bool operator==(const RecordArray& a, const RecordArray& b) {
        if (a.slots_.size() != b.slots_.size()) return false;
        for (size_t i = 0; i < a.slots_.size(); ++i) {
            if (!a.slots_[i] && !b.slots_[i]) continue;
            if (!(a[i] == b[i])) return false;
        }
        return true;
    }

private:
    template <typename Value>
    static std::unique_ptr<T> held(Value&& value) {
        if (value == blank()) return nullptr;
        return std::make_unique<T>(std::forward<Value>(value));
    }
    void insertHeld(size_t index, std::unique_ptr<T> slot) {
        slots_.insert(slots_.begin() + static_cast<std::ptrdiff_t>(index), std::move(slot));
    }
    size_t checked(size_t index) const {
        if (index >= slots_.size()) throw std::out_of_range("RecordArray index");
        return index;
    }

    std::vector<std::unique_ptr<T>> slots_;
};

}  // namespace rssex
