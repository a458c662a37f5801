#pragma once
// File and path routines of the class library over UTF-8 paths.
//
// The module builds paths the Windows way ("Data\SLB\" + agent + "\"); every routine here takes '\' and '/' alike
// as a separator, and the routines that touch the disk read '\' as '/' (ToNativePath), so a path built either way
// reaches the same file. Names are otherwise kept as given.
//
// Every file the module writes goes through AtomicWriteFile: a crash or a full disk leaves either the old file or
// the new one, never half of one.

#include "platform/rtl/Exceptions.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace rtl {

inline constexpr char PathDelim = '/';

// '\' -> '/'.
std::string ToNativePath(std::string_view path);
bool IsPathDelimiter(std::string_view s, int index); // index 1-based, as the class library counts

bool FileExists(std::string_view fileName); // a file, not a folder
bool DirectoryExists(std::string_view dir);
// Creates dir and every missing folder above it; false when one cannot be made. An empty name raises Exception
// "Unable to create directory".
bool ForceDirectories(std::string_view dir);
bool DeleteFile(std::string_view fileName);
// Fails, as on Windows, when newName exists already.
bool RenameFile(std::string_view oldName, std::string_view newName);
// Copies through AtomicWriteFile; with failIfExists an existing newName is kept and the answer is false.
bool CopyFile(std::string_view existingName, std::string_view newName, bool failIfExists);

std::string ExtractFilePath(std::string_view fileName); // with its trailing separator
std::string ExtractFileDir(std::string_view fileName);  // without it
std::string ExtractFileName(std::string_view fileName);
std::string ExtractFileExt(std::string_view fileName); // with the dot, "" when none
std::string ChangeFileExt(std::string_view fileName, std::string_view extension);
std::string IncludeTrailingPathDelimiter(std::string_view s);
std::string ExcludeTrailingPathDelimiter(std::string_view s);
// Absolute, with "." and ".." resolved (links are not followed); "" stays "".
std::string ExpandFileName(std::string_view fileName);
std::string GetCurrentDir();
// Bytes in the file, -1 when it does not exist.
std::int64_t FileSize(std::string_view fileName);

// The system's text for an errno value.
std::string SysErrorMessage(int errorCode);

// The whole file; raises EFOpenError "Cannot open file \"%s\". %s".
std::string ReadFileBytes(std::string_view fileName);

// Writes bytes to a temporary name in the target's folder, flushes it to disk, renames it over fileName and
// flushes the folder. A symbolic link is written through: it stays a link, and its final target (created when the
// link dangles) gets the bytes. On failure (missing or read-only folder, a file this user may not write, full
// disk, the file held open by a reader that denies writing) raises EFCreateError "Cannot create file \"%s\". %s"
// naming fileName, and leaves the old file as it was and no temporary file behind. An existing file keeps its
// permissions.
void AtomicWriteFile(std::string_view fileName, std::string_view bytes);

namespace detail {
// The tests' seam: when set, AtomicWriteFile calls it with the temporary file written and flushed, just before
// the rename, so that a test can end the process where a crash would leave the temporary file. Unset otherwise.
extern void (*BeforeAtomicRename)(const std::string& tempName, const std::string& target);
} // namespace detail

} // namespace rtl
