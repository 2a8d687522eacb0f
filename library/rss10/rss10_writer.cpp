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

// These names go into the root start tag as they stand. XML compares namespace names character by
// character, so a changed slash or letter here would put the module's elements in another
// namespace for every reader.
constexpr std::u16string_view kDublinCoreUri = u"http://purl.org/dc/elements/1.1/";
constexpr std::u16string_view kSyndicationUri = u"http://purl.org/rss/1.0/modules/syndication/";
constexpr std::u16string_view kContentUri = u"http://purl.org/rss/1.0/modules/content/";
constexpr std::u16string_view kTaxonomyUri = u"http://purl.org/rss/1.0/modules/taxonomy/";

// The result is one string built from a copy of the prefix: `dc` and `title` give `dc:title`. The
// prefix comes from the caller, so element names and the declarations in rootStartTag agree only
// while both ask namespaces_ for it.
std::u16string prefixed(std::u16string_view prefix, std::u16string_view localName) {
    std::u16string name(prefix);
    name += u':';
    return name += localName;
}

// The brackets are the caller's to give: `<`, `dc:subject` and `>` give `<dc:subject>`, while `</`
// in front makes the end tag.
std::u16string enclosed(std::u16string_view before, std::u16string_view name, std::u16string_view after) {
    std::u16string text(before);
    text += name;
    return text += after;
}

}  // namespace

bool Rss10Writer::Fnc_WriteRSS10File(const std::u16string& StrPara_FilePath, const bool& BlnPara_Indent) {
    // Cleared first, so that failure() speaks of this write and not of an earlier one on the same
    // object.
    failure_ = Failure::None;
    try {
        int32_t errorCode = 0;
        int32_t itemNo = 0;
        int32_t subjectNo = 0;
        // The check has to pass before any text is built. The rule code, item and subject it
        // answers are dropped here; failure() says only that a rule failed.
        if (!Rss10Validator::check(document_, errorCode, itemNo, subjectNo)) return fail(Failure::RuleFailed);

        // One set of flags travels through all four parts, each adding the modules it wrote, so
        // rootStartTag must not be called before the last of them is done.
        ModulesUsed used;
        OutputText text;
        appendChannel(text, used, BlnPara_Indent);
        appendImage(text.pending(), used, BlnPara_Indent);
        appendItems(text, used, BlnPara_Indent);
        appendTextInput(text.pending(), used, BlnPara_Indent);
        text.pending() += u"</rdf:RDF>\n";
        // Only now is it known which modules the root declares.
        text.prepend(u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + rootStartTag(used));
        // The stored reason and the returned bool come from the same answer, so true goes together
        // with Failure::None.
        failure_ = storeOutputText(text, StrPara_FilePath);
        return failure_ == Failure::None;
    } catch (...) {
        // The parts report trouble by throwing, for example on a count larger than its array.
        // Everything thrown ends here as a Failure, so no exception of the build or the store
        // reaches the caller.
        return fail(failureOf(std::current_exception()));
    }
}

std::u16string Rss10Writer::rootStartTag(const ModulesUsed& used) {
    std::u16string text =
        u"<rdf:RDF\n xmlns=\"http://purl.org/rss/1.0/\"\n"
        u" xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"";
    // Starts with the two prefixes this tag writes by itself; declare adds one for each module
    // used. An XML start tag may not hold the same attribute twice, which is why keptDeclarations
    // is given the list.
    std::vector<std::u16string> declared{u"rdf", u"lang"};
    const auto declare = [&](const std::u16string& prefix, std::u16string_view uri) {
        text += u"\n xmlns:";
        text += prefix;
        text += u'=';
        text += quoted(uri);
        declared.push_back(prefix);
    };
    // The modules are declared in this fixed order, whatever part used them first. A module that
    // no part used is left out here and its prefix stays off the list.
    if (used.dublinCore) declare(namespaces_.Fnc_GetDublinCorePrefix(), kDublinCoreUri);
    if (used.taxonomy) declare(namespaces_.Fnc_GetTaxonomyPrefix(), kTaxonomyUri);
    if (used.syndication) declare(namespaces_.Fnc_GetSyndicationPrefix(), kSyndicationUri);
    if (used.content) declare(namespaces_.Fnc_GetContentPrefix(), kContentUri);
    // Has to follow the declare calls, since only then does the list hold the prefix of every
    // module in use.
    text += keptDeclarations(document_.keptNamespaces, declared, u"\n ");
    return text += u"\n xmlns:lang=\"ja\">\n";
}

