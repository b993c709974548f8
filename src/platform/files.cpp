/*
 * Wraps POSIX calls for file work and uses std::filesystem for paths and folder listings. CopyFile
 * and both WriteFileAtomic overloads pass a filling callback to ReplaceThroughTemp, which owns the
 * sequence of temporary file, flush, check, rename and folder flush. ReadFileUpTo, ReadWholeFile
 * and UnreadableFileReason open their file through OpenRegularFd, which turns away anything but a
 * regular file. The finders compare names as UTF-16 from TextFromPath, whose escape units
 * PathFromText turns back into the original bytes. Failures come back as return values, and the
 * one piece of state kept between calls is the counter for temporary names.
 */
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>

#include "platform/strings.h"
#include "platform/text.h"

namespace px {
namespace fs = std::filesystem;

namespace {

// Follows links, so PathExists, IsFolder and FileSize describe a link's target, and a link whose
// target is gone counts as missing.
bool StatPath(const fs::path& path, struct stat* st) { return ::stat(path.c_str(), st) == 0; }

// The entry itself: a symbolic link is looked at, never followed.
bool StatEntry(const fs::path& path, struct stat* st) { return ::lstat(path.c_str(), st) == 0; }

// write may take fewer bytes than offered, so the loop goes on with the rest: if 40000 of 65536
// are taken, data moves on by 40000 and 25536 remain. An interrupted call is simply repeated.
bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

fs::path ParentOf(const fs::path& path) {
  fs::path parent = path.parent_path();
  // A bare name such as "a.txt" has an empty parent, which cannot be opened for flushing; "."
  // names the same folder.
  return parent.empty() ? fs::path(".") : parent;
}

// Writes a temporary file with `fill`, flushes it, lets `check` read it and
// renames it over `target`. The temporary file never survives a failure.
bool ReplaceThroughTemp(const fs::path& target, const std::function<bool(int fd)>& fill,
                        const std::function<bool(const fs::path& temp)>& check = nullptr) {
  // A link in the target's place is replaced, never written through, and
  // lends the new file no permissions.
  struct stat old_st;
  // old_st is filled only when lstat succeeds, so every later use of it must stay behind
  // `replacing`.
  bool replacing = StatEntry(target, &old_st) && S_ISREG(old_st.st_mode);
  // A rename needs write permission on the folder, not on the file it replaces, so the system
  // would not stop this; the bits have to be tested here.
  if (replacing && (old_st.st_mode & 0222) == 0) return false;
  fs::path temp;
  int fd = CreateTempBeside(target, &temp);
  if (fd < 0) return false;
  // Content and permissions must reach the disk before the rename; otherwise a crash could leave
  // the target's name on an incomplete file. The mask 07777 carries over the set-id and sticky
  // bits as well as the access bits.
  bool ok = fill(fd) && (!replacing || ::fchmod(fd, old_st.st_mode & 07777) == 0) && ::fsync(fd) == 0;
  // close stands first so that the descriptor is released even when an earlier step failed; its
  // own failure counts too, as some file systems report a write error only then.
  ok = (::close(fd) == 0) && ok;
  ok = ok && (!check || check(temp));
  ok = ok && ::rename(temp.c_str(), target.c_str()) == 0;
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  // The rename is an entry in the folder, so the folder is flushed as well. The result is not
  // passed on, because the new content is already in place.
  SyncToDisk(ParentOf(target));
  return true;
}

}  // namespace

namespace {

constexpr char kTempMark[] = ".tmp";

// The process id in a temporary name "<name>.tmp<pid>-<n>", or 0 for any
// other name.
long TempOwner(std::string_view name) {
  // The last mark counts, since the target's own name may contain one: "a.tmp.tmp12-0" gives owner
  // 12. A name that starts with its only mark has no target part and gives 0.
  size_t mark = name.rfind(kTempMark);
  if (mark == std::string_view::npos || mark == 0) return 0;
  std::string_view rest = name.substr(mark + std::strlen(kTempMark));
  size_t dash = rest.find('-');
  auto digits = [](std::string_view part) {
    // At most 18 digits fit a 64-bit long, so stol below does not overflow there.
    return !part.empty() && part.size() <= 18 &&
           part.find_first_not_of("0123456789") == std::string_view::npos;
  };
  if (dash == std::string_view::npos || !digits(rest.substr(0, dash)) || !digits(rest.substr(dash + 1))) return 0;
  return std::stol(std::string(rest.substr(0, dash)));
}

}  // namespace

int CreateTempBeside(const fs::path& target, fs::path* temp) {
  // Shared by all threads, so simultaneous calls draw different numbers; the process id keeps
  // processes apart. Process 812 writing "a.txt" first tries "a.txt.tmp812-0".
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    fs::path candidate = target;
    candidate += kTempMark + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    // Exclusive: whatever already lies under the name (a leftover, a planted
    // link) is stepped past, never opened.
    int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    // Only a name already taken is worth another number. Any other error, such as a missing
    // folder, would recur, so it ends the search with -1.
    if (fd >= 0 || errno != EEXIST) {
      *temp = candidate;
      return fd;
    }
  }
  return -1;
}

