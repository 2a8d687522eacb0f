// One broken rule as the collecting checks (Fnc_CollectRSS10Failures, Fnc_CollectRSS20Failures) list
// it: the same code, item number and subject number the first-failure checks give for it.
#pragma once

#include <cstdint>
#include <optional>

namespace rssex {

struct Typ_RuleFailure {
    int32_t code = 0;                  // a Rule number (core/codes.hpp)
    std::optional<int32_t> itemNo;     // the item the rule is about; none for a rule about no item
    std::optional<int32_t> subjectNo;  // the Dublin Core subject the rule is about; none for other rules
    bool operator==(const Typ_RuleFailure&) const = default;
};

}  // namespace rssex
