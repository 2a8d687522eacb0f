// The three current documents and whole-record access to them. Callers never hold a reference into
// the store: every get hands out a complete copy and every set takes one, without validation.
#include <exception>
#include <utility>

#include "Mdl_Rss_Ex.hpp"

namespace rssex {

namespace {

// Copies first, then moves into place: a copy that runs out of memory leaves the document as it was,
// and moving a record cannot fail.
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

// A copy that cannot be made yields a blank record, which costs no allocation.
template <typename Record>
Record copyOrBlank(const Record& document) {
    try {
        return document;
    } catch (...) {
        return Record{};
    }
}

}  // namespace

Typ_RSS10Info Mdl_Rss_Ex::Fnc_GetRSS10Info() const { return copyOrBlank(rss10_); }

bool Mdl_Rss_Ex::Fnc_SetRSS10Info(const Typ_RSS10Info& TypPara_Info) { return replaceWithCopy(rss10_, TypPara_Info); }

Typ_RSS20Info Mdl_Rss_Ex::Fnc_GetRSS20Info() const { return copyOrBlank(rss20_); }

bool Mdl_Rss_Ex::Fnc_SetRSS20Info(const Typ_RSS20Info& TypPara_Info) { return replaceWithCopy(rss20_, TypPara_Info); }

Typ_AtomInfo Mdl_Rss_Ex::Fnc_GetAtomInfo() const { return copyOrBlank(atom_); }

bool Mdl_Rss_Ex::Fnc_ClearAtomInfo() { return replaceWithCopy(atom_, Typ_AtomInfo{}); }

}  // namespace rssex
