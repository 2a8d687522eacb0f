#include "scan/kept_elements.hpp"

#include <algorithm>
#include <string_view>
#include <utility>

namespace rssex {

// The table of element ends pairs every tag of the buffer, so it is made only when an element that
// may end is asked for. Before that, an element without an end is told from what the end-tag searches
// of the walk (its reader asked for the element's end tag) remember: a file that keeps many elements
// without ends, and none with one, never pairs its tags. Nothing is searched for the question alone,
// so a file whose elements end pays no more than the table.
int32_t ElementKeeper::elementEnd(int32_t start) {
    if (!extents_) {
        if (surelyEndless(start)) return markup::kNoPosition;
        extents_ = std::make_unique<markup::ElementExtents>(scan_.bytes());
    }
    return extents_->endOf(start);
}

// What the table would answer kNoPosition for, as far as it shows without pairing the tags before
// `start`: no element starts there, its start tag is never closed (the pairing passes over it), or it
// opens an element whose name, as the scan index remembers, no later end tag spells (letters in
// either case, so only ever too cautious). keep() has asked endlessAgain already.
bool ElementKeeper::surelyEndless(int32_t start) {
    const ByteView bytes = scan_.bytes();
    if (!markup::isElementStart(bytes, start)) return true;
    const int32_t tagEnd = markup::startTagEnd(bytes, start);
    if (tagEnd == markup::kNoPosition) return true;
    if (bytes.data[tagEnd - 1] == '/') return false;
    const std::string_view name(reinterpret_cast<const char*>(bytes.data) + start + 1,
                                static_cast<size_t>(markup::nameEnd(bytes, start + 1) - start - 1));
    if (!scan_.index().remembersNoEndTag(bytes, tagEnd + 1, endTagName(name))) return false;
    // Noted for the next element of the name, unless a quote in it would make the start tag end
    // elsewhere than right after the name.
    if (name.find_first_of("\"'") == std::string_view::npos) {
        endlessName_ = name;
        endlessFrom_ = tagEnd + 1;
    }
    return true;
}

EndTagName& ElementKeeper::endTagName(std::string_view name) {
    for (EndTagName& known : endTagNames_)
        if (sameName(known.bytes(), name)) return known;
    EndTagName& added = endTagNames_[nextEndTagName_];
    nextEndTagName_ = (nextEndTagName_ + 1) % endTagNames_.size();
    return added = EndTagName(name);
}

void ElementKeeper::Parent::note(int32_t start, int32_t end) {
    // Elements are mostly kept in the order they stand in; an earlier occurrence of a field held once
    // may come later, and may stand before the first start noted.
    const int32_t word = start / 64 * 64;
    if (kept_.empty()) {
        firstByte_ = word;
    } else if (word < firstByte_) {
        kept_.insert(kept_.begin(), static_cast<size_t>(firstByte_ - word) / 64, 0);
        firstByte_ = word;
    }
    const auto bit = static_cast<size_t>(start - firstByte_);
    if (bit / 64 >= kept_.size()) kept_.resize(bit / 64 + 1);
    const uint64_t mask = uint64_t{1} << (bit % 64);
    if (kept_[bit / 64] & mask) return;
    kept_[bit / 64] |= mask;
    ++keptCount_;
    keptBytes_ += static_cast<size_t>(end - start) + 1;
}

int32_t ElementKeeper::keepFound(Parent& parent, int32_t start) {
    const int32_t end = elementEnd(start);
    if (end != markup::kNoPosition) parent.note(start, end);
    return end;
}

void ElementKeeper::close(Parent& parent, Typ_KeptElements& into) {
    // Only elements with an end are kept, and the table that told their ends is made by then. As many
    // units as bytes at most, but for line breaks made CR LF.
    into.elements.reserve(parent.keptCount_, parent.keptBytes_);
    parent.forEachKept([&](int32_t start) { keepText(start, into.elements); });
    parent = Parent{};
}

// An element whose bytes were converted lately takes the text they gave. Only short elements are
// remembered (a copy of a long one would cost as much memory as the element), and only those whose
// bytes hold no stand-in, since the character a stand-in replaces is not in the bytes.
void ElementKeeper::keepText(int32_t start, TextList& into) {
    constexpr size_t kRememberedBytes = 256;
    const int32_t end = extents_->endOf(start);
    const std::string_view raw(reinterpret_cast<const char*>(scan_.bytes().data) + start,
                               static_cast<size_t>(end - start) + 1);
    const bool bytesTellText = raw.size() <= kRememberedBytes && scan_.buffer().originals().within(start, end).empty();
    if (bytesTellText) {
        for (const Converted& converted : converted_) {
            if (converted.bytes == raw) {
                into.push_back(converted.text);
                return;
            }
        }
    }
    std::u16string text = scan_.rawText(start, end);
    markup::notePrefixesUsed(text, prefixesUsed_);
    into.push_back(text);
    if (!bytesTellText) return;
    Converted& remembered = converted_[nextConverted_];
    nextConverted_ = (nextConverted_ + 1) % converted_.size();
    remembered.bytes.assign(raw);
    remembered.text = std::move(text);
}

void ElementKeeper::moveInto(Typ_KeptElements& into, Typ_KeptElements&& from) {
    if (into.elements.empty()) {
        into.elements = std::move(from.elements);
        return;
    }
    size_t units = 0;
    for (std::u16string_view element : from.elements) units += element.size();
    into.elements.reserve(from.elements.size(), units);
    for (std::u16string_view element : from.elements) into.elements.push_back(element);
}

namespace {

// Feeds now and then use these prefixes without declaring them; a written file declares them with the
// namespace they always stand for, so that it stays namespace-well-formed.
constexpr std::pair<std::u16string_view, std::u16string_view> kWellKnownNamespaces[] = {
    {u"admin", u"http://webns.net/mvcb/"},
    {u"atom", u"http://www.w3.org/2005/Atom"},
    {u"content", u"http://purl.org/rss/1.0/modules/content/"},
    {u"dc", u"http://purl.org/dc/elements/1.1/"},
    {u"dcterms", u"http://purl.org/dc/terms/"},
    {u"feedburner", u"http://rssnamespace.org/feedburner/ext/1.0"},
    {u"georss", u"http://www.georss.org/georss"},
    {u"googleplay", u"http://www.google.com/schemas/play-podcasts/1.0"},
    {u"itunes", u"http://www.itunes.com/dtds/podcast-1.0.dtd"},
    {u"media", u"http://search.yahoo.com/mrss/"},
    {u"podcast", u"https://podcastindex.org/namespace/1.0"},
    {u"rdf", u"http://www.w3.org/1999/02/22-rdf-syntax-ns#"},
    {u"slash", u"http://purl.org/rss/1.0/modules/slash/"},
    {u"sy", u"http://purl.org/rss/1.0/modules/syndication/"},
    {u"wfw", u"http://wellformedweb.org/CommentAPI/"},
};

}  // namespace

void ElementKeeper::noteDeclarations(int32_t tag) {
    if (tag == markup::kNoPosition) return;
    for (const markup::NamespaceDeclaration& declaration : markup::namespaceDeclarations(scan_.bytes(), tag)) {
        std::u16string prefix(declaration.prefix.begin(), declaration.prefix.end());
        const bool known = std::any_of(declarations_.begin(), declarations_.end(),
                                       [&](const auto& noted) { return noted.first == prefix; });
        if (!known)
            declarations_.emplace_back(std::move(prefix), scan_.Fnc_BytesToText(declaration.start, declaration.end));
    }
}

TextList ElementKeeper::namespacesUsed() const {
    const auto used = [&](std::u16string_view prefix) {
        return std::find(prefixesUsed_.begin(), prefixesUsed_.end(), prefix) != prefixesUsed_.end();
    };
    TextList declarations;
    std::vector<std::u16string_view> declared;
    for (const auto& [prefix, declaration] : declarations_) {
        if (!used(prefix)) continue;
        declared.push_back(prefix);
        declarations.push_back(declaration);
    }
    for (const auto& [prefix, uri] : kWellKnownNamespaces) {
        if (!used(prefix) || std::find(declared.begin(), declared.end(), prefix) != declared.end()) continue;
        std::u16string declaration = u"xmlns:";
        declaration += prefix;
        declaration += u"=\"";
        declaration += uri;
        declarations.push_back(declaration += u'"');
    }
    return declarations;
}

}  // namespace rssex
