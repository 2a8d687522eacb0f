#include "rss20/rss20_editor.hpp"

#include "core/counted_array.hpp"
#include "store/documents.hpp"

namespace rssex {

namespace {

// The category of item `itemIndex`, or nullptr when that item is not in use or the item array
// is shorter than its count.
Typ_RSS20CategoryList* itemCategory(Typ_RSS20Info& doc, int32_t itemIndex) {
    if (!countFitsArray(doc.items, doc.itemCount) || itemIndex < 0 || itemIndex >= doc.itemCount) return nullptr;
    return &doc.items[static_cast<size_t>(itemIndex)].category;
}

}  // namespace

Typ_RSS20Item Rss20Editor::Fnc_NewRSS20Item() {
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

Failure Rss20Editor::Fnc_AddRSS20Item(Typ_RSS20Info& document, const Typ_RSS20Item& TypPara_Item,
                                      int32_t LngPara_Position) {
    return addItem(document, TypPara_Item, LngPara_Position);
}

Failure Rss20Editor::Fnc_DeleteRSS20Item(Typ_RSS20Info& document, int32_t LngPara_Position) {
    return deleteItem(document, LngPara_Position);
}

// Unlike items, a name added at -1 goes to the end. The domain stays whatever happens to the names.
Failure Rss20Editor::Fnc_AddRSS20ChannelCategory(Typ_RSS20Info& document, const std::u16string& StrPara_CategoryName,
                                                 int32_t LngPara_Position) {
    return applyEdit(document, [&](Typ_RSS20Info& edited) {
        return insertCounted(edited.category.names, edited.category.nameCount, StrPara_CategoryName, LngPara_Position);
    });
}

Failure Rss20Editor::Fnc_DeleteRSS20ChannelCategory(Typ_RSS20Info& document, int32_t LngPara_Position) {
    return applyEdit(document, [&](Typ_RSS20Info& edited) {
        return deleteCounted(edited.category.names, edited.category.nameCount, LngPara_Position);
    });
}

Failure Rss20Editor::Fnc_AddRSS20ItemCategory(Typ_RSS20Info& document, int32_t LngPara_ItemIndex,
                                              const std::u16string& StrPara_CategoryName, int32_t LngPara_Position) {
    return applyEdit(document, [&](Typ_RSS20Info& edited) {
        Typ_RSS20CategoryList* category = itemCategory(edited, LngPara_ItemIndex);
        return category && insertCounted(category->names, category->nameCount, StrPara_CategoryName, LngPara_Position);
    });
}

Failure Rss20Editor::Fnc_DeleteRSS20ItemCategory(Typ_RSS20Info& document, int32_t LngPara_ItemIndex,
                                                 int32_t LngPara_Position) {
    return applyEdit(document, [&](Typ_RSS20Info& edited) {
        Typ_RSS20CategoryList* category = itemCategory(edited, LngPara_ItemIndex);
        return category && deleteCounted(category->names, category->nameCount, LngPara_Position);
    });
}

}  // namespace rssex
