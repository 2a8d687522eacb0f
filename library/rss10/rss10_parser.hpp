// The RSS 1.0 (RDF) parser: one forward pass over the buffer with a small state machine that fills
// an RSS 1.0 document. It builds no tree; at each `<` it asks the keyword
// recognizers what starts there and takes texts out with the scanner's readers. Module elements are
// recognised by the prefixes learned from the root element.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/records.hpp"
#include "rss10/prefixes.hpp"
#include "scan/kept_elements.hpp"
#include "scan/scanner.hpp"

namespace rssex {

// Where a pattern next starts from a position. A search is a pure function of its start, so the last
// one is remembered (as the ScanIndex remembers its own): asking at growing positions costs one pass
// over the buffer in all, asking again inside a stretch already searched costs nothing, and a file
// without the pattern is searched once. Only the stretches a parse asks about are searched at all.
class OccurrenceIndex {
public:
    // `startsAt(p)` tells whether the pattern starts at the `<` at p; it is asked only where the byte
    // after the `<` matches `second` (letters in either case), which most `<` do not.
    OccurrenceIndex(ByteView bytes, char second, std::function<bool(int32_t)> startsAt)
        : bytes_(bytes), second_(static_cast<uint8_t>(second)), startsAt_(std::move(startsAt)) {}
    // The first occurrence at or after `from`, or -1.
    int32_t nextFrom(int32_t from);

private:
    int32_t search(int32_t from, int32_t to) const;  // the first occurrence in [from, to), or -1

    ByteView bytes_;
    uint8_t second_;
    std::function<bool(int32_t)> startsAt_;
    bool known_ = false;
    int32_t searchedFrom_ = -1;  // the start of the remembered search ...
    int32_t found_ = -1;         // ... and its answer
};

class Rss10Parser {
public:
    // Reads the scanner's buffer into `document`, learning the module prefixes into `namespaces`. The
    // prefixes are taken from the table when a reader first needs them, so one parser serves one
    // buffer.
    Rss10Parser(const Scanner& scan, Rss10Namespaces& namespaces, Typ_RSS10Info& document)
        : scan_(scan), namespaces_(namespaces), document_(document) {}

    // Replaces the document with the one in the buffer. true when the scan reached the end of the
    // buffer; false when it stopped early (the document keeps what was read).
    bool parse();

    // One Dublin Core element at the `<` at LngPara_Pos, into TypPara_DublinCore: true when one
    // started there; LngPara_Pos is then where its reading ended.
    bool Fnc_ParseDublinCore(int32_t& LngPara_Pos, Typ_DublinCore& TypPara_DublinCore);
    // One dc:subject, plain or structured (rdf:Description with taxo:topic and rdf:value), whose
    // start tag begins at LngPara_Pos.
    bool Fnc_ParseDublinCoreSubject(const int32_t& LngPara_Pos, Typ_DublinCoreSubject& TypPara_Subject,
                                    int32_t& LngPara_End);
    // The verbatim text of a content:encoded element whose content begins at LngPara_Start.
    bool Fnc_GetContentEncoded(const int32_t& LngPara_Start, std::u16string& StrPara_Text, int32_t& LngPara_End);

private:
    enum class Phase { SeekingChannel, InChannel, AfterChannel };
    using Recognizer = bool (Scanner::*)(const int32_t&) const;

    // What the subject reader looks for, found in one pass over the buffer once per parse (a pass that
    // looks for all three at each `<` costs less than a search for each: a feed without values or
    // topics would be searched to its end for each).
    struct SubjectMarks {
        EndTagName endTagName{""};         // Dublin Core prefix + ":subject"
        int32_t topicEqualsSign = 0;       // offset of the `=` in a topic start
        std::vector<int32_t> valueStarts;  // `<rdf:value`
        std::vector<int32_t> topicStarts;  // `<` taxonomy prefix `:topic rdf:resource="`
        std::vector<int32_t> endTags;      // `</` Dublin Core prefix `:subject`
        // Where each of the three was last answered.
        size_t valueCursor = 0, topicCursor = 0, endTagCursor = 0;
    };

    void resetScan();
    // Each step reads at `pos` and leaves `pos` on the last byte it consumed; false stops the scan.
    bool step(int32_t& pos);
    void readChannelStartTag(int32_t& pos);
    bool readChannelElement(int32_t& pos);
    bool readSyndication(int32_t& pos);
    bool readItemList(int32_t& pos);
    void closeChannel();
    void readAfterChannel(int32_t& pos);
    void readItemElement(int32_t& pos);
    void readImageElement(int32_t& pos);
    void startTextinput(int32_t& pos);
    void readTextinputElement(int32_t& pos);
    bool readItemContent(int32_t& pos, Typ_RSS10Item& item, ElementKeeper::Parent& kept);
    bool readDublinCore(int32_t& pos, Typ_DublinCore& target, ElementKeeper::Parent* kept = nullptr);
    bool readChild(int32_t& pos, Recognizer tag, EndTagName& name, RecordText& field, ElementKeeper::Parent& kept,
                   size_t fieldNumber);
    bool keepUnknown(int32_t& pos, ElementKeeper::Parent& kept);
    void closeItem();
    void closeOpenParents();
    Typ_DublinCoreSubject readSubject(int32_t start, int32_t& end);
    void readContentEncoded(int32_t start, std::u16string& text, int32_t& end);
    bool isListedItem(int32_t index) const;

    std::vector<EndTagName>& dublinCoreNames();
    SubjectMarks& subjectMarks();
    OccurrenceIndex& contentEndTags();

    Scanner scan_;
    Rss10Namespaces& namespaces_;
    Typ_RSS10Info& document_;

    // Scan state of one parse.
    Phase phase_ = Phase::SeekingChannel;
    bool channelTagOpen_ = false;
    bool channelAboutRead_ = false;
    bool inItems_ = false;
    int32_t listedItems_ = 0;
    RecordArray<Typ_RSS10Item>::Spare spareItem_;  // where an item without storage is filled first
    bool storedText_ = false;  // the last element reader stored a text that is not empty, or a subject
    bool inItem_ = false;
    bool inImage_ = false;
    bool inTextinput_ = false;
    int32_t itemsSeen_ = 0;
    bool textinputAboutRead_ = false;
    // What each open parent keeps beyond its fields.
    std::optional<ElementKeeper> keeper_;
    ElementKeeper::Parent channelKept_, itemKept_, imageKept_, textinputKept_;
    bool rootSeen_ = false;
    std::vector<EndTagName> syndicationNames_;  // prefix + ":updatePeriod", ...
    // The end tags of the plain children and of rdf:value, spelled once.
    struct ChildNames {
        EndTagName title{"title"}, link{"link"}, description{"description"}, url{"url"}, name{"name"},
            rdfValue{"rdf:value"};
    };
    ChildNames names_;

    // Built from the prefixes on first use.
    std::optional<std::vector<EndTagName>> dublinCoreNames_;  // prefix + ":title", ...
    std::optional<SubjectMarks> subjectMarks_;
    std::optional<OccurrenceIndex> contentEndTags_;
};

}  // namespace rssex
