#include "record_json.hpp"

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "core/fields.hpp"
#include "core/unicode.hpp"

namespace rssex {

namespace {

using Json = nlohmann::ordered_json;

// Objects are the records with a field table; their keys are the field names, in table order.
template <typename Record>
concept ObjectRecord = HasFieldTable<Record>;

// ---- The JSON tree ------------------------------------------------------------------------------------

Json value(std::u16string_view text);
Json value(int32_t number);
Json value(bool flag);
Json value(const Typ_Text1& r);
Json value(const Typ_Text2& r);
Json value(const Typ_Text3& r);
Json value(const Typ_Text6& r);
template <std::size_t N>
Json value(const std::array<bool, N>& flags);
Json value(const TextList& texts);
Json value(const Typ_KeptElements& kept);
template <typename Entry>
Json value(const RecordArray<Entry>& entries);
template <ObjectRecord Record>
Json value(const Record& record);

// Lone surrogates come out as U+FFFD, so the dump is always valid UTF-8.
Json value(std::u16string_view text) { return toUtf8(text); }
Json value(int32_t number) { return number; }
Json value(bool flag) { return flag; }

template <typename... Texts>
Json texts(const Texts&... parts) {
    Json list = Json::array();
    (list.push_back(value(parts)), ...);
    return list;
}

// The generic text records are arrays of their texts.
Json value(const Typ_Text1& r) { return texts(r.text1); }
Json value(const Typ_Text2& r) { return texts(r.text1, r.text2); }
Json value(const Typ_Text3& r) { return texts(r.text1, r.text2, r.text3); }
Json value(const Typ_Text6& r) { return texts(r.text1, r.text2, r.text3, r.text4, r.text5, r.text6); }

template <std::size_t N>
Json value(const std::array<bool, N>& flags) {
    Json list = Json::array();
    for (bool flag : flags) list.push_back(flag);
    return list;
}

Json textList(const TextList& texts) {
    Json list = Json::array();
    for (std::u16string_view text : texts) list.push_back(value(text));
    return list;
}

// Every entry held, not only those within the count: the dump shows the array as stored.
Json value(const TextList& entries) { return textList(entries); }

// Kept elements are listed as the texts they stand as in the file.
Json value(const Typ_KeptElements& kept) { return textList(kept.elements); }

bool isEmpty(const TextList& texts) { return texts.empty(); }
bool isEmpty(const Typ_KeptElements& kept) { return kept.elements.empty(); }

// A field the table marks optional is left out while it holds nothing.
template <typename AField, typename Member>
bool leftOut(const AField& field, const Member& member) {
    if constexpr (requires { isEmpty(member); })
        return field.optional && isEmpty(member);
    else
        return false;
}

// A blank entry (every text empty, every count 0) is written as an empty object, or an empty list
// for the generic text records, so that a file of a million bare start tags gives a dump of a few
// bytes per tag.
template <typename Entry>
bool isBlankEntry(const Entry& entry) {
    return entry == RecordArray<Entry>::blank();
}

template <typename Entry>
Json blankEntryValue() {
    if constexpr (ObjectRecord<Entry>)
        return Json::object();
    else
        return Json::array();
}

template <typename Entry>
Json value(const RecordArray<Entry>& entries) {
    Json list = Json::array();
    entries.first(entries.size()).forEach([&](const Entry& entry) {
        list.push_back(isBlankEntry(entry) ? blankEntryValue<Entry>() : value(entry));
    });
    return list;
}

// Keys are added in field order; ordered_json keeps them so.
template <ObjectRecord Record>
Json value(const Record& record) {
    Json object = Json::object();
    forEachField(record, [&](const auto& field, const auto& member) {
        if (!leftOut(field, member)) object[std::string(field.name.ascii())] = value(member);
    });
    return object;
}

// ---- The printer --------------------------------------------------------------------------------------

// Writes the tree of a record as nlohmann's dump(2) lays it out, except that each entry of an array of
// records (an item, an entry, a link, ...) is written on one line as dump() writes it without spaces:
// a feed of a hundred thousand items gives a dump of a hundred thousand lines, and an item with a title
// alone does not take a line for every field it lacks. The arrays of records and of texts are written
// entry by entry, without making their trees.
class Printer {
public:
    explicit Printer(std::ostream& out) : out_(out) {}

