// The three current documents of a session and the ways they change. A document is replaced only by
// a complete value: a copy is made first and moved into place, so running out of memory halfway
// leaves the document as it was. Copies share their item arrays (core/record_array.hpp), so taking
// or giving a whole document costs little whatever its size.
#pragma once

#include <exception>
#include <utility>

#include "core/counted_array.hpp"
#include "core/failure.hpp"
#include "core/records.hpp"

namespace rssex {

struct Documents {
    Typ_RSS10Info rss10;
    Typ_RSS20Info rss20;
    Typ_AtomInfo atom;
};

// The document replaced by a copy of `source`; when the copy cannot be made, the document stays as it
// was and the answer says why.
template <typename Record>
Failure replaceWithCopy(Record& document, const Record& source) {
    try {
        Record copy = source;
        document = std::move(copy);
        return Failure::None;
    } catch (...) {
        return failureOf(std::current_exception());
    }
}

// A copy of the document; a copy that cannot be made yields a blank record, which costs no allocation.
template <typename Record>
Record copyOrBlank(const Record& document) {
    try {
        return document;
    } catch (...) {
        return Record{};
    }
}

// Applies `change` to the document. Every change is all or nothing by itself (an entry is made before
// its array changes, see core/counted_array.hpp), so a failed or interrupted edit changes nothing,
// and no edit copies the document. A change that answers false names nothing in use
// (Failure::NoSuchElement).
template <typename Record, typename Change>
Failure applyEdit(Record& document, Change change) {
    try {
        return change(document) ? Failure::None : Failure::NoSuchElement;
    } catch (...) {
        return failureOf(std::current_exception());
    }
}

// The item edits both RSS formats share. An item added at -1 goes in front, which is where the editor
// shows it (a subject or category name added at -1 goes to the end instead).
template <typename Document, typename Item>
Failure addItem(Document& document, const Item& item, int32_t position) {
    const int32_t at = position == -1 ? 0 : position;
    return applyEdit(document,
                     [&](Document& edited) { return insertCounted(edited.items, edited.itemCount, item, at); });
}

template <typename Document>
Failure deleteItem(Document& document, int32_t position) {
    return applyEdit(document,
                     [&](Document& edited) { return deleteCounted(edited.items, edited.itemCount, position); });
}

}  // namespace rssex
