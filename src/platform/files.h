// File and folder operations the program needs beyond plain byte streams.
//
// The device's file system ignores the case of names and ours does not: the
// finders here match names case-insensitively, so the same files are found as
// on the device. Read-only means "no write permission bits"; as on the device
// a read-only file is neither deleted, replaced nor overwritten here (also when
// running as root, whom the bits do not stop). A symbolic link in a file's
// place is removed or replaced itself: nothing is written or chmod-ed through
// it. The device's hidden attribute
// has no counterpart and is not offered. No function throws.
#ifndef PXVIEW_PLATFORM_FILES_H_
#define PXVIEW_PLATFORM_FILES_H_

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace px {

// Texts and paths. A path built straight from a std::u16string throws on a
// lone surrogate and reading one back throws on a name that is not UTF-8;
// these conversions never throw. A name byte that is not UTF-8 (a file from a
// Windows archive) becomes the unit 0xDC00 + byte and back, so such a file can
// still be opened; any other lone surrogate becomes U+FFFD.
std::filesystem::path PathFromText(std::u16string_view text);
std::u16string TextFromPath(const std::filesystem::path& path);

// True when `name` matches `pattern` ignoring case; '*' stands for any run of
// characters, '?' for exactly one.
bool MatchesPattern(std::u16string_view name, std::u16string_view pattern);

// The names of the regular files in `folder` that match `pattern`, in the
// order the file system lists them. Empty when the folder cannot be read.
std::vector<std::u16string> FindFiles(const std::filesystem::path& folder, std::u16string_view pattern);

// Finds an existing file or folder whose path equals `path` ignoring case,
// folder by folder (an exact match wins over other spellings). Nothing when
// some part has no match.
std::optional<std::filesystem::path> ResolvePathNoCase(const std::filesystem::path& path);

bool PathExists(const std::filesystem::path& path);
bool IsFolder(const std::filesystem::path& path);

enum class CreateFolderResult { kCreated, kAlreadyExists, kFailed };
// Creates one folder; its parent must exist. A file of that name is a failure.
CreateFolderResult CreateFolder(const std::filesystem::path& path);

// Deletes a file (not a folder). False when it is missing, read-only or could
// not be deleted.
bool RemoveFile(const std::filesystem::path& path);

// Renames a file, replacing an existing `to` in one step, and makes the new
// name durable. Both must lie on the same file system; a read-only `to` is
// not replaced.
bool RenameFile(const std::filesystem::path& from, const std::filesystem::path& to);

// Copies a file byte for byte. The copy is written beside `to` and renamed
// into place, so `to` is never left half-written. Fails when `to` exists and
// `overwrite` is false, or when `to` is read-only.
bool CopyFile(const std::filesystem::path& from, const std::filesystem::path& to, bool overwrite);

// Read-only: clears every write permission bit; writable: gives the owner write permission.
bool SetReadOnly(const std::filesystem::path& path, bool read_only);
bool IsReadOnly(const std::filesystem::path& path);

// Size in bytes, or -1 when the file cannot be examined.
int64_t FileSize(const std::filesystem::path& path);

// Every file the program reads is opened here. Opens a regular file for
// reading: a descriptor, or -1 for anything else (folder, FIFO, device,
// socket) or when it cannot be opened; a FIFO without a writer would block the
// program for ever, so it is never waited on.
int OpenRegularFd(const std::filesystem::path& path);
// The same as a stream for binary reading ("rb"); null on failure.
std::FILE* OpenRegularFile(const std::filesystem::path& path);

// Why `path` cannot serve as a file to read, for a message: "it is a folder",
// "it is not a regular file", "it cannot be read (<system reason>)" or "it is
// empty". Empty when it is a regular file with bytes that can be opened.
std::u16string UnreadableFileReason(const std::filesystem::path& path);

// Reads a whole regular file into `bytes`; false (and `bytes` unchanged) on any error.
bool ReadWholeFile(const std::filesystem::path& path, std::string* bytes);

// Reads a whole regular file of at most `max_bytes` into `bytes` (unchanged
// unless kRead). A larger file is refused by its size before any byte is read.
enum class FileRead { kRead, kTooLarge, kFailed };
FileRead ReadFileUpTo(const std::filesystem::path& path, size_t max_bytes, std::string* bytes);

// Replaces the file with `bytes` so that after a crash it holds either the
// old or the new content: write a temporary file beside it, flush it to the
// disk, rename it over the file. A new file gets the usual permissions, a
// replaced one keeps its own; a read-only file is not replaced.
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes);

// The same for content made in pieces, checked before it counts: `fill`
// hands each piece to the writer it is given (false when the disk refuses
// it); then `check` reads the complete temporary file, flushed, from its
// path. Only when both succeed is it renamed over the file; otherwise the
// file stays as it was and the temporary file goes.
using PieceWriter = std::function<bool(std::string_view piece)>;
bool WriteFileAtomic(const std::filesystem::path& path, const std::function<bool(const PieceWriter&)>& fill,
                     const std::function<bool(const std::filesystem::path& temp)>& check);

// Creates a new file beside `target` named "<target>.tmp<pid>-<n>", a name
// no other file has, exclusively and without following a link; opened for
// writing with the permissions a new file gets. The descriptor and the name,
// or -1.
int CreateTempBeside(const std::filesystem::path& target, std::filesystem::path* temp);
// Whether `file` is such a temporary file of `target`.
bool IsTempOf(const std::filesystem::path& file, const std::filesystem::path& target);
// Removes the temporary files that writers killed before their rename left
// in `folder` (of any target; links and files, never a folder), except this
// process's own. The number removed.
int RemoveLeftoverTemps(const std::filesystem::path& folder);

// Flushes a file's written data (or a folder's entries) to the disk.
bool SyncToDisk(const std::filesystem::path& path);

}  // namespace px

#endif  // PXVIEW_PLATFORM_FILES_H_
