// Structural edits of an RSS 1.0 document: items, and the Dublin Core subjects of the channel, the
// image, an item and the text input. Each edit changes the document in place and all or nothing:
// a failure changes nothing.
#pragma once

#include <cstdint>

#include "core/failure.hpp"
#include "core/records.hpp"

namespace rssex {

// Each edit answers Failure::None, or why it changed nothing.
class Rss10Editor {
public:
    static Typ_RSS10Item Fnc_NewRSS10Item();
    static Failure Fnc_AddRSS10Item(Typ_RSS10Info& document, const Typ_RSS10Item& TypPara_Item,
                                    int32_t LngPara_Position);
    static Failure Fnc_DeleteRSS10Item(Typ_RSS10Info& document, int32_t LngPara_Position);
    // Targets: 0 the channel, 1 the image, 2 item LngPara_ItemIndex, 3 the text input.
    static Failure Fnc_AddRSS10Subject(Typ_RSS10Info& document, const Typ_DublinCoreSubject& TypPara_Subject,
                                       int32_t LngPara_Target, int32_t LngPara_ItemIndex, int32_t LngPara_Position);
    static Failure Fnc_DeleteRSS10Subject(Typ_RSS10Info& document, int32_t LngPara_Target, int32_t LngPara_Position,
                                          int32_t LngPara_ItemIndex);
};

}  // namespace rssex
