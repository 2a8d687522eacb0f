// Structural edits of the current RSS 2.0 document: items, and the names of the channel's and an
// item's category. Each edit is made on a scratch copy of the whole document that replaces the
// document only when the edit is complete, so a failure changes nothing.
#include <utility>

#include "Mdl_Rss_Ex.hpp"
#include "core/counted_array.hpp"

namespace rssex {

class Rss20Editor {
public:
    // Applies `change` to a scratch copy and, when it reports success, moves the copy into place.
    template <typename Change>
    static bool edit(Mdl_Rss_Ex& module, Change change) {
        try {
            Typ_RSS20Info scratch = module.rss20_;
            if (!change(scratch)) return false;
            module.rss20_ = std::move(scratch);
            return true;
        } catch (...) {
            return false;
        }
    }

    // The category of item `itemIndex`, or nullptr when that item is not in use or the item array
    // is shorter than its count.
    static Typ_RSS20CategoryList* itemCategory(Typ_RSS20Info& doc, int32_t itemIndex) {
        if (!countFitsArray(doc.items, doc.itemCount) || itemIndex < 0 || itemIndex >= doc.itemCount) return nullptr;
        return &doc.items[static_cast<size_t>(itemIndex)].category;
    }
};

Typ_RSS20Item Mdl_Rss_Ex::Fnc_NewRSS20Item() const {
    try {
        // One empty category name, so that the editor lists a category for the new item at once.
        Typ_RSS20Item item;
        item.category.nameCount = 1;
        item.category.names.resize(1);
        return item;
    } catch (...) {
        return Typ_RSS20Item{};
    }
}

bool Mdl_Rss_Ex::Fnc_AddRSS20Item(const Typ_RSS20Item& TypPara_Item, const int32_t& LngPara_Position) {
    // -1 puts a new item in front, which is where the editor shows it.
    const int32_t position = LngPara_Position == -1 ? 0 : LngPara_Position;
    return Rss20Editor::edit(*this, [&](Typ_RSS20Info& scratch) {
        return insertCounted(scratch.items, scratch.itemCount, TypPara_Item, position);
    });
}

bool Mdl_Rss_Ex::Fnc_DeleteRSS20Item(const int32_t& LngPara_Position) {
    return Rss20Editor::edit(*this, [&](Typ_RSS20Info& scratch) {
        return deleteCounted(scratch.items, scratch.itemCount, LngPara_Position);
    });
}

// Unlike items, a name added at -1 goes to the end. The domain stays whatever happens to the names.
bool Mdl_Rss_Ex::Fnc_AddRSS20ChannelCategory(const std::u16string& StrPara_CategoryName,
                                             const int32_t& LngPara_Position) {
    return Rss20Editor::edit(*this, [&](Typ_RSS20Info& scratch) {
        return insertCounted(scratch.category.names, scratch.category.nameCount, StrPara_CategoryName,
                             LngPara_Position);
    });
}

bool Mdl_Rss_Ex::Fnc_DeleteRSS20ChannelCategory(const int32_t& LngPara_Position) {
    return Rss20Editor::edit(*this, [&](Typ_RSS20Info& scratch) {
        return deleteCounted(scratch.category.names, scratch.category.nameCount, LngPara_Position);
    });
}

bool Mdl_Rss_Ex::Fnc_AddRSS20ItemCategory(const int32_t& LngPara_ItemIndex, const std::u16string& StrPara_CategoryName,
                                          const int32_t& LngPara_Position) {
    if (!Rss20Editor::itemCategory(rss20_, LngPara_ItemIndex)) return false;
    return Rss20Editor::edit(*this, [&](Typ_RSS20Info& scratch) {
        Typ_RSS20CategoryList& category = *Rss20Editor::itemCategory(scratch, LngPara_ItemIndex);
        return insertCounted(category.names, category.nameCount, StrPara_CategoryName, LngPara_Position);
    });
}

bool Mdl_Rss_Ex::Fnc_DeleteRSS20ItemCategory(const int32_t& LngPara_ItemIndex, const int32_t& LngPara_Position) {
    if (!Rss20Editor::itemCategory(rss20_, LngPara_ItemIndex)) return false;
    return Rss20Editor::edit(*this, [&](Typ_RSS20Info& scratch) {
        Typ_RSS20CategoryList& category = *Rss20Editor::itemCategory(scratch, LngPara_ItemIndex);
        return deleteCounted(category.names, category.nameCount, LngPara_Position);
    });
}

}  // namespace rssex
