// The Atom parser: one forward walk over the buffer that asks, at every `<`, which structure tag
// (feed, head, entry, author, contributor) or element start tag stands there, and stores what the
// readers find in the head or in the current entry. Elements it does not know are not skipped as
// units: the walk passes through them, so known elements nested inside are still found. Comments,
// CDATA sections and processing instructions are passed over whole, by the pre-pass and the walk.
//
// Where values go depends on the shape of the file: before the walk, a pre-pass counts the bare
// entry start tags (each one is an entry, whether the walk ever enters it or not) and notes whether a
// `<head>` occurs anywhere. In a feed with a head element only what stands inside it belongs to the
// head; without one, everything outside the entries does.
#include "atom/atom_parser.hpp"

#include <algorithm>
#include <cstring>
#include <optional>

#include "scan/markup.hpp"
#include "scan/scanner.hpp"

namespace rssex {
namespace {

using markup::kNoPosition;

enum class RootKind { None, Feed, Entry };

RootKind rootKindOf(int16_t atomRootKind) {
    switch (atomRootKind) {
        case 1: return RootKind::Feed;
        case 2: return RootKind::Entry;
        default: return RootKind::None;
    }
}

// An entry start tag that is closed: `<entry>`, `<entry/>`, or `<entry` with attributes (`xml:lang`,
// `xmlns`, ...). The first, as most stand, is told by its bytes alone.
markup::StartTag entryStartAt(ByteView bytes, int32_t p) {
    static constexpr PackedPattern kEntry = packedPattern("<entry>");
    if (spellsAt(bytes, p, "<entry>", kEntry) == Spelled::Yes) return {.named = true, .end = p + 6};
    return markup::startTagNamed(bytes, p, "entry");
}

// The shape of the file as the pre-pass sees it: every byte outside comments, CDATA sections and
// processing instructions, inside texts too.
struct Shape {
    int32_t entryCount = 0;
    bool headFound = false;
};

Shape feedShape(const Scanner& lib) {
    Shape shape;
    const ByteView bytes = lib.bytes();
    for (int32_t p = nextLessThan(bytes, 0); p >= 0 && p <= bytes.length - 6; p = nextLessThan(bytes, p + 1)) {
        if (const int32_t opaque = markup::opaqueEnd(bytes, p); opaque != kNoPosition) {
            p = opaque;
            continue;
        }
        const uint8_t letter = static_cast<uint8_t>(bytes.data[p + 1] | 0x20);  // folded to lower case
        if (letter == 'h' && lib.Fnc_IsTagHead(p, kOpeningTag)) shape.headFound = true;
        if (letter != 'e') continue;
        // The walk passes over an entry's start tag whole; so does the count.
        if (const markup::StartTag entry = entryStartAt(bytes, p); entry.found()) {
            ++shape.entryCount;
            p = entry.end;
        }
    }
    return shape;
}

// Grows an array of a record by one element at index `count` and counts it.
template <typename Element>
void appendAtCount(RecordArray<Element>& array, int32_t& count, Element&& element) {
    const size_t at = static_cast<size_t>(std::max(count, 0));
    array.resize(at);
    array.push_back(std::move(element));
    count = static_cast<int32_t>(at) + 1;
}

// The end tags of the elements whose texts the walk reads, spelled once per walk.
struct TextElementNames {
    EndTagName title{"title"}, id{"id"}, updated{"updated"}, modified{"modified"}, copyright{"copyright"},
        tagline{"tagline"}, generator{"generator"}, info{"info"}, subtitle{"subtitle"}, rights{"rights"},
        created{"created"}, issued{"issued"}, published{"published"}, summary{"summary"}, content{"content"},
        name{"name"}, uri{"uri"}, email{"email"};
};

// One walk over the buffer, filling `document`.
class AtomWalk {
public:
    AtomWalk(AtomParser& parser, const Scanner& lib, Typ_AtomInfo& document, RootKind root, bool headFound)
        : parser_(parser), scan_(lib), bytes_(lib.bytes()), doc_(document), root_(root), headFound_(headFound) {}

    // Throws when a run-time failure stops the walk.
    void run() {
        for (int32_t from = 0; from <= bytes_.length - 1; from = pos_ + 1) {
            // Every structure tag and element start tag begins with `<`; no other position can
            // change anything.
            const int32_t next = nextLessThan(bytes_, from);
            if (next < 0) break;
            goTo(next);
            if (const int32_t opaque = markup::opaqueEnd(bytes_, pos_); opaque != kNoPosition) {
                goTo(opaque);
                continue;
            }
            if (!structureStep()) break;
            elementStep();
        }
        storeDeferredContent();
    }