    template <ObjectRecord Record>
    void print(const Record& record, int depth) {
        out_ << '{';
        bool first = true;
        forEachField(record, [&](const auto& field, const auto& member) {
            if (leftOut(field, member)) return;
            if (!first) out_ << ',';
            first = false;
            newline(depth + 1);
            out_ << '"' << field.name.ascii() << (compact_ ? "\":" : "\": ");
            print(member, depth + 1);
        });
        newline(depth);
        out_ << '}';
    }

    template <typename Entry>
    void print(const RecordArray<Entry>& entries, int depth) {
        printList(entries.size(), depth, [&](size_t i) {
            entries.read(i, [&](const Entry& entry) {
                if (isBlankEntry(entry)) {
                    out_ << (ObjectRecord<Entry> ? "{}" : "[]");
                    return;
                }
                const bool compactAround = std::exchange(compact_, true);
                print(entry, depth + 1);
                compact_ = compactAround;
            });
        });
    }

    // Lists of texts are written text by text: a category of millions of names needs no tree.
    void print(const TextList& texts, int depth) { printTexts(texts, depth); }
    void print(const Typ_KeptElements& kept, int depth) { printTexts(kept.elements, depth); }

    // Texts, numbers and the small arrays: nlohmann's own text, its line breaks indented to the depth.
    // A JSON string never holds a raw line break, so every one belongs to the layout.
    template <typename Field>
    requires(!ObjectRecord<Field>) void print(const Field& field, int depth) {
        const std::string text = value(field).dump(compact_ ? -1 : 2, ' ', false, Json::error_handler_t::replace);
        size_t from = 0;
        for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', from)) {
            out_.write(text.data() + from, static_cast<std::streamsize>(at - from));
            newline(depth);
            from = at + 1;
        }
        out_.write(text.data() + from, static_cast<std::streamsize>(text.size() - from));
    }

private:
    void printTexts(const TextList& texts, int depth) {
        printList(texts.size(), depth, [&](size_t i) { print(texts[i], depth + 1); });
    }

    // A list as dump(2) lays it out, each entry on a line of its own one level deeper.
    template <typename PrintEntry>
    void printList(size_t count, int depth, PrintEntry printEntry) {
        if (count == 0) {
            out_ << "[]";
            return;
        }
        out_ << '[';
        for (size_t i = 0; i < count; ++i) {
            if (i > 0) out_ << ',';
            newline(depth + 1);
            printEntry(i);
        }
        newline(depth);
        out_ << ']';
    }

    void newline(int depth) {
        if (compact_) return;
        out_ << '\n';
        for (int i = 0; i < depth; ++i) out_ << "  ";
    }

    std::ostream& out_;
    bool compact_ = false;  // within an entry of an array of records
};

}  // namespace

Json toJson(const Typ_Text1& record) { return value(record); }
Json toJson(const Typ_Text2& record) { return value(record); }
Json toJson(const Typ_Text3& record) { return value(record); }
Json toJson(const Typ_Text6& record) { return value(record); }
Json toJson(const Typ_DublinCoreSubject& record) { return value(record); }
Json toJson(const Typ_DublinCore& record) { return value(record); }
Json toJson(const Typ_Syndication& record) { return value(record); }
Json toJson(const Typ_RSS10Image& record) { return value(record); }
Json toJson(const Typ_RSS10TextInput& record) { return value(record); }
Json toJson(const Typ_RSS10Content& record) { return value(record); }
Json toJson(const Typ_RSS10Item& record) { return value(record); }
Json toJson(const Typ_RSS10Info& record) { return value(record); }
Json toJson(const Typ_RSS20CategoryList& record) { return value(record); }
Json toJson(const Typ_RSS20Cloud& record) { return value(record); }
Json toJson(const Typ_RSS20TextInput& record) { return value(record); }
Json toJson(const Typ_RSS20Item& record) { return value(record); }
Json toJson(const Typ_RSS20Info& record) { return value(record); }
Json toJson(const Typ_AtomAttributes& record) { return value(record); }
Json toJson(const Typ_AtomHead& record) { return value(record); }
Json toJson(const Typ_AtomContent& record) { return value(record); }
Json toJson(const Typ_AtomEntry& record) { return value(record); }
Json toJson(const Typ_AtomInfo& record) { return value(record); }

void printJson(std::ostream& out, const Typ_RSS10Info& record, int depth) { Printer(out).print(record, depth); }
void printJson(std::ostream& out, const Typ_RSS20Info& record, int depth) { Printer(out).print(record, depth); }
void printJson(std::ostream& out, const Typ_AtomInfo& record, int depth) { Printer(out).print(record, depth); }

}  // namespace rssex
