// The field tables: every record declares its fields here once, in member order, and the JSON dump,
// the window's lists and the writers walk these tables instead of naming the fields again.
//
// A field has a name (its JSON key), a member pointer and a kind that follows from the member type.
// Where the XML spells the field otherwise, the field gives its element (or attribute) name, and where
// the window's list shows yet another text, its entry. A generic text record (Typ_Text1 .. Typ_Text6)
// means something different at each use, so the field that holds one names the roles of its texts;
// the role lists are the small named tables just below. An array field names the count it goes by.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "core/records.hpp"

namespace rssex {

enum class FieldKind {
    Text,       // RecordText
    Count,      // the int32_t count of an array
    Flag,       // bool
    Flags,      // std::array<bool, N>
    Texts,      // TextList
    TextParts,  // a generic text record: Typ_Text1, Typ_Text2, Typ_Text3 or Typ_Text6
    Record,     // a record with a field table of its own
    Records,    // RecordArray of records
    Kept,       // Typ_KeptElements: whole elements kept as they stand, read-only
};

template <typename T>
inline constexpr bool isTextParts = std::is_same_v<T, Typ_Text1> || std::is_same_v<T, Typ_Text2> ||
                                    std::is_same_v<T, Typ_Text3> || std::is_same_v<T, Typ_Text6>;

template <typename T>
inline constexpr bool isRecordArray = false;
template <typename T>
inline constexpr bool isRecordArray<RecordArray<T>> = true;

template <typename T>
inline constexpr bool isFlagArray = false;
template <std::size_t N>
inline constexpr bool isFlagArray<std::array<bool, N>> = true;

template <typename Member>
consteval FieldKind kindOf() {
    if constexpr (std::is_same_v<Member, RecordText>)
        return FieldKind::Text;
    else if constexpr (std::is_same_v<Member, int32_t>)
        return FieldKind::Count;
    else if constexpr (std::is_same_v<Member, bool>)
        return FieldKind::Flag;
    else if constexpr (isFlagArray<Member>)
        return FieldKind::Flags;
    else if constexpr (std::is_same_v<Member, TextList>)
        return FieldKind::Texts;
    else if constexpr (isTextParts<Member>)
        return FieldKind::TextParts;
    else if constexpr (isRecordArray<Member>)
        return FieldKind::Records;
    else if constexpr (std::is_same_v<Member, Typ_KeptElements>)
        return FieldKind::Kept;
    else
        return FieldKind::Record;
}

// The texts of a generic text record by position (0 is text1), const or not as the record is.
template <typename Text>
requires isTextParts<std::remove_const_t<Text>>
constexpr auto textParts(Text& r) {
    using Plain = std::remove_const_t<Text>;
    if constexpr (std::is_same_v<Plain, Typ_Text1>)
        return std::array{&r.text1};
    else if constexpr (std::is_same_v<Plain, Typ_Text2>)
        return std::array{&r.text1, &r.text2};
    else if constexpr (std::is_same_v<Plain, Typ_Text3>)
        return std::array{&r.text1, &r.text2, &r.text3};
    else
        return std::array{&r.text1, &r.text2, &r.text3, &r.text4, &r.text5, &r.text6};
}

// A field name, held both as the JSON key (ASCII) and as the UTF-16 text the writers and the window use.
class FieldName {
public:
    static constexpr std::size_t kCapacity = 24;

    template <std::size_t N>
    constexpr FieldName(const char (&ascii)[N]) : ascii_(ascii, N - 1) {  // NOLINT: built from literals
        static_assert(N - 1 <= kCapacity, "field name longer than FieldName holds");
        for (std::size_t i = 0; i < ascii_.size(); ++i) wide_[i] = static_cast<char16_t>(ascii[i]);
    }
    constexpr std::string_view ascii() const { return ascii_; }
    constexpr std::u16string_view wide() const { return {wide_.data(), ascii_.size()}; }

private:
    std::string_view ascii_;
    std::array<char16_t, kCapacity> wide_{};
};

using TextRoles = std::span<const std::u16string_view>;

template <typename Record, typename Member>
struct Field {
    using RecordType = Record;
    using MemberType = Member;
    static constexpr FieldKind kind = kindOf<Member>();