std::optional<std::u16string> Rss10Writer::Fnc_MakeRSS10Channel(bool& BlnPara_DublinCoreUsed,
                                                                bool& BlnPara_SyndicationUsed,
                                                                bool& BlnPara_TaxonomyUsed,
                                                                const bool& BlnPara_Indent) {
    return guarded([&] {
        // The fields are filled by position, in the order Dublin Core, taxonomy, syndication,
        // content, which differs from the order of the parameters. Starting from the caller's
        // values keeps a flag that is already true.
        ModulesUsed used{BlnPara_DublinCoreUsed, BlnPara_TaxonomyUsed, BlnPara_SyndicationUsed, false};
        OutputText text(false);
        appendChannel(text, used, BlnPara_Indent);
        // The flags are copied back only once the channel is complete; when appendChannel throws,
        // the caller's flags keep the values they came with.
        BlnPara_DublinCoreUsed = used.dublinCore;
        BlnPara_SyndicationUsed = used.syndication;
        BlnPara_TaxonomyUsed = used.taxonomy;
        // pending() gives a reference, so without the move the whole text would be copied into the
        // result.
        return std::move(text.pending());
    });
}

void Rss10Writer::appendChannel(OutputText& output, ModulesUsed& used, bool indentOn) {
    const Typ_RSS10Info& doc = document_;
    const std::u16string indent = writer_text::indentUnit(indentOn);
    std::u16string& text = output.pending();
    // The channel refers to its image, items and text input, the items before the text input, unlike
    // the record's field order, so its layout is written out.
    text += u"<channel rdf:about=";
    // The address may be held with or without its own quotes. They are taken off first because
    // appendQuoted adds a pair, so `"abc"` and `abc` come out alike. When stripping fails, value()
    // throws and the channel fails with it.
    appendQuoted(text, Fnc_StripQuotes(doc.about).value());
    text += u">\n";
    // The same names go to both appendKept calls, before and after the fields, so that both divide
    // the kept content into repeats and others by one list.
    const std::vector<std::u16string> names = keptFieldNames({u"title", u"link", u"description"}, true);
    appendKept(text, indent, doc.kept, KeptPart::Repeats, names);
    appendElementLine(text, indent, u"title", doc.title);
    appendElementLine(text, indent, u"link", doc.link);
    appendElementLine(text, indent, u"description", doc.description);
    appendDublinCoreBlock(text, doc.dublinCore, used, indent);
    appendSyndicationLines(text, used, indent);
    // appendImage makes the same title test and writes the same url as rdf:about. The two must
    // change together, or the channel would refer to an image that is not in the file.
    if (isSet(doc.image.title)) {
        text += indent;
        text += u"<image rdf:resource=";
        appendQuoted(text, doc.image.url);
        text += u" />\n";
    }
    // `text` is used again after this call, which settles the output after each entry, so it
    // relies on pending() staying the same string object throughout.
    appendItemSequence(output, indent);
    // Pairs with appendTextInput in the same way: one title test in both, and the same `about`
    // value as resource here and as rdf:about there.
    if (isSet(doc.textinput.title)) {
        text += indent;
        text += u"<textinput rdf:resource=";
        appendQuoted(text, doc.textinput.about);
        text += u" />\n";
    }
    appendKept(text, indent, doc.kept, KeptPart::Others, names);
    text += u"</channel>\n";
}

// The names of the elements a parent's fields are written as: the plain ones given, the Dublin Core
// elements, and with `syndication` the Syndication ones, under the prefixes in use.
std::vector<std::u16string> Rss10Writer::keptFieldNames(std::initializer_list<std::u16string_view> plain,
                                                        bool syndication) const {
    std::vector<std::u16string> names(plain.begin(), plain.end());
    // Prefixed with what namespaces_ answers now, not with a fixed `dc`: a field named `x` is
    // listed as `dc:x` under the prefix `dc`, and as `d:x` under `d`. The plain names stay without
    // a prefix.
    forEachFieldOf<Typ_DublinCore>([&](const auto& field) {
        names.push_back(prefixed(namespaces_.Fnc_GetDublinCorePrefix(), field.elementName()));
    });
    // Only the channel asks for these, as it is the one parent that appendSyndicationLines writes
    // for.
    if (syndication)
        forEachFieldOf<Typ_Syndication>([&](const auto& field) {
            names.push_back(prefixed(namespaces_.Fnc_GetSyndicationPrefix(), field.elementName()));
        });
    return names;
}

