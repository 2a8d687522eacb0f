// Small helpers shared by the tests: a private temporary folder (also set as TMPDIR, so the library's
// temporary files land there and a test can check that none survives), file writing, and a clock
// whose name numbers and pauses are counted instead of real.
#pragma once

#include <iconv.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Mdl_Rss_Ex.hpp"
#include "load/host.hpp"

namespace rssex::testing_support {

namespace fs = std::filesystem;

class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (fs::temp_directory_path() / "rssex-test-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        root_ = pattern;
        fs::create_directory(root_ / "tmp");
        const char* old = std::getenv("TMPDIR");
        if (old) oldTmpdir_ = old, hadTmpdir_ = true;
        setenv("TMPDIR", (root_ / "tmp").c_str(), 1);
    }
    ~ScratchFolder() {
        if (hadTmpdir_)
            setenv("TMPDIR", oldTmpdir_.c_str(), 1);
        else
            unsetenv("TMPDIR");
        std::error_code ignored;
        fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(root_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    fs::path root() const { return root_; }
    fs::path tempFolder() const { return root_ / "tmp"; }

    // Files left in the library's temporary folder.
    std::vector<std::string> leftovers() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(tempFolder())) names.push_back(entry.path().filename());
        return names;
    }

    fs::path write(const std::string& name, std::string_view bytes) const {
        const fs::path path = root_ / name;
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

private:
    fs::path root_;
    std::string oldTmpdir_;
    bool hadTmpdir_ = false;
};

inline std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The bytes of text converted from one encoding into another by the host's iconv; nullopt when the
// bytes are not in the first or the second cannot carry them.
inline std::optional<std::string> iconvBytes(const char* from, const char* to, const std::string& bytes) {
    const iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    std::string out(bytes.size() * 4 + 16, '\0');
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size();
    char* at = out.data();
    size_t outLeft = out.size();
    const bool converted = iconv(cd, &in, &inLeft, &at, &outLeft) != static_cast<size_t>(-1) &&
                           iconv(cd, nullptr, nullptr, &at, &outLeft) != static_cast<size_t>(-1);
    iconv_close(cd);
    if (!converted) return std::nullopt;
    out.resize(out.size() - outLeft);
    return out;
}

// The bytes of UTF-8 text in another encoding; nullopt when that encoding cannot carry it.
inline std::optional<std::string> encodeAs(const char* encoding, const std::string& utf8) {
    return iconvBytes("UTF-8", encoding, utf8);
}

inline std::u16string u16path(const fs::path& path) { return host::fromNativePath(path.string()); }

// Name numbers that move on by one at every reading and a pause that only counts.
struct CountingClock {
    uint32_t nextTick = 0x1000;
    int pauses = 0;
    int pausedMilliseconds = 0;
    HostClock clock() {
        return HostClock{[this] { return nextTick++; },
                         [this](int ms) {
                             ++pauses;
                             pausedMilliseconds += ms;
                         }};
    }
};

inline std::vector<uint8_t> bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

}  // namespace rssex::testing_support