    // A content element whose start tag is never closed is stored at the end of the walk, see
    // readContent.
    void storeDeferredContent() {
        if (!deferred_) return;
        const DeferredContent deferred = *deferred_;
        deferred_.reset();
        Typ_AtomContent content;
        int32_t end = deferred.start;
        parser_.Fnc_ReadAtomContentAttributes(deferred.start, content, end);
        content.text = deferred.text;
        if (Typ_AtomEntry* entry = entryAt(deferred.entryIndex)) entry->content = std::move(content);
    }

private:
    struct DeferredContent {
        int32_t entryIndex;
        int32_t start;
        std::u16string text;
    };

    // The byte after the `<` at the walk's position, letters in lower case (0 past the end). Every
    // keyword fixes it, so a recognizer is asked only where it can match; it still decides. Asked a
    // dozen times at every `<`, so it is found once for each position the walk goes to.
    uint8_t after() const { return after_; }

    static uint8_t lowerCase(uint8_t byte) {
        return byte >= 'A' && byte <= 'Z' ? static_cast<uint8_t>(byte + ('a' - 'A')) : byte;
    }

    void goTo(int32_t pos) {
        pos_ = pos;
        after_ = pos < 0 || pos + 1 >= bytes_.length ? 0 : lowerCase(bytes_.data[pos + 1]);
    }

    // The walk only moves forward: a reader that answers a position before the current one (the
    // text of a title whose start tag is never closed starts before the `<`) would otherwise make
    // the walk read the same tag again forever.
    void moveTo(int32_t end) {
        if (end > pos_) goTo(end);
    }

    // The start tag holding `start` ends with the `>` right after it, and the scan index already knows
    // that no end tag of `name` follows: the element text is empty and the read ends at `start`, as
    // the full read finds at greater cost. A walk over elements without end tags meets one at every
    // step.
    bool knownToBeEmpty(int32_t start, EndTagName& name) const {
        return start >= 0 && int64_t{start} + 2 < bytes_.length && bytes_.data[start + 1] == '>' &&
               scan_.index().remembersNoEndTag(bytes_, start + 2, name);
    }

    // The element text read from `start` (inside the start tag); the walk continues at its end.
    [[gnu::always_inline]] std::u16string readText(int32_t start, EndTagName& name) {
        std::u16string text;
        if (knownToBeEmpty(start, name)) {
            moveTo(start);
            return text;
        }
        int32_t end = start;
        scan_.Fnc_GetElementText(start, name, text, end);
        moveTo(end);
        return text;
    }

    // Direct reads start on the last letter of the element name.
    std::u16string readTextAfterName(EndTagName& name) {
        return readText(pos_ + static_cast<int32_t>(name.bytes().size()), name);
    }
    // The same into a field, which an empty text leaves untouched when it is empty already: a walk
    // over elements without ends reads one empty text after another.
    void readTextAfterName(EndTagName& name, RecordText& field) {
        const int32_t start = pos_ + static_cast<int32_t>(name.bytes().size());
        if (knownToBeEmpty(start, name)) {
            field.clear();
            moveTo(start);
            return;
        }
        int32_t end = start;
        scan_.Fnc_GetElementText(start, name, field, end);
        moveTo(end);
    }

    Typ_AtomEntry* entryAt(int32_t index) {
        if (index < 0 || static_cast<size_t>(index) >= doc_.entry.size()) return nullptr;
        return &doc_.entry[static_cast<size_t>(index)];
    }

    // ---- Structure ----------------------------------------------------------------------------

    // False when the walk ends here (the end tag of an entry document).
    bool structureStep() {
        switch (root_) {
            case RootKind::Feed: feedStructure(); return true;
            case RootKind::Entry: return entryDocumentStructure();
            case RootKind::None: return true;
        }
        return true;
    }