    FieldName name;
    Member Record::*member;
    std::u16string_view element{};     // the element or attribute written, when not spelled as the name
    std::u16string_view entry{};       // what the window's list shows, when not the element name
    TextRoles roles{};                 // a generic text record: the role of each of its texts
    int32_t Record::*count = nullptr;  // an array: the count of entries in use
    bool optional = false;             // left out of the dump while it holds nothing

    constexpr std::u16string_view elementName() const { return element.empty() ? name.wide() : element; }
    constexpr std::u16string_view entryName() const { return entry.empty() ? elementName() : entry; }

    constexpr Field writtenAs(std::u16string_view name) const { return with(&Field::element, name); }
    constexpr Field listedAs(std::u16string_view name) const { return with(&Field::entry, name); }
    constexpr Field playing(TextRoles textRoles) const { return with(&Field::roles, textRoles); }
    constexpr Field countedBy(int32_t Record::*countField) const { return with(&Field::count, countField); }
    constexpr Field omittedWhenEmpty() const { return with(&Field::optional, true); }

private:
    template <typename Value>
    constexpr Field with(Value Field::*part, Value value) const {
        Field changed = *this;
        changed.*part = value;
        return changed;
    }
};

template <typename Record, typename Member>
constexpr Field<Record, Member> field(FieldName name, Member Record::*member) {
    return {name, member};
}

// Kept elements are left out of the dump while there are none, so that a feed without them dumps as
// it always has.
template <typename Record>
constexpr Field<Record, Typ_KeptElements> keptField(Typ_KeptElements Record::*member, FieldName name = "kept") {
    return field(name, member).omittedWhenEmpty();
}

// Specialised below for every record that has fields of its own: `fields` is a tuple of Field.
template <typename Record>
struct FieldTable;

template <typename Record>
concept HasFieldTable = requires {
    FieldTable<std::remove_const_t<Record>>::fields;
};

// Calls visit(field, value) for each field of the record in table order; value is const when the
// record is.
template <typename Record, typename Visit>
requires HasFieldTable<Record>
constexpr void forEachField(Record& record, Visit&& visit) {
    std::apply([&](const auto&... fields) { (visit(fields, record.*fields.member), ...); },
               FieldTable<std::remove_const_t<Record>>::fields);
}

// Calls visit(field) for each field of Record, without a record at hand.
template <typename Record, typename Visit>
requires HasFieldTable<Record>
constexpr void forEachFieldOf(Visit&& visit) {
    std::apply([&](const auto&... fields) { (visit(fields), ...); }, FieldTable<Record>::fields);
}

// The table's field of a record's member.
template <typename Record, typename Member>
constexpr const Field<Record, Member>& fieldOf(Member Record::*member) {
    const Field<Record, Member>* found = nullptr;
    forEachFieldOf<Record>([&](const auto& field) {
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(field)>, Field<Record, Member>>)
            if (field.member == member) found = &field;
    });
    return *found;
}

template <typename Record>
inline constexpr std::size_t fieldCount = std::tuple_size_v<std::remove_cvref_t<decltype(FieldTable<Record>::fields)>>;

// ---- Roles of the generic text records ------------------------------------------------------------

namespace text_roles {
inline constexpr std::u16string_view kRss20Image[] = {u"url", u"title", u"link", u"width", u"height", u"description"};
inline constexpr std::u16string_view kEnclosure[] = {u"url", u"length", u"type"};
inline constexpr std::u16string_view kGuid[] = {u"url", u"isPermaLink"};  // 1 is the element's text
inline constexpr std::u16string_view kSource[] = {u"name", u"url"};       // 1 is the element's text

inline constexpr std::u16string_view kAtomTitle[] = {u"type", u"title"};
inline constexpr std::u16string_view kAtomTypedText[] = {u"type", u"text"};
inline constexpr std::u16string_view kAtomLink[] = {u"rel", u"type", u"length", u"href", u"hreflang", u"title"};
inline constexpr std::u16string_view kAtomPerson[] = {u"name", u"uri", u"email"};
inline constexpr std::u16string_view kAtomCategory[] = {u"term", u"scheme", u"label"};
inline constexpr std::u16string_view kAtomGenerator[] = {u"uri", u"version", u"text"};
inline constexpr std::u16string_view kAtomHref[] = {u"href"};
inline constexpr std::u16string_view kAtomText[] = {u"text"};
}  // namespace text_roles

