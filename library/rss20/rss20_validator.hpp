// The RSS 2.0 check that decides whether a document may be written, and the RFC 822 date check (which
// also yields the normalised date the writer stores) and the cloud test the writer shares with it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/codes.hpp"
#include "core/records.hpp"
#include "core/rule_failure.hpp"
#include "rules/validation.hpp"

namespace rssex {

class Rss20Validator {
public:
    // The rules of Fnc_CheckRSS20Info: true when the document may be written; otherwise false with the
    // code of the first rule it breaks and the item concerned.
    static bool check(const Typ_RSS20Info& document, int32_t& LngPara_ErrorCode, int32_t& LngPara_ItemNo);
    // The rules of Fnc_CollectRSS20Failures: every rule the document breaks, in the order `check` tests
    // them, so the first is the one `check` reports. True with an empty list when the document may be
    // written; false with an empty list when a count disagrees with its array (no rule can be read).
    static bool collect(const Typ_RSS20Info& document, std::vector<Typ_RuleFailure>& TypPara_Failures);

    // Checks a locale date ("2005/01/02 10:20:30") or an RFC 822 date, white space around it ignored,
    // and on success only puts into StrPara_NormalDate its normalised form ("Sun, 02 Jan 2005 10:20:30
    // +0900") or, for an accepted date not read in full ("Mon, 02 Jan 2005 8:56 am PST"), the text
    // exactly as given. StrPara_Zone labels a date that carries no zone; empty means "+0900".
    static bool Fnc_CheckRFC822Date(const std::u16string& StrPara_Date, std::u16string& StrPara_NormalDate,
                                    const std::u16string& StrPara_Zone);

    // True when the five cloud attributes are all blank or all set.
    static bool Fnc_CheckRSS20Cloud(const Typ_RSS20Cloud& TypPara_Cloud);
};

}  // namespace rssex
