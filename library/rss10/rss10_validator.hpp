// The RSS 1.0 check that decides whether a document may be written, and the subject and W3CDTF date
// checks the RSS 1.0 writer shares with it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/codes.hpp"
#include "core/records.hpp"
#include "core/rule_failure.hpp"
#include "rules/validation.hpp"

namespace rssex {

class Rss10Validator {
public:
    // The rules of Fnc_CheckRSS10Info: true when the document may be written; otherwise false with the
    // code of the first rule it breaks, the item and the subject concerned.
    static bool check(const Typ_RSS10Info& document, int32_t& LngPara_ErrorCode, int32_t& LngPara_ItemNo,
                      int32_t& LngPara_SubjectNo);
    // The rules of Fnc_CollectRSS10Failures: every rule the document breaks, in the order `check` tests
    // them, so the first is the one `check` reports. True with an empty list when the document may be
    // written; false with an empty list when a count disagrees with its array (no rule can be read).
    static bool collect(const Typ_RSS10Info& document, std::vector<Typ_RuleFailure>& TypPara_Failures);

    // True when no subject in use has a topic without a value; otherwise false with the index of the
    // first such subject. A subject array shorter than its count also fails, with the index of the
    // first subject it does not hold.
    static bool Fnc_CheckDublinCoreSubjects(const Typ_DublinCore& TypPara_DublinCore, int32_t& LngPara_SubjectNo);

    // The W3CDTF date test used for every dc:date: white space around the date is ignored, a time needs
    // its zone, and which characters separate the fields is not checked.
    static bool Fnc_CheckW3CDTFDate(const std::u16string& StrPara_Date);
};

}  // namespace rssex
