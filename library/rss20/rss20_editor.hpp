// Structural edits of an RSS 2.0 document: items, and the names of the channel's and an item's
// category. Each edit changes the document in place and all or nothing: a failure changes nothing.
#pragma once

#include <cstdint>
#include <string>

#include "core/failure.hpp"
#include "core/records.hpp"

namespace rssex {

// Each edit answers Failure::None, or why it changed nothing.
class Rss20Editor {
public:
    static Typ_RSS20Item Fnc_NewRSS20Item();
    static Failure Fnc_AddRSS20Item(Typ_RSS20Info& document, const Typ_RSS20Item& TypPara_Item,
                                    int32_t LngPara_Position);
    static Failure Fnc_DeleteRSS20Item(Typ_RSS20Info& document, int32_t LngPara_Position);
    static Failure Fnc_AddRSS20ChannelCategory(Typ_RSS20Info& document, const std::u16string& StrPara_CategoryName,
                                               int32_t LngPara_Position);
    static Failure Fnc_DeleteRSS20ChannelCategory(Typ_RSS20Info& document, int32_t LngPara_Position);
    static Failure Fnc_AddRSS20ItemCategory(Typ_RSS20Info& document, int32_t LngPara_ItemIndex,
                                            const std::u16string& StrPara_CategoryName, int32_t LngPara_Position);
    static Failure Fnc_DeleteRSS20ItemCategory(Typ_RSS20Info& document, int32_t LngPara_ItemIndex,
                                               int32_t LngPara_Position);
};

}  // namespace rssex
