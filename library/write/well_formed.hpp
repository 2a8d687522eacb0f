// Record texts are kept as they stand in a file or as the user typed them: entity references, CDATA
// sections and markup stay in the text undecoded. These turn such a text into one that a written file
// can hold and still be well-formed XML. What is already well-formed comes back unchanged; only the
// pieces that would break the file are repaired:
// - a '&' that starts no valid reference becomes "&amp;"; a reference to a character XML forbids is
//   escaped the same way ("&amp;#0;");
// - a named reference other than XML's five becomes the character reference of the HTML 4 entity of
//   that name ("&uuml;" -> "&#252;"), an unknown name "&amp;name;", since no written file declares
//   entities;
// - characters XML forbids (C0 controls but tab, LF and CR; U+FFFE, U+FFFF; unpaired surrogates)
//   become U+FFFD.
#pragma once

#include <string>
#include <string_view>

namespace rssex {

// Element content. Balanced markup stays as it is: elements whose start and end tags pair up, empty-
// element tags, comments, CDATA sections and processing instructions. A '<' that starts none of
// these becomes "&lt;", and "]]>" outside a CDATA section "]]&gt;". Also right for a whole element
// kept as a fragment ("<itunes:author>X</itunes:author>"), which comes back untouched.
std::u16string wellFormedText(std::u16string_view text);

// The value of an attribute written between double quotes: as above, but no markup at all, and '<'
// and '"' escaped too.
std::u16string wellFormedAttribute(std::u16string_view text);

// The same, appended to a file's text as it is built.
void appendWellFormedText(std::u16string& out, std::u16string_view text);
void appendWellFormedAttribute(std::u16string& out, std::u16string_view text);

}  // namespace rssex
