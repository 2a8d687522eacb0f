// Structural edits of the current RSS 1.0 document: items, and the Dublin Core subjects of the
// channel, the image, an item and the text input. Each edit is made on a scratch copy of the whole
// document that replaces the document only when the edit is complete, so a failure changes nothing.
#include <utility>

#include "Mdl_Rss_Ex.hpp"
#include "core/counted_array.hpp"

namespace rssex {

class Rss10Editor {
public:
    // Applies `change` to a scratch copy and, when it reports success, moves the copy into place.
    template <typename Change>
    static bool edit(Mdl_Rss_Ex& module, Change change) {
        try {
            Typ_RSS10Info scratch = module.rss10_;
            if (!change(scratch)) return false;
            module.rss10_ = std::move(scratch);
            return true;
        } catch (...) {
            return false;
        }
    }

    // What a subject target names: a Dublin Core to change, nothing (an unknown target or an item
    // index that is not in use), or an item array that cannot be read.
    struct SubjectTarget {
        bool readable = true;
        Typ_DublinCore* dublinCore = nullptr;
    };

    static SubjectTarget subjectTarget(Typ_RSS10Info& doc, int32_t target, int32_t itemIndex) {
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
    static bool editSubjects(Mdl_Rss_Ex& module, int32_t target, int32_t itemIndex, SubjectChange change) {
        // Resolving the target on the live document only tells whether there is anything to do;
        // the change itself is made on the scratch copy.
        const SubjectTarget live = subjectTarget(module.rss10_, target, itemIndex);
        if (!live.readable) return false;
        if (!live.dublinCore) return true;
        return edit(module, [&](Typ_RSS10Info& scratch) {
            Typ_DublinCore& dc = *subjectTarget(scratch, target, itemIndex).dublinCore;
            return change(dc);
        });
    }
};

Typ_RSS10Item Mdl_Rss_Ex::Fnc_NewRSS10Item() const {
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

bool Mdl_Rss_Ex::Fnc_AddRSS10Item(const Typ_RSS10Item& TypPara_Item, const int32_t& LngPara_Position) {
    // -1 puts a new item in front, which is where the editor shows it.
    const int32_t position = LngPara_Position == -1 ? 0 : LngPara_Position;
    return Rss10Editor::edit(*this, [&](Typ_RSS10Info& scratch) {
        return insertCounted(scratch.items, scratch.itemCount, TypPara_Item, position);
    });
}

bool Mdl_Rss_Ex::Fnc_DeleteRSS10Item(const int32_t& LngPara_Position) {
    return Rss10Editor::edit(*this, [&](Typ_RSS10Info& scratch) {
        return deleteCounted(scratch.items, scratch.itemCount, LngPara_Position);
    });
}

bool Mdl_Rss_Ex::Fnc_AddRSS10Subject(const Typ_DublinCoreSubject& TypPara_Subject, const int32_t& LngPara_Target,
                                     const int32_t& LngPara_ItemIndex, const int32_t& LngPara_Position) {
    // Unlike items, -1 appends a subject.
    return Rss10Editor::editSubjects(*this, LngPara_Target, LngPara_ItemIndex, [&](Typ_DublinCore& dc) {
        return insertCounted(dc.subjects, dc.subjectCount, TypPara_Subject, LngPara_Position);
    });
}

bool Mdl_Rss_Ex::Fnc_DeleteRSS10Subject(const int32_t& LngPara_Target, const int32_t& LngPara_Position,
                                        const int32_t& LngPara_ItemIndex) {
    return Rss10Editor::editSubjects(*this, LngPara_Target, LngPara_ItemIndex, [&](Typ_DublinCore& dc) {
        return deleteCounted(dc.subjects, dc.subjectCount, LngPara_Position);
    });
}

}  // namespace rssex
