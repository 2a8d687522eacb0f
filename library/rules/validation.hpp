// The checks that decide whether a document may be written, and the helpers the writers share with
// them: the subject and W3CDTF date checks of RSS 1.0, the RFC 822 date check (which also yields the
// normalised date the RSS 2.0 writer stores) and the cloud test of RSS 2.0.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/records.hpp"
#include "core/text.hpp"

namespace rssex {

// Text rules of both validators (trimSpaces and isBlank: core/text.hpp).
namespace text_rules {
using rssex::isBlank;
using rssex::trimSpaces;
// A decimal number (optional sign, fraction and exponent; surrounding spaces allowed) rounded to
// the nearest 32-bit integer, halves to even; nullopt when the text is no number or the rounded
// value does not fit.
std::optional<int32_t> roundedInt32(std::u16string_view text);
}  // namespace text_rules

class Rss10Validator {
public:
    // The rules of Fnc_CheckRSS10Info: true when the document may be written; otherwise false with the
    // code of the first rule it breaks, the item and the subject concerned.
    static bool check(const Typ_RSS10Info& document, int32_t& LngPara_ErrorCode, int32_t& LngPara_ItemNo,
                      int32_t& LngPara_SubjectNo);

    // True when no subject in use has a topic without a value; otherwise false with the index of the
    // first such subject. A subject array shorter than its count also fails, with the index of the
    // first subject it does not hold.
    static bool Fnc_CheckDublinCoreSubjects(const Typ_DublinCore& TypPara_DublinCore, int32_t& LngPara_SubjectNo);

    // The W3CDTF date test used for every dc:date; separators are not checked.
    static bool Fnc_CheckW3CDTFDate(const std::u16string& StrPara_Date);
};

class Rss20Validator {
public:
    // The rules of Fnc_CheckRSS20Info: true when the document may be written; otherwise false with the
    // code of the first rule it breaks and the item concerned.
    static bool check(const Typ_RSS20Info& document, int32_t& LngPara_ErrorCode, int32_t& LngPara_ItemNo);

    // Checks a locale date ("2005/01/02 10:20:30") or an RFC 822 date and, on success only, puts its
    // normalised form ("Sun, 02 Jan 2005 10:20:30 +0900") into StrPara_NormalDate. StrPara_Zone labels
    // a date that carries no zone; empty means "+0900".
    static bool Fnc_CheckRFC822Date(const std::u16string& StrPara_Date, std::u16string& StrPara_NormalDate,
                                    const std::u16string& StrPara_Zone);

    // True when the five cloud attributes are all blank or all set.
    static bool Fnc_CheckRSS20Cloud(const Typ_RSS20Cloud& TypPara_Cloud);
};

}  // namespace rssex
