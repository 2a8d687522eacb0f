// The RSS 1.0 writer. Line ends are LF only; the indent unit is one space or nothing, except in the
// root start tag, whose namespace declarations are always indented by one space.
#include "rss10/rss10_writer.hpp"

#include <string>
#include <string_view>
#include <type_traits>

#include "core/fields.hpp"
#include "rss10/rss10_validator.hpp"
#include "write/output_stage.hpp"
#include "write/writer_text.hpp"

namespace rssex {
namespace {

using namespace writer_text;

constexpr std::u16string_view kDublinCoreUri = u"http://purl.org/dc/elements/1.1/";
constexpr std::u16string_view kSyndicationUri = u"http://purl.org/rss/1.0/modules/syndication/";
constexpr std::u16string_view kContentUri = u"http://purl.org/rss/1.0/modules/content/";
constexpr std::u16string_view kTaxonomyUri = u"http://purl.org/rss/1.0/modules/taxonomy/";

std::u16string prefixed(std::u16string_view prefix, std::u16string_view localName) {
    std::u16string name(prefix);
    name += u':';
    return name += localName;
}

std::u16string enclosed(std::u16string_view before, std::u16string_view name, std::u16string_view after) {
    std::u16string text(before);
    text += name;
    return text += after;
}

}  // namespace

bool Rss10Writer::Fnc_WriteRSS10File(const std::u16string& StrPara_FilePath, const bool& BlnPara_Indent) {
    failure_ = Failure::None;
    try {
        int32_t errorCode = 0;
        int32_t itemNo = 0;
        int32_t subjectNo = 0;
        if (!Rss10Validator::check(document_, errorCode, itemNo, subjectNo)) return fail(Failure::RuleFailed);

        bool dublinCoreUsed = false;
        bool syndicationUsed = false;
        bool taxonomyUsed = false;
        bool contentUsed = false;
        const auto channel = Fnc_MakeRSS10Channel(dublinCoreUsed, syndicationUsed, taxonomyUsed, BlnPara_Indent);
        const auto image = Fnc_MakeRSS10Image(dublinCoreUsed, taxonomyUsed, BlnPara_Indent);
        const auto items = Fnc_MakeRSS10Items(dublinCoreUsed, taxonomyUsed, contentUsed, BlnPara_Indent);
        const auto textInput = Fnc_MakeRSS10TextInput(dublinCoreUsed, taxonomyUsed, BlnPara_Indent);
        if (!channel || !image || !items || !textInput) return false;

        std::u16string text = u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
        text += rootStartTag(dublinCoreUsed, taxonomyUsed, syndicationUsed, contentUsed);
        text += *channel;
        text += *image;
        text += *items;
        text += *textInput;
        text += u"</rdf:RDF>\n";
        failure_ = storeOutputText(text, StrPara_FilePath);
        return failure_ == Failure::None;
    } catch (...) {
        return fail(failureOf(std::current_exception()));
    }
}

std::u16string Rss10Writer::rootStartTag(bool dublinCoreUsed, bool taxonomyUsed, bool syndicationUsed,
                                         bool contentUsed) {
    std::u16string text =
        u"<rdf:RDF\n xmlns=\"http://purl.org/rss/1.0/\"\n"
        u" xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"";
    std::vector<std::u16string> declared{u"rdf", u"lang"};
    const auto declare = [&](const std::u16string& prefix, std::u16string_view uri) {
        text += u"\n xmlns:";
        text += prefix;
        text += u'=';
        text += quoted(uri);
        declared.push_back(prefix);
    };
    if (dublinCoreUsed) declare(namespaces_.Fnc_GetDublinCorePrefix(), kDublinCoreUri);
    if (taxonomyUsed) declare(namespaces_.Fnc_GetTaxonomyPrefix(), kTaxonomyUri);
    if (syndicationUsed) declare(namespaces_.Fnc_GetSyndicationPrefix(), kSyndicationUri);
    if (contentUsed) declare(namespaces_.Fnc_GetContentPrefix(), kContentUri);
    text += keptDeclarations(document_.keptNamespaces, declared, u"\n ");
    return text += u"\n xmlns:lang=\"ja\">\n";
}

std::optional<std::u16string> Rss10Writer::Fnc_MakeRSS10Channel(bool& BlnPara_DublinCoreUsed,
                                                                bool& BlnPara_SyndicationUsed,
                                                                bool& BlnPara_TaxonomyUsed,
                                                                const bool& BlnPara_Indent) {
    return guarded([&] {
        const Typ_RSS10Info& doc = document_;
        const std::u16string indent = writer_text::indentUnit(BlnPara_Indent);
        // The channel refers to its image, items and text input, the items before the text input, unlike
        // the record's field order, so its layout is written out.
        std::u16string text = u"<channel rdf:about=" + quoted(Fnc_StripQuotes(doc.about).value()) + u">\n";
        const std::vector<std::u16string> names = keptFieldNames({u"title", u"link", u"description"}, true);
        appendKept(text, indent, doc.kept, KeptPart::Repeats, names);
        appendLine(text, indent, element(u"title", doc.title));
        appendLine(text, indent, element(u"link", doc.link));
        appendLine(text, indent, element(u"description", doc.description));
        text += dublinCoreBlock(doc.dublinCore, BlnPara_DublinCoreUsed, BlnPara_TaxonomyUsed, indent);
        text += syndicationLines(BlnPara_SyndicationUsed, indent);
        if (isSet(doc.image.title)) appendLine(text, indent, u"<image rdf:resource=" + quoted(doc.image.url) + u" />");
        text += itemSequence(indent);
        if (isSet(doc.textinput.title))
            appendLine(text, indent, u"<textinput rdf:resource=" + quoted(doc.textinput.about) + u" />");
        appendKept(text, indent, doc.kept, KeptPart::Others, names);
        return text += u"</channel>\n";
    });
}

// The names of the elements a parent's fields are written as: the plain ones given, the Dublin Core
// elements, and with `syndication` the Syndication ones, under the prefixes in use.
std::vector<std::u16string> Rss10Writer::keptFieldNames(std::initializer_list<std::u16string_view> plain,
                                                        bool syndication) const {
    std::vector<std::u16string> names(plain.begin(), plain.end());
    forEachFieldOf<Typ_DublinCore>([&](const auto& field) {
        names.push_back(prefixed(namespaces_.Fnc_GetDublinCorePrefix(), field.elementName()));
    });
    if (syndication)
        forEachFieldOf<Typ_Syndication>([&](const auto& field) {
            names.push_back(prefixed(namespaces_.Fnc_GetSyndicationPrefix(), field.elementName()));
        });
    return names;
}

// A block that is not empty puts the Dublin Core namespace on the root.
std::u16string Rss10Writer::dublinCoreBlock(const Typ_DublinCore& dc, bool& dublinCoreUsed, bool& taxonomyUsed,
                                            const std::u16string& indent) {
    std::u16string block = Fnc_MakeDublinCore(dc, taxonomyUsed, indent).value();
    if (!block.empty()) dublinCoreUsed = true;
    return block;
}

std::u16string Rss10Writer::syndicationLines(bool& syndicationUsed, const std::u16string& indent) {
    const Typ_Syndication& syndication = document_.syndication;
    std::u16string text;
    forEachField(syndication, [&](const auto& field, const std::u16string& value) {
        if (!isSet(value)) return;
        // The frequency goes out as the whole number it rounds to: "2.4" is written as 2.
        const std::u16string written = field.member == &Typ_Syndication::updateFrequency
                                           ? decimal(text_rules::roundedInt32(value).value())
                                           : value;
        appendLine(text, indent,
                   element(prefixed(namespaces_.Fnc_GetSyndicationPrefix(), field.elementName()), written));
        syndicationUsed = true;
    });
    return text;
}

// The channel's list of its items, by their links; entries close with "/>" without a space.
std::u16string Rss10Writer::itemSequence(const std::u16string& indent) const {
    const Typ_RSS10Info& doc = document_;
    const std::u16string twice = indent + indent;
    std::u16string text;
    appendLine(text, indent, u"<items>");
    appendLine(text, twice, u"<rdf:Seq>");
    for (const Typ_RSS10Item& item : inUse(doc.items, doc.itemCount))
        appendLine(text, twice + indent, u"<rdf:li rdf:resource=" + quoted(item.link) + u"/>");
    appendLine(text, twice, u"</rdf:Seq>");
    appendLine(text, indent, u"</items>");
    return text;
}

std::optional<std::u16string> Rss10Writer::Fnc_MakeRSS10Image(bool& BlnPara_DublinCoreUsed, bool& BlnPara_TaxonomyUsed,
                                                              const bool& BlnPara_Indent) {
    return guarded([&] {
        const Typ_RSS10Image& image = document_.image;
        if (!isSet(image.title)) return std::u16string();
        const std::u16string indent = writer_text::indentUnit(BlnPara_Indent);
        std::u16string text = u"<image rdf:about=" + quoted(image.url) + u">\n";
        const std::vector<std::u16string> names = keptFieldNames({u"title", u"url", u"link"});
        appendKept(text, indent, image.kept, KeptPart::Repeats, names);
        forEachField(image, [&](const auto& field, const auto& value) {
            using Member = std::remove_cvref_t<decltype(value)>;
            if constexpr (std::is_same_v<Member, std::u16string>)
                appendLine(text, indent, element(field.elementName(), value));
            else if constexpr (std::is_same_v<Member, Typ_DublinCore>)
                text += dublinCoreBlock(value, BlnPara_DublinCoreUsed, BlnPara_TaxonomyUsed, indent);
            else
                appendKept(text, indent, value, KeptPart::Others, names);
        });
        return text += u"</image>\n";
    });
}

std::optional<std::u16string> Rss10Writer::Fnc_MakeRSS10Items(bool& BlnPara_DublinCoreUsed, bool& BlnPara_TaxonomyUsed,
                                                              bool& BlnPara_ContentUsed, const bool& BlnPara_Indent) {
    return guarded([&] {
        const Typ_RSS10Info& doc = document_;
        const std::u16string indent = writer_text::indentUnit(BlnPara_Indent);
        std::u16string text;
        std::vector<std::u16string> names = keptFieldNames({u"title", u"link", u"description"});
        names.push_back(prefixed(namespaces_.Fnc_GetContentPrefix(), u"encoded"));
        for (const Typ_RSS10Item& item : inUse(doc.items, doc.itemCount)) {
            // The Dublin Core comes before the content here, unlike in the record, so the item's layout is
            // written out.
            text += u"<item rdf:about=" + quoted(item.link) + u">\n";
            appendKept(text, indent, item.kept, KeptPart::Repeats, names);
            appendLine(text, indent, element(u"title", item.title));
            appendLine(text, indent, element(u"link", item.link));
            appendLine(text, indent, element(u"description", item.description));
            text += dublinCoreBlock(item.dublinCore, BlnPara_DublinCoreUsed, BlnPara_TaxonomyUsed, indent);
            if (isSet(item.content.encoded)) {
                appendLine(text, indent,
                           element(prefixed(namespaces_.Fnc_GetContentPrefix(), u"encoded"), item.content.encoded));
                BlnPara_ContentUsed = true;
            }
            appendKept(text, indent, item.kept, KeptPart::Others, names);
            text += u"</item>\n";
        }
        return text;
    });
}

std::optional<std::u16string> Rss10Writer::Fnc_MakeRSS10TextInput(bool& BlnPara_DublinCoreUsed,
                                                                  bool& BlnPara_TaxonomyUsed,
                                                                  const bool& BlnPara_Indent) {
    return guarded([&] {
        const Typ_RSS10TextInput& textInput = document_.textinput;
        if (!isSet(textInput.title)) return std::u16string();
        const std::u16string indent = writer_text::indentUnit(BlnPara_Indent);
        std::u16string text = u"<textinput rdf:about=" + quoted(textInput.about) + u">\n";
        const std::vector<std::u16string> names = keptFieldNames({u"title", u"description", u"name", u"link"});
        appendKept(text, indent, textInput.kept, KeptPart::Repeats, names);
        forEachField(textInput, [&](const auto& field, const auto& value) {
            using Member = std::remove_cvref_t<decltype(value)>;
            if constexpr (std::is_same_v<Member, std::u16string>) {
                if (field.member != &Typ_RSS10TextInput::about)  // already the start tag's rdf:about
                    appendLine(text, indent, element(field.elementName(), value));
            } else if constexpr (std::is_same_v<Member, Typ_DublinCore>) {
                text += dublinCoreBlock(value, BlnPara_DublinCoreUsed, BlnPara_TaxonomyUsed, indent);
            } else {
                appendKept(text, indent, value, KeptPart::Others, names);
            }
        });
        return text += u"</textinput>\n";
    });
}

std::optional<std::u16string> Rss10Writer::Fnc_MakeDublinCore(const Typ_DublinCore& TypPara_DublinCore,
                                                              bool& BlnPara_TaxonomyUsed,
                                                              const std::u16string& StrPara_Indent) {
    return guarded([&] {
        const Typ_DublinCore& dc = TypPara_DublinCore;
        const std::u16string prefix = namespaces_.Fnc_GetDublinCorePrefix();
        const std::u16string& indent = StrPara_Indent;
        std::u16string text;
        const auto line = [&](std::u16string_view localName, const std::u16string& value) {
            if (isSet(value)) appendLine(text, indent, element(prefixed(prefix, localName), value));
        };
        const auto subjectBlock = [&](std::u16string_view elementName, const Typ_DublinCoreSubject& subject) {
            if (!isSet(subject.value)) return;  // also a topic without value, which validation rejects
            if (!isSet(subject.topic)) {
                line(elementName, subject.value);
                return;
            }
            const std::u16string twice = indent + indent;
            const std::u16string subjectName = prefixed(prefix, elementName);
            appendLine(text, indent, enclosed(u"<", subjectName, u">"));
            appendLine(text, twice, u"<rdf:Description>");
            appendLine(text, twice + indent,
                       enclosed(u"<", prefixed(namespaces_.Fnc_GetTaxonomyPrefix(), u"topic"),
                                u" rdf:resource=" + quoted(subject.topic) + u" />"));
            appendLine(text, twice + indent, element(u"rdf:value", text_rules::trimSpaces(subject.value)));
            appendLine(text, twice, u"</rdf:Description>");
            appendLine(text, indent, enclosed(u"</", subjectName, u">"));
            BlnPara_TaxonomyUsed = true;
        };
        forEachField(dc, [&](const auto& field, const auto& value) {
            using Member = std::remove_cvref_t<decltype(value)>;
            if constexpr (std::is_same_v<Member, std::u16string>) {
                line(field.elementName(), value);
            } else if constexpr (std::is_same_v<Member, RecordArray<Typ_DublinCoreSubject>>) {
                for (const Typ_DublinCoreSubject& subject : inUse(value, dc.*field.count))
                    subjectBlock(field.elementName(), subject);
            }
        });
        return text;
    });
}

std::optional<std::u16string> Rss10Writer::Fnc_MakeElement(const std::u16string& StrPara_Name,
                                                           const std::u16string& StrPara_Value) {
    return guarded([&] { return element(StrPara_Name, StrPara_Value); });
}

std::optional<std::u16string> Rss10Writer::Fnc_StripQuotes(const std::u16string& StrPara_Text) {
    return guarded([&] {
        std::u16string_view text = StrPara_Text;
        if (text.starts_with(u'"')) text.remove_prefix(1);
        if (text.ends_with(u'"')) text.remove_suffix(1);
        return std::u16string(text);
    });
}

}  // namespace rssex
