// The keyword recognizers: one yes/no question per keyword at a position of the buffer, asked at
// nearly every position by the parsers. Each member is one row below: its keyword as written in the
// file and what it requires of the byte after it. All rows share one matcher, which stops at the
// first byte that differs.
#include "scan/byte_classes.hpp"
#include "scan/byte_match.hpp"
#include "scan/scanner.hpp"

namespace rssex {

namespace {

constexpr Keyword plain(std::string_view pattern) { return {pattern, Follow::Nothing}; }
constexpr Keyword whiteOrGreater(std::string_view pattern) { return {pattern, Follow::WhiteOrGreater}; }
constexpr Keyword white(std::string_view pattern) { return {pattern, Follow::White}; }
constexpr Keyword none() { return {}; }

}  // namespace

#define RSSEX_KEYWORD(member, keyword)                       \
    bool Scanner::member(const int32_t& LngPara_Pos) const { \
        static constexpr Keyword kKeyword = keyword;         \
        return matchesKeyword(LngPara_Pos, kKeyword);        \
    }

// Mode 0 the opening tag, 1 the closing tag, 2 the opening tag written exactly as `<keyword>`. Each
// form is compared as a constant of its own, like a single keyword: the walks ask for closing tags at
// nearly every `<`.
#define RSSEX_FORMS(member, mode0, mode1, mode2)                                          \
    bool Scanner::member(const int32_t& LngPara_Pos, const int32_t& LngPara_Mode) const { \
        static constexpr Keyword kForms[] = {mode0, mode1, mode2};                        \
        switch (LngPara_Mode) {                                                           \
            case 0: return matchesKeyword(LngPara_Pos, kForms[0]);                        \
            case 1: return matchesKeyword(LngPara_Pos, kForms[1]);                        \
            case 2: return matchesKeyword(LngPara_Pos, kForms[2]);                        \
            default: return false;                                                        \
        }                                                                                 \
    }

// Start tags; the byte after the name is examined only where a row says so.
RSSEX_KEYWORD(Fnc_IsTagAuthor, plain("<author"))
RSSEX_KEYWORD(Fnc_IsTagCategory, plain("<category"))
RSSEX_KEYWORD(Fnc_IsTagCloud, plain("<cloud"))
RSSEX_KEYWORD(Fnc_IsTagComments, plain("<comments"))
RSSEX_KEYWORD(Fnc_IsTagContent, plain("<content"))
RSSEX_KEYWORD(Fnc_IsTagCopyright, plain("<copyright"))
RSSEX_KEYWORD(Fnc_IsTagCreated, plain("<created"))
RSSEX_KEYWORD(Fnc_IsTagDescription, plain("<description"))
RSSEX_KEYWORD(Fnc_IsTagDocs, plain("<docs"))
RSSEX_KEYWORD(Fnc_IsTagEdit, plain("<edit"))
RSSEX_KEYWORD(Fnc_IsTagEmail, plain("<email"))
RSSEX_KEYWORD(Fnc_IsTagEnclosure, plain("<enclosure"))
RSSEX_KEYWORD(Fnc_IsTagGenerator, plain("<generator"))
RSSEX_KEYWORD(Fnc_IsTagGuid, plain("<guid"))
RSSEX_KEYWORD(Fnc_IsTagHeight, plain("<height"))
RSSEX_KEYWORD(Fnc_IsTagId, whiteOrGreater("<id"))
RSSEX_KEYWORD(Fnc_IsTagInfo, whiteOrGreater("<info"))
RSSEX_KEYWORD(Fnc_IsTagIntrospection, whiteOrGreater("<introspection"))
RSSEX_KEYWORD(Fnc_IsTagIssued, plain("<issued"))
RSSEX_KEYWORD(Fnc_IsTagLanguage, plain("<language"))
RSSEX_KEYWORD(Fnc_IsTagLastBuildDate, plain("<lastBuildDate"))
RSSEX_KEYWORD(Fnc_IsTagLink, plain("<link"))
RSSEX_KEYWORD(Fnc_IsTagManagingEditor, plain("<managingEditor"))
RSSEX_KEYWORD(Fnc_IsTagModified, plain("<modified"))
RSSEX_KEYWORD(Fnc_IsTagName, plain("<name"))
RSSEX_KEYWORD(Fnc_IsTagPubDate, plain("<pubDate"))
RSSEX_KEYWORD(Fnc_IsTagPublished, plain("<published"))
RSSEX_KEYWORD(Fnc_IsTagRating, plain("<rating"))
RSSEX_KEYWORD(Fnc_IsTagRights, whiteOrGreater("<rights"))
RSSEX_KEYWORD(Fnc_IsTagSkipDays, plain("<skipDays"))
RSSEX_KEYWORD(Fnc_IsTagSkipHours, plain("<skipHours"))
RSSEX_KEYWORD(Fnc_IsTagSource, plain("<source"))
RSSEX_KEYWORD(Fnc_IsTagSubtitle, whiteOrGreater("<subtitle"))
RSSEX_KEYWORD(Fnc_IsTagSummary, whiteOrGreater("<summary"))
RSSEX_KEYWORD(Fnc_IsTagTagline, whiteOrGreater("<tagline"))
RSSEX_KEYWORD(Fnc_IsTagTitle, plain("<title"))
RSSEX_KEYWORD(Fnc_IsTagTtl, plain("<ttl"))
RSSEX_KEYWORD(Fnc_IsTagUpdated, plain("<updated"))
RSSEX_KEYWORD(Fnc_IsTagUri, plain("<uri"))
RSSEX_KEYWORD(Fnc_IsTagUrl, plain("<url"))
RSSEX_KEYWORD(Fnc_IsTagWebMaster, plain("<webMaster"))
RSSEX_KEYWORD(Fnc_IsTagWidth, plain("<width"))

// Bare names, matched right after a prefix and its colon that the caller has already passed.
RSSEX_KEYWORD(Fnc_IsNameContributor, plain("contributor"))
RSSEX_KEYWORD(Fnc_IsNameCoverage, plain("coverage"))
RSSEX_KEYWORD(Fnc_IsNameCreator, plain("creator"))
RSSEX_KEYWORD(Fnc_IsNameDate, plain("date"))
RSSEX_KEYWORD(Fnc_IsNameDescription, plain("description"))
RSSEX_KEYWORD(Fnc_IsNameEncoded, plain("encoded>"))
RSSEX_KEYWORD(Fnc_IsNameFormat, plain("format"))
RSSEX_KEYWORD(Fnc_IsNameIdentifier, plain("identifier"))
RSSEX_KEYWORD(Fnc_IsNameLanguage, plain("language>"))
RSSEX_KEYWORD(Fnc_IsNamePublisher, plain("publisher"))
RSSEX_KEYWORD(Fnc_IsNameRdfAbout, plain("rdf:about="))
RSSEX_KEYWORD(Fnc_IsNameRelation, plain("relation"))
RSSEX_KEYWORD(Fnc_IsNameRights, plain("rights"))
RSSEX_KEYWORD(Fnc_IsNameSource, plain("source"))
RSSEX_KEYWORD(Fnc_IsNameSubject, plain("subject"))
RSSEX_KEYWORD(Fnc_IsNameTitle, plain("title"))
RSSEX_KEYWORD(Fnc_IsNameType, plain("type"))
RSSEX_KEYWORD(Fnc_IsNameUpdateBase, plain("updateBase"))
RSSEX_KEYWORD(Fnc_IsNameUpdateFrequency, plain("updateFrequency"))
RSSEX_KEYWORD(Fnc_IsNameUpdatePeriod, plain("updatePeriod"))

// Structure tags with several forms.
RSSEX_FORMS(Fnc_IsTagChannel, plain("<channel"), plain("</channel"), none())
RSSEX_FORMS(Fnc_IsTagImage, whiteOrGreater("<image"), plain("</image>"), none())
RSSEX_FORMS(Fnc_IsTagItem, white("<item"), plain("</item>"), plain("<item>"))
RSSEX_FORMS(Fnc_IsTagTextinput, whiteOrGreater("<textinput"), plain("</textinput>"), none())
RSSEX_FORMS(Fnc_IsTagFeed, white("<feed"), plain("</feed>"), none())
RSSEX_FORMS(Fnc_IsTagEntry, white("<entry"), plain("</entry>"), plain("<entry>"))
RSSEX_FORMS(Fnc_IsTagHead, plain("<head>"), plain("</head>"), none())
RSSEX_FORMS(Fnc_IsTagAuthorGroup, plain("<author>"), plain("</author>"), none())
RSSEX_FORMS(Fnc_IsTagContributor, plain("<contributor>"), plain("</contributor>"), none())

#undef RSSEX_KEYWORD
#undef RSSEX_FORMS

}  // namespace rssex
