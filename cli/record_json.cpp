#include "record_json.hpp"

#include <array>
#include <optional>
#include <vector>

#include "host.hpp"

namespace rssex {

namespace {

using Json = nlohmann::ordered_json;

// Lone surrogates come out as U+FFFD, so the dump is always valid UTF-8.
Json value(const std::u16string& text) { return host::utf16ToUtf8(text); }
Json value(int32_t number) { return number; }
Json value(bool flag) { return flag; }

template <typename Record>
Json value(const Record& record) {
    return toJson(record);
}

// Every entry held, not only those within the count: the dump shows the array as stored.
template <typename Entry>
Json value(const std::vector<Entry>& entries) {
    Json list = Json::array();
    for (const Entry& entry : entries) list.push_back(value(entry));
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

template <std::size_t N>
Json value(const std::array<bool, N>& flags) {
    Json list = Json::array();
    for (bool flag : flags) list.push_back(flag);
    return list;
}

template <typename... Texts>
Json texts(const Texts&... parts) {
    Json list = Json::array();
    (list.push_back(value(parts)), ...);
    return list;
}

}  // namespace

// Keys are added in field order; ordered_json keeps them so.
#define RSSEX_FIELD(json, record, name) json[#name] = value(record.name)

Json toJson(const Typ_Text1& r) { return texts(r.text1); }
Json toJson(const Typ_Text2& r) { return texts(r.text1, r.text2); }
Json toJson(const Typ_Text3& r) { return texts(r.text1, r.text2, r.text3); }
Json toJson(const Typ_Text6& r) { return texts(r.text1, r.text2, r.text3, r.text4, r.text5, r.text6); }

Json toJson(const Typ_DublinCoreSubject& r) {
    Json j = Json::object();
    RSSEX_FIELD(j, r, value);
    RSSEX_FIELD(j, r, topic);
    return j;
}

Json toJson(const Typ_DublinCore& r) {
    Json j = Json::object();
    RSSEX_FIELD(j, r, title);
    RSSEX_FIELD(j, r, creator);
    RSSEX_FIELD(j, r, subjectCount);
    RSSEX_FIELD(j, r, subjects);
    RSSEX_FIELD(j, r, description);
    RSSEX_FIELD(j, r, publisher);
    RSSEX_FIELD(j, r, contributor);
    RSSEX_FIELD(j, r, date);
    RSSEX_FIELD(j, r, type);
    RSSEX_FIELD(j, r, format);
    RSSEX_FIELD(j, r, identifier);
    RSSEX_FIELD(j, r, source);
    RSSEX_FIELD(j, r, language);
    RSSEX_FIELD(j, r, relation);
    RSSEX_FIELD(j, r, coverage);
    RSSEX_FIELD(j, r, rights);
    return j;
}

Json toJson(const Typ_Syndication& r) {
    Json j = Json::object();
    RSSEX_FIELD(j, r, updatePeriod);
    RSSEX_FIELD(j, r, updateFrequency);
    RSSEX_FIELD(j, r, updateBase);
    return j;
}

Json toJson(const Typ_RSS10Image& r) {
    Json j = Json::object();
    RSSEX_FIELD(j, r, title);
    RSSEX_FIELD(j, r, url);
    RSSEX_FIELD(j, r, link);
    RSSEX_FIELD(j, r, dublinCore);
    return j;
}

Json toJson(const Typ_RSS10TextInput& r) {
    Json j = Json::object();
    RSSEX_FIELD(j, r, about);
    RSSEX_FIELD(j, r, title);
    RSSEX_FIELD(j, r, description);
    RSSEX_FIELD(j, r, name);
    RSSEX_FIELD(j, r, link);
    RSSEX_FIELD(j, r, dublinCore);
    return j;
}

Json toJson(const Typ_RSS10Content& r) {
    Json j = Json::object();
    RSSEX_FIELD(j, r, encoded);
    return j;
}

Json toJson(const Typ_RSS10Item& r) {
    Json j = Json::object();
    RSSEX_FIELD(j, r, title);
    RSSEX_FIELD(j, r, link);
    RSSEX_FIELD(j, r, description);
    RSSEX_FIELD(j, r, content);
    RSSEX_FIELD(j, r, dublinCore);
    return j;
}

Json toJson(const Typ_RSS10Info& r) {
    Json j = Json::object();
    RSSEX_FIELD(j, r, about);
    RSSEX_FIELD(j, r, title);
    RSSEX_FIELD(j, r, link);
    RSSEX_FIELD(j, r, description);
    RSSEX_FIELD(j, r, dublinCore);
    RSSEX_FIELD(j, r, syndication);
    RSSEX_FIELD(j, r, image);
    RSSEX_FIELD(j, r, textinput);
    RSSEX_FIELD(j, r, itemCount);
    RSSEX_FIELD(j, r, items);
    return j;
}

Json toJson(const Typ_RSS20CategoryList& r) {
    Json j = Json::object();
    RSSEX_FIELD(j, r, nameCount);
    RSSEX_FIELD(j, r, names);
    RSSEX_FIELD(j, r, domain);
    return j;
}

Json toJson(const Typ_RSS20Cloud& r) {
    Json j = Json::object();
    RSSEX_FIELD(j, r, domain);
    RSSEX_FIELD(j, r, port);
    RSSEX_FIELD(j, r, path);
    RSSEX_FIELD(j, r, registerProcedure);
    RSSEX_FIELD(j, r, protocol);
    return j;
}

Json toJson(const Typ_RSS20TextInput& r) {
    Json j = Json::object();
    RSSEX_FIELD(j, r, title);
    RSSEX_FIELD(j, r, description);
    RSSEX_FIELD(j, r, name);
    RSSEX_FIELD(j, r, link);
    return j;
}

Json toJson(const Typ_RSS20Item& r) {
    Json j = Json::object();
    RSSEX_FIELD(j, r, title);
    RSSEX_FIELD(j, r, link);
    RSSEX_FIELD(j, r, description);
    RSSEX_FIELD(j, r, author);
    RSSEX_FIELD(j, r, comments);
    RSSEX_FIELD(j, r, pubDate);
    RSSEX_FIELD(j, r, enclosure);
    RSSEX_FIELD(j, r, guid);
    RSSEX_FIELD(j, r, source);
    RSSEX_FIELD(j, r, category);
    return j;
}

Json toJson(const Typ_RSS20Info& r) {
    Json j = Json::object();
    RSSEX_FIELD(j, r, title);
    RSSEX_FIELD(j, r, link);
    RSSEX_FIELD(j, r, description);
    RSSEX_FIELD(j, r, language);
    RSSEX_FIELD(j, r, copyright);
    RSSEX_FIELD(j, r, managingEditor);
    RSSEX_FIELD(j, r, webMaster);
    RSSEX_FIELD(j, r, pubDate);
    RSSEX_FIELD(j, r, lastBuildDate);
    RSSEX_FIELD(j, r, category);
    RSSEX_FIELD(j, r, generator);
    RSSEX_FIELD(j, r, docs);
    RSSEX_FIELD(j, r, cloud);
    RSSEX_FIELD(j, r, ttl);
    RSSEX_FIELD(j, r, image);
    RSSEX_FIELD(j, r, rating);
    RSSEX_FIELD(j, r, textinput);
    RSSEX_FIELD(j, r, skipHours);
    RSSEX_FIELD(j, r, skipDays);
    RSSEX_FIELD(j, r, itemCount);
    RSSEX_FIELD(j, r, items);
    return j;
}

Json toJson(const Typ_AtomAttributes& r) {
    Json j = Json::object();
    RSSEX_FIELD(j, r, version);
    RSSEX_FIELD(j, r, xmlns);
    RSSEX_FIELD(j, r, xmlLang);
    RSSEX_FIELD(j, r, namespaceCount);
    RSSEX_FIELD(j, r, namespacePrefix);
    RSSEX_FIELD(j, r, namespaceUri);
    return j;
}

Json toJson(const Typ_AtomHead& r) {
    Json j = Json::object();
    RSSEX_FIELD(j, r, title);
    RSSEX_FIELD(j, r, linkCount);
    RSSEX_FIELD(j, r, link);
    RSSEX_FIELD(j, r, introspection);
    RSSEX_FIELD(j, r, author);
    RSSEX_FIELD(j, r, contributorCount);
    RSSEX_FIELD(j, r, contributor);
    RSSEX_FIELD(j, r, categoryCount);
    RSSEX_FIELD(j, r, category);
    RSSEX_FIELD(j, r, tagline);
    RSSEX_FIELD(j, r, id);
    RSSEX_FIELD(j, r, generator);
    RSSEX_FIELD(j, r, copyright);
    RSSEX_FIELD(j, r, info);
    RSSEX_FIELD(j, r, updated);
    RSSEX_FIELD(j, r, modified);
    RSSEX_FIELD(j, r, subtitle);
    RSSEX_FIELD(j, r, rights);
    RSSEX_FIELD(j, r, dcSubject);
    return j;
}

Json toJson(const Typ_AtomContent& r) {
    Json j = Json::object();
    RSSEX_FIELD(j, r, type);
    RSSEX_FIELD(j, r, src);
    RSSEX_FIELD(j, r, mode);
    RSSEX_FIELD(j, r, text);
    RSSEX_FIELD(j, r, xmlAttributeCount);
    RSSEX_FIELD(j, r, xmlAttributeName);
    RSSEX_FIELD(j, r, xmlAttributeValue);
    return j;
}

Json toJson(const Typ_AtomEntry& r) {
    Json j = Json::object();
    RSSEX_FIELD(j, r, attributes);
    RSSEX_FIELD(j, r, title);
    RSSEX_FIELD(j, r, linkCount);
    RSSEX_FIELD(j, r, link);
    RSSEX_FIELD(j, r, edit);
    RSSEX_FIELD(j, r, author);
    RSSEX_FIELD(j, r, contributorCount);
    RSSEX_FIELD(j, r, contributor);
    RSSEX_FIELD(j, r, id);
    RSSEX_FIELD(j, r, categoryCount);
    RSSEX_FIELD(j, r, category);
    RSSEX_FIELD(j, r, updated);
    RSSEX_FIELD(j, r, created);
    RSSEX_FIELD(j, r, modified);
    RSSEX_FIELD(j, r, issued);
    RSSEX_FIELD(j, r, published);
    RSSEX_FIELD(j, r, summary);
    RSSEX_FIELD(j, r, content);
    RSSEX_FIELD(j, r, copyright);
    RSSEX_FIELD(j, r, dcSubject);
    return j;
}

Json toJson(const Typ_AtomInfo& r) {
    Json j = Json::object();
    RSSEX_FIELD(j, r, feed);
    RSSEX_FIELD(j, r, headPresent);
    RSSEX_FIELD(j, r, head);
    RSSEX_FIELD(j, r, entryCount);
    RSSEX_FIELD(j, r, entry);
    return j;
}

#undef RSSEX_FIELD

}  // namespace rssex