// Compares file names only, not folders. The last test rejects a temporary file of another target:
// "a.tmp.tmp5-0" begins like one of "a" but belongs to "a.tmp".
bool IsTempOf(const fs::path& file, const fs::path& target) {
  const std::string name = file.filename().string();
  const std::string prefix = target.filename().string() + kTempMark;
  return name.compare(0, prefix.size(), prefix) == 0 && TempOwner(name) > 0 &&
         name.find(kTempMark, prefix.size()) == std::string::npos;
}

int RemoveLeftoverTemps(const fs::path& folder) {
  int removed = 0;
  const long own = static_cast<long>(::getpid());
  std::error_code ec;
  // The error_code forms keep the iterator from throwing. An unreadable folder gives 0, and an
  // error midway ends the loop with the count so far.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    const long owner = TempOwner(name);
    struct stat st;
    // This process's own files may be in the middle of being written.
    if (owner == 0 || owner == own || !StatEntry(it->path(), &st) || S_ISDIR(st.st_mode)) continue;
    if (::unlink(it->path().c_str()) == 0) ++removed;
  }
  return removed;
}

namespace {

// A byte of a name that is not UTF-8 (a name from a Windows archive, in its
// code page) is kept in the text as the unit 0xDC00 + byte, which no UTF-8
// name can produce, so the name comes back byte for byte.
constexpr char16_t kEscapeBase = 0xDC00;

// Expects a code point that is no surrogate; PathFromText sees to that. U+20AC takes the
// three-byte branch and becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// The length of the well-formed UTF-8 sequence at `at` and its code point; 0 when there is none.
size_t DecodeUtf8(std::string_view bytes, size_t at, char32_t* c) {
  auto byte = [&](size_t i) { return static_cast<unsigned char>(bytes[at + i]); };
  unsigned char lead = byte(0);
  if (lead < 0x80) {
    *c = lead;
    return 1;
  }
  // C0 and C1 could only begin overlong forms, F5 and above would pass U+10FFFF, and 80 to BF are
  // continuation bytes, so none of them is a lead.
  size_t length = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3 : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
  if (length == 0 || at + length > bytes.size()) return 0;
  // The shift leaves the lead's payload bits: mask 0x1F for two bytes, 0x0F for three, 0x07 for
  // four.
  char32_t value = lead & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    value = (value << 6) | (byte(i) & 0x3F);
  }
  // Overlong forms are refused, as E0 80 AF would decode to "/". Encoded surrogates are refused
  // because ED B2 80 would yield 0xDC80, the unit that stands for the lone byte 0x80.
  bool shortest = length == 2 || (length == 3 && value >= 0x800) || (length == 4 && value >= 0x10000);
  if (!shortest || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF) return 0;
  *c = value;
  return length;
}

}  // namespace

fs::path PathFromText(std::u16string_view text) {
  std::string bytes;
  for (size_t i = 0; i < text.size(); ++i) {
    char16_t unit = text[i];
    bool high = unit >= 0xD800 && unit <= 0xDBFF;
    // Pairs are tried before escapes, since the low half of a real pair may itself lie in the
    // escape range. D83D DE00 becomes U+1F600.
    if (high && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      AppendUtf8(bytes, 0x10000 + ((unit - 0xD800) << 10) + (text[++i] - 0xDC00));
    } else if (unit >= kEscapeBase + 0x80 && unit <= kEscapeBase + 0xFF) {
      bytes += static_cast<char>(unit - kEscapeBase);
    } else {
      AppendUtf8(bytes, unit >= 0xD800 && unit <= 0xDFFF ? 0xFFFD : unit);
    }
  }
  return fs::path(bytes);
}

std::u16string TextFromPath(const fs::path& path) {
  std::string_view bytes = path.native();
  std::u16string text;
  for (size_t at = 0; at < bytes.size();) {
    char32_t c = 0;
    size_t length = DecodeUtf8(bytes, at, &c);
    if (length == 0) {
      // Consumes just one byte, so decoding resumes right after it: the bytes E9 74 give 0xDCE9
      // and then "t".
      text += static_cast<char16_t>(kEscapeBase + static_cast<unsigned char>(bytes[at++]));
    } else if (c >= 0x10000) {
      text += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      text += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
      at += length;
    } else {
      text += static_cast<char16_t>(c);
      at += length;
    }
  }
  return text;
}

