// The facade: each operation forwards to the component that does the work and keeps the session's
// state between calls. Every operation traps its own run-time failures; none lets an exception out.
#include "Mdl_Rss_Ex.hpp"

#include <exception>
#include <utility>

#include "atom/atom_parser.hpp"
#include "load/detection.hpp"
#include "load/files.hpp"
#include "load/host.hpp"
#include "load/loader.hpp"
#include "rss10/prefixes.hpp"
#include "rss10/rss10_editor.hpp"
#include "rss10/rss10_parser.hpp"
#include "rss10/rss10_validator.hpp"
#include "rss10/rss10_writer.hpp"
#include "rss20/rss20_editor.hpp"
#include "rss20/rss20_parser.hpp"
#include "rss20/rss20_validator.hpp"
#include "rss20/rss20_writer.hpp"
#include "scan/feed_buffer.hpp"
#include "scan/scanner.hpp"
#include "store/documents.hpp"
#include "write/output_stage.hpp"

namespace rssex {

// What one call leaves for the next. A load or setBuffer fills the buffer, detection sets the Atom
// root kind, a parser turns the buffer into one of the three documents, and the validators,
// editors and writers work on that document without the buffer. The parts are replaced separately,
// so after a new buffer the prefixes and documents still describe the old one until they are
// parsed again.
struct Mdl_Rss_Ex::Session {
    HostClock clock;
    FeedBuffer buffer;
    // Set by the loader or by Fnc_GetFeedFormat and handed to the Atom parser. Fnc_ParseAtom does
    // not detect it itself, so it works with whatever the last detection left, or 0 before any.
    int16_t atomRootKind = 0;
    // Shared by the RSS 1.0 parser, the prefix questions and the RSS 1.0 writer, so it must
    // outlive any one of them.
    Rss10Namespaces rss10Namespaces;
    std::vector<uint8_t> atomDcPrefix;  // learned by the Atom reader, kept until the next read
    Documents documents;
    // Written by loads, writes, edits and stores only. The parsers, validators and file
    // conversions leave it alone, so after one of those it still tells of an earlier operation.
    Failure failure = Failure::None;
    int32_t fileEncodingKind = kEncodingUtf8;

