// The RSS 2.0 parser, which also reads RSS 0.9x: walks the buffer position by position, asks the
// keyword recognizers what starts at each position and fills the document it is given. The walk is in
// rss20_parser.cpp, the element readers in rss20_readers.cpp, the scan of their start tags in
// rss20_scan.cpp.
//
// The element readers are public so that each can be exercised on its own. Each takes the position
// of the `<` of the start tag it reads, fills its field and reports where the walk goes on; a reader
// that finds no end leaves LngPara_End at LngPara_Start.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/records.hpp"
#include "scan/kept_elements.hpp"
#include "scan/scanner.hpp"

namespace rssex {

class Rss20Parser {
public:
    Rss20Parser(const Scanner& scan, Typ_RSS20Info& document);
    ~Rss20Parser();
    Rss20Parser(const Rss20Parser&) = delete;
    Rss20Parser& operator=(const Rss20Parser&) = delete;

    // Replaces the document with what the scanner's buffer holds. False when a run-time
    // failure cut the walk short; what was read until then stays in the document.
    bool parse();

    // A category element: its `domain` attribute and its value split at "/" into names.
    bool Fnc_ReadRSS20Category(const int32_t& LngPara_Start, Typ_RSS20CategoryList& TypPara_Category,
                               int32_t& LngPara_End);
    // A guid element: 1 its text, 2 its `isPermaLink` attribute.
    bool Fnc_ReadRSS20Guid(const int32_t& LngPara_Start, Typ_Text2& TypPara_Guid, int32_t& LngPara_End);
    // A source element: 1 its text, 2 its `url` attribute.
    bool Fnc_ReadRSS20Source(const int32_t& LngPara_Start, Typ_Text2& TypPara_Source, int32_t& LngPara_End);
    // The five attributes of a cloud start tag; LngPara_End is the tag's `>`.
    bool Fnc_ReadRSS20Cloud(const int32_t& LngPara_Start, Typ_RSS20Cloud& TypPara_Cloud, int32_t& LngPara_End);
    // The url, length and type attributes of an enclosure start tag; LngPara_End is the tag's `>`.
    bool Fnc_ReadRSS20Enclosure(const int32_t& LngPara_Start, Typ_Text3& TypPara_Enclosure, int32_t& LngPara_End);
    // The hours listed up to "</skipHours"; LngPara_End is the last byte of that end tag. Fails on an
    // hour element without digits or with a number beyond 32 bits, keeping the hours set before it.
    bool Fnc_ReadRSS20SkipHours(const int32_t& LngPara_Start, std::array<bool, 24>& BlnPara_SkipHours,
                                int32_t& LngPara_End);
    // The days listed up to "</skipDays" (0 Monday .. 6 Sunday); LngPara_End is the last byte of that
    // end tag.
    bool Fnc_ReadRSS20SkipDays(const int32_t& LngPara_Start, std::array<bool, 7>& BlnPara_SkipDays,
                               int32_t& LngPara_End);

    // Number of elements, upper and lower bound of a text array; all 0 for an absent (empty) one.
    // The arrays have one dimension: IntPara_Dimension 0 or 1 names it, any other fails with all 0.
    static bool Fnc_GetArrayBounds(const std::vector<std::u16string>& StrPara_Array, int32_t& LngPara_Count,
                                   int32_t& LngPara_Upper, int32_t& LngPara_Lower, const int16_t& IntPara_Dimension);

    // Which reader takes an element; Text is the scanner's element text reader.
    enum class Reader : uint8_t { Text, Category, Guid, Source, Cloud, Enclosure, SkipHours, SkipDays, Count };

private:
    struct WalkState;
    struct HourPairs;

    void walk();
    int32_t stepInChannel(int32_t p);
    int32_t stepInItem(int32_t p);
    template <typename Table, typename RecordOf>
    int32_t readElement(int32_t p, const Table& table, std::vector<EndTagName>& names, RecordOf recordOf,
                        ElementKeeper::Parent& kept);
    void closeItem();
    void closeOpenParents();

    int32_t readerEnd(Reader reader, int32_t start);
    int32_t contentReaderEnd(int32_t start);
    int32_t startTagReaderEnd(int32_t start);
    int32_t skipHoursEnd(int32_t start);
    int32_t skipDaysEnd(int32_t start);
    int32_t endTagAt(int32_t from, EndTagName& name);

    void deferRead(Reader reader, int32_t start);
    void completeItemReads();
    void completeChannelReads();
    std::optional<size_t> currentItemIndex() const;
    Typ_RSS20Item* currentItem();

    Scanner scan_;
    Typ_RSS20Info& document_;
    std::unique_ptr<WalkState> walk_;
    std::unique_ptr<HourPairs> hourPairs_;
};

}  // namespace rssex
