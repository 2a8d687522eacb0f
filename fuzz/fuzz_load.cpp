// Feeds arbitrary bytes through the load: once as a file, so detection, the converters of every
// encoding and the dispatched parser run as for a user's file, and once straight into the buffer of
// each parser, so every parser sees every input whatever detection says.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "Mdl_Rss_Ex.hpp"
#include "load/host.hpp"

namespace {

// Deletions pause for 100 ms in real use; a fuzz run has no use for the wait.
rssex::HostClock quietClock() {
    return rssex::HostClock{rssex::HostClock::real().nameNumber, [](int) {}};
}

const std::string& inputPath() {
    static const std::string path = [] {
        std::string folder = rssex::host::tempFolder();
        return folder + "rssex-fuzz-input-" + std::to_string(getpid()) + ".xml";
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        FILE* file = std::fopen(inputPath().c_str(), "wb");
        if (!file) return 0;
        std::fwrite(data, 1, size, file);
        std::fclose(file);
        rssex::Mdl_Rss_Ex lib(quietClock());
        int32_t format = 0;
        lib.Fnc_ReadFeedFile(rssex::host::fromNativePath(inputPath()), format, 0, true);
        // A write turns every text read back into bytes, characters the buffer could not hold included.
        const std::u16string output = rssex::host::fromNativePath(inputPath() + ".out");
        if (format == 100)
            lib.Fnc_WriteRSS10File(output, true);
        else if (format == 99 || format == 200)
            lib.Fnc_WriteRSS20File(output, true);
        std::remove(inputPath().c_str());
        std::remove((inputPath() + ".out").c_str());
    }
    const std::vector<uint8_t> bytes(data, data + size);
    for (int parser = 0; parser < 3; ++parser) {
        rssex::Mdl_Rss_Ex lib(quietClock());
        lib.setBuffer(bytes, parser != 1);
        int16_t format = 0;
        lib.Fnc_GetFeedFormat(format);  // leaves the Atom root kind as a load would
        switch (parser) {
            case 0: lib.Fnc_ParseRSS20(); break;
            case 1: lib.Fnc_ParseRSS10(); break;
            default: lib.Fnc_ParseAtom(); break;
        }
    }
    return 0;
}
