// Loads stay byte for byte what they were: every golden feed, as stored and re-encoded into each
// encoding a load converts, gives the buffer, the original characters and the three documents whose
// digests tests/data/load_digests.txt pins. The digests were taken before the load was made faster;
// a change that alters any byte a load produces fails here, whatever encoding path it took.
//
// RSSEX_PRINT_LOAD_DIGESTS=1 prints the table the code gives now, in the file's format.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
#include <sstream>

#include "record_json.hpp"
#include "test_support.hpp"

namespace {

using namespace rssex::testing_support;

// FNV-1a, 64 bits, over everything a load leaves behind.
class Digest {
public:
    void add(std::string_view bytes) {
        for (const char byte : bytes) {
            hash_ ^= static_cast<uint8_t>(byte);
            hash_ *= 0x100000001B3ULL;
        }
    }
    void add(int64_t number) { add(std::to_string(number) + ';'); }
    std::string hex() const {
        char text[17];
        std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash_));
        return text;
    }

private:
    uint64_t hash_ = 0xCBF29CE484222325ULL;
};

std::string loadDigest(const fs::path& feed) {
    rssex::Mdl_Rss_Ex lib{rssex::HostClock{rssex::HostClock::real().nameNumber, [](int) {}}};
    int32_t format = 0;
    Digest digest;
    digest.add(lib.Fnc_ReadFeedFile(u16path(feed), format, 0, true));
    digest.add(format);
    digest.add(static_cast<int64_t>(lib.lastFailure()));
    digest.add(lib.fileEncodingKind());
    digest.add(lib.bufferLength());
    digest.add(lib.newlineFlag());
    const std::vector<uint8_t>& bytes = lib.buffer();
    digest.add(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    const rssex::OriginalCharacters& originals = lib.originalCharacters();
    digest.add(static_cast<int64_t>(originals.size()));
    for (const rssex::OriginalCharacter& original : originals.within(0, INT32_MAX)) {
        digest.add(original.position);
        digest.add(static_cast<int64_t>(original.character));
    }
    digest.add(rssex::toJson(lib.Fnc_GetRSS10Info()).dump());
    digest.add(rssex::toJson(lib.Fnc_GetRSS20Info()).dump());
    digest.add(rssex::toJson(lib.Fnc_GetAtomInfo()).dump());
    return digest.hex();
}

const std::regex kDeclaredEncoding(R"(encoding=["']([A-Za-z0-9_.:-]+)["'])");

// The feed's text as UTF-8, read in the encoding it declares; nullopt when its bytes are not that.
std::optional<std::string> utf8TextOf(const std::string& stored) {
    std::smatch match;
    const std::string head = stored.substr(0, stored.find("?>"));
    std::string declared = std::regex_search(head, match, kDeclaredEncoding) ? match[1].str() : "UTF-8";
    for (char& c : declared) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return iconvBytes(declared == "SHIFT_JIS" ? "CP932" : declared.c_str(), "UTF-8", stored);
}

// The feed declaring `name` instead of what it declared (or with a declaration that names it).
std::string declaring(const std::string& utf8, const std::string& name) {
    std::smatch match;
    const std::string head = utf8.substr(0, utf8.find("?>"));
    if (utf8.starts_with("<?xml") && std::regex_search(head, match, kDeclaredEncoding))
        return utf8.substr(0, match.position(1)) + name + utf8.substr(match.position(1) + match.length(1));
    return "<?xml version=\"1.0\" encoding=\"" + name + "\"?>\n" + utf8;
}

struct Variant {
    const char* name;      // as the digest table names it
    const char* declared;  // the name the feed then declares
    const char* iconvName;
    const char* mark;  // byte-order mark before the converted bytes
};

const Variant kVariants[] = {
    {"utf-8", "UTF-8", "UTF-8", ""},
    {"shift_jis", "Shift_JIS", "CP932", ""},
    {"euc-jp", "EUC-JP", "EUC-JP", ""},
    {"iso-2022-jp", "ISO-2022-JP", "ISO-2022-JP", ""},
    {"utf-16le", "UTF-16", "UTF-16LE", "\xFF\xFE"},
    {"utf-16be", "UTF-16", "UTF-16BE", "\xFE\xFF"},
};