    void feedStructure() {
        if (!feedSeen_) {
            if (after() == 'f' && scan_.Fnc_IsTagFeed(pos_, kOpeningTag)) {
                int32_t end = pos_;
                parser_.Fnc_ReadAtomAttributes(pos_, doc_.feed, end);
                moveTo(end);
                feedSeen_ = true;
            }
            return;
        }
        // Nothing stops at the feed end tag: whatever follows it is read like the rest.
        if (after() == '/' && scan_.Fnc_IsTagFeed(pos_, kClosingTag)) return;
        if (!inHead_ && after() == 'h' && scan_.Fnc_IsTagHead(pos_, kOpeningTag)) {
            inHead_ = true;
            goTo(pos_ + 6);
        }
        if (inHead_ && after() == '/' && scan_.Fnc_IsTagHead(pos_, kClosingTag)) inHead_ = false;
        // An entry's attributes (`xml:lang` and the like) go to its record; `<entry/>` is an entry
        // with nothing in it.
        if (!inEntry_ && after() == 'e') {
            if (const markup::StartTag entry = entryStartAt(bytes_, pos_); entry.found()) {
                if (entry.hasAttributes) {
                    int32_t end = pos_;
                    if (Typ_AtomEntry* record = entryAt(entryIndex_))
                        parser_.Fnc_ReadAtomAttributes(pos_, record->attributes, end);
                }
                goTo(entry.end + 1);
                if (entry.empty)
                    leaveEntry();
                else
                    inEntry_ = true;
            }
        }
        if (inEntry_ && after() == '/' && scan_.Fnc_IsTagEntry(pos_, kClosingTag)) {
            inEntry_ = false;
            leaveEntry();
        }
    }

    // A finished entry is packed: a feed holds thousands, each with a few of its many fields.
    void leaveEntry() {
        if (entryIndex_ >= 0 && static_cast<size_t>(entryIndex_) < doc_.entry.size())
            doc_.entry.pack(static_cast<size_t>(entryIndex_), spareEntry_);
        ++entryIndex_;
    }

    bool entryDocumentStructure() {
        if (!inEntry_ && after() == 'e' && scan_.Fnc_IsTagEntry(pos_, kOpeningTag)) {
            int32_t end = pos_;
            if (Typ_AtomEntry* entry = entryAt(0)) parser_.Fnc_ReadAtomAttributes(pos_, entry->attributes, end);
            moveTo(end);
            inEntry_ = true;
        }
        return !(inEntry_ && after() == '/' && scan_.Fnc_IsTagEntry(pos_, kClosingTag));
    }

    // ---- Elements -----------------------------------------------------------------------------

    void elementStep() {
        const bool started = root_ != RootKind::Feed || feedSeen_;
        const bool headContext = started && (headFound_ ? inHead_ : !inEntry_);
        const bool entryContext = started && inEntry_;
        if (headContext) {
            commonElements(doc_.head);
            headElements(doc_.head);
        } else if (entryContext) {
            // Every element test starts on a `<`; elsewhere the entry is not even looked at, so an
            // entry nothing is read into keeps its slot without storage.
            if (pos_ >= bytes_.length || bytes_.data[pos_] != '<') return;
            if (entryIndex_ < 0 || static_cast<size_t>(entryIndex_) >= doc_.entry.size()) return;
            doc_.entry.update(static_cast<size_t>(entryIndex_), spareEntry_, [this](Typ_AtomEntry& entry) {
                found_ = false;
                commonElements(entry);
                entryElements(entry);
                return found_;  // nothing is stored where no element was found
            });
        }
    }

    // An element start tag stands at the walk's position: `initial` is the byte after its `<`, and the
    // recognizer decides. Each answer yes is noted in found_.
    // Asked a dozen times at every `<`, where most answers come from the first comparison: inline, so
    // that the others cost nothing more.
    [[gnu::always_inline]] bool at(uint8_t initial, bool (Scanner::*isTag)(const int32_t&) const) {
        return noted(after() == initial && (scan_.*isTag)(pos_));
    }
    [[gnu::always_inline]] bool at(uint8_t initial, bool (Scanner::*isTag)(const int32_t&, const int32_t&) const,
                                   int32_t mode) {
        return noted(after() == initial && (scan_.*isTag)(pos_, mode));
    }
    [[gnu::always_inline]] bool noted(bool found) {
        found_ = found_ || found;
        return found;
    }