// A block that is not empty puts the Dublin Core namespace on the root.
void Rss10Writer::appendDublinCoreBlock(std::u16string& text, const Typ_DublinCore& dc, ModulesUsed& used,
                                        std::u16string_view indent) {
    // appendDublinCore only ever adds to the text, so its length tells whether a line was written:
    // 120 before and 120 after means an empty block, and the flag is left as it was. This spares a
    // second test of each field.
    const size_t start = text.size();
    appendDublinCore(text, dc, used.taxonomy, indent);
    if (text.size() != start) used.dublinCore = true;
}

void Rss10Writer::appendSyndicationLines(std::u16string& text, ModulesUsed& used, std::u16string_view indent) {
    const Typ_Syndication& syndication = document_.syndication;
    // A field that is not set gives no line and leaves the flag alone, so a channel without
    // syndication values does not cause the namespace to be declared.
    forEachField(syndication, [&](const auto& field, const std::u16string& value) {
        if (!isSet(value)) return;
        // The frequency goes out as the whole number it rounds to: "2.4" is written as 2.
        const std::u16string written = field.member == &Typ_Syndication::updateFrequency
                                           ? decimal(text_rules::roundedInt32(value).value())
                                           : value;
        appendElementLine(text, indent, prefixed(namespaces_.Fnc_GetSyndicationPrefix(), field.elementName()), written);
        used.syndication = true;
    });
}

// The channel's list of its items, by their links; entries close with "/>" without a space.
void Rss10Writer::appendItemSequence(OutputText& output, std::u16string_view indent) const {
    const Typ_RSS10Info& doc = document_;
    // The nesting is built from the unit: with one space the lines start with one, two and three
    // spaces, and with an empty unit all three stay empty.
    const std::u16string twice = std::u16string(indent) + std::u16string(indent);
    const std::u16string thrice = twice + std::u16string(indent);
    std::u16string& text = output.pending();
    appendLine(text, indent, u"<items>");
    appendLine(text, twice, u"<rdf:Seq>");
    // Only the first itemCount items are listed, the same range appendItems writes. Each link here
    // must equal the rdf:about of its item there, since that is how RDF joins the two.
    inUse(doc.items, doc.itemCount).forEach([&](const Typ_RSS10Item& item) {
        text += thrice;
        text += u"<rdf:li rdf:resource=";
        appendQuoted(text, item.link);
        text += u"/>\n";
        // Called after a whole entry, so that a long list can leave the pending text bit by bit
        // instead of being held in full.
        output.settle();
    });
    appendLine(text, twice, u"</rdf:Seq>");
    appendLine(text, indent, u"</items>");
}

std::optional<std::u16string> Rss10Writer::Fnc_MakeRSS10Image(bool& BlnPara_DublinCoreUsed, bool& BlnPara_TaxonomyUsed,
                                                              const bool& BlnPara_Indent) {
    return guarded([&] {
        // Syndication and content are passed as false and not copied back, because appendImage
        // writes neither.
        ModulesUsed used{BlnPara_DublinCoreUsed, BlnPara_TaxonomyUsed, false, false};
        std::u16string text;
        appendImage(text, used, BlnPara_Indent);
        BlnPara_DublinCoreUsed = used.dublinCore;
        BlnPara_TaxonomyUsed = used.taxonomy;
        return text;
    });
}

void Rss10Writer::appendImage(std::u16string& text, ModulesUsed& used, bool indentOn) {
    const Typ_RSS10Image& image = document_.image;
    // No title means no image element at all: the text stays as it was and the builder answers an
    // empty string, which is not the nullopt of a failure.
    if (!isSet(image.title)) return;
    const std::u16string indent = writer_text::indentUnit(indentOn);
    text += u"<image rdf:about=";
    appendQuoted(text, image.url);
    text += u">\n";
    const std::vector<std::u16string> names = keptFieldNames({u"title", u"url", u"link"});
    appendKept(text, indent, image.kept, KeptPart::Repeats, names);
    // The record's own field order is the order of the lines here. The type of each member picks
    // its treatment at compile time: text becomes an element, Dublin Core a block, and what
    // remains is taken as the kept content, so a member of a new type would land in that last
    // branch.
    forEachField(image, [&](const auto& field, const auto& value) {
        using Member = std::remove_cvref_t<decltype(value)>;
        if constexpr (std::is_same_v<Member, RecordText>)
            appendElementLine(text, indent, field.elementName(), value);
        else if constexpr (std::is_same_v<Member, Typ_DublinCore>)
            appendDublinCoreBlock(text, value, used, indent);
        else
            appendKept(text, indent, value, KeptPart::Others, names);
    });
    text += u"</image>\n";
}

