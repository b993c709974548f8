// A work root in a fresh temporary folder with its own settings store and
// message recorder, for tests of the upload file on real files.
#ifndef PXVIEW_TESTS_RESULTS_UPLOAD_FIXTURE_H_
#define PXVIEW_TESTS_RESULTS_UPLOAD_FIXTURE_H_

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "device/settings_keys.h"
#include "platform/message.h"
#include "platform/settings_store.h"
#include "platform/text.h"
#include "results/upload_file.h"
#include "testing/message_recorder.h"

namespace px {

// File time of 2010-08-24 12:00:00 UTC.
constexpr int64_t kAug24Noon = kUnixEpochFileTime + 1282651200000LL * 10000;
constexpr int64_t kSecond = 10000000;

inline std::string ReadFileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline std::string Fixture(const std::string& name) {
  return ReadFileBytes(std::filesystem::path(PX_TEST_DATA_DIR) / "upload" / name);
}

class UploadTest : public ::testing::Test {
 public:
  // The two interviews of the two-append fixture.
  static Interview First() {
    return {u"S1", u"C1", u"Brand", kAug24Noon, kAug24Noon + 95 * kSecond + kSecond / 2,
            {CNameValue(u"101", u"1"), CNameValue(u"102", u"other brand")}};
  }
  static Interview Second() {
    return {u"S1", u"C1", u"Brand", kAug24Noon + 3600 * kSecond, kAug24Noon + 3660 * kSecond, {CNameValue(u"101", u"1")}};
  }

 protected:
  void SetUp() override {
    char pattern[] = "/tmp/pxupload_XXXXXX";
    root_ = mkdtemp(pattern);
    std::filesystem::create_directory(root_ / "dont_delete");
    SetSettingsStore(&settings_);
    settings_.WriteString(kSectionData, kKeyWorkRoot, Utf8ToUtf16(root_.string() + "/"));
    settings_.WriteString(kSectionData, kKeyDeviceId, u"00A1B2");
  }
  void TearDown() override {
    SetSettingsStore(nullptr);
    std::filesystem::remove_all(root_);
  }

  std::filesystem::path upload_path() const { return root_ / "dont_delete" / "upload.txt"; }
  std::filesystem::path backup_path() const { return root_ / "PX_WORK" / "upload.txt"; }
  std::string upload_bytes() const { return ReadFileBytes(upload_path()); }
  // What the upload folder holds, sorted: after a save only "upload.txt".
  std::vector<std::string> UploadFolderNames() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(root_ / "dont_delete")) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  bool Create() { return CUploadFile().CreateUploadFile(); }

  UploadInfo StoredInfo() {
    Bytes bytes;
    UploadInfo info;
    EXPECT_TRUE(settings_.GetBinary(kSectionData, kKeyUploadInfo, &bytes));
    EXPECT_TRUE(DecodeUploadInfo(bytes, &info));
    return info;
  }

  std::filesystem::path root_;
  MemorySettingsStore settings_;
  MessageRecorder messages_;
};

}  // namespace px

#endif  // PXVIEW_TESTS_RESULTS_UPLOAD_FIXTURE_H_