bool MatchesPattern(std::u16string_view name, std::u16string_view pattern) {
  // Greedy match with one remembered star: linear in practice, no recursion.
  size_t n = 0, p = 0;
  size_t star = std::u16string_view::npos, star_n = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == u'?' || ToLower(pattern[p]) == ToLower(name[n]))) {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == u'*') {
      star = p++;
      star_n = n;
    } else if (star != std::u16string_view::npos) {
      // On a mismatch the last star swallows one more character and matching restarts behind it.
      // With "*ab" against "aab", the star first takes nothing, fails at the second "a", then
      // takes one character and matches.
      p = star + 1;
      n = ++star_n;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == u'*') ++p;
  return p == pattern.size();
}

std::vector<std::u16string> FindFiles(const fs::path& folder, std::u16string_view pattern) {
  std::vector<std::u16string> names;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    // Kept apart from `ec` so that an entry whose type cannot be read is skipped without ending
    // the listing.
    std::error_code type_ec;
    if (!it->is_regular_file(type_ec)) continue;
    std::u16string name = TextFromPath(it->path().filename());
    if (MatchesPattern(name, pattern)) names.push_back(std::move(name));
  }
  return names;
}

std::optional<fs::path> ResolvePathNoCase(const fs::path& path) {
  fs::path resolved = path.root_path();
  for (const fs::path& part : path.relative_path()) {
    if (part.empty()) continue;
    fs::path exact = resolved / part;
    std::error_code ec;
    // Folder listings leave out "." and "..", so these are taken as they stand. For other parts
    // the exact spelling is tried before the folder is read.
    if (fs::exists(exact, ec) || part == "." || part == "..") {
      resolved = exact;
      continue;
    }
    std::u16string wanted = TextFromPath(part);
    std::optional<fs::path> match;
    for (fs::directory_iterator it(resolved.empty() ? fs::path(".") : resolved, ec), end; !ec && it != end;
         it.increment(ec)) {
      if (EqualsNoCase(TextFromPath(it->path().filename()), wanted)) {
        match = resolved / it->path().filename();
        break;
      }
    }
    if (!match) return std::nullopt;
    resolved = *match;
  }
  return resolved;
}

bool PathExists(const fs::path& path) {
  struct stat st;
  return StatPath(path, &st);
}

bool IsFolder(const fs::path& path) {
  struct stat st;
  return StatPath(path, &st) && S_ISDIR(st.st_mode);
}

CreateFolderResult CreateFolder(const fs::path& path) {
  if (::mkdir(path.c_str(), 0777) == 0) return CreateFolderResult::kCreated;
  // mkdir reports EEXIST for a file too, so the kind is looked up; a link to a folder counts as a
  // folder.
  if (errno == EEXIST && IsFolder(path)) return CreateFolderResult::kAlreadyExists;
  return CreateFolderResult::kFailed;
}

bool RemoveFile(const fs::path& path) {
  struct stat st;
  if (!StatEntry(path, &st) || S_ISDIR(st.st_mode) || (st.st_mode & 0222) == 0) return false;
  return ::unlink(path.c_str()) == 0;
}

bool RenameFile(const fs::path& from, const fs::path& to) {
  // IsReadOnly is false for a missing path, so renaming to a new name passes.
  if (IsReadOnly(to)) return false;
  if (::rename(from.c_str(), to.c_str()) != 0) return false;
  SyncToDisk(ParentOf(to));
  return true;
}

bool CopyFile(const fs::path& from, const fs::path& to, bool overwrite) {
  if (!overwrite && PathExists(to)) return false;
  int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  // The source is already open here, so a missing one fails before a temporary file is made.
  bool ok = ReplaceThroughTemp(to, [in](int out) {
    char buffer[64 * 1024];
    for (;;) {
      ssize_t n = ::read(in, buffer, sizeof buffer);
      if (n == 0) return true;
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 || !WriteAll(out, buffer, static_cast<size_t>(n))) return false;
    }
  });
  ::close(in);
  return ok;
}

