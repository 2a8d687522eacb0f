// The three current documents of a session and the ways they change as a whole. A document is only
// ever replaced by a complete value: a copy is made first and moved into place, so running out of
// memory halfway leaves the document as it was.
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

// Applies `change` to a scratch copy of the document and, when it reports success, moves the copy into
// place, so a failed or interrupted edit changes nothing. A change that answers false names nothing
// in use (Failure::NoSuchElement).
template <typename Record, typename Change>
Failure editOnCopy(Record& document, Change change) {
    try {
        Record scratch = document;
        if (!change(scratch)) return Failure::NoSuchElement;
        document = std::move(scratch);
        return Failure::None;
    } catch (...) {
        return failureOf(std::current_exception());
    }
}

// The item edits both RSS formats share. An item added at -1 goes in front, which is where the editor
// shows it (a subject or category name added at -1 goes to the end instead).
template <typename Document, typename Item>
Failure addItem(Document& document, const Item& item, int32_t position) {
    const int32_t at = position == -1 ? 0 : position;
    return editOnCopy(document,
                      [&](Document& scratch) { return insertCounted(scratch.items, scratch.itemCount, item, at); });
}

template <typename Document>
Failure deleteItem(Document& document, int32_t position) {
    return editOnCopy(document,
                      [&](Document& scratch) { return deleteCounted(scratch.items, scratch.itemCount, position); });
}

}  // namespace rssex