    // Made anew for each question, so no scanner is kept while a load or setBuffer replaces the
    // bytes under it.
    Scanner scanner() const { return Scanner(buffer); }
    // The answer is false whatever the reason, so a catch block can record the failure and return
    // in one statement.
    bool fail(Failure why) {
        failure = why;
        return false;
    }
    // Keeps the outcome of an edit or a store as the last failure; true when there was none.
    bool settle(Failure outcome) {
        failure = outcome;
        return outcome == Failure::None;
    }
};

Mdl_Rss_Ex::Mdl_Rss_Ex() : Mdl_Rss_Ex(HostClock::real()) {}
// The default constructor delegates here with the real clock, so the session is set up in one
// place. The clock is moved in after the session is made, because Session has no constructor that
// takes it.
Mdl_Rss_Ex::Mdl_Rss_Ex(HostClock clock) : session_(std::make_unique<Session>()) { session_->clock = std::move(clock); }
// Defaulted here and not in the header: the unique_ptr can delete a Session only where the type is
// complete, and the header merely declares it. The same holds for the move assignment below.
Mdl_Rss_Ex::~Mdl_Rss_Ex() = default;
// A move hands over the session pointer and leaves the source with null. Operations that reach the
// session must not be called on the moved-from object until another one is assigned to it.
Mdl_Rss_Ex::Mdl_Rss_Ex(Mdl_Rss_Ex&&) noexcept = default;
Mdl_Rss_Ex& Mdl_Rss_Ex::operator=(Mdl_Rss_Ex&&) noexcept = default;

// ---- Loading -----------------------------------------------------------------------------------------

bool Mdl_Rss_Ex::Fnc_ReadFeedFile(const std::u16string& StrPara_FilePath, int32_t& LngPara_FeedFormat,
                                  const int32_t& LngPara_DefaultFormat, const bool& BlnPara_CrLf) {
    Session& s = *session_;
    // Reset before anything can throw; otherwise a load that ends in the catch block would still
    // report the encoding of the previous file.
    s.fileEncodingKind = kEncodingUtf8;
    try {
        // Detection works with a 16-bit format while the caller's variable has 32 bits. The local
        // value is copied out only after a parse, so a load that fails or finds no feed leaves the
        // caller's variable as it was; give it a starting value, as the fuzz target does with 0.
        int16_t format = 0;
        bool loaded = false;
        {
            // The loader's temporary files are gone before the parse starts.
            FeedLoader loader(s.buffer, s.clock);
            // Fills the session's buffer and the Atom root kind, which the parsers called below
            // read from the session and not from arguments.
            loaded = loader.load(StrPara_FilePath, format, s.atomRootKind, LngPara_DefaultFormat, BlnPara_CrLf);
            // The failure and the encoding kind are taken on success too, and inside this block,
            // since the loader is gone after it.
            s.failure = loader.failure();
            s.fileEncodingKind = loader.fileEncodingKind();
        }
        // A file that is no known feed returns here with true and Failure::NotAFeed. No parser has
        // run, so the three documents keep what they held before; callers must ask lastFailure()
        // to tell this case from a feed that was read.
        if (!loaded || s.failure == Failure::NotAFeed) return loaded;
        switch (format) {
            // The parser's own answer is not passed on: the result and the last failure speak of
            // the load. Only the document of the detected format is parsed; the other two keep
            // their earlier content.
            case kFormatRss10: Fnc_ParseRSS10(); break;
            case kFormatAtom: Fnc_ParseAtom(); break;
            default: Fnc_ParseRSS20(); break;  // RSS 2.0 and RSS 0.9x
        }
        LngPara_FeedFormat = format;
        return true;
    } catch (...) {
        // The exception being handled is turned into a Failure value, so the caller gets false and
        // a reason.
        return s.fail(failureOf(std::current_exception()));
    }
}

// ---- Format and encoding detection --------------------------------------------------------------------

bool Mdl_Rss_Ex::Fnc_GetFeedFormat(int16_t& IntPara_FeedFormat) {
    // The rssex:: prefix is needed: inside the class the bare name finds this member and hides the
    // free function. Detection also stores the Atom root kind in the session, which makes this
    // call a required step before Fnc_ParseAtom when the bytes came from setBuffer.
    return rssex::Fnc_GetFeedFormat(session_->buffer, IntPara_FeedFormat, session_->atomRootKind);
}

// Asks the buffer as it stands now, after any conversion by the load. For what the file itself
// declared, use fileEncodingKind().
int32_t Mdl_Rss_Ex::Fnc_GetEncodingKind() const { return rssex::Fnc_GetEncodingKind(session_->buffer); }

bool Mdl_Rss_Ex::Fnc_IsWhiteByte(const int32_t& LngPara_Pos) const {
    return session_->scanner().Fnc_IsWhiteByte(LngPara_Pos);
}

// ---- File operations ---------------------------------------------------------------------------------

bool Mdl_Rss_Ex::Fnc_EucToSjisFile(const std::u16string& StrPara_SourcePath, const std::u16string& StrPara_DestPath,
                                   const bool& BlnPara_LfToCrLf) {
    // The file operations touch neither the buffer nor the documents. They borrow the session's
    // clock, so a clock given to the constructor governs them too, and they report by their result
    // alone, leaving lastFailure() unchanged.
    return files::Fnc_EucToSjisFile(session_->clock, StrPara_SourcePath, StrPara_DestPath, BlnPara_LfToCrLf);
}

bool Mdl_Rss_Ex::Fnc_JisToSjisFile(const std::u16string& StrPara_SourcePath, const std::u16string& StrPara_DestPath,
                                   const bool& BlnPara_LfToCrLf) {
    return files::Fnc_JisToSjisFile(session_->clock, StrPara_SourcePath, StrPara_DestPath, BlnPara_LfToCrLf);
}

bool Mdl_Rss_Ex::Fnc_Utf8ToUnicodeFile(const std::u16string& StrPara_SourcePath,
                                       const std::u16string& StrPara_DestPath) {
    return files::Fnc_Utf8ToUnicodeFile(session_->clock, StrPara_SourcePath, StrPara_DestPath);
}

bool Mdl_Rss_Ex::Fnc_UnicodeToSjisFile(const std::u16string& StrPara_SourcePath, const std::u16string& StrPara_DestPath,
                                       const bool& BlnPara_CheckBom) {
    return files::Fnc_UnicodeToSjisFile(session_->clock, StrPara_SourcePath, StrPara_DestPath, BlnPara_CheckBom);
}

bool Mdl_Rss_Ex::Fnc_FileExists(const std::u16string& StrPara_Path) const {
    return files::Fnc_FileExists(StrPara_Path);
}

bool Mdl_Rss_Ex::Fnc_GetTempFolder(std::u16string& StrPara_Path, int16_t& IntPara_ErrorNumber) const {
    return files::Fnc_GetTempFolder(StrPara_Path, IntPara_ErrorNumber);
}

bool Mdl_Rss_Ex::Fnc_CreateTempFile(const std::u16string& StrPara_Prefix, std::u16string& StrPara_Path,
                                    int16_t& IntPara_ErrorNumber) {
    // The error number goes straight to the caller and is not turned into a Failure.
    return files::Fnc_CreateTempFile(session_->clock, StrPara_Prefix, StrPara_Path, IntPara_ErrorNumber);
}

bool Mdl_Rss_Ex::Fnc_DeleteFile(const std::u16string& StrPara_Path) {
    // The clock matters here because a deletion pauses by it; a caller with a quiet clock does not
    // wait.
    return files::Fnc_DeleteFile(session_->clock, StrPara_Path);
}

bool Mdl_Rss_Ex::Fnc_SjisToUnicodeFile(const std::u16string& StrPara_SourcePath, const std::u16string& StrPara_DestPath,
                                       const int32_t& LngPara_BomMode) {
    return files::Fnc_SjisToUnicodeFile(session_->clock, StrPara_SourcePath, StrPara_DestPath, LngPara_BomMode);
}

bool Mdl_Rss_Ex::Fnc_UnicodeToUtf8File(const std::u16string& StrPara_SourcePath, const std::u16string& StrPara_DestPath,
                                       const bool& BlnPara_CheckBom) {
    return files::Fnc_UnicodeToUtf8File(session_->clock, StrPara_SourcePath, StrPara_DestPath, BlnPara_CheckBom);
}

bool Mdl_Rss_Ex::Fnc_IsSjisLeadByte(uint8_t byte) { return host::isCp932LeadByte(byte); }

bool Mdl_Rss_Ex::storeOutputText(const std::u16string& text, const std::u16string& StrPara_FilePath) {
    // Unlike the file operations above, this records its outcome as the last failure, as the
    // document writers do. The qualified name reaches the free function that this member hides.
    session_->failure = rssex::storeOutputText(text, StrPara_FilePath);
    return session_->failure == Failure::None;
}

// ---- Byte scanner primitives and keyword recognizers ---------------------------------------------------

std::u16string Mdl_Rss_Ex::Fnc_BytesToText(const int32_t& LngPara_Start, const int32_t& LngPara_End) const {
    return session_->scanner().Fnc_BytesToText(LngPara_Start, LngPara_End);
}

std::u16string Mdl_Rss_Ex::Fnc_TrimLineBreaks(const std::u16string& StrPara_Text) {
    return Scanner::Fnc_TrimLineBreaks(StrPara_Text);
}

bool Mdl_Rss_Ex::Fnc_GetElementText(const int32_t& LngPara_Start, const std::u16string& StrPara_Name,
                                    std::u16string& StrPara_Text, int32_t& LngPara_End) {
    // Text and end position come back through the references. The scanner reads the current
    // buffer, so positions found before a load or setBuffer mean nothing after it.
    return session_->scanner().Fnc_GetElementText(LngPara_Start, StrPara_Name, StrPara_Text, LngPara_End);
}

bool Mdl_Rss_Ex::Fnc_GetAttributeValue(const int32_t& LngPara_Start, std::u16string& StrPara_Text,
                                       int32_t& LngPara_End) {
    return session_->scanner().Fnc_GetAttributeValue(LngPara_Start, StrPara_Text, LngPara_End);
}

bool Mdl_Rss_Ex::Fnc_FindTagEnd(const int32_t& LngPara_Start, int32_t& LngPara_End) {
    return session_->scanner().Fnc_FindTagEnd(LngPara_Start, LngPara_End);
}

// Each name in the list included below becomes one forwarding member: an entry
// RSSEX_RECOGNIZER(Foo) defines Mdl_Rss_Ex::Foo(pos), which calls Foo(pos) on a scanner. The
// header includes the same list with macros that declare, so declarations and definitions cannot
// drift apart. A new name also needs a method of that name in Scanner.
#define RSSEX_RECOGNIZER(name) \
    bool Mdl_Rss_Ex::name(const int32_t& LngPara_Pos) const { return session_->scanner().name(LngPara_Pos); }
// For recognizers that take a mode as well; it is passed to the scanner unchanged.
#define RSSEX_MODE_RECOGNIZER(name)                                                        \
    bool Mdl_Rss_Ex::name(const int32_t& LngPara_Pos, const int32_t& LngPara_Mode) const { \
        return session_->scanner().name(LngPara_Pos, LngPara_Mode);                        \
    }
#include "core/recognizer_names.inc"
#undef RSSEX_RECOGNIZER
#undef RSSEX_MODE_RECOGNIZER

// ---- RSS 1.0 namespace prefixes -------------------------------------------------------------------------

bool Mdl_Rss_Ex::Fnc_ParseRSS10Namespaces() { return session_->rss10Namespaces.parse(session_->buffer.view()); }
// The four getters answer from the prefixes the session holds and do not look at the buffer. After
// setBuffer, call Fnc_ParseRSS10Namespaces first, or they speak of an earlier feed.
std::u16string Mdl_Rss_Ex::Fnc_GetDublinCorePrefix() { return session_->rss10Namespaces.Fnc_GetDublinCorePrefix(); }
std::u16string Mdl_Rss_Ex::Fnc_GetSyndicationPrefix() { return session_->rss10Namespaces.Fnc_GetSyndicationPrefix(); }
std::u16string Mdl_Rss_Ex::Fnc_GetContentPrefix() { return session_->rss10Namespaces.Fnc_GetContentPrefix(); }
std::u16string Mdl_Rss_Ex::Fnc_GetTaxonomyPrefix() { return session_->rss10Namespaces.Fnc_GetTaxonomyPrefix(); }

bool Mdl_Rss_Ex::Fnc_IsTagDcPrefix(const int32_t& LngPara_Pos) const {
    // Combines the stored prefixes with the current bytes, so both must come from the same feed
    // for the answer to mean anything.
    return session_->rss10Namespaces.Fnc_IsTagDcPrefix(session_->buffer.view(), LngPara_Pos);
}

bool Mdl_Rss_Ex::Fnc_IsTagSyPrefix(const int32_t& LngPara_Pos) const {
    return session_->rss10Namespaces.Fnc_IsTagSyPrefix(session_->buffer.view(), LngPara_Pos);
}

bool Mdl_Rss_Ex::Fnc_IsTagContentPrefix(const int32_t& LngPara_Pos) const {
    return session_->rss10Namespaces.Fnc_IsTagContentPrefix(session_->buffer.view(), LngPara_Pos);
}

// ---- Readers ----------------------------------------------------------------------------------------------

bool Mdl_Rss_Ex::Fnc_ParseRSS10() {
    Session& s = *session_;
    try {
        // Reads the current buffer through a scanner and writes straight into the session's
        // document, with no copy in between. It can be run again on the same buffer, until
        // releaseBuffer() drops the bytes.
        return Rss10Parser(s.scanner(), s.rss10Namespaces, s.documents.rss10).parse();
    } catch (...) {
        // Only the result tells of this; the last failure is not set, here or in the two parsers
        // below.
        return false;
    }
}

bool Mdl_Rss_Ex::Fnc_ParseRSS20() {
    Session& s = *session_;
    try {
        return Rss20Parser(s.scanner(), s.documents.rss20).parse();
    } catch (...) {
        return false;
    }
}

bool Mdl_Rss_Ex::Fnc_ParseAtom() {
    Session& s = *session_;
    try {
        // The root kind must come from a detection run on this same buffer. The prefix bytes live
        // in the session because the parser object ends with this statement.
        return AtomParser(s.scanner(), s.atomRootKind, s.atomDcPrefix, s.documents.atom).parse();
    } catch (...) {
        return false;
    }
}

// ---- Document store: every get hands out a complete copy and every set takes one, unchecked -------------

Typ_RSS10Info Mdl_Rss_Ex::Fnc_GetRSS10Info() const { return copyOrBlank(session_->documents.rss10); }
// Changes to the returned record do not reach the session until Fnc_SetRSS20Info stores it back.
// Callers that only read can use rss20Document() and avoid the copy.
Typ_RSS20Info Mdl_Rss_Ex::Fnc_GetRSS20Info() const { return copyOrBlank(session_->documents.rss20); }
Typ_AtomInfo Mdl_Rss_Ex::Fnc_GetAtomInfo() const { return copyOrBlank(session_->documents.atom); }

bool Mdl_Rss_Ex::Fnc_SetRSS10Info(const Typ_RSS10Info& TypPara_Info) {
    // Run Fnc_CheckRSS10Info afterwards to learn whether the stored document keeps the rules; true
    // here only means that it was stored.
    return session_->settle(replaceWithCopy(session_->documents.rss10, TypPara_Info));
}

bool Mdl_Rss_Ex::Fnc_SetRSS20Info(const Typ_RSS20Info& TypPara_Info) {
    return session_->settle(replaceWithCopy(session_->documents.rss20, TypPara_Info));
}

bool Mdl_Rss_Ex::Fnc_ClearAtomInfo() {
    // Clearing is a store of a default-made record, so it reports failures the same way as the
    // setters. The Atom document has no setter: it is filled by the parser alone.
    return session_->settle(replaceWithCopy(session_->documents.atom, Typ_AtomInfo{}));
}

// ---- Validation ------------------------------------------------------------------------------------------

bool Mdl_Rss_Ex::Fnc_CheckRSS10Info(int32_t& LngPara_ErrorCode, int32_t& LngPara_ItemNo,
                                    int32_t& LngPara_SubjectNo) const {
    // A broken rule is reported through the references and the result, not through lastFailure().
    // The document is only read.
    return Rss10Validator::check(session_->documents.rss10, LngPara_ErrorCode, LngPara_ItemNo, LngPara_SubjectNo);
}

bool Mdl_Rss_Ex::Fnc_CheckRSS20Info(int32_t& LngPara_ErrorCode, int32_t& LngPara_ItemNo) const {
    return Rss20Validator::check(session_->documents.rss20, LngPara_ErrorCode, LngPara_ItemNo);
}

bool Mdl_Rss_Ex::Fnc_CollectRSS10Failures(std::vector<Typ_RuleFailure>& TypPara_Failures) const {
    return Rss10Validator::collect(session_->documents.rss10, TypPara_Failures);
}

bool Mdl_Rss_Ex::Fnc_CollectRSS20Failures(std::vector<Typ_RuleFailure>& TypPara_Failures) const {
    return Rss20Validator::collect(session_->documents.rss20, TypPara_Failures);
}

// ---- Writers -----------------------------------------------------------------------------------------------

bool Mdl_Rss_Ex::Fnc_WriteRSS10File(const std::u16string& StrPara_FilePath, const bool& BlnPara_Indent) {
    Session& s = *session_;
    try {
        // The writer gets the prefixes as well as the document, so those left by an earlier read
        // are the ones it is given even if the document has since been replaced by a setter.
        Rss10Writer writer(s.documents.rss10, s.rss10Namespaces);
        const bool written = writer.Fnc_WriteRSS10File(StrPara_FilePath, BlnPara_Indent);
        // Taken after success too, so that a good write clears the failure of an earlier one.
        s.failure = writer.failure();
        return written;
    } catch (...) {
        return s.fail(failureOf(std::current_exception()));
    }
}

bool Mdl_Rss_Ex::Fnc_WriteRSS20File(const std::u16string& StrPara_FilePath, const bool& BlnPara_Indent) {
    Session& s = *session_;
    try {
        // Needs the document alone; RSS 2.0 keeps no prefixes in the session.
        Rss20Writer writer(s.documents.rss20);
        const bool written = writer.Fnc_WriteRSS20File(StrPara_FilePath, BlnPara_Indent);
        s.failure = writer.failure();
        return written;
    } catch (...) {
        return s.fail(failureOf(std::current_exception()));
    }
}

// ---- Structural editing ----------------------------------------------------------------------------------------

Typ_RSS10Item Mdl_Rss_Ex::Fnc_NewRSS10Item() const { return Rss10Editor::Fnc_NewRSS10Item(); }

bool Mdl_Rss_Ex::Fnc_AddRSS10Item(const Typ_RSS10Item& TypPara_Item, const int32_t& LngPara_Position) {
    // The editor works on the session's document itself and answers with a Failure; settle() keeps
    // that as the last failure and turns it into the bool. The other add and delete operations
    // below follow the same path.
    return session_->settle(Rss10Editor::Fnc_AddRSS10Item(session_->documents.rss10, TypPara_Item, LngPara_Position));
}

bool Mdl_Rss_Ex::Fnc_DeleteRSS10Item(const int32_t& LngPara_Position) {
    return session_->settle(Rss10Editor::Fnc_DeleteRSS10Item(session_->documents.rss10, LngPara_Position));
}

bool Mdl_Rss_Ex::Fnc_AddRSS10Subject(const Typ_DublinCoreSubject& TypPara_Subject, const int32_t& LngPara_Target,
                                     const int32_t& LngPara_ItemIndex, const int32_t& LngPara_Position) {
    // The order here is target, item index, position.
    return session_->settle(Rss10Editor::Fnc_AddRSS10Subject(session_->documents.rss10, TypPara_Subject, LngPara_Target,
                                                             LngPara_ItemIndex, LngPara_Position));
}

bool Mdl_Rss_Ex::Fnc_DeleteRSS10Subject(const int32_t& LngPara_Target, const int32_t& LngPara_Position,
                                        const int32_t& LngPara_ItemIndex) {
    // Position comes before item index here, the reverse of Fnc_AddRSS10Subject. All three are
    // int32_t, so swapped arguments compile without a warning.
    return session_->settle(Rss10Editor::Fnc_DeleteRSS10Subject(session_->documents.rss10, LngPara_Target,
                                                                LngPara_Position, LngPara_ItemIndex));
}

// Does not change the document; the item joins it only through Fnc_AddRSS20Item.
Typ_RSS20Item Mdl_Rss_Ex::Fnc_NewRSS20Item() const { return Rss20Editor::Fnc_NewRSS20Item(); }

bool Mdl_Rss_Ex::Fnc_AddRSS20Item(const Typ_RSS20Item& TypPara_Item, const int32_t& LngPara_Position) {
    return session_->settle(Rss20Editor::Fnc_AddRSS20Item(session_->documents.rss20, TypPara_Item, LngPara_Position));
}

bool Mdl_Rss_Ex::Fnc_DeleteRSS20Item(const int32_t& LngPara_Position) {
    return session_->settle(Rss20Editor::Fnc_DeleteRSS20Item(session_->documents.rss20, LngPara_Position));
}

bool Mdl_Rss_Ex::Fnc_AddRSS20ChannelCategory(const std::u16string& StrPara_CategoryName,
                                             const int32_t& LngPara_Position) {
    return session_->settle(
        Rss20Editor::Fnc_AddRSS20ChannelCategory(session_->documents.rss20, StrPara_CategoryName, LngPara_Position));
}

bool Mdl_Rss_Ex::Fnc_DeleteRSS20ChannelCategory(const int32_t& LngPara_Position) {
    return session_->settle(Rss20Editor::Fnc_DeleteRSS20ChannelCategory(session_->documents.rss20, LngPara_Position));
}

bool Mdl_Rss_Ex::Fnc_AddRSS20ItemCategory(const int32_t& LngPara_ItemIndex, const std::u16string& StrPara_CategoryName,
                                          const int32_t& LngPara_Position) {
    // The item index says which item gets the category and the position says where in that item's
    // categories; the channel versions above have no item to choose and take the position only.
    return session_->settle(Rss20Editor::Fnc_AddRSS20ItemCategory(session_->documents.rss20, LngPara_ItemIndex,
                                                                  StrPara_CategoryName, LngPara_Position));
}

bool Mdl_Rss_Ex::Fnc_DeleteRSS20ItemCategory(const int32_t& LngPara_ItemIndex, const int32_t& LngPara_Position) {
    return session_->settle(
        Rss20Editor::Fnc_DeleteRSS20ItemCategory(session_->documents.rss20, LngPara_ItemIndex, LngPara_Position));
}

// Only the bytes go: the newline flag is read back and passed in again, and the Atom root kind,
// prefixes and documents are not touched. Parse before calling this, since a parser run afterwards
// would find an empty buffer.
void Mdl_Rss_Ex::releaseBuffer() { session_->buffer.replace({}, session_->buffer.newlineFlag()); }

// ---- State ------------------------------------------------------------------------------------------------------

Failure Mdl_Rss_Ex::lastFailure() const { return session_->failure; }
// The reference points into the session, so it must not be used after this object is destroyed.
// Copy the bytes to keep them across a load.
const std::vector<uint8_t>& Mdl_Rss_Ex::buffer() const { return session_->buffer.bytes(); }
int32_t Mdl_Rss_Ex::bufferLength() const { return session_->buffer.length(); }
bool Mdl_Rss_Ex::newlineFlag() const { return session_->buffer.newlineFlag(); }
int16_t Mdl_Rss_Ex::atomRootKind() const { return session_->atomRootKind; }
// Changed by Fnc_ReadFeedFile alone; setBuffer and releaseBuffer leave the kind of the last file
// in place.
int32_t Mdl_Rss_Ex::fileEncodingKind() const { return session_->fileEncodingKind; }
const NamespacePrefixTable& Mdl_Rss_Ex::prefixTable() const { return session_->rss10Namespaces.table(); }
const OriginalCharacters& Mdl_Rss_Ex::originalCharacters() const { return session_->buffer.originals(); }
const Typ_RSS10Info& Mdl_Rss_Ex::rss10Document() const { return session_->documents.rss10; }
const Typ_RSS20Info& Mdl_Rss_Ex::rss20Document() const { return session_->documents.rss20; }
const Typ_AtomInfo& Mdl_Rss_Ex::atomDocument() const { return session_->documents.atom; }

void Mdl_Rss_Ex::setBuffer(std::vector<uint8_t> bytes, bool newlineFlag, OriginalCharacters originals) {
    // Both arguments are taken by value and moved on, so a caller that moves its vector in avoids
    // a copy. Nothing is detected here: the fuzz target calls Fnc_GetFeedFormat next, so that the
    // Atom parser gets the root kind of these bytes.
    session_->buffer.replace(std::move(bytes), newlineFlag, std::move(originals));
}

}  // namespace rssex