bool SetReadOnly(const fs::path& path, bool read_only) {
  // Only a regular file of that very name: never a link's target.
  struct stat st;
  if (!StatEntry(path, &st) || !S_ISREG(st.st_mode)) return false;
  // Turning read-only on makes 0664 into 0444; turning it off makes that 0644, not 0664, as the
  // earlier group bit is not remembered.
  mode_t mode = read_only ? (st.st_mode & ~mode_t{0222}) : (st.st_mode | S_IWUSR);
  return ::fchmodat(AT_FDCWD, path.c_str(), mode & 07777, AT_SYMLINK_NOFOLLOW) == 0;
}

bool IsReadOnly(const fs::path& path) {
  struct stat st;
  return StatEntry(path, &st) && !S_ISLNK(st.st_mode) && (st.st_mode & 0222) == 0;
}

int64_t FileSize(const fs::path& path) {
  struct stat st;
  if (!StatPath(path, &st) || !S_ISREG(st.st_mode)) return -1;
  return static_cast<int64_t>(st.st_size);
}

int OpenRegularFd(const fs::path& path) {
  // Non-blocking only for the open itself: a FIFO must not wait for a writer.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st;
  int flags = ::fcntl(fd, F_GETFL);
  // Examines the opened descriptor rather than the path, so the file tested is the very one that
  // will be read.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || flags < 0 ||
      ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    ::close(fd);
    // close may change errno, and UnreadableFileReason builds its message from it.
    errno = EINVAL;
    return -1;
  }
  return fd;
}

std::FILE* OpenRegularFile(const fs::path& path) {
  int fd = OpenRegularFd(path);
  if (fd < 0) return nullptr;
  std::FILE* file = ::fdopen(fd, "rb");
  // fdopen takes over the descriptor only when it succeeds; after a failure it must be closed
  // here.
  if (!file) ::close(fd);
  return file;
}

std::u16string UnreadableFileReason(const fs::path& path) {
  struct stat st;
  if (!StatPath(path, &st)) return u"it cannot be read (" + Utf8ToUtf16(std::strerror(errno)) + u")";
  if (S_ISDIR(st.st_mode)) return u"it is a folder";
  if (!S_ISREG(st.st_mode)) return u"it is not a regular file";
  std::FILE* file = OpenRegularFile(path);
  if (!file) return u"it cannot be read (" + Utf8ToUtf16(std::strerror(errno)) + u")";
  std::fclose(file);
  // Emptiness comes last, so an empty file that cannot be opened is reported as unreadable.
  if (st.st_size == 0) return u"it is empty";
  return {};
}

bool ReadWholeFile(const fs::path& path, std::string* bytes) {
  return ReadFileUpTo(path, SIZE_MAX, bytes) == FileRead::kRead;
}

FileRead ReadFileUpTo(const fs::path& path, size_t max_bytes, std::string* bytes) {
  FILE* file = OpenRegularFile(path);
  if (!file) return FileRead::kFailed;
  struct stat st;
  if (::fstat(::fileno(file), &st) != 0 || static_cast<uintmax_t>(st.st_size) > max_bytes) {
    std::fclose(file);
    return FileRead::kTooLarge;
  }
  std::string content;
  char buffer[64 * 1024];
  size_t n;
  bool larger = false;
  // content never exceeds max_bytes, so the subtraction below cannot wrap. With a limit of 100000
  // and 65536 bytes held, a further piece of 40000 exceeds the 34464 left and is not appended.
  while (!larger && (n = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    // The file may grow while it is read; the limit holds all the same.
    larger = n > max_bytes - content.size();
    if (!larger) content.append(buffer, n);
  }
  // fread returns 0 both at the end and on an error; ferror tells them apart and must be asked
  // before the stream is closed.
  bool ok = !std::ferror(file);
  std::fclose(file);
  if (larger) return FileRead::kTooLarge;
  if (!ok) return FileRead::kFailed;
  *bytes = std::move(content);
  return FileRead::kRead;
}

bool WriteFileAtomic(const fs::path& path, std::string_view bytes) {
  return ReplaceThroughTemp(path, [bytes](int fd) { return WriteAll(fd, bytes.data(), bytes.size()); });
}

bool WriteFileAtomic(const fs::path& path, const std::function<bool(const PieceWriter&)>& fill,
                     const std::function<bool(const fs::path& temp)>& check) {
  // The writer given to `fill` holds the bare descriptor, which is closed before `check` runs, so
  // `fill` must not keep it for later.
  return ReplaceThroughTemp(
      path, [&fill](int fd) { return fill([fd](std::string_view piece) { return WriteAll(fd, piece.data(), piece.size()); }); },
      check);
}

bool SyncToDisk(const fs::path& path) {
  // A folder cannot be opened for writing, and fsync accepts a read-only descriptor, so one open
  // mode serves both files and folders.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

}  // namespace px
