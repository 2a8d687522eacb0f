// Two passes over a text: the first finds the markup that may stay (pairing start and end tags on a
// stack), the second copies the text with everything between that markup repaired as character data.
#include "write/well_formed.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace rssex {
namespace {

constexpr char16_t kReplacement = u'\uFFFD';

// ---- Characters and names ----------------------------------------------------------------------------

// One character of UTF-16 text; an unpaired surrogate is a character of its own, one unit long.
struct Character {
    char32_t code;
    size_t length;
};

bool isHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

Character characterAt(std::u16string_view text, size_t at) {
    const char16_t unit = text[at];
    if (isHighSurrogate(unit) && at + 1 < text.size() && isLowSurrogate(text[at + 1]))
        return {0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(text[at + 1]) - 0xDC00), 2};
    return {unit, 1};
}

bool isXmlCharacter(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

bool isXmlSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }

using Range = std::pair<char32_t, char32_t>;

constexpr Range kNameStartRanges[] = {
    {':', ':'},       {'A', 'Z'},       {'_', '_'},       {'a', 'z'},         {0xC0, 0xD6},     {0xD8, 0xF6},
    {0xF8, 0x2FF},    {0x370, 0x37D},   {0x37F, 0x1FFF},  {0x200C, 0x200D},   {0x2070, 0x218F}, {0x2C00, 0x2FEF},
    {0x3001, 0xD7FF}, {0xF900, 0xFDCF}, {0xFDF0, 0xFFFD}, {0x10000, 0xEFFFF},
};
constexpr Range kNameOnlyRanges[] = {{'-', '.'}, {'0', '9'}, {0xB7, 0xB7}, {0x300, 0x36F}, {0x203F, 0x2040}};

template <size_t N>
bool inRanges(char32_t c, const Range (&ranges)[N]) {
    return std::any_of(std::begin(ranges), std::end(ranges),
                       [c](const Range& range) { return c >= range.first && c <= range.second; });
}

bool isNameStart(char32_t c) { return inRanges(c, kNameStartRanges); }
bool isNameCharacter(char32_t c) { return isNameStart(c) || inRanges(c, kNameOnlyRanges); }

// Reads a text from a position on; each read moves past what it matched and only that.
struct Cursor {
    std::u16string_view text;
    size_t at;

    bool skip(std::u16string_view literal) {
        if (!text.substr(at).starts_with(literal)) return false;
        at += literal.size();
        return true;
    }
    // True when there was white space.
    bool skipSpaces() {
        const size_t start = at;
        while (at < text.size() && isXmlSpace(text[at])) ++at;
        return at > start;
    }
    std::optional<std::u16string_view> name() {
        const size_t start = at;
        while (at < text.size()) {
            const Character c = characterAt(text, at);
            if (!(at == start ? isNameStart(c.code) : isNameCharacter(c.code))) break;
            at += c.length;
        }
        if (at == start) return std::nullopt;
        return text.substr(start, at - start);
    }
    // Moves past the next `literal`; false, staying put, when there is none.
    bool skipPast(std::u16string_view literal) {
        const size_t found = text.find(literal, at);
        if (found == std::u16string_view::npos) return false;
        at = found + literal.size();
        return true;
    }
};

// ---- References --------------------------------------------------------------------------------------

// The HTML 4 character entities, with XHTML's apos, in byte order of their names.
struct NamedCharacter {
    std::string_view name;
    char16_t code;
};

