// The RSS 1.0 writer: checks an RSS 1.0 document, builds the file and stores it as UTF-8, encoded as it
// is built (write/output_stage.hpp). The parts (channel, image, items, text input) are built first and
// the root start tag is put in front of them last, because only then is it known which module
// namespaces it has to declare.
//
// The builders are public so each can be exercised on its own; they and the write append each part
// with the same code. A builder answers its text, or
// nothing (nullopt) when it failed at run time, for example on a count larger than its array; the
// write then fails without storing anything. Every text is written as held, its entity references and
// markup included, with only what would break the file repaired (write/well_formed.hpp).
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/failure.hpp"
#include "core/records.hpp"
#include "rss10/prefixes.hpp"
#include "write/output_stage.hpp"

namespace rssex {

class Rss10Writer {
public:
    // Writes `document` with the module prefixes of `namespaces` (an undeclared module gets its usual
    // prefix there).
    Rss10Writer(const Typ_RSS10Info& document, Rss10Namespaces& namespaces)
        : document_(document), namespaces_(namespaces) {}

    // Why the last write failed (Failure::None after a success).
    Failure failure() const { return failure_; }

    // Validates, builds and stores the file; true when the file was written. Nothing is written when
    // the document fails its check.
    bool Fnc_WriteRSS10File(const std::u16string& StrPara_FilePath, const bool& BlnPara_Indent);

    // The module flags say which namespaces the root must declare. Builders only ever set them.
    std::optional<std::u16string> Fnc_MakeRSS10Channel(bool& BlnPara_DublinCoreUsed, bool& BlnPara_SyndicationUsed,
                                                       bool& BlnPara_TaxonomyUsed, const bool& BlnPara_Indent);
    // Empty when the image has no title.
    std::optional<std::u16string> Fnc_MakeRSS10Image(bool& BlnPara_DublinCoreUsed, bool& BlnPara_TaxonomyUsed,
                                                     const bool& BlnPara_Indent);
    std::optional<std::u16string> Fnc_MakeRSS10Items(bool& BlnPara_DublinCoreUsed, bool& BlnPara_TaxonomyUsed,
                                                     bool& BlnPara_ContentUsed, const bool& BlnPara_Indent);
    // Empty when the text input has no title.
    std::optional<std::u16string> Fnc_MakeRSS10TextInput(bool& BlnPara_DublinCoreUsed, bool& BlnPara_TaxonomyUsed,
                                                         const bool& BlnPara_Indent);
    // The Dublin Core lines of one block, each led by StrPara_Indent (two and three of it inside a
    // structured subject); empty when no element is set.
    std::optional<std::u16string> Fnc_MakeDublinCore(const Typ_DublinCore& TypPara_DublinCore,
                                                     bool& BlnPara_TaxonomyUsed, const std::u16string& StrPara_Indent);

    // "<n>v</n>", or "<n/>" for an empty value (writer_text::element, which both writers use).
    static std::optional<std::u16string> Fnc_MakeElement(const std::u16string& StrPara_Name,
                                                         const std::u16string& StrPara_Value);
    // Drops one leading and one trailing double quote where present.
    static std::optional<std::u16string> Fnc_StripQuotes(const std::u16string& StrPara_Text);

private:
    // The modules whose namespaces the root must declare; the parts only ever set them.
    struct ModulesUsed {
        bool dublinCore = false;
        bool taxonomy = false;
        bool syndication = false;
        bool content = false;
    };

    std::u16string rootStartTag(const ModulesUsed& used);
    // The parts, appended in place; they throw where the builders answer nothing, and the public
    // builders turn that into nullopt. The items go to the output one at a time, so that a write
    // encodes them as it goes.
    void appendChannel(OutputText& output, ModulesUsed& used, bool indentOn);
    void appendImage(std::u16string& text, ModulesUsed& used, bool indentOn);
    void appendItems(OutputText& output, ModulesUsed& used, bool indentOn);
    void appendTextInput(std::u16string& text, ModulesUsed& used, bool indentOn);
    void appendDublinCore(std::u16string& text, const Typ_DublinCore& dc, bool& taxonomyUsed,
                          std::u16string_view indent);
    void appendDublinCoreBlock(std::u16string& text, const Typ_DublinCore& dc, ModulesUsed& used,
                               std::u16string_view indent);
    void appendSyndicationLines(std::u16string& text, ModulesUsed& used, std::u16string_view indent);
    void appendItemSequence(OutputText& output, std::u16string_view indent) const;
    std::vector<std::u16string> keptFieldNames(std::initializer_list<std::u16string_view> plain,
                                               bool syndication = false) const;

    bool fail(Failure failure) {
        failure_ = failure;
        return false;
    }

    const Typ_RSS10Info& document_;
    Rss10Namespaces& namespaces_;
    Failure failure_ = Failure::None;
};

}  // namespace rssex
