// The RSS 2.0 writer (also for RSS 0.9x documents read into the RSS 2.0 store): checks an RSS 2.0
// document, builds the file element by element in a fixed order, and stores it as UTF-8, encoded as
// it is built (write/output_stage.hpp).
//
// The builders are public so each can be exercised on its own; they and the write append each part
// with the same code. A builder answers its text, empty when
// there is nothing to write, or nothing (nullopt) when it failed at run time, for example on a count
// larger than its array; the write then fails without storing anything. Texts are written as held,
// with only what would break the file repaired (write/well_formed.hpp); the channel's two dates alone
// are rewritten, into their RFC 822 form.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/failure.hpp"
#include "core/records.hpp"
#include "write/output_stage.hpp"

namespace rssex {

class Rss20Writer {
public:
    explicit Rss20Writer(const Typ_RSS20Info& document) : document_(document) {}

    // Why the last write failed (Failure::None after a success).
    Failure failure() const { return failure_; }

    // Validates, builds and stores the file; true when the file was written. Nothing is written when
    // the document fails its check.
    bool Fnc_WriteRSS20File(const std::u16string& StrPara_FilePath, const bool& BlnPara_Indent);

    // Category lines: the indentation, the element with the non-blank names trimmed and joined by
    // "/" (a trailing "/" once there are two or more), LF. Empty when no name is set.
    std::optional<std::u16string> Fnc_MakeRSS20ChannelCategory(const std::u16string& StrPara_Indent);
    std::optional<std::u16string> Fnc_MakeRSS20ItemCategory(const Typ_RSS20Item& TypPara_Item,
                                                            const std::u16string& StrPara_Indent);
    // The cloud element alone, without indentation or line end; empty when its attributes are not
    // all set or its domain is empty.
    std::optional<std::u16string> Fnc_MakeRSS20Cloud();
    // The image and textinput blocks start and end at the first column whatever the channel's
    // indentation; their inner lines are indented by one unit. Empty without an image url or a
    // textinput title.
    std::optional<std::u16string> Fnc_MakeRSS20Image(const bool& BlnPara_Indent);
    std::optional<std::u16string> Fnc_MakeRSS20TextInput(const bool& BlnPara_Indent);
    // Empty when no hour (day) is flagged.
    std::optional<std::u16string> Fnc_MakeRSS20SkipHours(const std::u16string& StrPara_Indent,
                                                         const bool& BlnPara_Indent);
    std::optional<std::u16string> Fnc_MakeRSS20SkipDays(const std::u16string& StrPara_Indent,
                                                        const bool& BlnPara_Indent);
    // Every item with at least one line, in order.
    std::optional<std::u16string> Fnc_MakeRSS20Items(const std::u16string& StrPara_Indent, const bool& BlnPara_Indent);
    // Single elements without indentation or line end; empty when their key value is empty.
    static std::optional<std::u16string> Fnc_MakeRSS20Enclosure(const Typ_Text3& TypPara_Enclosure);
    static std::optional<std::u16string> Fnc_MakeRSS20Guid(const Typ_Text2& TypPara_Guid);
    static std::optional<std::u16string> Fnc_MakeRSS20Source(const Typ_Text2& TypPara_Source);

private:
    void appendChannel(OutputText& output, bool indent);
    void appendChannelDateLine(std::u16string& text, std::u16string_view name, const std::u16string& date,
                               std::u16string_view indent) const;
    void appendItems(OutputText& output, std::u16string_view indent, bool indentOn) const;

    bool fail(Failure failure) {
        failure_ = failure;
        return false;
    }

    const Typ_RSS20Info& document_;
    Failure failure_ = Failure::None;
};

}  // namespace rssex