// Feeds that take the converters' rare paths: bytes that start no character, cut characters,
// characters code page 932 has not got or reads back as others, the supplementary kanji, half-width
// katakana, every kind of line end, and a feed long enough that characters straddle any chunking.
std::vector<std::pair<std::string, std::string>> edgeFeeds() {
    const std::string rss = "<rss version=\"2.0\"><channel><title>";
    const std::string end = "</title><item><title>i</title></item></channel></rss>";
    std::string utf8Mixed = "\xEF\xBB\xBF" + rss +
                            "caf\xC3\xA9 \xE3\x80\x9C\xEF\xBD\x9E \xC2\xA5\xE2\x88\x92 \xF0\x9F\x98\x80 "
                            "\x80\xC0\xAF\xED\xA0\x80\xF4\x90\x80\x80\xE3\x81 a\r\nb\nc\rd\r\r\n" +
                            end + "\xE3\x81";
    std::string utf8Long = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + rss;
    for (int i = 0; utf8Long.size() < 300000; ++i)
        utf8Long += i % 97 == 0 ? "\xFF\xE3\x81\x82\n"
                                : "\xE3\x81\x82"
                                  "a\xF0\x9F\x98\x80\xC3\xA9\r\n";
    utf8Long += end;
    const std::string euc = "<?xml version=\"1.0\" encoding=\"EUC-JP\"?>\n" + rss +
                            "\xA4\xA2\xA1\xC1\xA1\xDD \x8E\xB1\x8E\xE0 \x8F\xB0\xA1\x8F\xA1\xA1 \xA1\x20\x80\xFF "
                            "a\r\nb\nc\rd" +
                            end + "\xA4";
    const std::string jis = "<?xml version=\"1.0\" encoding=\"ISO-2022-JP\"?>\n" + rss +
                            "\x1B$B$\"!A!]\x1B(B \x1B(J\\~a\x1B(B \x1B(I12\x7E\x1B(B \x1B$(D0!\x1B(B "
                            "\x1B$B$\n$\x1B(B \x1B$X \xA4 \x1B(Qx a\r\nb\nc" +
                            end + "\x1B$B$";
    const std::string latin1 = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + rss + "caf\xE9 \xA5\n" + end;
    // UTF-16 with a lone surrogate of each kind and a character outside the Basic Multilingual Plane.
    std::string utf16 = "\xFF\xFE";
    for (const char16_t unit :
         u"<rss version=\"2.0\"><channel><title>\xD800"
         u"a\xDC00\U0001F600\u3042</title>"
         u"</channel></rss>") {
        if (unit == 0) break;
        utf16 += static_cast<char>(unit & 0xFF);
        utf16 += static_cast<char>(unit >> 8);
    }
    return {{"edge-utf8-mixed", utf8Mixed}, {"edge-utf8-long", utf8Long}, {"edge-euc-jp", euc},
            {"edge-iso-2022-jp", jis},      {"edge-latin1", latin1},      {"edge-utf-16", utf16}};
}

// "feed variant" -> digest, for every golden feed as stored and each variant its text fits, and the
// edge feeds as they are.
std::map<std::string, std::string> digestsNow(const ScratchFolder& scratch) {
    std::map<std::string, std::string> digests;
    for (const auto& [name, bytes] : edgeFeeds())
        digests[name + " stored"] = loadDigest(scratch.write(name + ".xml", bytes));
    for (const auto& entry : fs::directory_iterator(fs::path(RSSEX_TEST_DATA) / "golden")) {
        if (entry.path().extension() != ".xml") continue;
        const std::string feed = entry.path().stem().string();
        digests[feed + " stored"] = loadDigest(entry.path());
        const std::string stored = readFile(entry.path());
        const std::optional<std::string> text = utf8TextOf(stored);
        if (!text) continue;
        for (const Variant& variant : kVariants) {
            const std::optional<std::string> bytes =
                iconvBytes("UTF-8", variant.iconvName, declaring(*text, variant.declared));
            if (!bytes) continue;
            const fs::path path = scratch.write(feed + "." + variant.name + ".xml", variant.mark + *bytes);
            digests[feed + " " + variant.name] = loadDigest(path);
        }
    }
    return digests;
}

std::map<std::string, std::string> pinnedDigests() {
    std::map<std::string, std::string> digests;
    std::ifstream file(fs::path(RSSEX_TEST_DATA) / "load_digests.txt");
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string feed, variant, digest;
        fields >> feed >> variant >> digest;
        digests[feed + " " + variant] = digest;
    }
    return digests;
}

TEST(LoadDigests, everyGoldenFeedInEveryEncodingLoadsAsPinned) {
    const ScratchFolder scratch;
    const std::map<std::string, std::string> now = digestsNow(scratch);
    if (std::getenv("RSSEX_PRINT_LOAD_DIGESTS")) {
        for (const auto& [key, digest] : now) std::cout << key << ' ' << digest << '\n';
    }
    const std::map<std::string, std::string> pinned = pinnedDigests();
    ASSERT_FALSE(pinned.empty()) << "tests/data/load_digests.txt is missing or empty";
    for (const auto& [key, digest] : pinned) {
        const auto found = now.find(key);
        if (found == now.end())
            ADD_FAILURE() << key << ": no longer loaded";
        else
            EXPECT_EQ(found->second, digest) << key;
    }
    for (const auto& [key, digest] : now) EXPECT_TRUE(pinned.contains(key)) << key << ": not pinned";
    EXPECT_TRUE(scratch.leftovers().empty());
}

}  // namespace
