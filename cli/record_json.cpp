#include "record_json.hpp"

#include <array>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "load/host.hpp"

namespace rssex {

namespace {

using Json = nlohmann::ordered_json;

// ---- The fields of each record, in field order ------------------------------------------------------
// One list per record serves both the JSON tree and the printer.

template <typename Visit>
void eachField(const Typ_DublinCoreSubject& r, Visit&& visit) {
    visit("value", r.value);
    visit("topic", r.topic);
}

template <typename Visit>
void eachField(const Typ_DublinCore& r, Visit&& visit) {
    visit("title", r.title);
    visit("creator", r.creator);
    visit("subjectCount", r.subjectCount);
    visit("subjects", r.subjects);
    visit("description", r.description);
    visit("publisher", r.publisher);
    visit("contributor", r.contributor);
    visit("date", r.date);
    visit("type", r.type);
    visit("format", r.format);
    visit("identifier", r.identifier);
    visit("source", r.source);
    visit("language", r.language);
    visit("relation", r.relation);
    visit("coverage", r.coverage);
    visit("rights", r.rights);
}

template <typename Visit>
void eachField(const Typ_Syndication& r, Visit&& visit) {
    visit("updatePeriod", r.updatePeriod);
    visit("updateFrequency", r.updateFrequency);
    visit("updateBase", r.updateBase);
}

template <typename Visit>
void eachField(const Typ_RSS10Image& r, Visit&& visit) {
    visit("title", r.title);
    visit("url", r.url);
    visit("link", r.link);
    visit("dublinCore", r.dublinCore);
}

template <typename Visit>
void eachField(const Typ_RSS10TextInput& r, Visit&& visit) {
    visit("about", r.about);
    visit("title", r.title);
    visit("description", r.description);
    visit("name", r.name);
    visit("link", r.link);
    visit("dublinCore", r.dublinCore);
}

template <typename Visit>
void eachField(const Typ_RSS10Content& r, Visit&& visit) {
    visit("encoded", r.encoded);
}

template <typename Visit>
void eachField(const Typ_RSS10Item& r, Visit&& visit) {
    visit("title", r.title);
    visit("link", r.link);
    visit("description", r.description);
    visit("content", r.content);
    visit("dublinCore", r.dublinCore);
}

template <typename Visit>
void eachField(const Typ_RSS10Info& r, Visit&& visit) {
    visit("about", r.about);
    visit("title", r.title);
    visit("link", r.link);
    visit("description", r.description);
    visit("dublinCore", r.dublinCore);
    visit("syndication", r.syndication);
    visit("image", r.image);
    visit("textinput", r.textinput);
    visit("itemCount", r.itemCount);
    visit("items", r.items);
}

template <typename Visit>
void eachField(const Typ_RSS20CategoryList& r, Visit&& visit) {
    visit("nameCount", r.nameCount);
    visit("names", r.names);
    visit("domain", r.domain);
}

template <typename Visit>
void eachField(const Typ_RSS20Cloud& r, Visit&& visit) {
    visit("domain", r.domain);
    visit("port", r.port);
    visit("path", r.path);
    visit("registerProcedure", r.registerProcedure);
    visit("protocol", r.protocol);
}

template <typename Visit>
void eachField(const Typ_RSS20TextInput& r, Visit&& visit) {
    visit("title", r.title);
    visit("description", r.description);
    visit("name", r.name);
    visit("link", r.link);
}

template <typename Visit>
void eachField(const Typ_RSS20Item& r, Visit&& visit) {
    visit("title", r.title);
    visit("link", r.link);
    visit("description", r.description);
    visit("author", r.author);
    visit("comments", r.comments);
    visit("pubDate", r.pubDate);
    visit("enclosure", r.enclosure);
    visit("guid", r.guid);
    visit("source", r.source);
    visit("category", r.category);
}

template <typename Visit>
void eachField(const Typ_RSS20Info& r, Visit&& visit) {
    visit("title", r.title);
    visit("link", r.link);
    visit("description", r.description);
    visit("language", r.language);
    visit("copyright", r.copyright);
    visit("managingEditor", r.managingEditor);
    visit("webMaster", r.webMaster);
    visit("pubDate", r.pubDate);
    visit("lastBuildDate", r.lastBuildDate);
    visit("category", r.category);
    visit("generator", r.generator);
    visit("docs", r.docs);
    visit("cloud", r.cloud);
    visit("ttl", r.ttl);
    visit("image", r.image);
    visit("rating", r.rating);
    visit("textinput", r.textinput);
    visit("skipHours", r.skipHours);
    visit("skipDays", r.skipDays);
    visit("itemCount", r.itemCount);
    visit("items", r.items);
}

template <typename Visit>
void eachField(const Typ_AtomAttributes& r, Visit&& visit) {
    visit("version", r.version);
    visit("xmlns", r.xmlns);
    visit("xmlLang", r.xmlLang);
    visit("namespaceCount", r.namespaceCount);
    visit("namespacePrefix", r.namespacePrefix);
    visit("namespaceUri", r.namespaceUri);
}

template <typename Visit>
void eachField(const Typ_AtomHead& r, Visit&& visit) {
    visit("title", r.title);
    visit("linkCount", r.linkCount);
    visit("link", r.link);
    visit("introspection", r.introspection);
    visit("author", r.author);
    visit("contributorCount", r.contributorCount);
    visit("contributor", r.contributor);
    visit("categoryCount", r.categoryCount);
    visit("category", r.category);
    visit("tagline", r.tagline);
    visit("id", r.id);
    visit("generator", r.generator);
    visit("copyright", r.copyright);
    visit("info", r.info);
    visit("updated", r.updated);
    visit("modified", r.modified);
    visit("subtitle", r.subtitle);
    visit("rights", r.rights);
    visit("dcSubject", r.dcSubject);
}

template <typename Visit>
void eachField(const Typ_AtomContent& r, Visit&& visit) {
    visit("type", r.type);
    visit("src", r.src);
    visit("mode", r.mode);
    visit("text", r.text);
    visit("xmlAttributeCount", r.xmlAttributeCount);
    visit("xmlAttributeName", r.xmlAttributeName);
    visit("xmlAttributeValue", r.xmlAttributeValue);
}

template <typename Visit>
void eachField(const Typ_AtomEntry& r, Visit&& visit) {
    visit("attributes", r.attributes);
    visit("title", r.title);
    visit("linkCount", r.linkCount);
    visit("link", r.link);
    visit("edit", r.edit);
    visit("author", r.author);
    visit("contributorCount", r.contributorCount);
    visit("contributor", r.contributor);
    visit("id", r.id);
    visit("categoryCount", r.categoryCount);
    visit("category", r.category);
    visit("updated", r.updated);
    visit("created", r.created);
    visit("modified", r.modified);
    visit("issued", r.issued);
    visit("published", r.published);
    visit("summary", r.summary);
    visit("content", r.content);
    visit("copyright", r.copyright);
    visit("dcSubject", r.dcSubject);
}

template <typename Visit>
void eachField(const Typ_AtomInfo& r, Visit&& visit) {
    visit("feed", r.feed);
    visit("headPresent", r.headPresent);
    visit("head", r.head);
    visit("entryCount", r.entryCount);
    visit("entry", r.entry);
}

template <typename Record>
concept ObjectRecord = requires(const Record& record) { eachField(record, [](const char*, const auto&) {}); };

// ---- The JSON tree ------------------------------------------------------------------------------------

Json value(const std::u16string& text);
Json value(int32_t number);
Json value(bool flag);
Json value(const Typ_Text1& r);
Json value(const Typ_Text2& r);
Json value(const Typ_Text3& r);
Json value(const Typ_Text6& r);
template <std::size_t N>
Json value(const std::array<bool, N>& flags);
Json value(const std::vector<std::u16string>& texts);
template <typename Entry>
Json value(const RecordArray<Entry>& entries);
template <ObjectRecord Record>
Json value(const Record& record);

// Lone surrogates come out as U+FFFD, so the dump is always valid UTF-8.
Json value(const std::u16string& text) { return host::utf16ToUtf8(text); }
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

// Every entry held, not only those within the count: the dump shows the array as stored.
Json value(const std::vector<std::u16string>& entries) {
    Json list = Json::array();
    for (const std::u16string& entry : entries) list.push_back(value(entry));
    return list;
}

// Blank entries held without storage share one rendering.
template <typename Entry>
Json value(const RecordArray<Entry>& entries) {
    Json list = Json::array();
    std::optional<Json> blank;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries.isHeld(i)) {
            list.push_back(value(entries[i]));
            continue;
        }
        if (!blank) blank = value(RecordArray<Entry>::blank());
        list.push_back(*blank);
    }
    return list;
}

