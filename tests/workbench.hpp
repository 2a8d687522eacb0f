// The components behind the facade, put together for tests (and benchmarks) that drive one of them
// directly: a feed buffer, the RSS 1.0 prefixes, the Atom Dublin Core prefix and a document of each
// format, as a session holds them.
#pragma once

#include <cstdint>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "Mdl_Rss_Ex.hpp"
#include "atom/atom_parser.hpp"
#include "rss10/prefixes.hpp"
#include "rss10/rss10_parser.hpp"
#include "rss10/rss10_writer.hpp"
#include "rss20/rss20_parser.hpp"
#include "rss20/rss20_writer.hpp"
#include "scan/feed_buffer.hpp"
#include "scan/scanner.hpp"
#include "store/documents.hpp"

namespace rssex::testing_support {

struct Workbench {
    FeedBuffer buffer;
    Rss10Namespaces namespaces;
    std::vector<uint8_t> atomDcPrefix;
    Documents documents;

    void setBuffer(std::vector<uint8_t> bytes, bool newlineFlag) { buffer.replace(std::move(bytes), newlineFlag); }
    Scanner scanner() const { return Scanner(buffer); }

    // Root kind as detection gives it: 1 a feed document, 2 an entry document, 0 not told.
    AtomParser atomParser(int16_t rootKind = 0) {
        return AtomParser(scanner(), rootKind, atomDcPrefix, documents.atom);
    }
    Rss10Parser rss10Parser() { return Rss10Parser(scanner(), namespaces, documents.rss10); }
    Rss20Parser rss20Parser() { return Rss20Parser(scanner(), documents.rss20); }
    Rss10Writer rss10Writer() { return Rss10Writer(documents.rss10, namespaces); }
    Rss20Writer rss20Writer() { return Rss20Writer(documents.rss20); }
};

// A format's writer over the library's current document, made afresh at each use as a write makes it
// (with the usual module prefixes), so a test can call the builders after storing a document.
template <typename Writer>
class CurrentDocumentWriter {
public:
    explicit CurrentDocumentWriter(const Mdl_Rss_Ex& lib) : lib_(lib) {}
    Writer* operator->() {
        if constexpr (std::is_same_v<Writer, Rss10Writer>) {
            bench_.documents.rss10 = lib_.Fnc_GetRSS10Info();
            writer_.emplace(bench_.documents.rss10, bench_.namespaces);
        } else {
            bench_.documents.rss20 = lib_.Fnc_GetRSS20Info();
            writer_.emplace(bench_.documents.rss20);
        }
        return &*writer_;
    }

private:
    const Mdl_Rss_Ex& lib_;
    Workbench bench_;
    std::optional<Writer> writer_;
};

}  // namespace rssex::testing_support
