// Where the rule walk of a check reports each rule the document breaks, in the order it walks them.
// Each check has one walk over its rules; the first-failure check gives it a sink that keeps only the
// first failure (and tells the walk it may stop), the collecting check one that keeps them all.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "core/codes.hpp"
#include "core/rule_failure.hpp"

namespace rssex {

class RuleSink {
public:
    enum class Keep { First, All };

    explicit RuleSink(Keep keep) : keep_(keep) {}

    // A report after the first is dropped when only the first is kept.
    void report(Rule code, std::optional<int32_t> itemNo = std::nullopt,
                std::optional<int32_t> subjectNo = std::nullopt) {
        if (satisfied()) return;
        failures_.push_back(Typ_RuleFailure{static_cast<int32_t>(code), itemNo, subjectNo});
    }

    // True once no further report would be kept: a walk over many items may stop there.
    bool satisfied() const { return keep_ == Keep::First && !failures_.empty(); }

    const std::vector<Typ_RuleFailure>& failures() const { return failures_; }
    std::vector<Typ_RuleFailure> takeFailures() { return std::move(failures_); }

private:
    Keep keep_;
    std::vector<Typ_RuleFailure> failures_;
};

// The first-failure check of a rule walk: true only when the walk ran and found nothing; otherwise
// `first` holds the failure a walk that ran met first. A walk that could not run, or failed itself,
// leaves `first` empty and gives false; nothing escapes.
template <typename Walk>
bool checkFirstFailure(Walk&& walk, std::optional<Typ_RuleFailure>& first) {
    first.reset();
    try {
        RuleSink sink(RuleSink::Keep::First);
        const bool walked = walk(sink);
        if (walked && !sink.failures().empty()) first = sink.failures().front();
        return walked && !first;
    } catch (...) {
        first.reset();
        return false;
    }
}

// The collecting check of a rule walk (`bool walk(RuleSink&)`, false when a count disagrees with its
// array and no rule could be walked): every failure in the order walked; true only when the walk ran and
// found none. Nothing escapes: a failure of the walk itself leaves an empty list and false.
template <typename Walk>
bool collectFailures(Walk&& walk, std::vector<Typ_RuleFailure>& failures) {
    failures.clear();
    try {
        RuleSink sink(RuleSink::Keep::All);
        const bool walked = walk(sink);
        failures = sink.takeFailures();
        return walked && failures.empty();
    } catch (...) {
        failures.clear();
        return false;
    }
}

}  // namespace rssex