// Keys are added in field order; ordered_json keeps them so.
template <ObjectRecord Record>
Json value(const Record& record) {
    Json object = Json::object();
    eachField(record, [&](const char* name, const auto& field) { object[name] = value(field); });
    return object;
}

// ---- The printer --------------------------------------------------------------------------------------

// Writes the text nlohmann's dump(2) gives for the tree of a record, without making the tree of the
// arrays of records: those are written entry by entry, and the text of a blank entry is made once.
class Printer {
public:
    explicit Printer(std::ostream& out) : out_(out) {}

    template <ObjectRecord Record>
    void print(const Record& record, int depth) {
        out_ << '{';
        bool first = true;
        eachField(record, [&](const char* name, const auto& field) {
            if (!first) out_ << ',';
            first = false;
            newline(depth + 1);
            out_ << '"' << name << "\": ";
            print(field, depth + 1);
        });
        newline(depth);
        out_ << '}';
    }

    template <typename Entry>
    void print(const RecordArray<Entry>& entries, int depth) {
        if (entries.empty()) {
            out_ << "[]";
            return;
        }
        out_ << '[';
        std::optional<std::string> blank;
        for (size_t i = 0; i < entries.size(); ++i) {
            if (i > 0) out_ << ',';
            newline(depth + 1);
            if (entries.isHeld(i)) {
                print(entries[i], depth + 1);
                continue;
            }
            if (!blank) {
                std::ostringstream text;
                Printer(text).print(RecordArray<Entry>::blank(), depth + 1);
                blank = std::move(text).str();
            }
            out_ << *blank;
        }
        newline(depth);
        out_ << ']';
    }

    // Texts, numbers and the small arrays: nlohmann's own text, its line breaks indented to the depth.
    // A JSON string never holds a raw line break, so every one belongs to the layout.
    template <typename Field>
        requires(!ObjectRecord<Field>)
    void print(const Field& field, int depth) {
        const std::string text = value(field).dump(2, ' ', false, Json::error_handler_t::replace);
        size_t from = 0;
        for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', from)) {
            out_.write(text.data() + from, static_cast<std::streamsize>(at - from));
            newline(depth);
            from = at + 1;
        }
        out_.write(text.data() + from, static_cast<std::streamsize>(text.size() - from));
    }

private:
    void newline(int depth) {
        out_ << '\n';
        for (int i = 0; i < depth; ++i) out_ << "  ";
    }

    std::ostream& out_;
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
