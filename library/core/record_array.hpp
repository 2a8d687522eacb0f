// A growable array of records whose blank entries take no memory and whose copies share storage.
//
// The parsers size the item and entry arrays from a count of start tags taken over the whole file,
// and every link start tag adds a link, so a few bytes of markup stand for a record of hundreds of
// bytes. Holding those entries as real records would make a file of bare tags cost a hundred times
// its size in memory. Here every slot is a pointer; a null slot is a blank entry (a
// default-constructed record), and reading it gives a shared blank record.
//
// Documents of hundreds of thousands of items change hands whole (the window takes a copy after
// every edit) and change one item at a time, so both the slot list and every entry are shared
// between copies and copied only when a copy is about to change them: copying an array costs one
// reference, and changing one entry copies the slot list once and that entry alone.
//
// To its users this is an array of plain values: a copy never sees a change to the original or the
// other way round, comparison goes entry by entry, and a blank entry compares equal to a blank record
// whether it is held or not. Writing through a non-const accessor gives the entry storage of its own
// first; the reference it returns is valid until the array is next changed, copied or destroyed.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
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
    explicit RecordArray(size_t count) {
        if (count > 0) slots_ = std::make_shared<Slots>(count);
    }
    RecordArray(std::initializer_list<T> entries) {
        ownSlots().reserve(entries.size());
        for (const T& entry : entries) push_back(entry);
    }
    // Copies share everything until one of them changes.
    RecordArray(const RecordArray&) = default;
    RecordArray(RecordArray&&) noexcept = default;
    RecordArray& operator=(const RecordArray&) = default;
    RecordArray& operator=(RecordArray&&) noexcept = default;
    ~RecordArray() = default;

    static const T& blank() {
        static const T kBlank{};
        return kBlank;
    }

    size_t size() const { return slots_ ? slots_->size() : 0; }
    bool empty() const { return size() == 0; }
    void reserve(size_t count) { ownSlots().reserve(count); }
    void clear() { slots_.reset(); }
    // New entries are blank; entries beyond `count` are dropped.
    void resize(size_t count) {
        if (count != size()) ownSlots().resize(count);
    }
    // `count` blank entries and nothing else.
    void assignBlank(size_t count) { *this = RecordArray(count); }
    void swap(RecordArray& other) noexcept { slots_.swap(other.slots_); }

    const T& operator[](size_t index) const {
        const Slot& slot = (*slots_)[index];
        return slot ? *slot : blank();
    }
    T& operator[](size_t index) { return own(ownSlots()[index]); }
    const T& at(size_t index) const { return (*this)[checked(index)]; }
    T& at(size_t index) { return (*this)[checked(index)]; }
    const T& front() const { return (*this)[0]; }
    T& front() { return (*this)[0]; }
    const T& back() const { return (*this)[size() - 1]; }
    T& back() { return (*this)[size() - 1]; }

    // Stores `value` at `index`; a blank value leaves the slot without storage.
    void set(size_t index, const T& value) { setHeld(index, held(value)); }
    void set(size_t index, T&& value) { setHeld(index, held(std::move(value))); }
    void push_back(const T& value) { insertHeld(size(), held(value)); }
    void push_back(T&& value) { insertHeld(size(), held(std::move(value))); }
    void pop_back() { ownSlots().pop_back(); }
    T& emplace_back() {
        insertHeld(size(), Slot::make());
        return *slots_->back();
    }
    // Inserts `value` before `index` (at the end when index == size()). When the value can be held,
    // the array is left as it was if the insertion fails.
    void insert(size_t index, const T& value) { insertHeld(index, held(value)); }
    void insert(size_t index, T&& value) { insertHeld(index, held(std::move(value))); }
    void erase(size_t index) {
        Slots& list = ownSlots();
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
    }
    void insert(const_iterator before, const T& value) { insert(before.index(), value); }
    void insert(const_iterator before, T&& value) { insert(before.index(), std::move(value)); }
    void erase(const_iterator at) { erase(at.index()); }

    // A blank record held in reserve for update(), kept by the caller across its calls.
    class Spare;

    // Runs `fill` on entry `index`. An entry without storage is filled in `spare`, which becomes the
    // entry's storage as soon as it is no longer blank, also when `fill` throws, so what it stored
    // before a failure stays as it would in a held entry. A fill that leaves it blank leaves the slot
    // without storage and the spare for the next call; a spare given away is made anew when needed,
    // so filling an entry costs neither a copy nor a reset of a whole record.
    //
    // A fill may answer whether it stored anything. One that answers false is taken at its word: the
    // spare is still blank, and is not compared with a blank record, which costs more than most
    // fills that find nothing to store.
    template <typename Fill>
    void update(size_t index, Spare& spare, Fill&& fill) {
        Slot& slot = ownSlots().at(index);
        if (slot) {
            fill(own(slot));
            return;
        }
        if (!spare.slot_) spare.slot_ = Slot::make();
        T& entry = *spare.slot_;
        const auto keepIfFilled = [&] {
            if (!(entry == blank())) slot = std::move(spare.slot_);
        };
        try {
            if constexpr (std::is_same_v<std::invoke_result_t<Fill&, T&>, bool>) {
                if (!fill(entry)) return;
            } else {
                fill(entry);
            }
        } catch (...) {
            keepIfFilled();
            throw;
        }
        keepIfFilled();
    }

    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, size()); }
    iterator begin() { return iterator(this, 0); }
    iterator end() { return iterator(this, size()); }
    View first(size_t count) const { return View(*this, count); }

    bool isHeld(size_t index) const { return static_cast<bool>((*slots_)[checked(index)]); }

    friend bool operator==(const RecordArray& a, const RecordArray& b) {
        if (a.slots_ == b.slots_) return true;
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i) {
            const Slot& x = (*a.slots_)[i];
            const Slot& y = (*b.slots_)[i];
            if (x == y) continue;
            if (!(a[i] == b[i])) return false;
        }
        return true;
    }

