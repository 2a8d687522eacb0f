/*
 * Turns system error codes and exceptions into Failure reasons, with one mapping per kind of file
 * because the same errno differs in meaning: ENOENT gives TempFolderMissing, FileMissing or
 * OutputFolderMissing. No function here returns Failure::None, and even an error value of 0 takes
 * the default, so call them only after something has failed.
 */
#include "core/failure.hpp"

#include <cerrno>
#include <new>

namespace rssex {

Failure temporaryFileFailureOf(std::error_code error) {
    switch (error.value()) {
        case ENOENT:
        case ENOTDIR: return Failure::TempFolderMissing;
        case ENOSPC:
        case EDQUOT:
        case EFBIG: return Failure::TempFolderFull;
        case EROFS:
        case EACCES:
        case EPERM: return Failure::TempFolderReadOnly;
        case ENOMEM: return Failure::OutOfMemory;
        default: return Failure::TempFolderUnusable;
    }
}

Failure readFailureOf(std::error_code error) {
    if (error == std::errc::not_supported || error == std::errc::is_a_directory) return Failure::NotRegularFile;
    // EFBIG means an oversized input here, while the other two mappings count it as a lack of
    // space.
    if (error == std::errc::file_too_large) return Failure::FileTooLarge;
    switch (error.value()) {
        case ENOENT:
        case ENOTDIR: return Failure::FileMissing;
        case EACCES:
        case EPERM: return Failure::PermissionDenied;
        case ENOMEM: return Failure::OutOfMemory;
        default: return Failure::ReadError;
    }
}

Failure writeFailureOf(std::error_code error) {
    switch (error.value()) {
        case ENOENT:
        case ENOTDIR: return Failure::OutputFolderMissing;
        case EACCES:
        case EPERM: return Failure::OutputPermissionDenied;
        case EROFS: return Failure::OutputReadOnly;
        case EISDIR: return Failure::OutputIsFolder;
        case ENOSPC:
        case EDQUOT:
        case EFBIG: return Failure::DiskFull;
        case ENOMEM: return Failure::OutOfMemory;
        default: return Failure::WriteError;
    }
}

Failure failureOf(std::exception_ptr exception) {
    try {
        // Rethrowing a null exception_ptr is undefined behaviour, so null skips the rethrow and
        // ends as Internal.
        if (exception) std::rethrow_exception(exception);
    } catch (const std::bad_alloc&) {
        // Also catches types derived from bad_alloc, such as std::bad_array_new_length.
        return Failure::OutOfMemory;
    } catch (...) {
    }
    return Failure::Internal;
}

}  // namespace rssex
