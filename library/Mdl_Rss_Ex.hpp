// The RSS editing library's public face: one object holds the whole state of a session (the byte
// buffer of the file being read, the namespace prefixes learned from it and the three current
// documents), so two instances never share anything.
//
// It is a thin facade. The state lives in components that own it (library/scan: the feed buffer and
// its scan index; library/load: the loader; library/rss10, rss20, atom: a reader, a validator, a
// writer and an editor per format; library/store: the documents), and each operation here forwards to
// the component that does the work. docs/architecture.md draws the whole.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/clock.hpp"
#include "core/codes.hpp"
#include "core/failure.hpp"
#include "core/original_characters.hpp"
#include "core/prefix_table.hpp"
#include "core/records.hpp"
#include "core/rule_failure.hpp"

namespace rssex {

class Mdl_Rss_Ex {
public:
    Mdl_Rss_Ex();
    explicit Mdl_Rss_Ex(HostClock clock);  // tests replace the name number and the pause, the tool the pause
    ~Mdl_Rss_Ex();
    Mdl_Rss_Ex(Mdl_Rss_Ex&&) noexcept;
    Mdl_Rss_Ex& operator=(Mdl_Rss_Ex&&) noexcept;
    Mdl_Rss_Ex(const Mdl_Rss_Ex&) = delete;
    Mdl_Rss_Ex& operator=(const Mdl_Rss_Ex&) = delete;

    // ---- Loading -------------------------------------------------------------------------
    bool Fnc_ReadFeedFile(const std::u16string& StrPara_FilePath, int32_t& LngPara_FeedFormat,
                          const int32_t& LngPara_DefaultFormat, const bool& BlnPara_CrLf);

    // ---- Format and encoding detection -------------------------------------------------
    bool Fnc_GetFeedFormat(int16_t& IntPara_FeedFormat);
    int32_t Fnc_GetEncodingKind() const;
    bool Fnc_IsWhiteByte(const int32_t& LngPara_Pos) const;

    // ---- Japanese encoding conversion (file to file) ---------------------------------------
    bool Fnc_EucToSjisFile(const std::u16string& StrPara_SourcePath, const std::u16string& StrPara_DestPath,
                           const bool& BlnPara_LfToCrLf);
    bool Fnc_JisToSjisFile(const std::u16string& StrPara_SourcePath, const std::u16string& StrPara_DestPath,
                           const bool& BlnPara_LfToCrLf);
    bool Fnc_Utf8ToUnicodeFile(const std::u16string& StrPara_SourcePath, const std::u16string& StrPara_DestPath);
    bool Fnc_UnicodeToSjisFile(const std::u16string& StrPara_SourcePath, const std::u16string& StrPara_DestPath,
                               const bool& BlnPara_CheckBom);

    // ---- File utilities and the UTF-8 output stage ------------------------------------------
    bool Fnc_FileExists(const std::u16string& StrPara_Path) const;
    bool Fnc_GetTempFolder(std::u16string& StrPara_Path, int16_t& IntPara_ErrorNumber) const;
    bool Fnc_CreateTempFile(const std::u16string& StrPara_Prefix, std::u16string& StrPara_Path,
                            int16_t& IntPara_ErrorNumber);
    bool Fnc_DeleteFile(const std::u16string& StrPara_Path);
    bool Fnc_SjisToUnicodeFile(const std::u16string& StrPara_SourcePath, const std::u16string& StrPara_DestPath,
                               const int32_t& LngPara_BomMode);
    bool Fnc_UnicodeToUtf8File(const std::u16string& StrPara_SourcePath, const std::u16string& StrPara_DestPath,
                               const bool& BlnPara_CheckBom);
    static bool Fnc_IsSjisLeadByte(uint8_t byte);
    // Stores a writer's finished text at StrPara_FilePath as UTF-8, every character as it is; an
    // existing file is replaced only by a complete new one.
    bool storeOutputText(const std::u16string& text, const std::u16string& StrPara_FilePath);

    // ---- Byte scanner primitives -------------------------------------------------------------
    std::u16string Fnc_BytesToText(const int32_t& LngPara_Start, const int32_t& LngPara_End) const;
    static std::u16string Fnc_TrimLineBreaks(const std::u16string& StrPara_Text);
    bool Fnc_GetElementText(const int32_t& LngPara_Start, const std::u16string& StrPara_Name,
                            std::u16string& StrPara_Text, int32_t& LngPara_End);
    bool Fnc_GetAttributeValue(const int32_t& LngPara_Start, std::u16string& StrPara_Text, int32_t& LngPara_End);
    bool Fnc_FindTagEnd(const int32_t& LngPara_Start, int32_t& LngPara_End);

    // ---- Keyword recognizers -----------------------------------------------------------------
#define RSSEX_RECOGNIZER(name) bool name(const int32_t& LngPara_Pos) const;
#define RSSEX_MODE_RECOGNIZER(name) bool name(const int32_t& LngPara_Pos, const int32_t& LngPara_Mode) const;
#include "core/recognizer_names.inc"
#undef RSSEX_RECOGNIZER
#undef RSSEX_MODE_RECOGNIZER

    // ---- RSS 1.0 namespace prefixes ------------------------------------------------------------
    bool Fnc_ParseRSS10Namespaces();
    std::u16string Fnc_GetDublinCorePrefix();
    std::u16string Fnc_GetSyndicationPrefix();
    std::u16string Fnc_GetContentPrefix();
    std::u16string Fnc_GetTaxonomyPrefix();
    bool Fnc_IsTagDcPrefix(const int32_t& LngPara_Pos) const;
    bool Fnc_IsTagSyPrefix(const int32_t& LngPara_Pos) const;
    bool Fnc_IsTagContentPrefix(const int32_t& LngPara_Pos) const;