// The window's name for the entry that opens an element's Dublin Core, spelled this way in every list.
inline constexpr std::u16string_view kDublinCoreEntry = u"Dubin Core";

// ---- RSS 1.0 --------------------------------------------------------------------------------------

template <>
struct FieldTable<Typ_DublinCoreSubject> {
    using R = Typ_DublinCoreSubject;
    static constexpr auto fields = std::tuple{field("value", &R::value), field("topic", &R::topic)};
};

template <>
struct FieldTable<Typ_DublinCore> {
    using R = Typ_DublinCore;
    static constexpr auto fields = std::tuple{
        field("title", &R::title),
        field("creator", &R::creator),
        field("subjectCount", &R::subjectCount),
        field("subjects", &R::subjects).writtenAs(u"subject").countedBy(&R::subjectCount),
        field("description", &R::description),
        field("publisher", &R::publisher),
        field("contributor", &R::contributor),
        field("date", &R::date),
        field("type", &R::type),
        field("format", &R::format),
        field("identifier", &R::identifier),
        field("source", &R::source),
        field("language", &R::language),
        field("relation", &R::relation),
        field("coverage", &R::coverage),
        field("rights", &R::rights),
    };
};

template <>
struct FieldTable<Typ_Syndication> {
    using R = Typ_Syndication;
    static constexpr auto fields =
        std::tuple{field("updatePeriod", &R::updatePeriod), field("updateFrequency", &R::updateFrequency),
                   field("updateBase", &R::updateBase)};
};

template <>
struct FieldTable<Typ_RSS10Image> {
    using R = Typ_RSS10Image;
    static constexpr auto fields =
        std::tuple{field("title", &R::title), field("url", &R::url), field("link", &R::link),
                   field("dublinCore", &R::dublinCore).listedAs(kDublinCoreEntry), keptField(&R::kept)};
};

template <>
struct FieldTable<Typ_RSS10TextInput> {
    using R = Typ_RSS10TextInput;
    static constexpr auto fields = std::tuple{
        field("about", &R::about),  // rdf:about of the start tag
        field("title", &R::title),
        field("description", &R::description),
        field("name", &R::name),
        field("link", &R::link),
        field("dublinCore", &R::dublinCore).listedAs(kDublinCoreEntry),
        keptField(&R::kept),
    };
};

template <>
struct FieldTable<Typ_RSS10Content> {
    static constexpr auto fields = std::tuple{field("encoded", &Typ_RSS10Content::encoded)};
};

template <>
struct FieldTable<Typ_RSS10Item> {
    using R = Typ_RSS10Item;
    static constexpr auto fields = std::tuple{
        field("title", &R::title).listedAs(u"titel"),  // how the item's list has always spelled it
        field("link", &R::link),
        field("description", &R::description),
        field("content", &R::content),
        field("dublinCore", &R::dublinCore).listedAs(kDublinCoreEntry),
        keptField(&R::kept),
    };
};

template <>
struct FieldTable<Typ_RSS10Info> {
    using R = Typ_RSS10Info;
    static constexpr auto fields = std::tuple{
        field("about", &R::about),  // rdf:about of the start tag
        field("title", &R::title),
        field("link", &R::link),
        field("description", &R::description),
        field("dublinCore", &R::dublinCore).listedAs(kDublinCoreEntry),
        field("syndication", &R::syndication).listedAs(u"Syndication"),
        field("image", &R::image),
        field("textinput", &R::textinput),
        keptField(&R::kept),
        field("itemCount", &R::itemCount),
        field("items", &R::items).writtenAs(u"item").countedBy(&R::itemCount),
        field("keptNamespaces", &R::keptNamespaces).omittedWhenEmpty(),
    };
};

// ---- RSS 2.0 --------------------------------------------------------------------------------------

template <>
struct FieldTable<Typ_RSS20CategoryList> {
    using R = Typ_RSS20CategoryList;
    static constexpr auto fields =
        std::tuple{field("nameCount", &R::nameCount),
                   field("names", &R::names).listedAs(u"name").countedBy(&R::nameCount), field("domain", &R::domain)};
};

