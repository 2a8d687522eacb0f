// JSON views of the feed records, as `rssex dump` prints them: one key per field, in field order;
// generic text records as arrays of their texts; growable arrays with every entry they hold,
// whatever their counts say; texts as UTF-8.
#pragma once

#include <nlohmann/json.hpp>
#include <ostream>

#include "core/records.hpp"

namespace rssex {

nlohmann::ordered_json toJson(const Typ_Text1& record);
nlohmann::ordered_json toJson(const Typ_Text2& record);
nlohmann::ordered_json toJson(const Typ_Text3& record);
nlohmann::ordered_json toJson(const Typ_Text6& record);

nlohmann::ordered_json toJson(const Typ_DublinCoreSubject& record);
nlohmann::ordered_json toJson(const Typ_DublinCore& record);
nlohmann::ordered_json toJson(const Typ_Syndication& record);
nlohmann::ordered_json toJson(const Typ_RSS10Image& record);
nlohmann::ordered_json toJson(const Typ_RSS10TextInput& record);
nlohmann::ordered_json toJson(const Typ_RSS10Content& record);
nlohmann::ordered_json toJson(const Typ_RSS10Item& record);
nlohmann::ordered_json toJson(const Typ_RSS10Info& record);

nlohmann::ordered_json toJson(const Typ_RSS20CategoryList& record);
nlohmann::ordered_json toJson(const Typ_RSS20Cloud& record);
nlohmann::ordered_json toJson(const Typ_RSS20TextInput& record);
nlohmann::ordered_json toJson(const Typ_RSS20Item& record);
nlohmann::ordered_json toJson(const Typ_RSS20Info& record);

nlohmann::ordered_json toJson(const Typ_AtomAttributes& record);
nlohmann::ordered_json toJson(const Typ_AtomHead& record);
nlohmann::ordered_json toJson(const Typ_AtomContent& record);
nlohmann::ordered_json toJson(const Typ_AtomEntry& record);
nlohmann::ordered_json toJson(const Typ_AtomInfo& record);

// Writes the tree toJson(record) gives, laid out as its dump(2) except that each entry of an array of
// records is one line, written as dump() writes it. It goes entry by entry instead of through a tree of
// the whole document, which for a file of a million bare entries would take gigabytes. `depth` is the
// indent level the record's own brace stands at.
void printJson(std::ostream& out, const Typ_RSS10Info& record, int depth);
void printJson(std::ostream& out, const Typ_RSS20Info& record, int depth);
void printJson(std::ostream& out, const Typ_AtomInfo& record, int depth);

}  // namespace rssex