constexpr std::array<NamedCharacter, 253> kHtmlEntities{
    {{"AElig", 198},   {"Aacute", 193},  {"Acirc", 194},    {"Agrave", 192},  {"Alpha", 913},    {"Aring", 197},
     {"Atilde", 195},  {"Auml", 196},    {"Beta", 914},     {"Ccedil", 199},  {"Chi", 935},      {"Dagger", 8225},
     {"Delta", 916},   {"ETH", 208},     {"Eacute", 201},   {"Ecirc", 202},   {"Egrave", 200},   {"Epsilon", 917},
     {"Eta", 919},     {"Euml", 203},    {"Gamma", 915},    {"Iacute", 205},  {"Icirc", 206},    {"Igrave", 204},
     {"Iota", 921},    {"Iuml", 207},    {"Kappa", 922},    {"Lambda", 923},  {"Mu", 924},       {"Ntilde", 209},
     {"Nu", 925},      {"OElig", 338},   {"Oacute", 211},   {"Ocirc", 212},   {"Ograve", 210},   {"Omega", 937},
     {"Omicron", 927}, {"Oslash", 216},  {"Otilde", 213},   {"Ouml", 214},    {"Phi", 934},      {"Pi", 928},
     {"Prime", 8243},  {"Psi", 936},     {"Rho", 929},      {"Scaron", 352},  {"Sigma", 931},    {"THORN", 222},
     {"Tau", 932},     {"Theta", 920},   {"Uacute", 218},   {"Ucirc", 219},   {"Ugrave", 217},   {"Upsilon", 933},
     {"Uuml", 220},    {"Xi", 926},      {"Yacute", 221},   {"Yuml", 376},    {"Zeta", 918},     {"aacute", 225},
     {"acirc", 226},   {"acute", 180},   {"aelig", 230},    {"agrave", 224},  {"alefsym", 8501}, {"alpha", 945},
     {"amp", 38},      {"and", 8743},    {"ang", 8736},     {"apos", 39},     {"aring", 229},    {"asymp", 8776},
     {"atilde", 227},  {"auml", 228},    {"bdquo", 8222},   {"beta", 946},    {"brvbar", 166},   {"bull", 8226},
     {"cap", 8745},    {"ccedil", 231},  {"cedil", 184},    {"cent", 162},    {"chi", 967},      {"circ", 710},
     {"clubs", 9827},  {"cong", 8773},   {"copy", 169},     {"crarr", 8629},  {"cup", 8746},     {"curren", 164},
     {"dArr", 8659},   {"dagger", 8224}, {"darr", 8595},    {"deg", 176},     {"delta", 948},    {"diams", 9830},
     {"divide", 247},  {"eacute", 233},  {"ecirc", 234},    {"egrave", 232},  {"empty", 8709},   {"emsp", 8195},
     {"ensp", 8194},   {"epsilon", 949}, {"equiv", 8801},   {"eta", 951},     {"eth", 240},      {"euml", 235},
     {"euro", 8364},   {"exist", 8707},  {"fnof", 402},     {"forall", 8704}, {"frac12", 189},   {"frac14", 188},
     {"frac34", 190},  {"frasl", 8260},  {"gamma", 947},    {"ge", 8805},     {"gt", 62},        {"hArr", 8660},
     {"harr", 8596},   {"hearts", 9829}, {"hellip", 8230},  {"iacute", 237},  {"icirc", 238},    {"iexcl", 161},
     {"igrave", 236},  {"image", 8465},  {"infin", 8734},   {"int", 8747},    {"iota", 953},     {"iquest", 191},
     {"isin", 8712},   {"iuml", 239},    {"kappa", 954},    {"lArr", 8656},   {"lambda", 955},   {"lang", 9001},
     {"laquo", 171},   {"larr", 8592},   {"lceil", 8968},   {"ldquo", 8220},  {"le", 8804},      {"lfloor", 8970},
     {"lowast", 8727}, {"loz", 9674},    {"lrm", 8206},     {"lsaquo", 8249}, {"lsquo", 8216},   {"lt", 60},
     {"macr", 175},    {"mdash", 8212},  {"micro", 181},    {"middot", 183},  {"minus", 8722},   {"mu", 956},
     {"nabla", 8711},  {"nbsp", 160},    {"ndash", 8211},   {"ne", 8800},     {"ni", 8715},      {"not", 172},
     {"notin", 8713},  {"nsub", 8836},   {"ntilde", 241},   {"nu", 957},      {"oacute", 243},   {"ocirc", 244},
     {"oelig", 339},   {"ograve", 242},  {"oline", 8254},   {"omega", 969},   {"omicron", 959},  {"oplus", 8853},
     {"or", 8744},     {"ordf", 170},    {"ordm", 186},     {"oslash", 248},  {"otilde", 245},   {"otimes", 8855},
     {"ouml", 246},    {"para", 182},    {"part", 8706},    {"permil", 8240}, {"perp", 8869},    {"phi", 966},
     {"pi", 960},      {"piv", 982},     {"plusmn", 177},   {"pound", 163},   {"prime", 8242},   {"prod", 8719},
     {"prop", 8733},   {"psi", 968},     {"quot", 34},      {"rArr", 8658},   {"radic", 8730},   {"rang", 9002},
     {"raquo", 187},   {"rarr", 8594},   {"rceil", 8969},   {"rdquo", 8221},  {"real", 8476},    {"reg", 174},
     {"rfloor", 8971}, {"rho", 961},     {"rlm", 8207},     {"rsaquo", 8250}, {"rsquo", 8217},   {"sbquo", 8218},
     {"scaron", 353},  {"sdot", 8901},   {"sect", 167},     {"shy", 173},     {"sigma", 963},    {"sigmaf", 962},
     {"sim", 8764},    {"spades", 9824}, {"sub", 8834},     {"sube", 8838},   {"sum", 8721},     {"sup", 8835},
     {"sup1", 185},    {"sup2", 178},    {"sup3", 179},     {"supe", 8839},   {"szlig", 223},    {"tau", 964},
     {"there4", 8756}, {"theta", 952},   {"thetasym", 977}, {"thinsp", 8201}, {"thorn", 254},    {"tilde", 732},
     {"times", 215},   {"trade", 8482},  {"uArr", 8657},    {"uacute", 250},  {"uarr", 8593},    {"ucirc", 251},
     {"ugrave", 249},  {"uml", 168},     {"upsih", 978},    {"upsilon", 965}, {"uuml", 252},     {"weierp", 8472},
     {"xi", 958},      {"yacute", 253},  {"yen", 165},      {"yuml", 255},    {"zeta", 950},     {"zwj", 8205},
     {"zwnj", 8204}}};
