// What the RSS walks keep of a parent element (channel, item, image, text input) beyond its fields:
// the children the record has no field for, and the earlier occurrences of the children it holds once.
// Each is kept whole, from its `<` to the `>` that ends it, and goes into the record's
// Typ_KeptElements in document order when the parent closes.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/records.hpp"
#include "scan/markup.hpp"
#include "scan/scanner.hpp"

namespace rssex {

class ElementKeeper {
public:
    // The children met so far in one open parent.
    class Parent {
    public:
        Parent() { lastHeld_.fill(markup::kNoPosition); }

    private:
        friend class ElementKeeper;
        static constexpr size_t kFields = 64;  // more than any record has fields read from elements

        // Notes the `<` and the last byte of a kept element; its end is asked of the table again when
        // the parent closes.
        void note(int32_t start, int32_t end);
        // Calls `visit` with each noted start, in the order of the buffer.
        template <typename Visit>
        void forEachKept(Visit&& visit) const {
            for (size_t word = 0; word < kept_.size(); ++word)
                for (uint64_t bits = kept_[word]; bits != 0; bits &= bits - 1)
                    visit(firstByte_ + static_cast<int32_t>(word * 64 + static_cast<size_t>(std::countr_zero(bits))));
        }

        // One bit for each byte from firstByte_ on, set where a kept element starts: the starts come
        // out in order and once each, and a parent of millions of `<x/>` holds an eighth of its size.
        int32_t firstByte_ = 0;
        std::vector<uint64_t> kept_;
        std::array<int32_t, kFields> lastHeld_;  // the start of the field's occurrence held
        // How many elements are kept, and their bytes: the room their texts take, known before the
        // table is asked for each end again.
        size_t keptCount_ = 0;
        size_t keptBytes_ = 0;
    };

    explicit ElementKeeper(const Scanner& scan) : scan_(scan) {}

    // Keeps the element whose `<` is at `start`; its last byte, or kNoPosition when it never ends
    // (it is then not kept). A run of elements without ends asks at every one of them, so the answer
    // that a run gives is found here, without a call.
    int32_t keep(Parent& parent, int32_t start) {
        if (!extents_ && endlessAgain(start)) return markup::kNoPosition;
        return keepFound(parent, start);
    }
    // The record's field number `field` now holds the occurrence at `start`; an earlier occurrence in
    // the same parent is kept.
    void held(Parent& parent, size_t field, int32_t start) {
        if (field >= Parent::kFields) return;
        int32_t& last = parent.lastHeld_[field];
        if (last != markup::kNoPosition && last != start) keep(parent, last);
        last = start;
    }
    // Appends what the parent kept to `into`, in document order, and empties the parent.
    void close(Parent& parent, Typ_KeptElements& into);
    // Appends the elements of `from` to `into`, taking them over whole when `into` holds none: a
    // parent may keep millions of elements, and two lists of them must not be held at once.
    static void moveInto(Typ_KeptElements& into, Typ_KeptElements&& from);

    // Notes the namespace declarations of the start tag at `tag` (the root, the channel, an item, ...);
    // the first declaration of a prefix holds.
    void noteDeclarations(int32_t tag);
    // The noted declarations, as written, of the prefixes that the elements kept so far use. A
    // well-known prefix that no noted tag declares (`content`, `itunes`, ...) gets its usual namespace.
    TextList namespacesUsed() const;

private:
    int32_t keepFound(Parent& parent, int32_t start);
    int32_t elementEnd(int32_t start);
    bool surelyEndless(int32_t start);
    // A run of elements without ends mostly shares one name: `<name>` at `start` after the position
    // from which that name was found to have no end tag has none either.
    bool endlessAgain(int32_t start) const {
        if (endlessFrom_ < 0 || start < 0) return false;
        const ByteView bytes = scan_.bytes();
        const int64_t after = int64_t{start} + 1 + static_cast<int64_t>(endlessName_.size());
        return after < bytes.length && after + 1 >= endlessFrom_ && bytes.data[after] == '>' &&
               bytes.data[start] == '<' &&
               sameName({reinterpret_cast<const char*>(bytes.data) + start + 1, endlessName_.size()}, endlessName_);
    }
    // The end tag of a name asked for lately, or a new one in place of the oldest: a walk keeps the
    // same few elements again and again.
    EndTagName& endTagName(std::string_view name);

    // Appends the text of the kept element whose `<` is at `start` to `into`, and notes its prefixes.
    void keepText(int32_t start, TextList& into);

    const Scanner& scan_;
    std::unique_ptr<markup::ElementExtents> extents_;  // made when first needed
    std::array<EndTagName, 4> endTagNames_{EndTagName({}), EndTagName({}), EndTagName({}), EndTagName({})};
    size_t nextEndTagName_ = 0;
    // The name last found to have no end tag from endlessFrom_ on (-1: none yet), without quotes; it
    // lies in the buffer.
    std::string_view endlessName_;
    int32_t endlessFrom_ = -1;
    std::vector<std::u16string> prefixesUsed_;
    // The kept elements converted last, as bytes and as text, their prefixes noted: a parent may keep
    // millions of elements that are a few texts over and over. Empty at first, which no element is.
    struct Converted {
        std::string bytes;
        std::u16string text;
    };
    std::array<Converted, 2> converted_;
    size_t nextConverted_ = 0;
    std::vector<std::pair<std::u16string, std::u16string>> declarations_;  // prefix, declaration as written
};

}  // namespace rssex
