// The RSS 2.0 writer. Line ends are LF only and the last line, "</rss>", has none. With indentation
// on, one unit is one space; the channel's children sit two units in, except the image and textinput
// blocks, which start at the first column.
#include "rss20/rss20_writer.hpp"

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/fields.hpp"
#include "rss20/rss20_validator.hpp"
#include "write/output_stage.hpp"
#include "write/well_formed.hpp"
#include "write/writer_text.hpp"

namespace rssex {
namespace {

using namespace writer_text;

// Monday comes first because Fnc_MakeRSS20SkipDays uses the position of a flag in skipDays as the
// index here: flag 0 writes Monday and flag 6 writes Sunday. A change of order would silently
// write the wrong days.
constexpr std::array<std::u16string_view, 7> kDayNames{u"Monday", u"Tuesday",  u"Wednesday", u"Thursday",
                                                       u"Friday", u"Saturday", u"Sunday"};

// ` name="value"`
void appendAttribute(std::u16string& text, std::u16string_view name, std::u16string_view value) {
    // The leading space lets callers append attributes straight after the element name or after
    // one another, with no separator of their own.
    text += u' ';
    text += name;
    text += u'=';
    appendQuoted(text, value);
}

// One category element holds all names of the list: the set ones, trimmed and joined by "/". Two or
// more names get a trailing "/" as well.
void appendCategoryLine(std::u16string& text, const Typ_RSS20CategoryList& category, std::u16string_view indent) {
    // The names are gathered apart from `text`, so a list without a set name leaves `text`
    // untouched.
    std::u16string names;
    int32_t written = 0;
    for (const RecordText& name : inUse(category.names, category.nameCount)) {
        // A name that is not set is skipped without being counted, so it leaves no empty step
        // between slashes. For "a", an unset name and " b ", `written` ends at 2 and the result is
        // "a/b/"; for "a" alone it is "a".
        if (!isSet(name)) continue;
        if (written++ > 0) names += u'/';
        names += text_rules::trimSpaces(name);
    }
    // A domain on its own is not enough: without a set name no element is written.
    if (written == 0) return;
    if (written >= 2) names += u'/';
    text += indent;
    text += u"<category";
    if (isSet(category.domain)) appendAttribute(text, u"domain", category.domain);
    text += u'>';
    appendWellFormedText(text, names);
    text += u"</category>\n";
}

// Gives the line as a string for the public category methods; the document path appends to its own
// text directly, so both produce the same line.
std::u16string categoryLine(const Typ_RSS20CategoryList& category, std::u16string_view indent) {
    std::u16string text;
    appendCategoryLine(text, category, indent);
    return text;
}

// The enclosure, guid and source elements, each appending nothing when its key value is empty.
void appendEnclosure(std::u16string& text, const Typ_Text3& enclosure) {  // 1 url, 2 length, 3 type
    // The url alone decides. Once it is present all three attributes are written, even when length
    // or type is empty.
    if (enclosure.text1.empty()) return;
    const TextRoles roles = fieldOf(&Typ_RSS20Item::enclosure).roles;
    const auto texts = textParts(enclosure);
    text += u"<enclosure";
    // Attribute names and values are paired by position, so the roles of the field must be in the
    // same order as the parts of Typ_Text3.
    for (size_t i = 0; i < texts.size(); ++i) appendAttribute(text, roles[i], *texts[i]);
    text += u" />";
}

// The guid and the source put one text in the element and the other in an attribute, each in its own
// way, so their layouts are written out rather than walked.
void appendGuid(std::u16string& text, const Typ_Text2& guid) {  // 1 the element's text, 2 isPermaLink
    if (guid.text1.empty()) return;
    text += u"<guid";
    // An empty isPermaLink leaves the attribute out instead of writing an empty value.
    if (!guid.text2.empty()) appendAttribute(text, u"isPermaLink", guid.text2);
    text += u'>';
    appendWellFormedText(text, guid.text1);
    text += u"</guid>";
}

// The key here is the second text, the url: a source with a name but no url is dropped, while one
// with a url but no name still gets its element.
void appendSource(std::u16string& text, const Typ_Text2& source) {  // 1 the element's text (name), 2 url
    if (source.text2.empty()) return;
    text += u"<source";
    appendAttribute(text, u"url", source.text2);
    text += u'>';
    appendWellFormedText(text, source.text1);
    text += u"</source>";
}

// Turns an appending function into one that returns a string, which is empty when the function
// appended nothing.
template <typename Append, typename Part>
std::u16string partText(Append append, const Part& part) {
    std::u16string text;
    append(text, part);
    return text;
}

// One item with at least one line, its lines indented by `lineIndent`; nothing for an item without.
void appendItem(std::u16string& text, const Typ_RSS20Item& item, std::span<const std::u16string> itemNames,
                std::u16string_view indent, std::u16string_view lineIndent) {
    // Two marks are taken: `start` before the opening tag, for undoing it, and `linesStart` after
    // it, for telling whether any child line followed.
    const size_t start = text.size();
    appendLine(text, indent, u"<item>");
    const size_t linesStart = text.size();
    // The item's kept elements go out in two passes over the same list: the Repeats part here,
    // ahead of the fields, and the Others part when the walk below reaches the kept member.
    appendKept(text, lineIndent, item.kept, KeptPart::Repeats, itemNames);
    // The item's children in field order, each only when it holds something.
    forEachField(item, [&](const auto& field, const auto& value) {
        using Member = std::remove_cvref_t<decltype(value)>;
        // The member's type picks the branch at compile time. A member whose type has no branch is
        // passed over without an error, so a new kind of field needs its own branch here.
        if constexpr (std::is_same_v<Member, RecordText>) {
            if (!value.empty()) appendElementLine(text, lineIndent, field.elementName(), value);
        } else if constexpr (std::is_same_v<Member, Typ_Text3>) {
            appendLineIfAny(text, lineIndent, [&](std::u16string& line) { appendEnclosure(line, value); });
        } else if constexpr (std::is_same_v<Member, Typ_Text2>) {
            appendLineIfAny(text, lineIndent, [&](std::u16string& line) {
                // The guid and the source share the type Typ_Text2, so only the member pointer
                // tells them apart. Any Typ_Text2 member other than guid is written as a source.
                field.member == &Typ_RSS20Item::guid ? appendGuid(line, value) : appendSource(line, value);
            });
        } else if constexpr (std::is_same_v<Member, Typ_RSS20CategoryList>) {
            appendCategoryLine(text, value, lineIndent);
        } else if constexpr (std::is_same_v<Member, Typ_KeptElements>) {
            appendKept(text, lineIndent, value, KeptPart::Others, itemNames);
        }
    });
    // No child line was added, so the opening tag is taken back. With 100 characters before the
    // item and an opening line of 9, `start` is 100 and `linesStart` 109; a size still at 109 is
    // cut back to 100.
    if (text.size() == linesStart) {
        text.resize(start);
        return;
    }
    appendLine(text, indent, u"</item>");
}

// The flagged entries of a skipHours or skipDays list, one element per line.
template <size_t N, typename Value>
std::u16string skipBlock(const std::array<bool, N>& flags, std::u16string_view blockName, std::u16string_view entryName,
                         Value value, const std::u16string& indent, bool indentOn) {
    // The entries are built before the enclosing tags, so a list without a flag gives an empty
    // string and not an empty block.
    std::u16string text;
    const std::u16string entryIndent = indent + writer_text::indentUnit(indentOn);
    // The position of the flag is what `value` turns into the entry's text: flags 0 and 13 of
    // skipHours give the hours 0 and 13, in rising order.
    for (size_t i = 0; i < N; ++i)
        if (flags[i]) appendLine(text, entryIndent, element(entryName, value(i)));
    if (text.empty()) return {};
    std::u16string block(indent);
    block += u'<';
    block += blockName;
    block += u">\n";
    block += text;
    block += indent;
    block += u"</";
    block += blockName;
    return block += u">\n";
}

}  // namespace

// Checks the document first, then builds the text, then stores it; a failure at one step keeps the
// later ones from running. True means that `failure_` is None. Exceptions do not leave this method
// but are turned into a failure value.
bool Rss20Writer::Fnc_WriteRSS20File(const std::u16string& StrPara_FilePath, const bool& BlnPara_Indent) {
    failure_ = Failure::None;
    try {
        int32_t errorCode = 0;
        int32_t itemNo = 0;
        // Only the verdict is used: the rule's code and the item number stay local, and `failure_`
        // records just RuleFailed.
        if (!Rss20Validator::check(document_, errorCode, itemNo)) return fail(Failure::RuleFailed);
        OutputText text;
        appendChannel(text, BlnPara_Indent);
        failure_ = storeOutputText(text, StrPara_FilePath);
        return failure_ == Failure::None;
    } catch (...) {
        return fail(failureOf(std::current_exception()));
    }
}

// Throws when a builder fails; the write then stores nothing.
void Rss20Writer::appendChannel(OutputText& output, bool indent) {
    const Typ_RSS20Info& doc = document_;
    const std::u16string unit = writer_text::indentUnit(indent);
    const std::u16string inner = unit + unit;
    // This reference is held through the whole walk, while appendItems settles `output` in the
    // middle of it. It relies on pending() giving the same string object before and after
    // settling.
    std::u16string& text = output.pending();
    // The rss tag is left open here so that the kept namespace declarations can go inside it.
    text += u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rss version=\"2.0\"";
    text += keptDeclarations(doc.keptNamespaces, {}, u" ");
    text += u">\n";
    const auto lineIfSet = [&](std::u16string_view name, const std::u16string& value) {
        if (isSet(value)) appendElementLine(text, inner, name, value);
    };
    appendLine(text, unit, u"<channel>");
    const std::vector<std::u16string> channelNames = fieldElementNames<Typ_RSS20Info>();
    appendKept(text, inner, doc.kept, KeptPart::Repeats, channelNames);
    // The channel's children in field order: title, link and description always, other texts when set.
    forEachField(doc, [&](const auto& field, const auto& value) {
        using Member = std::remove_cvref_t<decltype(value)>;
        // Texts are written in three ways: title, link and description even when empty, the two
        // dates through the date check, and the rest only when set.
        if constexpr (std::is_same_v<Member, RecordText>) {
            if (field.member == &Typ_RSS20Info::title || field.member == &Typ_RSS20Info::link ||
                field.member == &Typ_RSS20Info::description)
                appendElementLine(text, inner, field.elementName(), value);
            else if (field.member == &Typ_RSS20Info::pubDate || field.member == &Typ_RSS20Info::lastBuildDate)
                appendChannelDateLine(text, field.elementName(), value, inner);
            else
                lineIfSet(field.elementName(), value);
        } else if constexpr (std::is_same_v<Member, Typ_RSS20CategoryList>) {
            appendCategoryLine(text, value, inner);
        } else if constexpr (std::is_same_v<Member, Typ_RSS20Cloud>) {
            // value() throws when the builder returned no result, which ends the whole write
            // through the catch in Fnc_WriteRSS20File. An empty string is a normal result and
            // means there is no cloud. The tag comes without indentation or line end, so both are
            // added here.
            if (const std::u16string cloud = Fnc_MakeRSS20Cloud().value(); !cloud.empty())
                appendLine(text, inner, cloud);
        } else if constexpr (std::is_same_v<Member, Typ_Text6>) {
            // The block brings its own line ends and is given no outer indentation, so it is
            // appended as it is.
            text += Fnc_MakeRSS20Image(indent).value();
        } else if constexpr (std::is_same_v<Member, Typ_RSS20TextInput>) {
            text += Fnc_MakeRSS20TextInput(indent).value();
        } else if constexpr (std::is_same_v<Member, std::array<bool, 24>>) {
            // The two skip lists are told apart by array length alone, 24 flags for hours and 7
            // for days.
            text += Fnc_MakeRSS20SkipHours(inner, indent).value();
        } else if constexpr (std::is_same_v<Member, std::array<bool, 7>>) {
            text += Fnc_MakeRSS20SkipDays(inner, indent).value();
        } else if constexpr (std::is_same_v<Member, Typ_KeptElements>) {
            // The walk also reaches the image's kept elements, which have the same type. Without
            // this test they would be written a second time, directly in the channel.
            if (field.member == &Typ_RSS20Info::kept)  // the image's go inside it
                appendKept(text, inner, value, KeptPart::Others, channelNames);
        } else if constexpr (std::is_same_v<Member, RecordArray<Typ_RSS20Item>>) {
            // Takes `output` and not `text`, because the items are settled one by one.
            appendItems(output, inner, indent);
        }
    });
    appendLine(text, unit, u"</channel>");
    text += u"</rss>";
}

// Covers only the first itemCount entries. Settling comes after a complete item, never within one,
// because appendItem may still cut its text back to an offset it took at the start.
void Rss20Writer::appendItems(OutputText& output, std::u16string_view indent, bool indentOn) const {
    const std::u16string lineIndent = std::u16string(indent) + writer_text::indentUnit(indentOn);
    const std::vector<std::u16string> itemNames = fieldElementNames<Typ_RSS20Item>();
    inUse(document_.items, document_.itemCount).forEach([&](const Typ_RSS20Item& item) {
        appendItem(output.pending(), item, itemNames, indent, lineIndent);
        output.settle();
    });
}

// The channel's dates are the only values rewritten: into their RFC 822 normal form, when the check
// could read them in full.
void Rss20Writer::appendChannelDateLine(std::u16string& text, std::u16string_view name, const std::u16string& date,
                                        std::u16string_view indent) const {
    // A date that is unset or not accepted gives no line. The empty zone stands for "+0900", so
    // "2005/01/02 10:20:30" is written as "Sun, 02 Jan 2005 10:20:30 +0900".
    std::u16string normalDate;
    if (!isSet(date) || !Rss20Validator::Fnc_CheckRFC822Date(date, normalDate, u"")) return;
    appendElementLine(text, indent, name, normalDate);
}

std::optional<std::u16string> Rss20Writer::Fnc_MakeRSS20ChannelCategory(const std::u16string& StrPara_Indent) {
    return guarded([&] { return categoryLine(document_.category, StrPara_Indent); });
}

// Works on the item passed in, which need not belong to the writer's document.
std::optional<std::u16string> Rss20Writer::Fnc_MakeRSS20ItemCategory(const Typ_RSS20Item& TypPara_Item,
                                                                     const std::u16string& StrPara_Indent) {
    return guarded([&] { return categoryLine(TypPara_Item.category, StrPara_Indent); });
}

std::optional<std::u16string> Rss20Writer::Fnc_MakeRSS20Cloud() {
    return guarded([&] {
        const Typ_RSS20Cloud& cloud = document_.cloud;
        // The check accepts five blank attributes as well as five set ones, so the domain is
        // tested too: all blank passes the check but has an empty domain and gives no tag. A
        // partly filled cloud fails the check and gives none either.
        if (!Rss20Validator::Fnc_CheckRSS20Cloud(cloud) || cloud.domain.empty()) return std::u16string();
        std::u16string tag = u"<cloud";
        forEachField(cloud,
                     [&](const auto& field, const auto& value) { appendAttribute(tag, field.elementName(), value); });
        return tag += u" />";
    });
}

std::optional<std::u16string> Rss20Writer::Fnc_MakeRSS20Image(const bool& BlnPara_Indent) {
    return guarded([&] {
        const Typ_Text6& image = document_.image;
        // The first text decides whether there is an image. When it is present every part gets a
        // line, including empty ones.
        if (image.text1.empty()) return std::u16string();
        const std::u16string unit = writer_text::indentUnit(BlnPara_Indent);
        std::u16string text = u"<image>\n";
        const TextRoles roles = fieldOf(&Typ_RSS20Info::image).roles;
        // The field's roles serve both as the element names of the lines below and as the names
        // handed to appendKept.
        const std::vector<std::u16string> names(roles.begin(), roles.end());
        appendKept(text, unit, document_.imageKept, KeptPart::Repeats, names);
        const auto texts = textParts(image);
        for (size_t i = 0; i < texts.size(); ++i) appendElementLine(text, unit, roles[i], *texts[i]);
        appendKept(text, unit, document_.imageKept, KeptPart::Others, names);
        return text += u"</image>\n";
    });
}

std::optional<std::u16string> Rss20Writer::Fnc_MakeRSS20TextInput(const bool& BlnPara_Indent) {
    return guarded([&] {
        const Typ_RSS20TextInput& textInput = document_.textinput;
        // The title alone decides; with a title, the other texts are written even when empty.
        if (textInput.title.empty()) return std::u16string();
        const std::u16string unit = writer_text::indentUnit(BlnPara_Indent);
        std::u16string text = u"<textinput>\n";
        const std::vector<std::u16string> names = fieldElementNames<Typ_RSS20TextInput>();
        appendKept(text, unit, textInput.kept, KeptPart::Repeats, names);
        forEachField(textInput, [&](const auto& field, const auto& value) {
            // Every member that is not a text is taken to be the kept elements, so a member of
            // another type would need a branch of its own.
            if constexpr (std::is_same_v<std::remove_cvref_t<decltype(value)>, RecordText>)
                appendElementLine(text, unit, field.elementName(), value);
            else
                appendKept(text, unit, value, KeptPart::Others, names);
        });
        return text += u"</textinput>\n";
    });
}

std::optional<std::u16string> Rss20Writer::Fnc_MakeRSS20SkipHours(const std::u16string& StrPara_Indent,
                                                                  const bool& BlnPara_Indent) {
    return guarded([&] {
        // The index is itself the hour, 0 to 23.
        return skipBlock(
            document_.skipHours, u"skipHours", u"hour", [](size_t hour) { return decimal(static_cast<int>(hour)); },
            StrPara_Indent, BlnPara_Indent);
    });
}

std::optional<std::u16string> Rss20Writer::Fnc_MakeRSS20SkipDays(const std::u16string& StrPara_Indent,
                                                                 const bool& BlnPara_Indent) {
    return guarded([&] {
        return skipBlock(
            document_.skipDays, u"skipDays", u"day", [](size_t day) { return kDayNames[day]; }, StrPara_Indent,
            BlnPara_Indent);
    });
}

std::optional<std::u16string> Rss20Writer::Fnc_MakeRSS20Items(const std::u16string& StrPara_Indent,
                                                              const bool& BlnPara_Indent) {
    return guarded([&] {
        // The result is read from pending() after all items are settled, so this OutputText must
        // still hold the whole text by then. Fnc_WriteRSS20File uses the default construction
        // instead and hands the object to storeOutputText.
        OutputText text(false);
        appendItems(text, StrPara_Indent, BlnPara_Indent);
        return std::move(text.pending());
    });
}

// Returns the bare element, without indentation or line end, or an empty string when the url is
// empty.
std::optional<std::u16string> Rss20Writer::Fnc_MakeRSS20Enclosure(const Typ_Text3& TypPara_Enclosure) {
    return guarded([&] { return partText(appendEnclosure, TypPara_Enclosure); });
}

std::optional<std::u16string> Rss20Writer::Fnc_MakeRSS20Guid(const Typ_Text2& TypPara_Guid) {
    return guarded([&] { return partText(appendGuid, TypPara_Guid); });
}

std::optional<std::u16string> Rss20Writer::Fnc_MakeRSS20Source(const Typ_Text2& TypPara_Source) {
    return guarded([&] { return partText(appendSource, TypPara_Source); });
}

}  // namespace rssex