std::optional<std::u16string> Rss10Writer::Fnc_MakeRSS10Items(bool& BlnPara_DublinCoreUsed, bool& BlnPara_TaxonomyUsed,
                                                              bool& BlnPara_ContentUsed, const bool& BlnPara_Indent) {
    return guarded([&] {
        ModulesUsed used{BlnPara_DublinCoreUsed, BlnPara_TaxonomyUsed, false, BlnPara_ContentUsed};
        // The result is taken from pending() alone, so the items must all still be there at the
        // end although appendItems settles after each one; the false asks for that.
        OutputText text(false);
        appendItems(text, used, BlnPara_Indent);
        BlnPara_DublinCoreUsed = used.dublinCore;
        BlnPara_TaxonomyUsed = used.taxonomy;
        BlnPara_ContentUsed = used.content;
        return std::move(text.pending());
    });
}

void Rss10Writer::appendItems(OutputText& output, ModulesUsed& used, bool indentOn) {
    const Typ_RSS10Info& doc = document_;
    const std::u16string indent = writer_text::indentUnit(indentOn);
    // Built once for all items, since the names depend on the prefixes and not on the item.
    std::vector<std::u16string> names = keptFieldNames({u"title", u"link", u"description"});
    const std::u16string encodedName = prefixed(namespaces_.Fnc_GetContentPrefix(), u"encoded");
    names.push_back(encodedName);
    inUse(doc.items, doc.itemCount).forEach([&](const Typ_RSS10Item& item) {
        // Fetched anew for each item, after the settle() of the one before.
        std::u16string& text = output.pending();
        // The Dublin Core comes before the content here, unlike in the record, so the item's layout is
        // written out.
        text += u"<item rdf:about=";
        // The link serves as the item's identifier and is written again below as its link element;
        // the channel's list refers to this value.
        appendQuoted(text, item.link);
        text += u">\n";
        appendKept(text, indent, item.kept, KeptPart::Repeats, names);
        appendElementLine(text, indent, u"title", item.title);
        appendElementLine(text, indent, u"link", item.link);
        appendElementLine(text, indent, u"description", item.description);
        appendDublinCoreBlock(text, item.dublinCore, used, indent);
        // The namespace is needed as soon as one item has content, so the flag is set here and not
        // cleared by later items without it.
        if (isSet(item.content.encoded)) {
            appendElementLine(text, indent, encodedName, item.content.encoded);
            used.content = true;
        }
        appendKept(text, indent, item.kept, KeptPart::Others, names);
        text += u"</item>\n";
        // Comes after the end tag, so the output is settled between items and not in the middle of
        // one.
        output.settle();
    });
}

std::optional<std::u16string> Rss10Writer::Fnc_MakeRSS10TextInput(bool& BlnPara_DublinCoreUsed,
                                                                  bool& BlnPara_TaxonomyUsed,
                                                                  const bool& BlnPara_Indent) {
    return guarded([&] {
        // As with the image, the two modules a text input cannot use are passed as false and
        // dropped.
        ModulesUsed used{BlnPara_DublinCoreUsed, BlnPara_TaxonomyUsed, false, false};
        std::u16string text;
        appendTextInput(text, used, BlnPara_Indent);
        BlnPara_DublinCoreUsed = used.dublinCore;
        BlnPara_TaxonomyUsed = used.taxonomy;
        return text;
    });
}

void Rss10Writer::appendTextInput(std::u16string& text, ModulesUsed& used, bool indentOn) {
    const Typ_RSS10TextInput& textInput = document_.textinput;
    // Must stay the same test as in appendChannel, which writes the reference to this element.
    if (!isSet(textInput.title)) return;
    const std::u16string indent = writer_text::indentUnit(indentOn);
    text += u"<textinput rdf:about=";
    appendQuoted(text, textInput.about);
    text += u">\n";
    const std::vector<std::u16string> names = keptFieldNames({u"title", u"description", u"name", u"link"});
    appendKept(text, indent, textInput.kept, KeptPart::Repeats, names);
    forEachField(textInput, [&](const auto& field, const auto& value) {
        using Member = std::remove_cvref_t<decltype(value)>;
        if constexpr (std::is_same_v<Member, RecordText>) {
            // The comparison sits inside the text branch because pointers to members of different
            // types cannot be compared; in the other branches it would not compile.
            if (field.member != &Typ_RSS10TextInput::about)  // already the start tag's rdf:about
                appendElementLine(text, indent, field.elementName(), value);
        } else if constexpr (std::is_same_v<Member, Typ_DublinCore>) {
            appendDublinCoreBlock(text, value, used, indent);
        } else {
            appendKept(text, indent, value, KeptPart::Others, names);
        }
    });
    text += u"</textinput>\n";
}

