// Where a writer's finished text goes: the file at the given path, as UTF-8, every character as it
// is; an existing file is replaced only by a complete new one.
#pragma once

#include <string>

#include "core/failure.hpp"

namespace rssex {

// Failure::None when the file was stored.
Failure storeOutputText(const std::u16string& text, const std::u16string& path);

}  // namespace rssex
