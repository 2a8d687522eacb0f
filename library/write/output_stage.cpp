// The writers build the whole file as one text, and this stage encodes it straight to UTF-8 and puts
// it in place with one rename. Files that are read still go through the staged temporary files of the
// conversions (see the loader); a written file does not, because the text is already in memory and
// every character the document holds must reach the file as it is, which a pass through the code
// page 932 files would not allow. A failure at any point leaves an existing file as it was.
#include "write/output_stage.hpp"

#include <exception>

#include "core/text.hpp"
#include "load/host.hpp"

namespace rssex {

Failure storeOutputText(const std::u16string& text, const std::u16string& path) {
    try {
        const std::u16string_view target = trimSpaces(path);
        if (target.empty()) return Failure::NoOutputPath;
        if (const std::error_code error =
                host::replaceFile(host::toNativePath(std::u16string(target)), host::utf16ToUtf8(text)))
            return writeFailureOf(error);
        return Failure::None;
    } catch (...) {
        return failureOf(std::current_exception());
    }
}

}  // namespace rssex
