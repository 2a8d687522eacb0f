// The library's file operations on named files: existence, the temp folder, temporary files,
// deletion, and the file-to-file conversions between the working code page (932), EUC-JP,
// ISO-2022-JP, UTF-8 and UTF-16. Deletions pause as the clock says, as every deletion of the library
// does.
#pragma once

#include <cstdint>
#include <string>

#include "core/clock.hpp"

namespace rssex::files {

bool Fnc_FileExists(const std::u16string& StrPara_Path);
bool Fnc_GetTempFolder(std::u16string& StrPara_Path, int16_t& IntPara_ErrorNumber);
bool Fnc_CreateTempFile(const HostClock& clock, const std::u16string& StrPara_Prefix, std::u16string& StrPara_Path,
                        int16_t& IntPara_ErrorNumber);
bool Fnc_DeleteFile(const HostClock& clock, const std::u16string& StrPara_Path);

bool Fnc_EucToSjisFile(const HostClock& clock, const std::u16string& StrPara_SourcePath,
                       const std::u16string& StrPara_DestPath, bool BlnPara_LfToCrLf);
bool Fnc_JisToSjisFile(const HostClock& clock, const std::u16string& StrPara_SourcePath,
                       const std::u16string& StrPara_DestPath, bool BlnPara_LfToCrLf);
bool Fnc_Utf8ToUnicodeFile(const HostClock& clock, const std::u16string& StrPara_SourcePath,
                           const std::u16string& StrPara_DestPath);
bool Fnc_UnicodeToSjisFile(const HostClock& clock, const std::u16string& StrPara_SourcePath,
                           const std::u16string& StrPara_DestPath, bool BlnPara_CheckBom);
bool Fnc_SjisToUnicodeFile(const HostClock& clock, const std::u16string& StrPara_SourcePath,
                           const std::u16string& StrPara_DestPath, int32_t LngPara_BomMode);
bool Fnc_UnicodeToUtf8File(const HostClock& clock, const std::u16string& StrPara_SourcePath,
                           const std::u16string& StrPara_DestPath, bool BlnPara_CheckBom);

}  // namespace rssex::files
