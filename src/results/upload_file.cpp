#include "results/upload_file.h"

#include <algorithm>
#include <vector>

#include "device/admin_notice.h"
#include "device/settings_keys.h"
#include "device/work_folders.h"
#include "platform/files.h"
#include "platform/text.h"
#include "results/upload_scan.h"
#include "results/upload_template.h"

namespace px {
namespace {

constexpr size_t kCopyBlock = 4096;

// The backup lies in the work folder beside the upload folder.
std::string BackupPathOf(const std::string& upload_path) {
  std::string upload_folder = Utf16ToUtf8(std::u16string(u"/") + kUploadFolderName + u"/");
  std::string path = upload_path;
  size_t at = path.rfind(upload_folder);
  if (at == std::string::npos) return std::string();
  return path.replace(at, upload_folder.size(), Utf16ToUtf8(std::u16string(u"/") + kWorkFolderName + u"/"));
}

std::string CountLine(long long count) { return std::to_string(count) + "\r\n"; }

// Copies bytes [start, start + count) of `in` to the end of `out`.
bool CopyRange(FileOps& ops, int in, int out, int64_t start, int64_t count) {
  ops.Seek(in, start);
  std::vector<char> block(kCopyBlock);
  while (count > 0) {
    int64_t n = ops.Read(in, block.data(), static_cast<size_t>(std::min<int64_t>(count, kCopyBlock)));
    if (n <= 0 || !ops.Write(out, block.data(), static_cast<size_t>(n))) return false;
    count -= n;
  }
  return true;
}

// Writes `bytes` to a new temporary file beside `target` and flushes it to
// the disk; its path goes to `temp`.
bool WriteDurably(FileOps& ops, const std::string& target, const std::string& bytes, std::string* temp) {
  ScopedFd out(ops, ops.CreateTemp(target, temp));
  return out.valid() && ops.Write(out.get(), bytes.data(), bytes.size()) && ops.Sync(out.get()) && out.Close();
}

// What saves killed before their rename left beside the upload file,
// including the fixed "_" name older versions wrote to; a folder in the way is
// stepped past, a link is removed itself.
void RemoveLeftoversBeside(const std::string& path) {
  RemoveLeftoverTemps(std::filesystem::path(path).parent_path());
  if (!IsFolder(path + "_")) RemoveFile(path + "_");
}

}  // namespace

CUploadFile::CUploadFile(FileOps& ops) : ops_(ops), work_root_(WorkRoot()) {
  if (work_root_.empty()) {
    NotifyAdminAndClose();
    return;
  }
  CreateFolder(PathFromText(WorkFolderPath(work_root_)));
}

void CUploadFile::ClearUploadInfo() { info_ = UploadInfo(); }

bool CUploadFile::WriteInfo() { return Settings().WriteBinary(kSectionData, kKeyUploadInfo, EncodeUploadInfo(info_)); }

bool CUploadFile::OpenUploadFile() {
  Bytes stored;
  UploadInfo decoded;
  // A record of another work root's file (the work root was changed) counts
  // as absent: interviews go to the current root's file.
  if (Settings().GetBinary(kSectionData, kKeyUploadInfo, &stored) && DecodeUploadInfo(stored, &decoded) &&
      !work_root_.empty() && decoded.path == Utf16ToAnsi(UploadFilePath(work_root_))) {
    info_ = decoded;
    return ValidateUploadFile();
  }
  ClearUploadInfo();
  return RebuildFromFile();
}

bool CUploadFile::RebuildFromFile() {
  // Only the counter is kept from a record of this file: member ids never
  // repeat. Every offset and count comes from the file.
  const int32_t counter = std::max(info_.sequence_counter, 0);
  ClearUploadInfo();
  if (work_root_.empty()) return false;
  std::u16string path = UploadFilePath(work_root_);
  UploadInfo found;
  found.path = Utf16ToAnsi(path);
  found.sequence_counter = counter;
  if (!LocateValueTable(ops_, Utf16ToUtf8(path), &found.value_table_offset) ||
      NativePathFromAnsi(found.path) != Utf16ToUtf8(path)) {
    return false;
  }
  info_ = found;
  if (RescanUploadFile()) return true;
  ClearUploadInfo();
  return false;
}

bool CUploadFile::ValidateUploadFile() {
  // Any field that disagrees with the file makes the whole record suspect:
  // it is rebuilt from the file as a lost one would be.
  return UploadMatchesInfo(ops_, info_) || RebuildFromFile();
}

bool CUploadFile::RescanUploadFile() {
  if (!RescanUpload(ops_, Utf16ToAnsi(MemberIdPrefix(ResultsDeviceId())), &info_)) return false;
  WriteInfo();
  return true;
}

bool CUploadFile::CreateUploadFile() {
  bool created = false;
  std::u16string path = UploadFilePath(work_root_);
  std::string ansi_path = Utf16ToAnsi(path);
  std::string native = Utf16ToUtf8(path);
  // The stored path must lead back to this very file.
  bool storable = !work_root_.empty() && ansi_path.size() <= kMaxPathBytes && NativePathFromAnsi(ansi_path) == native;
  if (storable && !ops_.Exists(native)) {
    std::string text = Utf16ToAnsi(ExpandUploadTemplate(ResultsDeviceId()));
    std::string temp;
    // Written aside and moved in whole, so a crash never leaves a partial file.
    if (WriteDurably(ops_, native, text, &temp) && ops_.RenameNew(temp, native)) {
      const UploadTemplate& t = GetUploadTemplate();
      int32_t d = static_cast<int32_t>(text.size() - t.text.size());
      info_ = t.info;
      info_.file_size = static_cast<int32_t>(text.size());
      info_.value_table_offset += d;
      info_.time_table_offset += d;
      info_.value_records_offset += d;
      info_.time_records_offset += d;
      info_.path = ansi_path;
      // The file wins: a settings store that cannot be written (read-only,
      // full) leaves a file whose record the next open rebuilds from it.
      created = ValidateUploadFile();
      if (created) {
        WriteInfo();
      } else {
        ops_.Remove(native);
      }
    } else if (!temp.empty()) {
      ops_.Remove(temp);
    }
  }
  Settings().DeleteSection(kSectionSurvey);
  return created;
}

std::u16string CUploadFile::PreviewMemberId() {
  if (!OpenUploadFile()) return std::u16string();
  return MemberId(ResultsDeviceId(), info_.sequence_counter + 1);
}

std::u16string CUploadFile::LastMemberId() const { return MemberId(ResultsDeviceId(), info_.sequence_counter); }

bool CUploadFile::WriteAppended(const std::string& path, const UploadInfo& next, const std::string& values,
                                const std::string& time_record, std::string* temp) {
  const UploadInfo& old = info_;
  const UploadTemplate& t = GetUploadTemplate();
  ScopedFd in(ops_, ops_.OpenRead(path));
  if (!in.valid()) return false;
  ScopedFd out(ops_, ops_.CreateTemp(path, temp));
  if (!out.valid()) return false;
  auto write = [&](const std::string& bytes) { return ops_.Write(out.get(), bytes.data(), bytes.size()); };
  int64_t value_header_end = old.value_table_offset + static_cast<int64_t>(t.value_header.size());
  return CopyRange(ops_, in.get(), out.get(), 0, value_header_end) &&
         write(CountLine(next.value_record_count)) && write(values) &&
         CopyRange(ops_, in.get(), out.get(), old.value_records_offset,
                   old.time_table_offset - old.value_records_offset) &&
         CopyRange(ops_, in.get(), out.get(), old.time_table_offset, t.time_header.size()) &&
         write(CountLine(next.time_record_count)) && write(time_record) &&
         CopyRange(ops_, in.get(), out.get(), old.time_records_offset, old.file_size - old.time_records_offset) &&
         ops_.Sync(out.get()) && out.Close();
}

bool CUploadFile::ReadsBack(const std::string& temp, const UploadInfo& next) {
  UploadInfo found = next;
  return RescanUploadAt(ops_, temp, Utf16ToAnsi(MemberIdPrefix(ResultsDeviceId())), &found) && found == next;
}

bool CUploadFile::AppendParticipation(const Interview& interview, const DeliveryMark& mark) {
  // The back office may have collected the file since the selection checked
  // it: a fresh one takes the interview rather than losing it. A file that is
  // there but cannot be read is left for a person to look at.
  if (!OpenUploadFile() && (ops_.Exists(Utf16ToUtf8(UploadFilePath(work_root_))) || !CreateUploadFile())) {
    return false;
  }
  const std::string path = NativePathFromAnsi(info_.path);
  RemoveLeftoversBeside(path);
  const UploadTemplate& t = GetUploadTemplate();
  UploadInfo next = info_;
  next.sequence_counter += 1;
  CParticipation participation{interview.survey_id, interview.company_id,
                               MemberId(ResultsDeviceId(), next.sequence_counter), interview.start, interview.end};
  std::u16string value_text;
  for (const CNameValue& record : interview.values) value_text += FormatValueRecord(participation, record);
  std::string values = Utf16ToAnsi(value_text);
  std::string time_record = Utf16ToAnsi(FormatTimeRecord(participation));

  // Where everything lands in the new file, from the byte lengths written.
  next.value_record_count += static_cast<int32_t>(interview.values.size());
  next.time_record_count += 1;
  auto size = [](const std::string& s) { return static_cast<int32_t>(s.size()); };
  next.value_records_offset = info_.value_table_offset + size(std::string(t.value_header)) +
                              size(CountLine(next.value_record_count));
  next.time_table_offset = next.value_records_offset + size(values) + info_.time_table_offset -
                           info_.value_records_offset;
  next.time_records_offset = next.time_table_offset + size(std::string(t.time_header)) +
                             size(CountLine(next.time_record_count));
  next.file_size = next.time_records_offset + size(time_record) + info_.file_size - info_.time_records_offset;

  // Only a file that reads back as the record says may take the old one's
  // place: a save is never reported over a file the back office refuses.
  std::string temp;
  if (!WriteAppended(path, next, values, time_record, &temp) || !ReadsBack(temp, next)) {
    if (!temp.empty()) ops_.Remove(temp);
    return false;
  }
  // From the rename on the interview is delivered. Whoever keeps it elsewhere
  // learns first which file delivers it: while that file is still there, it
  // was not delivered.
  const bool marked = mark && mark(std::filesystem::path(temp).filename().string());
  ops_.SetReadOnly(path, false);  // a read-only file is not replaced
  if (!ops_.Rename(temp, path)) {
    if (!marked) ops_.Remove(temp);
    ops_.SetReadOnly(path, true);
    return false;
  }

  // The interview is safely in the file now, and the file read back. A
  // failed settings write leaves a stale record, which the next open repairs
  // from the file; reporting a failure here would only have the interview
  // taken again.
  info_ = next;
  WriteInfo();
  ops_.SetReadOnly(path, true);
  RefreshBackup();
  IncrementSurveyCount(interview.survey_name);
  return true;
}

void CUploadFile::RefreshBackup() {
  std::string backup = BackupPathOf(NativePathFromAnsi(info_.path));
  if (backup.empty()) return;
  SetReadOnly(backup, false);
  CopyFile(NativePathFromAnsi(info_.path), backup, true);
  SetReadOnly(backup, true);
}

}  // namespace px
