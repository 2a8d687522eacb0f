// The repair that keeps every written text well-formed: tables of text -> written form for each rule,
// and a parser's check that whatever goes in, what comes out is well-formed element content.
#include <gtest/gtest.h>

#include <random>
#include <string_view>

#include "core/unicode.hpp"
#include "write/well_formed.hpp"
#include "xml_parse.hpp"

namespace {

using namespace std::literals;
using rssex::toUtf8;
using rssex::wellFormedAttribute;
using rssex::wellFormedText;
using rssex::testing_support::xmlParseError;

// Checks the two repairs, wellFormedText for element content and wellFormedAttribute for attribute
// values, mostly by running tables of rows through them and comparing the exact output. Rules
// common to both forms are tried on both; markup is kept only by the text form, since the
// attribute form escapes '<' even in balanced tags. The last two tests belong together: one shows
// that xmlParseError reports each kind of fault, the other then relies on it to judge thousands of
// random texts.
struct Row {
    const char* name;
    std::u16string_view text;
    std::u16string_view written;
};

// Text that a file may already hold goes out byte for byte, in both forms.
TEST(WellFormed, wellFormedTextStaysByteForByte) {
    // These texts go through both forms, so they hold no bare double quote, which the attribute
    // form would turn into &quot;. A lone '>' and a "]]" without '>' need no escape, and a number
    // with leading zeros such as &#0000000065; is still a valid reference to 'A'.
    const std::u16string_view texts[] = {
        u"",
        u"plain 日本語 text, a > b, x ]] y, 'quotes'",
        u"Tom &amp; Jerry &lt;3 &gt; &quot;&apos;",
        u"&#65;&#x3042;&#x1F600;&#9;&#0000000065;",
        u"tab\t, LF\n, CR\r, emoji \U0001F600, C1 \u0085 and U+FFFD \uFFFD",
    };
    for (const std::u16string_view text : texts) {
        EXPECT_EQ(wellFormedText(text), text) << toUtf8(text);
        EXPECT_EQ(wellFormedAttribute(text), text) << toUtf8(text);
    }
}

TEST(WellFormed, balancedMarkupStays) {
    // Unusual but legal spellings must survive: spaces around '=', a space before the '>' of an
    // end tag, '>' inside a quoted value, and the empty comment. The itunes prefix is declared
    // nowhere in these texts and is kept all the same, so the repair asks for balance and not for
    // namespace declarations.
    const std::u16string_view texts[] = {
        u"<b>x</b> and <br/> and <br />",
        u"<p><i>a</i><b class=\"c\" id='i'>b</b></p>",
        u"<a href=\"h?a=1&amp;b=2\" title = 'x > y'>l</a>",
        u"<![CDATA[<p>x & y</p> ]] < ]]>",
        u"<!-- note - with < & --><!----><?php echo 1; ?><?pi?>",
        u"<itunes:author>X</itunes:author>",
        u"<itunes:image href=\"http://e/i.png\"/>",
        u"<日本語 属性=\"値\">テキスト</日本語 >",
        u"<a>\n  <b>x</b>\n</a>",
    };
    for (const std::u16string_view text : texts) EXPECT_EQ(wellFormedText(text), text) << toUtf8(text);
}

TEST(WellFormed, referencesAreRepaired) {
    // A reference that cannot stand loses only its '&' to &amp;, and the rest stays as typed. HTML
    // names become decimal numbers because XML predefines just five names: &uuml; gives &#252;. A
    // reference to a forbidden character is escaped and not replaced, so &#0; stays readable as
    // text. 57343 is 0xDFFF, the last surrogate, and the twenty-digit number is beyond 64 bits, so
    // reading it must not wrap round to a valid character.
    const Row rows[] = {
        {"bare ampersand", u"Tom & Jerry", u"Tom &amp; Jerry"},
        {"ampersand at the end", u"a&", u"a&amp;"},
        {"no semicolon", u"&amp and &#65", u"&amp;amp and &amp;#65"},
        {"empty name", u"&;", u"&amp;;"},
        {"no digits", u"&#; &#x;", u"&amp;#; &amp;#x;"},
        {"capital X is no hexadecimal reference", u"&#X41;", u"&amp;#X41;"},
        {"digit out of base", u"&#12a; &#xg;", u"&amp;#12a; &amp;#xg;"},
        {"HTML 4 names", u"M&uuml;nchen &Uuml; &nbsp;&euro;&hellip;", u"M&#252;nchen &#220; &#160;&#8364;&#8230;"},
        {"first and last names of the table", u"&AElig;&zwnj;", u"&#198;&#8204;"},
        {"names are case-sensitive", u"&UUML; &Amp;", u"&amp;UUML; &amp;Amp;"},
        {"unknown name", u"&foo; &nbspx;", u"&amp;foo; &amp;nbspx;"},
        {"NUL and a C0 control", u"&#0;&#x1F;", u"&amp;#0;&amp;#x1F;"},
        {"surrogate", u"&#xD800;&#57343;", u"&amp;#xD800;&amp;#57343;"},
        {"U+FFFE and U+FFFF", u"&#xFFFE;&#65535;", u"&amp;#xFFFE;&amp;#65535;"},
        {"beyond Unicode", u"&#x110000;&#99999999999999999999;", u"&amp;#x110000;&amp;#99999999999999999999;"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(wellFormedText(row.text), row.written) << row.name;
        EXPECT_EQ(wellFormedAttribute(row.text), row.written) << row.name;
    }
}

TEST(WellFormed, markupThatIsNotBalancedIsEscaped) {
    // Only '<' is escaped, as a bare '>' may stand in text. In the crossed pairs <b> finds its
    // </b>, which leaves <i> without an end inside it and </i> without a start after it, so both
    // of those are escaped. A faulty start tag also takes its end tag with it: in <a href=x>l</a>
    // the </a> has nothing left to close. <?pi-x?> stays because '-' belongs to the target's name,
    // while a quote straight after the target does not.
    const Row rows[] = {
        {"a typed heart", u"Tom & Jerry <3", u"Tom &amp; Jerry &lt;3"},
        {"a comparison", u"a < b <= c", u"a &lt; b &lt;= c"},
        {"start tag never closed", u"<b>x", u"&lt;b>x"},
        {"end tag never opened", u"x</b>", u"x&lt;/b>"},
        {"crossed pairs", u"<b><i>x</b></i>", u"<b>&lt;i>x</b>&lt;/i>"},
        {"unclosed tag inside a pair", u"<p>a<br>b</p>", u"<p>a&lt;br>b</p>"},
        {"names differ in case", u"<B>x</b>", u"&lt;B>x&lt;/b>"},
        {"unquoted attribute", u"<a href=x>l</a>", u"&lt;a href=x>l&lt;/a>"},
        {"attribute without value", u"<input checked/>", u"&lt;input checked/>"},
        {"repeated attribute", u"<a b=\"1\" b=\"2\"/>", u"&lt;a b=\"1\" b=\"2\"/>"},
        {"no space between attributes", u"<a b=\"1\"c=\"2\"/>", u"&lt;a b=\"1\"c=\"2\"/>"},
        {"'<' in an attribute value", u"<a t=\"x<y\">t</a>", u"&lt;a t=\"x&lt;y\">t&lt;/a>"},
        {"name starting with a digit", u"<1a>x</1a>", u"&lt;1a>x&lt;/1a>"},
        {"tag cut off", u"<a href=\"x\"", u"&lt;a href=\"x\""},
        {"two '<'", u"<<b>x</b>", u"&lt;<b>x</b>"},
        {"CDATA section never closed", u"<![CDATA[x", u"&lt;![CDATA[x"},
        {"comment holding --", u"<!-- a -- b -->", u"&lt;!-- a -- b -->"},
        {"comment ending in -", u"<!-- a --->", u"&lt;!-- a --->"},
        {"comment never closed", u"<!-- a", u"&lt;!-- a"},
        {"XML declaration", u"<?xml version=\"1.0\"?>", u"&lt;?xml version=\"1.0\"?>"},
        {"reserved target in capitals", u"<?XmL?>", u"&lt;?XmL?>"},
        {"target run into its text", u"<?pi-x?> <?pi\"x\"?>", u"<?pi-x?> &lt;?pi\"x\"?>"},
        {"document type", u"<!DOCTYPE rss>", u"&lt;!DOCTYPE rss>"},
    };
    for (const Row& row : rows) EXPECT_EQ(wellFormedText(row.text), row.written) << row.name;
}

TEST(WellFormed, keptMarkupIsRepairedInside) {
    // What may stand depends on where it stands. In a CDATA section '&' is plain text, so only the
    // control character is replaced. "]]>" is allowed in the value of a kept tag, but the last
    // row's tag is never closed and becomes text, where the same "]]>" has to be broken up.
    const Row rows[] = {
        {"bare '&' in an attribute value", u"<a href=\"?a=1&b=2\">l</a>", u"<a href=\"?a=1&amp;b=2\">l</a>"},
        {"HTML name in an attribute value", u"<img alt='&eacute;'/>", u"<img alt='&#233;'/>"},
        {"control in a CDATA section", u"<![CDATA[a\u0001&b]]>", u"<![CDATA[a\uFFFD&b]]>"},
        {"control in a comment", u"<!--\u0008-->", u"<!--\uFFFD-->"},
        {"']]>' in a value is left alone", u"<a b=\"]]>\"/>", u"<a b=\"]]>\"/>"},
        {"']]>' in an escaped tag", u"<a b=\"]]>\">", u"&lt;a b=\"]]&gt;\">"},
    };
    for (const Row& row : rows) EXPECT_EQ(wellFormedText(row.text), row.written) << row.name;
}

TEST(WellFormed, cdataEndOutsideCdataIsEscaped) {
    // Escaping the '>' is enough to break the sequence, however many brackets come before it. In
    // the second row the first "]]>" closes the section and only the second one counts as text.
    const Row rows[] = {
        {"in text", u"a]]>b", u"a]]&gt;b"},
        {"after a section", u"<![CDATA[x]]>]]>", u"<![CDATA[x]]>]]&gt;"},
        {"longer run of brackets", u"]]]>", u"]]]&gt;"},
    };
    for (const Row& row : rows) EXPECT_EQ(wellFormedText(row.text), row.written) << row.name;
}

TEST(WellFormed, forbiddenCharactersBecomeReplacementCharacters) {
    // The sv suffix gives the first text its length; made from a bare pointer, the view would end
    // at the NUL. Each lone surrogate gets a replacement of its own, so a pair in the wrong order
    // gives two.
    const Row rows[] = {
        {"NUL", u"a\0b"sv, u"a\uFFFDb"},
        {"C0 controls", u"\u0001\u000B\u000C\u001F", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"U+FFFE and U+FFFF", u"\uFFFE\uFFFF", u"\uFFFD\uFFFD"},
        {"lone high surrogate", u"x\xD83Dy", u"x\uFFFDy"},
        {"lone low surrogate at the end", u"x\xDE00", u"x\uFFFD"},
        {"surrogates in the wrong order", u"\xDE00\xD83D", u"\uFFFD\uFFFD"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(wellFormedText(row.text), row.written) << row.name;
        EXPECT_EQ(wellFormedAttribute(row.text), row.written) << row.name;
    }
}

// Long runs are scanned several units at a time: each character that needs a repair is found wherever
// it stands in such a run, and repaired as it would be alone.
TEST(WellFormed, repairsAreFoundAtEveryPositionOfALongRun) {
    const Row rows[] = {
        {"ampersand", u"&", u"&amp;"},
        {"less-than", u"<", u"&lt;"},
        {"cdata end", u"]]>", u"]]&gt;"},
        {"control", u"\x01", u"\uFFFD"},
        {"U+FFFE", u"\uFFFE", u"\uFFFD"},
        {"U+FFFF", u"\uFFFF", u"\uFFFD"},
        {"lone high surrogate", u"\xD800", u"\uFFFD"},
        {"lone low surrogate", u"\xDFFF", u"\uFFFD"},
    };
    for (const Row& row : rows) {
        // The padding is 17 units at every step, so a fault of one unit makes a run of 18 and
        // visits each place in it, the first and the last included. Latin letters before it and
        // U+3042 after it make the scan pass both small and large values without taking them for
        // faults.
        for (size_t at = 0; at <= 17; ++at) {
            const std::u16string before(at, u'a'), after(17 - at, u'\u3042');
            EXPECT_EQ(wellFormedText(before + std::u16string(row.text) + after),
                      before + std::u16string(row.written) + after)
                << row.name << " at " << at;
        }
    }
}

TEST(WellFormed, attributeValuesHoldNoMarkup) {
    // The double quote is escaped and the apostrophe is not, so a value is fit for double quotes
    // only. "]]>" stays as it is, being forbidden in element content but not in a value.
    const Row rows[] = {
        {"query", u"http://e/?a=1&b=2", u"http://e/?a=1&amp;b=2"},
        {"double quotes", u"say \"hi\"", u"say &quot;hi&quot;"},
        {"balanced markup", u"<b>x</b>", u"&lt;b>x&lt;/b>"},
        {"CDATA section", u"<![CDATA[x]]>", u"&lt;![CDATA[x]]>"},
        {"typed heart", u"Tom & Jerry <3", u"Tom &amp; Jerry &lt;3"},
    };
    for (const Row& row : rows) EXPECT_EQ(wellFormedAttribute(row.text), row.written) << row.name;
}

// The parser behind the checks below and in the writers' tests rejects each fault the repair removes.
TEST(WellFormed, parserRejectsEachFault) {
    // Besides the faults in markup and references, the list has an undeclared prefix, a byte that
    // is not UTF-8 and an empty document.
    const char* documents[] = {
        "<r>&</r>",        "<r>a < b</r>", "<r>&uuml;</r>", "<r>]]></r>", "<r>\x01</r>", "<r>&#0;</r>",
        "<r>&#xD800;</r>", "<r a=\"<\"/>", "<r a=\"\"\"/>", "<r><b></r>", "<r></b></r>", "<r><!-- -- --></r>",
        "<r><?xml?></r>",  "<x:r/>",       "<r>\xff</r>",   "",
    };
    for (const char* document : documents) EXPECT_NE(xmlParseError(document), "") << document;
    // One good document must pass, since a parser that rejected everything would also satisfy the
    // loop above.
    EXPECT_EQ(xmlParseError("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r a=\"&amp;\">&#252;<![CDATA[&]]></r>"), "");
}

// Texts pieced together at random from the characters and fragments that matter: what the text form
// makes of them is element content a parser accepts, and repairing it again changes nothing.
TEST(WellFormed, anyTextComesOutWellFormed) {
    // The pieces are chosen to join into something new: U+D800 followed by U+DC00 is a valid pair
    // while either alone is a fault, and "&", "#", "x" and ";" may or may not add up to a
    // reference.
    const std::u16string_view pieces[] = {
        u"a",    u" ",     u"<",      u">",      u"&",      u";",      u"#",        u"x",          u"]]>",    u"]",
        u"-",    u"--",    u"<!--",   u"-->",    u"<?",     u"?>",     u"pi",       u"xml",        u"<b>",    u"</b>",
        u"<i>",  u"</i>",  u"<br/>",  u"=",      u"\"",     u"'",      u" c=\"1\"", u"<![CDATA[",  u"&uuml;", u"&amp;",
        u"&#0;", u"&#65;", u"\u0001", u"\xD800", u"\xDC00", u"\uFFFF", u"日",       u"\U0001F600",
    };
    // A fixed seed makes a failing text come back at the next run with the same standard library.
    std::mt19937 random(20240611);
    std::uniform_int_distribution<size_t> piece(0, std::size(pieces) - 1);
    std::uniform_int_distribution<int> length(1, 24);
    for (int round = 0; round < 3000; ++round) {
        std::u16string text;
        for (int n = length(random); n > 0; --n) text += pieces[piece(random)];
        const std::u16string written = wellFormedText(text);
        // Content needs a root element before a parser takes it. ASSERT ends the test at the first
        // bad text, so one fault is not reported thousands of times.
        ASSERT_EQ(xmlParseError("<r>" + toUtf8(written) + "</r>"), "") << toUtf8(text) << " -> " << toUtf8(written);
        // Written text may be repaired again later, so a second pass must find nothing to do: "&"
        // becomes "&amp;" once and must not grow into "&amp;amp;".
        ASSERT_EQ(wellFormedText(written), written) << toUtf8(written);

        const std::u16string value = wellFormedAttribute(text);
        ASSERT_EQ(xmlParseError("<r a=\"" + toUtf8(value) + "\"/>"), "") << toUtf8(text) << " -> " << toUtf8(value);
        ASSERT_EQ(wellFormedAttribute(value), value) << toUtf8(value);
    }
}

}  // namespace