std::optional<std::u16string> Rss10Writer::Fnc_MakeDublinCore(const Typ_DublinCore& TypPara_DublinCore,
                                                              bool& BlnPara_TaxonomyUsed,
                                                              const std::u16string& StrPara_Indent) {
    return guarded([&] {
        std::u16string text;
        // The caller's flag is handed on directly, without the copy the other builders make. It
        // can therefore already be true when a later subject fails and the answer is nullopt.
        appendDublinCore(text, TypPara_DublinCore, BlnPara_TaxonomyUsed, StrPara_Indent);
        return text;
    });
}

void Rss10Writer::appendDublinCore(std::u16string& text, const Typ_DublinCore& dc, bool& taxonomyUsed,
                                   std::u16string_view indent) {
    const std::u16string prefix = namespaces_.Fnc_GetDublinCorePrefix();
    const auto line = [&](std::u16string_view localName, const std::u16string& value) {
        if (isSet(value)) appendElementLine(text, indent, prefixed(prefix, localName), value);
    };
    // A subject takes one of three forms: nothing without a value, a single line with a value
    // alone, and a nested block with both value and topic. With a unit of one space the block's
    // lines are indented by 1, 2, 3, 3, 2 and 1 spaces.
    const auto subjectBlock = [&](std::u16string_view elementName, const Typ_DublinCoreSubject& subject) {
        if (!isSet(subject.value)) return;  // also a topic without value, which validation rejects
        if (!isSet(subject.topic)) {
            line(elementName, subject.value);
            return;
        }
        const std::u16string twice = std::u16string(indent) + std::u16string(indent);
        const std::u16string thrice = twice + std::u16string(indent);
        const std::u16string subjectName = prefixed(prefix, elementName);
        appendLine(text, indent, enclosed(u"<", subjectName, u">"));
        appendLine(text, twice, u"<rdf:Description>");
        text += thrice;
        text += enclosed(u"<", prefixed(namespaces_.Fnc_GetTaxonomyPrefix(), u"topic"), u" rdf:resource=");
        appendQuoted(text, subject.topic);
        text += u" />\n";
        // Trimmed only in the nested form; a subject without a topic goes to `line` with its value
        // as held.
        appendElementLine(text, thrice, u"rdf:value", text_rules::trimSpaces(subject.value));
        appendLine(text, twice, u"</rdf:Description>");
        appendLine(text, indent, enclosed(u"</", subjectName, u">"));
        // The topic element is the only one under the taxonomy prefix, so subjects without a topic
        // leave that namespace undeclared.
        taxonomyUsed = true;
    };
    // Text members and the subject array are the only types that write something; a member of
    // another type is passed over in silence.
    forEachField(dc, [&](const auto& field, const auto& value) {
        using Member = std::remove_cvref_t<decltype(value)>;
        if constexpr (std::is_same_v<Member, RecordText>) {
            line(field.elementName(), value);
        } else if constexpr (std::is_same_v<Member, RecordArray<Typ_DublinCoreSubject>>) {
            // The field descriptor names the member that holds the array's count, and only that
            // many subjects are read. A count beyond the array throws.
            for (const Typ_DublinCoreSubject& subject : inUse(value, dc.*field.count))
                subjectBlock(field.elementName(), subject);
        }
    });
}

std::optional<std::u16string> Rss10Writer::Fnc_MakeElement(const std::u16string& StrPara_Name,
                                                           const std::u16string& StrPara_Value) {
    return guarded([&] { return element(StrPara_Name, StrPara_Value); });
}

std::optional<std::u16string> Rss10Writer::Fnc_StripQuotes(const std::u16string& StrPara_Text) {
    return guarded([&] {
        std::u16string_view text = StrPara_Text;
        // The second test sees the text already shortened, so a lone quote is removed once and
        // leaves an empty text. Only one quote goes from each end: `""ab""` becomes `"ab"`.
        if (text.starts_with(u'"')) text.remove_prefix(1);
        if (text.ends_with(u'"')) text.remove_suffix(1);
        // The view points into the parameter, so the result has to be a copy of its own.
        return std::u16string(text);
    });
}

}  // namespace rssex
