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
//
// An entry may also be held packed: only the words of its record's storage that are not zero. An item
// is a score of handles, most of them empty, so an item with a title alone packs into a few words
// where the whole record takes a hundred and more bytes; the parsers pack each item as they finish it.
// A packed entry reads like any other. read() and View::forEach() lend it for the length of a call,
// unpacked on the stack; a reference from operator[] is to a whole copy that the entry keeps from its
// first such read on, so walks over every entry go through the two that lend. A write unpacks the
// entry for good.
#pragma once

#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <new>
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
        // Calls `visit(entry)` for each entry in order, lent as read() lends it. A visit may answer
        // whether to go on; false if one answered no.
        template <typename Visit>
        bool forEach(Visit&& visit) const {
            for (size_t i = 0; i < count_; ++i) {
                if constexpr (std::is_same_v<std::invoke_result_t<Visit&, const T&>, bool>) {
                    if (!array_->read(i, visit)) return false;
                } else {
                    array_->read(i, visit);
                }
            }
            return true;
        }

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
        if (!slot) return blank();
        return slot.packed() ? wholeCopyOf(*slot.packed()) : slot.whole()->value;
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
        return slots_->back().whole()->value;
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
        T& entry = spare.slot_.whole()->value;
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

    // Calls `read(entry)` and gives its answer. A packed entry is lent unpacked: the record, and every
    // view of its texts, is valid for the length of the call only.
    template <typename Read>
    decltype(auto) read(size_t index, Read&& reader) const {
        const Slot& slot = (*slots_)[index];
        if (slot.packed()) return lend(*slot.packed(), reader);
        return reader(slot ? slot.whole()->value : blank());
    }

    // Packs entry `index` when this array alone holds it whole; a blank one loses its storage. An entry
    // that a copy can reach is left as it is, since a reference from there may be in use. Records
    // whose storage is not a run of at most 64 words are never packed.
    void pack(size_t index) { packInto(index, nullptr); }
    // The same; the storage the entry leaves, blank again, becomes the spare's when it has none, so
    // that a parser filling entry after entry reuses one record.
    void pack(size_t index, Spare& spare) { packInto(index, &spare.slot_); }
    // Entry `index` made this array's own and whole, for writing; one without storage takes the
    // spare's record when there is one.
    T& hold(size_t index, Spare& spare) {
        Slot& slot = ownSlots().at(index);
        if (!slot && spare.slot_) slot = std::move(spare.slot_);
        return own(slot);
    }
    bool isPacked(size_t index) const { return static_cast<bool>((*slots_)[checked(index)].packed()); }

    friend bool operator==(const RecordArray& a, const RecordArray& b) {
        if (a.slots_ == b.slots_) return true;
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i) {
            const Slot& x = (*a.slots_)[i];
            const Slot& y = (*b.slots_)[i];
            if (x == y) continue;
            const bool same =
                a.read(i, [&](const T& left) { return b.read(i, [&](const T& right) { return left == right; }); });
            if (!same) return false;
        }
        return true;
    }

