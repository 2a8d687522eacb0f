// The bond between the two kinds of check: the collecting check's list begins with exactly the failure
// the first-failure check reports, and is empty exactly when that check reports no code.
#pragma once

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <vector>

#include "Mdl_Rss_Ex.hpp"

namespace rssex::testing_support {

// Runs both checks of `format` (RSS 1.0 or RSS 2.0) on the library's current document.
inline void expectCollectedFirstIsChecked(const Mdl_Rss_Ex& library, int32_t format) {
    constexpr int32_t kUnset = INT32_MIN;  // what the first-failure check leaves alone stays kUnset
    int32_t code = kUnset, itemNo = kUnset, subjectNo = kUnset;
    std::vector<Typ_RuleFailure> failures{Typ_RuleFailure{-1, -1, -1}};  // the list is replaced, not added to
    const bool rss10 = format == kFormatRss10;
    const bool passed =
        rss10 ? library.Fnc_CheckRSS10Info(code, itemNo, subjectNo) : library.Fnc_CheckRSS20Info(code, itemNo);
    const bool collected =
        rss10 ? library.Fnc_CollectRSS10Failures(failures) : library.Fnc_CollectRSS20Failures(failures);
    EXPECT_EQ(collected, passed);
    if (passed || code == kUnset) {
        EXPECT_TRUE(failures.empty());
        return;
    }
    const auto given = [](int32_t n) { return n == kUnset ? std::nullopt : std::optional<int32_t>(n); };
    ASSERT_FALSE(failures.empty());
    EXPECT_EQ(failures.front(), (Typ_RuleFailure{code, given(itemNo), given(subjectNo)}));
}

}  // namespace rssex::testing_support