    // The elements a head and an entry share, in the order they are tried.
    template <typename Target>
    void commonElements(Target& target) {
        if (at('t', &Scanner::Fnc_IsTagTitle))
            target.title = readTypedText(pos_, &AtomParser::Fnc_ReadTitleType, names_.title);
        if (at('l', &Scanner::Fnc_IsTagLink)) {
            Typ_Text6 link;
            int32_t end = pos_;
            parser_.Fnc_ReadAtomLink(pos_, link, end);
            appendAtCount(target.link, target.linkCount, std::move(link));
            moveTo(end);
        }
        authorBlock(target);
        contributorBlock(target);
        if (at('i', &Scanner::Fnc_IsTagId)) readTextAfterName(names_.id, target.id.text1);
        if (at('c', &Scanner::Fnc_IsTagCategory)) {
            Typ_Text3 category;
            int32_t end = pos_;
            parser_.Fnc_ReadAtomCategory(pos_ + 9, category, end);
            appendAtCount(target.category, target.categoryCount, std::move(category));
            moveTo(end);
        }
        if (at('u', &Scanner::Fnc_IsTagUpdated)) readTextAfterName(names_.updated, target.updated);
        if (at('m', &Scanner::Fnc_IsTagModified)) readTextAfterName(names_.modified, target.modified);
        if (at('c', &Scanner::Fnc_IsTagCopyright))
            target.copyright = readTypedText(pos_ + 10, &AtomParser::Fnc_ReadCopyrightType, names_.copyright);
        if (noted(parser_.atomDcDeclared() && after() == lowerCase(parser_.atomDcPrefixBytes().front()) &&
                  parser_.Fnc_IsTagAtomDcSubject(pos_))) {
            // The prefix is learned once per parse and never changes after that.
            if (!dcSubjectName_) dcSubjectName_ = Scanner::endTagName(parser_.atomDcPrefix() + u":subject");
            const int32_t lastLetter = pos_ + static_cast<int32_t>(parser_.atomDcPrefixBytes().size()) + 8;
            target.dcSubject = readText(lastLetter, *dcSubjectName_);
        }
    }

    void headElements(Typ_AtomHead& head) {
        if (at('i', &Scanner::Fnc_IsTagIntrospection)) {
            int32_t end = pos_;
            parser_.Fnc_ReadIntrospectionHref(pos_ + 14, head.introspection.text1, end);  // the walk stays put
        }
        if (at('t', &Scanner::Fnc_IsTagTagline)) readTextAfterName(names_.tagline, head.tagline.text1);
        if (at('g', &Scanner::Fnc_IsTagGenerator)) {
            Typ_Text3 generator;
            int32_t end = pos_;
            parser_.Fnc_ReadAtomGenerator(pos_ + 10, generator, end);
            generator.text3 = readText(end - 1, names_.generator);
            head.generator = std::move(generator);
        }
        if (at('i', &Scanner::Fnc_IsTagInfo)) readTextAfterName(names_.info, head.info.text1);
        if (at('s', &Scanner::Fnc_IsTagSubtitle)) readTextAfterName(names_.subtitle, head.subtitle.text1);
        if (at('r', &Scanner::Fnc_IsTagRights)) readTextAfterName(names_.rights, head.rights.text1);
    }

    void entryElements(Typ_AtomEntry& entry) {
        if (at('e', &Scanner::Fnc_IsTagEdit)) {
            int32_t end = pos_;
            parser_.Fnc_ReadEditHref(pos_ + 5, entry.edit.text1, end);
            moveTo(end);
        }
        if (at('c', &Scanner::Fnc_IsTagCreated)) readTextAfterName(names_.created, entry.created);
        if (at('i', &Scanner::Fnc_IsTagIssued)) readTextAfterName(names_.issued, entry.issued);
        if (at('p', &Scanner::Fnc_IsTagPublished)) readTextAfterName(names_.published, entry.published);
        if (at('s', &Scanner::Fnc_IsTagSummary))
            entry.summary = readTypedText(pos_ + 8, &AtomParser::Fnc_ReadSummaryType, names_.summary);
        if (at('c', &Scanner::Fnc_IsTagContent)) readContent(pos_ + 8);
    }

    // An element with a type attribute is read in two steps, so that a `/` inside the attribute
    // value (`type="text/html"`) does not make the element count as empty: the attribute first, then
    // the text from the byte before the `>` that closes the start tag.
    using TypeReader = bool (AtomParser::*)(const int32_t&, RecordText&, int32_t&);
    // A start tag that `>` closes right after the name (`<title>`, as most are) has no type to read.
    Typ_Text2 readTypedText(int32_t start, TypeReader readType, EndTagName& name) {
        Typ_Text2 typed;
        int32_t end = start;
        const int32_t afterName = pos_ + 1 + static_cast<int32_t>(name.bytes().size());
        if (afterName < bytes_.length && bytes_.data[afterName] == '>')
            end = afterName;
        else
            (parser_.*readType)(start, typed.text1, end);
        typed.text2 = readText(end - 1, name);
        return typed;
    }

    // A content start tag that is never closed gets its attributes from the rest of the file, and
    // the walk may meet many such tags before the end; only the last one's record survives, since
    // nothing can leave the entry without a `>`. So the attributes are read once, for that one.
    void readContent(int32_t start) {
        if (parser_.isUnclosedFrom(start)) {
            std::u16string text = readText(start - 1, names_.content);
            deferred_ = DeferredContent{entryIndex_, start, std::move(text)};
            return;
        }
        storeDeferredContent();
        Typ_AtomContent content;
        int32_t end = start;
        parser_.Fnc_ReadAtomContentAttributes(start, content, end);
        content.text = readText(end - 1, names_.content);
        if (Typ_AtomEntry* entry = entryAt(entryIndex_)) entry->content = std::move(content);
    }