private:
    // One held entry and the number of slots, in this array and its copies, that share it. A slot is
    // one pointer, as small as a slot that shares nothing: a file of bare tags makes millions of them.
    class Slot {
    public:
        Slot() = default;  // a blank entry
        Slot(const Slot& other) noexcept : node_(other.node_) {
            if (node_) node_->users.fetch_add(1, std::memory_order_relaxed);
        }
        Slot(Slot&& other) noexcept : node_(std::exchange(other.node_, nullptr)) {}
        Slot& operator=(Slot other) noexcept {
            std::swap(node_, other.node_);
            return *this;
        }
        ~Slot() {
            if (node_ && node_->users.fetch_sub(1, std::memory_order_acq_rel) == 1) delete node_;
        }
        template <typename... Args>
        static Slot make(Args&&... args) {
            return Slot(new Node(std::forward<Args>(args)...));
        }

        explicit operator bool() const { return node_ != nullptr; }
        T& operator*() const { return node_->value; }
        bool shared() const { return node_->users.load(std::memory_order_acquire) > 1; }
        friend bool operator==(const Slot& a, const Slot& b) { return a.node_ == b.node_; }

    private:
        struct Node {
            template <typename... Args>
            explicit Node(Args&&... args) : value(std::forward<Args>(args)...) {}
            std::atomic<uint32_t> users{1};
            T value;
        };
        explicit Slot(Node* node) : node_(node) {}
        Node* node_ = nullptr;
    };
    using Slots = std::vector<Slot>;

public:
    class Spare {
    public:
        Spare() = default;
        Spare(const Spare&) = delete;  // two holders would fill one record
        Spare& operator=(const Spare&) = delete;
        Spare(Spare&&) noexcept = default;
        Spare& operator=(Spare&&) noexcept = default;

    private:
        friend class RecordArray;
        Slot slot_;  // null until needed, and again once given to an entry
    };

private:
    // The slot list, made this array's own first.
    Slots& ownSlots() {
        if (!slots_)
            slots_ = std::make_shared<Slots>();
        else if (slots_.use_count() > 1)
            slots_ = std::make_shared<Slots>(*slots_);
        return *slots_;
    }
    // The entry of a slot of this array's own list, made the slot's own first.
    static T& own(Slot& slot) {
        if (!slot)
            slot = Slot::make();
        else if (slot.shared())
            slot = Slot::make(*slot);
        return *slot;
    }
    template <typename Value>
    static Slot held(Value&& value) {
        if (value == blank()) return Slot();
        return Slot::make(std::forward<Value>(value));
    }
    void setHeld(size_t index, Slot slot) { ownSlots().at(index) = std::move(slot); }
    void insertHeld(size_t index, Slot slot) {
        Slots& list = ownSlots();
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), std::move(slot));
    }
    size_t checked(size_t index) const {
        if (index >= size()) throw std::out_of_range("RecordArray index");
        return index;
    }

    std::shared_ptr<Slots> slots_;  // null: no entries
};

}  // namespace rssex