private:
    // A record's storage as words: moved word for word, it is the same record. Every record here is
    // made of handles one or two words long (texts, lists of texts, arrays), counts and flags, none of
    // which points into the record or is known by its address.
    static constexpr size_t kWords = sizeof(T) / sizeof(uint64_t);
    static constexpr bool kPackable =
        sizeof(T) % sizeof(uint64_t) == 0 && alignof(T) <= alignof(uint64_t) && kWords <= 64;
    using Mask = std::conditional_t<(kWords <= 32), uint32_t, uint64_t>;  // a bit for each word held

    // A held entry, shared by the slots in this array and its copies that hold it, and counting them.
    struct Node {
        std::atomic<uint32_t> users{1};
    };
    struct Whole : Node {
        union {
            T value;  // begun and ended by the slot, since a packed record is moved in as words
        };
        Whole() {}
        ~Whole() {}
    };
    struct Packed : Node {
        Mask mask = 0;
        mutable std::atomic<const T*> wholeCopy{nullptr};  // made on the first read by reference
        // The words follow the node, in the order of their bits in `mask`.
        uint64_t* words() { return reinterpret_cast<uint64_t*>(this + 1); }
        const uint64_t* words() const { return reinterpret_cast<const uint64_t*>(this + 1); }
    };

    // One pointer, as small as a slot that shares nothing: a file of bare tags makes millions of them.
    // Its lowest bit tells a packed node.
    class Slot {
    public:
        Slot() = default;  // a blank entry
        Slot(const Slot& other) noexcept : bits_(other.bits_) {
            if (bits_) node()->users.fetch_add(1, std::memory_order_relaxed);
        }
        Slot(Slot&& other) noexcept : bits_(std::exchange(other.bits_, 0)) {}
        Slot& operator=(Slot other) noexcept {
            std::swap(bits_, other.bits_);
            return *this;
        }
        ~Slot() {
            if (bits_ && node()->users.fetch_sub(1, std::memory_order_acq_rel) == 1) destroy();
        }

        template <typename... Args>
        static Slot make(Args&&... args) {
            auto* whole = new Whole;
            try {
                new (&whole->value) T(std::forward<Args>(args)...);
            } catch (...) {
                delete whole;
                throw;
            }
            return Slot(reinterpret_cast<uintptr_t>(whole));
        }
        // The record of a whole node that no other slot holds, packed; `whole` is left blank, and its
        // node, made blank, goes to `spare` when that is blank too.
        static Slot packedFrom(Slot&& whole, Slot* spare) {
            uint64_t words[kWords];
            std::memcpy(words, static_cast<const void*>(&whole.whole()->value), sizeof words);
            Mask mask = 0;
            for (size_t i = 0; i < kWords; ++i)
                if (words[i] != 0) mask |= Mask{1} << i;
            void* memory = ::operator new(sizeof(Packed) + sizeof(uint64_t) * static_cast<size_t>(std::popcount(mask)));
            auto* packed = new (memory) Packed;
            packed->mask = mask;
            uint64_t* held = packed->words();
            for (Mask m = mask; m != 0; m &= m - 1) *held++ = words[static_cast<size_t>(std::countr_zero(m))];
            Whole* emptied = std::exchange(whole, Slot()).releaseWhole();  // its record lives in the words
            if (spare && !*spare) {
                new (&emptied->value) T();
                *spare = Slot(reinterpret_cast<uintptr_t>(emptied));
            } else {
                delete emptied;
            }
            return Slot(reinterpret_cast<uintptr_t>(packed) | kPackedBit);
        }
        // A whole node for the record of a packed one: moved when this slot alone holds it, copied when
        // it is shared.
        static Slot wholeFrom(Slot&& packed) {
            if (packed.shared()) return lend(*packed.packed(), [](const T& record) { return make(record); });
            auto* whole = new Whole;
            unpack(*packed.packed(), &whole->value);
            freePacked(std::exchange(packed.bits_, 0));
            return Slot(reinterpret_cast<uintptr_t>(whole));
        }

        explicit operator bool() const { return bits_ != 0; }
        Whole* whole() const { return bits_ & kPackedBit ? nullptr : reinterpret_cast<Whole*>(bits_); }
        Packed* packed() const { return bits_ & kPackedBit ? reinterpret_cast<Packed*>(bits_ & ~kPackedBit) : nullptr; }
        bool shared() const { return node()->users.load(std::memory_order_acquire) > 1; }
        friend bool operator==(const Slot& a, const Slot& b) { return a.bits_ == b.bits_; }

    private:
        static constexpr uintptr_t kPackedBit = 1;
        explicit Slot(uintptr_t bits) : bits_(bits) {}
        Node* node() const { return reinterpret_cast<Node*>(bits_ & ~kPackedBit); }
        // The whole node, no longer this slot's; its record is the caller's to end or to move.
        Whole* releaseWhole() { return reinterpret_cast<Whole*>(std::exchange(bits_, 0)); }
        void destroy() {
            if (Whole* whole = this->whole()) {
                whole->value.~T();
                delete whole;
                return;
            }
            alignas(T) unsigned char storage[sizeof(T)];
            unpack(*packed(), storage);
            std::launder(reinterpret_cast<T*>(storage))->~T();
            freePacked(bits_);
        }
        // Frees a packed node whose record has been ended or moved elsewhere.
        static void freePacked(uintptr_t bits) {
            auto* packed = reinterpret_cast<Packed*>(bits & ~kPackedBit);
            delete packed->wholeCopy.load(std::memory_order_acquire);
            packed->~Packed();
            ::operator delete(packed);
        }

        uintptr_t bits_ = 0;
    };

    // Writes the storage of a packed record to `storage`, zero where it holds no word.
    static void unpack(const Packed& packed, void* storage) {
        auto* bytes = static_cast<unsigned char*>(storage);
        std::memset(bytes, 0, sizeof(T));
        const uint64_t* held = packed.words();
        for (Mask m = packed.mask; m != 0; m &= m - 1)
            std::memcpy(bytes + sizeof(uint64_t) * static_cast<size_t>(std::countr_zero(m)), held++, sizeof(uint64_t));
    }
    // Calls `read` with a packed record unpacked on the stack. The words stay the node's: the lent
    // record is never ended, only forgotten.
    template <typename Read>
    static decltype(auto) lend(const Packed& packed, Read&& reader) {
        alignas(T) unsigned char storage[sizeof(T)];
        unpack(packed, storage);
        return reader(*std::launder(reinterpret_cast<const T*>(storage)));
    }
    // The whole copy a packed entry keeps for reads by reference. Two threads reading at once may both
    // make one; the first to store it wins.
    static const T& wholeCopyOf(const Packed& packed) {
        if (const T* copy = packed.wholeCopy.load(std::memory_order_acquire)) return *copy;
        auto made = lend(packed, [](const T& record) { return std::make_unique<const T>(record); });
        const T* expected = nullptr;
        if (packed.wholeCopy.compare_exchange_strong(expected, made.get(), std::memory_order_acq_rel))
            return *made.release();
        return *expected;
    }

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
    void packInto(size_t index, Slot* spare) {
        if constexpr (kPackable) {
            if (slots_.use_count() != 1) return;
            Slot& slot = (*slots_)[index];
            if (!slot || slot.packed() || slot.shared()) return;
            slot = slot.whole()->value == blank() ? Slot() : Slot::packedFrom(std::move(slot), spare);
        }
    }

    // The slot list, made this array's own first. Every change asks for it, and the list is nearly
    // always this array's already: that answer takes no call.
    Slots& ownSlots() {
        if (slots_ && slots_.use_count() == 1) [[likely]]
            return *slots_;
        return makeSlotsOwn();
    }
    [[gnu::noinline]] Slots& makeSlotsOwn() {
        slots_ = slots_ ? std::make_shared<Slots>(*slots_) : std::make_shared<Slots>();
        return *slots_;
    }
    // The entry of a slot of this array's own list, made the slot's own first, and whole.
    static T& own(Slot& slot) {
        if (!slot)
            slot = Slot::make();
        else if (slot.packed())
            slot = Slot::wholeFrom(std::move(slot));
        else if (slot.shared())
            slot = Slot::make(slot.whole()->value);
        return slot.whole()->value;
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