    // ---- People ---------------------------------------------------------------------------------

    template <typename Target>
    void authorBlock(Target& target) {
        if (inAuthor_) {
            if (at('/', &Scanner::Fnc_IsTagAuthorGroup, kClosingTag)) {
                inAuthor_ = false;
            } else {
                if (at('n', &Scanner::Fnc_IsTagName)) readTextAfterName(names_.name, target.author.text1);
                if (at('u', &Scanner::Fnc_IsTagUri)) readTextAfterName(names_.uri, target.author.text2);
                if (at('e', &Scanner::Fnc_IsTagEmail)) readTextAfterName(names_.email, target.author.text3);
            }
        }
        if (!inAuthor_ && at('a', &Scanner::Fnc_IsTagAuthorGroup, kOpeningTag)) inAuthor_ = true;
    }

    // The contributor being filled is remembered by index; when the walk has moved to another
    // target meanwhile (a contributor left open across an entry tag) and that target has no element
    // there, the texts are read but not stored.
    template <typename Target>
    void contributorBlock(Target& target) {
        if (inContributor_) {
            if (at('/', &Scanner::Fnc_IsTagContributor, kClosingTag)) {
                inContributor_ = false;
            } else {
                if (at('n', &Scanner::Fnc_IsTagName))
                    storeContributorText(target, &Typ_Text3::text1, readTextAfterName(names_.name));
                if (at('u', &Scanner::Fnc_IsTagUri))
                    storeContributorText(target, &Typ_Text3::text2, readTextAfterName(names_.uri));
                if (at('e', &Scanner::Fnc_IsTagEmail))
                    storeContributorText(target, &Typ_Text3::text3, readTextAfterName(names_.email));
            }
        }
        if (!inContributor_ && at('c', &Scanner::Fnc_IsTagContributor, kOpeningTag)) {
            contributorIndex_ = std::max(target.contributorCount, 0);
            appendAtCount(target.contributor, target.contributorCount, Typ_Text3{});
            inContributor_ = true;
        }
    }

    template <typename Target>
    void storeContributorText(Target& target, RecordText Typ_Text3::*field, std::u16string text) {
        if (contributorIndex_ < 0 || static_cast<size_t>(contributorIndex_) >= target.contributor.size()) return;
        target.contributor[static_cast<size_t>(contributorIndex_)].*field = std::move(text);
    }

    AtomParser& parser_;
    const Scanner& scan_;
    const ByteView bytes_;  // the buffer does not change during a walk
    Typ_AtomInfo& doc_;
    const RootKind root_;
    const bool headFound_;

    int32_t pos_ = 0;  // changed only through goTo
    uint8_t after_ = 0;
    bool found_ = false;  // an element was found since the last entry step began
    bool feedSeen_ = false;
    bool inHead_ = false;
    bool inEntry_ = false;
    bool inAuthor_ = false;
    bool inContributor_ = false;
    int32_t entryIndex_ = 0;  // the number of entry end tags passed
    int32_t contributorIndex_ = 0;
    std::optional<DeferredContent> deferred_;
    TextElementNames names_;
    std::optional<EndTagName> dcSubjectName_;
    RecordArray<Typ_AtomEntry>::Spare spareEntry_;  // where an entry without storage is filled first
};

}  // namespace

bool AtomParser::parse() {
    // Whatever was learned of the buffer is learned again: it may have changed in place.
    boundData_ = nullptr;
    Typ_AtomInfo& document = document_;
    try {
        document = Typ_AtomInfo{};
    } catch (...) {
        return false;
    }
    dcPrefix_.clear();
    try {
        const RootKind root = rootKindOf(rootKind_);
        Shape shape;
        if (root == RootKind::Feed) shape = feedShape(scan_);
        if (root == RootKind::Entry) shape.entryCount = 1;

        document.entryCount = shape.entryCount;
        document.entry.assignBlank(static_cast<size_t>(std::max(shape.entryCount, 1)));

        AtomWalk walk(*this, scan_, document, root, shape.headFound);
        try {
            walk.run();
        } catch (...) {
            // What was read before the failure stays, the content waiting for the end included.
            try {
                walk.storeDeferredContent();
            } catch (...) {
            }
            return false;
        }
        document.headPresent = shape.headFound;
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace rssex