static_assert(std::ranges::is_sorted(kHtmlEntities, {}, &NamedCharacter::name));

std::optional<char16_t> htmlEntity(std::u16string_view name) {
    std::string ascii;
    for (const char16_t c : name) {
        if (c > 0x7F) return std::nullopt;
        ascii += static_cast<char>(c);
    }
    const auto found = std::ranges::lower_bound(kHtmlEntities, std::string_view(ascii), {}, &NamedCharacter::name);
    if (found == kHtmlEntities.end() || found->name != ascii) return std::nullopt;
    return found->code;
}

bool isXmlEntity(std::u16string_view name) {
    return name == u"amp" || name == u"lt" || name == u"gt" || name == u"quot" || name == u"apos";
}

std::optional<uint32_t> digitValue(char16_t c, bool hex) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (hex && c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (hex && c >= u'A' && c <= u'F') return c - u'A' + 10;
    return std::nullopt;
}

// The character a numeric reference "&#...;" or "&#x...;" at the cursor names (anything beyond
// Unicode as 0x110000), or nothing when no such reference starts there.
std::optional<char32_t> numericReference(Cursor& cursor) {
    if (!cursor.skip(u"&#")) return std::nullopt;
    const bool hex = cursor.skip(u"x");
    const uint32_t base = hex ? 16 : 10;
    const size_t digitsStart = cursor.at;
    char32_t code = 0;
    for (; cursor.at < cursor.text.size(); ++cursor.at) {
        const std::optional<uint32_t> digit = digitValue(cursor.text[cursor.at], hex);
        if (!digit) break;
        code = std::min<char32_t>(code * base + *digit, 0x110000);
    }
    if (cursor.at == digitsStart || !cursor.skip(u";")) return std::nullopt;
    return code;
}

// Answers how much of `text`, which starts with '&', it took: a whole reference XML resolves on its
// own, or the '&' alone, escaped, when no such reference starts there.
size_t appendReference(std::u16string& out, std::u16string_view text) {
    Cursor numeric{text, 0};
    if (const std::optional<char32_t> code = numericReference(numeric); code && isXmlCharacter(*code)) {
        out += text.substr(0, numeric.at);
        return numeric.at;
    }
    Cursor named{text, 1};
    if (const std::optional<std::u16string_view> name = named.name(); name && named.skip(u";")) {
        if (isXmlEntity(*name)) {
            out += text.substr(0, named.at);
            return named.at;
        }
        if (const std::optional<char16_t> code = htmlEntity(*name)) {
            const std::string digits = std::to_string(static_cast<uint32_t>(*code));
            out += u"&#";
            out.append(digits.begin(), digits.end());
            out += u';';
            return named.at;
        }
    }
    out += u"&amp;";
    return 1;
}

// ---- Repairing a stretch of text ---------------------------------------------------------------------

// What a stretch needs escaped beyond the characters XML forbids, which are replaced everywhere.
struct Escapes {
    bool references;  // a '&' is read as a reference and repaired
    bool lessThan;
    bool cdataEnd;  // the '>' of "]]>"
    bool quote;
};

