// The three current documents of a session and the ways they change as a whole. A document is only
// ever replaced by a complete value: a copy is made first and moved into place, so running out of
// memory halfway leaves the document as it was.
#pragma once

#include <utility>

#include "core/records.hpp"

namespace rssex {

struct Documents {
    Typ_RSS10Info rss10;
    Typ_RSS20Info rss20;
    Typ_AtomInfo atom;
};

// The document replaced by a copy of `source`; false, and the document unchanged, when the copy
// cannot be made.
template <typename Record>
bool replaceWithCopy(Record& document, const Record& source) {
    try {
        Record copy = source;
        document = std::move(copy);
        return true;
    } catch (...) {
        return false;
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
// place, so a failed or interrupted edit changes nothing.
template <typename Record, typename Change>
bool editOnCopy(Record& document, Change change) {
    try {
        Record scratch = document;
        if (!change(scratch)) return false;
        document = std::move(scratch);
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace rssex
