// The numbers the library's interface speaks in: feed formats, encoding kinds, the rules of the two
// checks and the forms a structure tag recognizer looks for. The numbers are fixed (callers, JSON
// output and files hold them): a name may change, its number never does.
#pragma once

#include <cstdint>

namespace rssex {

enum class FeedFormat : int32_t { None = 0, Rss09x = 99, Rss10 = 100, Rss20 = 200, Atom = 10000 };

enum class EncodingKind : int32_t { ShiftJis = 0, EucJp = 1, Iso2022Jp = 2, Utf8 = 3 };

// The operations take and give plain numbers; these are the same values under the names.
inline constexpr int32_t kFormatNone = static_cast<int32_t>(FeedFormat::None);
inline constexpr int32_t kFormatRss09x = static_cast<int32_t>(FeedFormat::Rss09x);
inline constexpr int32_t kFormatRss10 = static_cast<int32_t>(FeedFormat::Rss10);
inline constexpr int32_t kFormatRss20 = static_cast<int32_t>(FeedFormat::Rss20);
inline constexpr int32_t kFormatAtom = static_cast<int32_t>(FeedFormat::Atom);

inline constexpr int32_t kEncodingShiftJis = static_cast<int32_t>(EncodingKind::ShiftJis);
inline constexpr int32_t kEncodingEucJp = static_cast<int32_t>(EncodingKind::EucJp);
inline constexpr int32_t kEncodingIso2022Jp = static_cast<int32_t>(EncodingKind::Iso2022Jp);
inline constexpr int32_t kEncodingUtf8 = static_cast<int32_t>(EncodingKind::Utf8);

// The rules of the RSS 1.0 check (Fnc_CheckRSS10Info) and the RSS 2.0 check (Fnc_CheckRSS20Info); a
// failed check reports the number of the first rule that fails. "Missing" is blank; "Incomplete" is
// a group of fields of which some are set and some blank.
enum class Rule : int32_t {
    // RSS 1.0: the channel.
    Rss10ChannelAboutMissing = 11,
    Rss10ChannelTitleMissing = 12,
    Rss10ChannelLinkMissing = 13,
    Rss10ChannelDescriptionMissing = 14,
    Rss10ChannelSubjectInvalid = 16,  // a Dublin Core subject with a topic and no value
    Rss10ChannelDateInvalid = 17,     // no W3CDTF date
    Rss10ChannelUpdatePeriodInvalid = 18,
    Rss10ChannelUpdateFrequencyInvalid = 19,  // no positive integer
    // RSS 1.0: the items.
    Rss10NoItem = 21,
    Rss10ItemTitleMissing = 22,
    Rss10ItemLinkMissing = 23,
    Rss10ItemSubjectInvalid = 25,
    Rss10ItemDateInvalid = 26,
    // RSS 1.0: the image; title, url and link are set all together or not at all.
    Rss10ImageTitleMissing = 31,
    Rss10ImageUrlMissing = 32,
    Rss10ImageLinkMissing = 33,
    Rss10ImageSubjectInvalid = 34,
    Rss10ImageDateInvalid = 35,
    // RSS 1.0: the text input; title, description, name and link are set all together or not at all.
    Rss10TextInputTitleMissing = 41,
    Rss10TextInputDescriptionMissing = 42,
    Rss10TextInputNameMissing = 43,
    Rss10TextInputLinkMissing = 44,
    Rss10TextInputSubjectInvalid = 45,
    Rss10TextInputDateInvalid = 46,

    // RSS 2.0: the channel.
    Rss20ChannelTitleMissing = 111,
    Rss20ChannelLinkMissing = 112,
    Rss20ChannelDescriptionMissing = 113,
    Rss20ChannelPubDateInvalid = 114,  // no RFC 822 date
    Rss20ChannelLastBuildDateInvalid = 115,
    Rss20CloudIncomplete = 116,
    Rss20ImageIncomplete = 117,  // of url, title and link
    Rss20ImageWidthInvalid = 118,
    Rss20ImageHeightInvalid = 119,
    Rss20TextInputIncomplete = 120,
    // RSS 2.0: the items.
    Rss20ItemTitleAndLinkMissing = 200,
    Rss20ItemEnclosureIncomplete = 201,
    Rss20ItemPubDateInvalid = 202,
    Rss20ItemSourceIncomplete = 203,
    Rss20ItemCategoryNameMissing = 204,  // a category domain without any name
};

// What a structure tag recognizer (Fnc_IsTagItem, Fnc_IsTagEntry, ...) looks for at a position.
inline constexpr int32_t kOpeningTag = 0;       // the start tag
inline constexpr int32_t kClosingTag = 1;       // the end tag
inline constexpr int32_t kExactOpeningTag = 2;  // the start tag written exactly as `<name>`

}  // namespace rssex