constexpr Escapes kCharacterData{true, true, true, false};
constexpr Escapes kInsideTag{true, false, false, false};          // only attribute values may hold a '&'
constexpr Escapes kCommentCdataOrPi{false, false, false, false};  // no references in these
constexpr Escapes kAttributeValue{true, true, false, true};

// Units that may need more than copying: the markup characters, controls, surrogates, U+FFFE and
// U+FFFF. Runs of other units are copied as they are. Those below U+0040 are bits of one mask, since
// this test runs on every unit of a file.
constexpr uint64_t kRepairCandidatesBelow40 = 0xFFFFFFFFull | 1ull << '&' | 1ull << '<' | 1ull << '>' | 1ull << '"';

bool mayNeedRepair(char16_t unit) {
    if (unit < 0x40) return (kRepairCandidatesBelow40 >> unit) & 1;
    return (unit >= 0xD800 && unit <= 0xDFFF) || unit >= 0xFFFE;
}

// The same test on eight units at once, written so that it compiles to vector compares.
bool eightNeedNoRepair(const char16_t* from) {
    char16_t units[8];
    std::memcpy(units, from, sizeof units);
    char16_t candidates = 0;
    for (const char16_t unit : units)
        candidates |=
            static_cast<char16_t>((unit < 0x20) | (unit == u'&') | (unit == u'<') | (unit == u'>') | (unit == u'"') |
                                  (static_cast<char16_t>(unit - 0xD800) < 0x800) | (unit >= 0xFFFE));
    return candidates == 0;
}

// The first unit from `at` on that may need repair, or the end of the text.
size_t nextRepairCandidate(std::u16string_view text, size_t at) {
    while (at + 8 <= text.size() && eightNeedNoRepair(text.data() + at)) at += 8;
    while (at < text.size() && !mayNeedRepair(text[at])) ++at;
    return at;
}

void appendRepaired(std::u16string& out, std::u16string_view text, const Escapes& escapes) {
    for (size_t at = 0; at < text.size();) {
        const size_t next = nextRepairCandidate(text, at);
        out += text.substr(at, next - at);
        at = next;
        if (at == text.size()) break;
        const char16_t unit = text[at];
        if (unit == u'&' && escapes.references) {
            at += appendReference(out, text.substr(at));
            continue;
        }
        if (unit == u'<' && escapes.lessThan) {
            out += u"&lt;";
        } else if (unit == u'"' && escapes.quote) {
            out += u"&quot;";
        } else if (unit == u'>' && escapes.cdataEnd && text.substr(0, at).ends_with(u"]]")) {
            out += u"&gt;";
        } else {
            const Character c = characterAt(text, at);
            if (isXmlCharacter(c.code))
                out += text.substr(at, c.length);
            else
                out += kReplacement;
            at += c.length;
            continue;
        }
        ++at;
    }
}

// ---- Markup ------------------------------------------------------------------------------------------

struct Markup {
    enum Kind { StartTag, EndTag, EmptyElementTag, CommentCdataOrPi } kind;
    size_t begin;
    size_t end;
    std::u16string_view name;  // of a tag
    bool balanced = false;
};

// ` name="value"` or ` name='value'` after a tag's name; false when the text there is no attribute.
// A '&' in the value is left for the repair to look at.
bool readAttribute(Cursor& cursor, std::vector<std::u16string_view>& names) {
    const std::optional<std::u16string_view> name = cursor.name();
    if (!name || std::ranges::find(names, *name) != names.end()) return false;
    names.push_back(*name);
    cursor.skipSpaces();
    if (!cursor.skip(u"=")) return false;
    cursor.skipSpaces();
    if (cursor.at >= cursor.text.size()) return false;
    const char16_t quote = cursor.text[cursor.at];
    if (quote != u'"' && quote != u'\'') return false;
    const size_t close = cursor.text.find(quote, cursor.at + 1);
    if (close == std::u16string_view::npos) return false;
    if (cursor.text.substr(cursor.at, close - cursor.at).find(u'<') != std::u16string_view::npos) return false;
    cursor.at = close + 1;
    return true;
}

std::optional<Markup::Kind> readTag(Cursor& cursor, std::u16string_view& name) {
    if (cursor.skip(u"/")) {
        const std::optional<std::u16string_view> endName = cursor.name();
        cursor.skipSpaces();
        if (!endName || !cursor.skip(u">")) return std::nullopt;
        name = *endName;
        return Markup::EndTag;
    }
    const std::optional<std::u16string_view> startName = cursor.name();
    if (!startName) return std::nullopt;
    name = *startName;
    std::vector<std::u16string_view> attributeNames;
    while (true) {
        const bool spaced = cursor.skipSpaces();
        if (cursor.skip(u">")) return Markup::StartTag;
        if (cursor.skip(u"/>")) return Markup::EmptyElementTag;
        if (!spaced || !readAttribute(cursor, attributeNames)) return std::nullopt;
    }
}