template <>
struct FieldTable<Typ_RSS20Cloud> {
    using R = Typ_RSS20Cloud;
    static constexpr auto fields =
        std::tuple{field("domain", &R::domain), field("port", &R::port), field("path", &R::path),
                   field("registerProcedure", &R::registerProcedure), field("protocol", &R::protocol)};
};

template <>
struct FieldTable<Typ_RSS20TextInput> {
    using R = Typ_RSS20TextInput;
    static constexpr auto fields = std::tuple{field("title", &R::title), field("description", &R::description),
                                              field("name", &R::name), field("link", &R::link), keptField(&R::kept)};
};

template <>
struct FieldTable<Typ_RSS20Item> {
    using R = Typ_RSS20Item;
    static constexpr auto fields = std::tuple{
        field("title", &R::title),
        field("link", &R::link),
        field("description", &R::description),
        field("author", &R::author),
        field("comments", &R::comments),
        field("pubDate", &R::pubDate),
        field("enclosure", &R::enclosure).playing(text_roles::kEnclosure),
        field("guid", &R::guid).playing(text_roles::kGuid),
        field("source", &R::source).playing(text_roles::kSource),
        field("category", &R::category),
        keptField(&R::kept),
    };
};

template <>
struct FieldTable<Typ_RSS20Info> {
    using R = Typ_RSS20Info;
    static constexpr auto fields = std::tuple{
        field("title", &R::title),
        field("link", &R::link),
        field("description", &R::description),
        field("language", &R::language),
        field("copyright", &R::copyright),
        field("managingEditor", &R::managingEditor),
        field("webMaster", &R::webMaster),
        field("pubDate", &R::pubDate),
        field("lastBuildDate", &R::lastBuildDate),
        field("category", &R::category),
        field("generator", &R::generator),
        field("docs", &R::docs),
        field("cloud", &R::cloud),
        field("ttl", &R::ttl),
        field("image", &R::image).playing(text_roles::kRss20Image),
        keptField(&R::imageKept, "imageKept"),
        field("rating", &R::rating),
        field("textinput", &R::textinput),
        field("skipHours", &R::skipHours),
        field("skipDays", &R::skipDays),
        keptField(&R::kept),
        field("itemCount", &R::itemCount),
        field("items", &R::items).writtenAs(u"item").countedBy(&R::itemCount),
        field("keptNamespaces", &R::keptNamespaces).omittedWhenEmpty(),
    };
};

// ---- Atom 0.3 and 1.0 -----------------------------------------------------------------------------

template <>
struct FieldTable<Typ_AtomAttributes> {
    using R = Typ_AtomAttributes;
    static constexpr auto fields = std::tuple{
        field("version", &R::version),
        field("xmlns", &R::xmlns),
        field("xmlLang", &R::xmlLang).writtenAs(u"xml:lang"),
        field("namespaceCount", &R::namespaceCount),
        // Declarations are listed as "xmlns:" and the prefix, each showing its URI.
        field("namespacePrefix", &R::namespacePrefix).writtenAs(u"xmlns:").countedBy(&R::namespaceCount),
        field("namespaceUri", &R::namespaceUri).countedBy(&R::namespaceCount),
    };
};

template <>
struct FieldTable<Typ_AtomHead> {
    using R = Typ_AtomHead;
    static constexpr auto fields = std::tuple{
        field("title", &R::title).playing(text_roles::kAtomTitle),
        field("linkCount", &R::linkCount),
        field("link", &R::link).playing(text_roles::kAtomLink).countedBy(&R::linkCount),
        field("introspection", &R::introspection).playing(text_roles::kAtomHref),
        field("author", &R::author).playing(text_roles::kAtomPerson),
        field("contributorCount", &R::contributorCount),
        field("contributor", &R::contributor).playing(text_roles::kAtomPerson).countedBy(&R::contributorCount),
        field("categoryCount", &R::categoryCount),
        field("category", &R::category).playing(text_roles::kAtomCategory).countedBy(&R::categoryCount),
        field("tagline", &R::tagline).playing(text_roles::kAtomText),
        field("id", &R::id).playing(text_roles::kAtomText),
        field("generator", &R::generator).playing(text_roles::kAtomGenerator),
        field("copyright", &R::copyright).playing(text_roles::kAtomTypedText),
        field("info", &R::info).playing(text_roles::kAtomText),
        field("updated", &R::updated),
        field("modified", &R::modified),
        field("subtitle", &R::subtitle).playing(text_roles::kAtomText),
        field("rights", &R::rights).playing(text_roles::kAtomText),
        field("dcSubject", &R::dcSubject).writtenAs(u"subject").listedAs(u"Dubin Coreのsubject"),
    };
};

