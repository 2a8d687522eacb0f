// Why a load, a write or an edit failed. The library's operations answer true or false; the reason of
// the last failed one stays with the library object, for the window and the command-line tool to tell
// (messages::failureReason gives its text).
#pragma once

#include <cstdint>
#include <exception>
#include <system_error>

namespace rssex {

enum class Failure : uint8_t {
    None,
    // Loads.
    FileMissing,           // no file of that name
    NotRegularFile,        // a folder, a FIFO, a device
    PermissionDenied,      // the file cannot be opened for reading
    EmptyFile,             // 0 bytes
    FileTooLarge,          // 2 GiB or more
    ReadError,             // the read itself failed
    DefaultFormatInvalid,  // the caller's default format is no 16-bit value
    NotAFeed,              // read, but no feed format was recognised (the load itself succeeds)
    TempFolderMissing,
    TempFolderFull,
    TempFolderReadOnly,  // or not writable by this user
    TempFolderUnusable,  // any other failure to create, write or read a temporary file
    ConversionFailed,    // the encoding converter gave up
    // Writes.
    NoOutputPath,
    RuleFailed,  // the document breaks a rule of its format
    OutputFolderMissing,
    OutputPermissionDenied,
    OutputReadOnly,  // a read-only file system
    OutputIsFolder,
    DiskFull,
    WriteError,
    // Edits.
    NoSuchElement,  // the position or index names nothing in use, or a count disagrees with its array
    // Any.
    OutOfMemory,
    Internal,
};

// The failure of a temporary file operation with this error.
Failure temporaryFileFailureOf(std::error_code error);
// The failure of opening or reading the input file with this error.
Failure readFailureOf(std::error_code error);
// The failure of putting the output file in place with this error.
Failure writeFailureOf(std::error_code error);
// The failure an exception stands for.
Failure failureOf(std::exception_ptr exception);

}  // namespace rssex