// Targets "xml", "XML", "Xml" ... are reserved: "<?xml" belongs at the start of a document only.
bool isReservedTarget(std::u16string_view target) {
    constexpr std::u16string_view kXml = u"xml";
    return target.size() == kXml.size() &&
           std::ranges::equal(target, kXml, [](char16_t a, char16_t b) { return (a | 0x20) == b; });
}

// A comment holds no "--" before its end.
bool readCommentCdataOrPi(Cursor& cursor) {
    if (cursor.skip(u"!--")) {
        const size_t dashes = cursor.text.find(u"--", cursor.at);
        if (dashes == std::u16string_view::npos) return false;
        cursor.at = dashes;
        return cursor.skip(u"-->");
    }
    if (cursor.skip(u"![CDATA[")) return cursor.skipPast(u"]]>");
    if (!cursor.skip(u"?")) return false;
    const std::optional<std::u16string_view> target = cursor.name();
    if (!target || isReservedTarget(*target)) return false;
    if (cursor.skip(u"?>")) return true;
    return cursor.skipSpaces() && cursor.skipPast(u"?>");
}

// The markup that starts at the '<' at `at`, if any.
std::optional<Markup> markupAt(std::u16string_view text, size_t at) {
    if (Cursor cursor{text, at + 1}; readCommentCdataOrPi(cursor))
        return Markup{Markup::CommentCdataOrPi, at, cursor.at, {}};
    Cursor cursor{text, at + 1};
    std::u16string_view name;
    if (const std::optional<Markup::Kind> kind = readTag(cursor, name)) return Markup{*kind, at, cursor.at, name};
    return std::nullopt;
}

// The markup that stays, in text order. An end tag closes the nearest open start tag of its name;
// start tags left open inside that pair, end tags without a start tag, and start tags never closed
// are not markup.
std::vector<Markup> balancedMarkup(std::u16string_view text) {
    std::vector<Markup> found;
    std::vector<size_t> open;  // indexes of start tags in `found`, innermost last
    for (size_t at = text.find(u'<'); at != std::u16string_view::npos; at = text.find(u'<', at)) {
        std::optional<Markup> markup = markupAt(text, at);
        if (!markup) {
            ++at;
            continue;
        }
        at = markup->end;
        if (markup->kind == Markup::StartTag) {
            open.push_back(found.size());
        } else if (markup->kind == Markup::EndTag) {
            const auto start =
                std::find_if(open.rbegin(), open.rend(), [&](size_t i) { return found[i].name == markup->name; });
            if (start != open.rend()) {
                found[*start].balanced = markup->balanced = true;
                open.erase(std::prev(start.base()), open.end());
            }
        } else {
            markup->balanced = true;
        }
        found.push_back(*markup);
    }
    std::erase_if(found, [](const Markup& markup) { return !markup.balanced; });
    return found;
}

}  // namespace

void appendWellFormedText(std::u16string& out, std::u16string_view text) {
    // Most values hold nothing that could need a repair: no markup, no reference, nothing XML forbids.
    if (nextRepairCandidate(text, 0) == text.size()) {
        out += text;
        return;
    }
    size_t at = 0;
    for (const Markup& markup : balancedMarkup(text)) {
        appendRepaired(out, text.substr(at, markup.begin - at), kCharacterData);
        appendRepaired(out, text.substr(markup.begin, markup.end - markup.begin),
                       markup.kind == Markup::CommentCdataOrPi ? kCommentCdataOrPi : kInsideTag);
        at = markup.end;
    }
    appendRepaired(out, text.substr(at), kCharacterData);
}

void appendWellFormedAttribute(std::u16string& out, std::u16string_view text) {
    appendRepaired(out, text, kAttributeValue);
}

std::u16string wellFormedText(std::u16string_view text) {
    std::u16string out;
    appendWellFormedText(out, text);
    return out;
}

std::u16string wellFormedAttribute(std::u16string_view text) {
    std::u16string out;
    appendWellFormedAttribute(out, text);
    return out;
}

}  // namespace rssex
