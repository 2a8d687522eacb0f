#include "rss10/rss10_editor.hpp"

#include "core/counted_array.hpp"
#include "store/documents.hpp"

namespace rssex {

namespace {

// What a subject target names: a Dublin Core to change, nothing (an unknown target or an item
// index that is not in use), or an item array that cannot be read.
struct SubjectTarget {
    bool readable = true;
    Typ_DublinCore* dublinCore = nullptr;
};

SubjectTarget subjectTarget(Typ_RSS10Info& doc, int32_t target, int32_t itemIndex) {
    switch (target) {
        case 0: return {true, &doc.dublinCore};
        case 1: return {true, &doc.image.dublinCore};
        case 2:
            if (!countFitsArray(doc.items, doc.itemCount)) return {false, nullptr};
            if (itemIndex < 0 || itemIndex >= doc.itemCount) return {};
            return {true, &doc.items[static_cast<size_t>(itemIndex)].dublinCore};
        case 3: return {true, &doc.textinput.dublinCore};
        default: return {};
    }
}

template <typename SubjectChange>
Failure editSubjects(Typ_RSS10Info& document, int32_t target, int32_t itemIndex, SubjectChange change) {
    return applyEdit(document, [&](Typ_RSS10Info& edited) {
        const SubjectTarget found = subjectTarget(edited, target, itemIndex);
        // An unknown target is no failure: there is nothing to do.
        if (!found.dublinCore) return found.readable;
        return change(*found.dublinCore);
    });
}

}  // namespace

Typ_RSS10Item Rss10Editor::Fnc_NewRSS10Item() {
    try {
        // One blank subject, so that the user can fill one in at once; a blank subject is neither
        // written nor rejected.
        Typ_RSS10Item item;
        item.dublinCore.subjectCount = 1;
        item.dublinCore.subjects.resize(1);
        return item;
    } catch (...) {
        return Typ_RSS10Item{};
    }
}

Failure Rss10Editor::Fnc_AddRSS10Item(Typ_RSS10Info& document, const Typ_RSS10Item& TypPara_Item,
                                      int32_t LngPara_Position) {
    return addItem(document, TypPara_Item, LngPara_Position);
}

Failure Rss10Editor::Fnc_DeleteRSS10Item(Typ_RSS10Info& document, int32_t LngPara_Position) {
    return deleteItem(document, LngPara_Position);
}

Failure Rss10Editor::Fnc_AddRSS10Subject(Typ_RSS10Info& document, const Typ_DublinCoreSubject& TypPara_Subject,
                                         int32_t LngPara_Target, int32_t LngPara_ItemIndex, int32_t LngPara_Position) {
    // Unlike items, -1 appends a subject.
    return editSubjects(document, LngPara_Target, LngPara_ItemIndex, [&](Typ_DublinCore& dc) {
        return insertCounted(dc.subjects, dc.subjectCount, TypPara_Subject, LngPara_Position);
    });
}

Failure Rss10Editor::Fnc_DeleteRSS10Subject(Typ_RSS10Info& document, int32_t LngPara_Target, int32_t LngPara_Position,
                                            int32_t LngPara_ItemIndex) {
    return editSubjects(document, LngPara_Target, LngPara_ItemIndex, [&](Typ_DublinCore& dc) {
        return deleteCounted(dc.subjects, dc.subjectCount, LngPara_Position);
    });
}

}  // namespace rssex