    // ---- Parsers ------------------------------------------------------------------------------
    bool Fnc_ParseRSS10();
    bool Fnc_ParseRSS20();
    bool Fnc_ParseAtom();

    // ---- Document store -------------------------------------------------------------------------
    Typ_RSS10Info Fnc_GetRSS10Info() const;
    bool Fnc_SetRSS10Info(const Typ_RSS10Info& TypPara_Info);
    Typ_RSS20Info Fnc_GetRSS20Info() const;
    bool Fnc_SetRSS20Info(const Typ_RSS20Info& TypPara_Info);
    Typ_AtomInfo Fnc_GetAtomInfo() const;
    bool Fnc_ClearAtomInfo();

    // ---- Validation ------------------------------------------------------------------------------
    bool Fnc_CheckRSS10Info(int32_t& LngPara_ErrorCode, int32_t& LngPara_ItemNo, int32_t& LngPara_SubjectNo) const;
    bool Fnc_CheckRSS20Info(int32_t& LngPara_ErrorCode, int32_t& LngPara_ItemNo) const;
    // Every rule the current document breaks, in the order the check above tests them: the first entry
    // is exactly what the check reports. True with an empty list when the check passes; false with an
    // empty list when the check fails without a code (a count disagrees with its array).
    bool Fnc_CollectRSS10Failures(std::vector<Typ_RuleFailure>& TypPara_Failures) const;
    bool Fnc_CollectRSS20Failures(std::vector<Typ_RuleFailure>& TypPara_Failures) const;

    // ---- Writers -----------------------------------------------------------------------------------
    bool Fnc_WriteRSS10File(const std::u16string& StrPara_FilePath, const bool& BlnPara_Indent);
    bool Fnc_WriteRSS20File(const std::u16string& StrPara_FilePath, const bool& BlnPara_Indent);

    // ---- Structural editing ---------------------------------------------------------------------------
    Typ_RSS10Item Fnc_NewRSS10Item() const;
    bool Fnc_AddRSS10Item(const Typ_RSS10Item& TypPara_Item, const int32_t& LngPara_Position);
    bool Fnc_DeleteRSS10Item(const int32_t& LngPara_Position);
    bool Fnc_AddRSS10Subject(const Typ_DublinCoreSubject& TypPara_Subject, const int32_t& LngPara_Target,
                             const int32_t& LngPara_ItemIndex, const int32_t& LngPara_Position);
    bool Fnc_DeleteRSS10Subject(const int32_t& LngPara_Target, const int32_t& LngPara_Position,
                                const int32_t& LngPara_ItemIndex);
    Typ_RSS20Item Fnc_NewRSS20Item() const;
    bool Fnc_AddRSS20Item(const Typ_RSS20Item& TypPara_Item, const int32_t& LngPara_Position);
    bool Fnc_DeleteRSS20Item(const int32_t& LngPara_Position);
    bool Fnc_AddRSS20ChannelCategory(const std::u16string& StrPara_CategoryName, const int32_t& LngPara_Position);
    bool Fnc_DeleteRSS20ChannelCategory(const int32_t& LngPara_Position);
    bool Fnc_AddRSS20ItemCategory(const int32_t& LngPara_ItemIndex, const std::u16string& StrPara_CategoryName,
                                  const int32_t& LngPara_Position);
    bool Fnc_DeleteRSS20ItemCategory(const int32_t& LngPara_ItemIndex, const int32_t& LngPara_Position);

    // ---- Why the last load, write, edit or store failed -----------------------------------------------
    // Failure::None after a success; Failure::NotAFeed after a load that read a file in which no feed
    // format was recognised (that load itself answers true).
    Failure lastFailure() const;

    // Drops the bytes of the last load. The documents hold all a read gave; only the parsers and the
    // scanner's questions read the buffer, so an editor that will not ask them again frees as much
    // memory as the file is big. The buffer is then empty, as before any load.
    void releaseBuffer();

    // ---- State, read-only views for callers and tests ----------------------------------------------------
    const std::vector<uint8_t>& buffer() const;
    int32_t bufferLength() const;
    bool newlineFlag() const;
    int16_t atomRootKind() const;
    // The encoding kind the file of the last load declares, asked of its bytes as read (the buffer
    // holds them converted); UTF-8 (3) when that load read no bytes.
    int32_t fileEncodingKind() const;
    const NamespacePrefixTable& prefixTable() const;
    // The characters the buffer holds only stand-ins for, by position (see core/original_characters.hpp).
    const OriginalCharacters& originalCharacters() const;
    // The current documents themselves, for a caller that only reads them: no copy is made, so the
    // view lasts until the next call that changes the library.
    const Typ_RSS10Info& rss10Document() const;
    const Typ_RSS20Info& rss20Document() const;
    const Typ_AtomInfo& atomDocument() const;

    // ---- Test seam -----------------------------------------------------------------------------------------
    // Puts bytes into the buffer as a load would, without a file: the seam for scanner tests,
    // benchmarks and fuzz targets. The buffer then has no original characters, unless given.
    void setBuffer(std::vector<uint8_t> bytes, bool newlineFlag, OriginalCharacters originals = {});

private:
    struct Session;
    std::unique_ptr<Session> session_;
};

}  // namespace rssex