template <>
struct FieldTable<Typ_AtomContent> {
    using R = Typ_AtomContent;
    static constexpr auto fields = std::tuple{
        field("type", &R::type),
        field("src", &R::src),
        field("mode", &R::mode),
        field("text", &R::text),
        field("xmlAttributeCount", &R::xmlAttributeCount),
        // Listed as "xml:" and the name, each showing its value.
        field("xmlAttributeName", &R::xmlAttributeName).writtenAs(u"xml:").countedBy(&R::xmlAttributeCount),
        field("xmlAttributeValue", &R::xmlAttributeValue).countedBy(&R::xmlAttributeCount),
    };
};

template <>
struct FieldTable<Typ_AtomEntry> {
    using R = Typ_AtomEntry;
    static constexpr auto fields = std::tuple{
        field("attributes", &R::attributes).writtenAs(u"entry"),
        field("title", &R::title).playing(text_roles::kAtomTitle),
        field("linkCount", &R::linkCount),
        field("link", &R::link).playing(text_roles::kAtomLink).countedBy(&R::linkCount),
        field("edit", &R::edit).playing(text_roles::kAtomHref),
        field("author", &R::author).playing(text_roles::kAtomPerson),
        field("contributorCount", &R::contributorCount),
        field("contributor", &R::contributor).playing(text_roles::kAtomPerson).countedBy(&R::contributorCount),
        field("id", &R::id).playing(text_roles::kAtomText),
        field("categoryCount", &R::categoryCount),
        field("category", &R::category).playing(text_roles::kAtomCategory).countedBy(&R::categoryCount),
        field("updated", &R::updated),
        field("created", &R::created),
        field("modified", &R::modified),
        field("issued", &R::issued),
        field("published", &R::published),
        field("summary", &R::summary).playing(text_roles::kAtomTypedText),
        field("content", &R::content),
        field("copyright", &R::copyright).playing(text_roles::kAtomTypedText),
        field("dcSubject", &R::dcSubject).writtenAs(u"subject").listedAs(u"Dubin Coreのsubject"),
    };
};

template <>
struct FieldTable<Typ_AtomInfo> {
    using R = Typ_AtomInfo;
    static constexpr auto fields = std::tuple{
        field("feed", &R::feed),
        field("headPresent", &R::headPresent).listedAs(u"headタグの有無"),
        field("head", &R::head),
        field("entryCount", &R::entryCount),
        field("entry", &R::entry).countedBy(&R::entryCount),
    };
};

// ---- Every member is in its table -------------------------------------------------------------------
// A record's member count is the largest number of initializers it accepts, each convertible to
// anything; a member added to a record without a field fails to compile here.

namespace field_table_check {

struct AnyMember {
    template <typename T>
    operator T&() const&&;  // only named in unevaluated operands
};

template <typename Record, typename... Members>
consteval std::size_t memberCount() {
    if constexpr (requires { Record{Members{}..., AnyMember{}}; })
        return memberCount<Record, Members..., AnyMember>();
    else
        return sizeof...(Members);
}

template <typename... Records>
consteval bool everyMemberHasAField() {
    return ((memberCount<Records>() == fieldCount<Records>)&&...);
}

static_assert(
    everyMemberHasAField<Typ_DublinCoreSubject, Typ_DublinCore, Typ_Syndication, Typ_RSS10Image, Typ_RSS10TextInput,
                         Typ_RSS10Content, Typ_RSS10Item, Typ_RSS10Info, Typ_RSS20CategoryList, Typ_RSS20Cloud,
                         Typ_RSS20TextInput, Typ_RSS20Item, Typ_RSS20Info, Typ_AtomAttributes, Typ_AtomHead,
                         Typ_AtomContent, Typ_AtomEntry, Typ_AtomInfo>());

}  // namespace field_table_check

}  // namespace rssex
