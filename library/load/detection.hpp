// Format and encoding detection over the raw bytes of a feed file, before any conversion.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "scan/feed_buffer.hpp"

namespace rssex {

// The feed format code (99, 100, 200, 10000) found in the buffer, or 0 when undecided; for Atom the
// root element's kind (1 feed, 2 entry) goes to atomRootKind, 0 otherwise. False when the scan ran off
// the end of the buffer in the middle of a pattern.
bool Fnc_GetFeedFormat(const FeedBuffer& buffer, int16_t& IntPara_FeedFormat, int16_t& atomRootKind);
// The encoding kind the XML declaration names; UTF-8 when it names none of the other three.
int32_t Fnc_GetEncodingKind(const FeedBuffer& buffer);
// The same for the first `length` bytes (at most all) of a file's bytes.
int32_t encodingKindOf(const std::vector<uint8_t>& bytes, int32_t length);
// The name of the encoding the XML declaration gives, as written (empty when none).
std::string declaredEncodingName(const FeedBuffer& buffer);

}  // namespace rssex
