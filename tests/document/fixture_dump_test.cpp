// Every survey fixture opens today exactly as it opened when its dump was
// recorded: the same messages, the same failure and where it lies, the same
// keys and name for the survey list, and the same pages and items (the survey
// dump). The recorded dumps live beside the fixtures in tests/data/dumps/;
// a change to how surveys are read that changes any of them shows here.
//
// After an intended change of behaviour, rewrite the dumps with
//   PX_WRITE_FIXTURE_DUMPS=1 build/tests/test_document --gtest_filter='FixtureDump*'
// and let the diff show what changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "document/document.h"
#include "document/survey_dump.h"
#include "platform/status.h"
#include "platform/text.h"
#include "survey/umfrage.h"
#include "testing/demo_survey.h"
#include "testing/message_recorder.h"
#include "testing/temp_folder.h"

namespace px {
namespace {

const std::filesystem::path kDataDir = PX_TEST_DATA_DIR;
const std::filesystem::path kDumpDir = kDataDir / "dumps";

struct Fixture {
  std::filesystem::path file;  // the survey or project file opened
  std::string name;            // its dump's path below kDumpDir, without ".dump"
};

void PrintTo(const Fixture& fixture, std::ostream* out) { *out << fixture.name; }

bool IsSurveyFixture(const std::filesystem::path& path) {
  std::string extension = path.extension().string();
  return extension == ".csv" || extension == ".px";
}

std::vector<Fixture> Fixtures() {
  std::vector<Fixture> fixtures;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(kDataDir)) {
    if (!entry.is_regular_file() || !IsSurveyFixture(entry.path())) continue;
    fixtures.push_back({entry.path(), entry.path().lexically_relative(kDataDir).generic_string()});
  }
  fixtures.push_back({PX_SOURCE_DIR "/resources/demo/Baeckerei.csv", "demo/Baeckerei.csv"});
  std::sort(fixtures.begin(), fixtures.end(), [](const Fixture& a, const Fixture& b) { return a.name < b.name; });
  return fixtures;
}

// `text` with every occurrence of `from` replaced by `to`.
std::string ReplacedAll(std::string text, const std::string& from, const std::string& to) {
  if (from.empty()) return text;
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// What opening `file` shows and builds, with the machine's folders named by
// placeholders so that the dump reads the same on every checkout.
std::string OpenAndDescribe(const std::filesystem::path& file, const std::filesystem::path& temp_dir) {
  const std::u16string path = TextFromPath(file);
  std::ostringstream out;
  MessageRecorder messages;
  {
    CUmfrage listed;
    bool ok = listed.ReadSurveyHeader(path);
    out << "header ok=" << ok << " " << Utf16ToUtf8(listed.GetCompanyId()) << " "
        << Utf16ToUtf8(listed.GetSurveyId()) << " \"" << Utf16ToUtf8(listed.GetName())
        << "\" language=" << listed.GetLanguage() << "\n";
  }
  CPXViewDoc document;
  bool opened = false;
  if (IsSurveyDefinitionPath(path)) {
    bool logic_found = false;
    opened = document.GetSurvey()->Open(path, &logic_found);
    out << "open ok=" << opened << " logic=" << logic_found
        << " garbled=" << document.GetSurvey()->TextsLookLikeUtf8() << "\n";
    if (!opened) out << "status " << Utf16ToUtf8(document.GetSurvey()->GetOpenStatus().ToText()) << "\n";
  } else {
    opened = document.LoadProjectFile(path);
    out << "load ok=" << opened << "\n";
  }
  for (const std::string& line : messages.lines()) out << "message " << line << "\n";
  out << DumpSurvey(*document.GetSurvey());
  std::string text = out.str();
  text = ReplacedAll(text, temp_dir.string(), "<temp>");
  text = ReplacedAll(text, kDataDir.string(), "<data>");
  return ReplacedAll(text, PX_SOURCE_DIR, "<source>");
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void ExpectRecordedDump(const std::string& name, const std::string& dump) {
  std::filesystem::path recorded = kDumpDir / (name + ".dump");
  if (std::getenv("PX_WRITE_FIXTURE_DUMPS")) {
    std::filesystem::create_directories(recorded.parent_path());
    std::ofstream(recorded, std::ios::binary) << dump;
  }
  ASSERT_TRUE(std::filesystem::is_regular_file(recorded)) << recorded << " has not been recorded";
  EXPECT_EQ(ReadFile(recorded), dump) << name;
}

class FixtureDump : public ::testing::TestWithParam<Fixture> {};

TEST_P(FixtureDump, OpensAsRecorded) {
  ExpectRecordedDump(GetParam().name, OpenAndDescribe(GetParam().file, {}));
}

INSTANTIATE_TEST_SUITE_P(EveryFixture, FixtureDump, ::testing::ValuesIn(Fixtures()),
                         [](const ::testing::TestParamInfo<Fixture>& info) {
                           std::string name = info.param.name;
                           std::replace_if(
                               name.begin(), name.end(),
                               [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
                           return name;
                         });

// The demo with the logic file written for it, which lives apart from it.
TEST(FixtureDumpWithLogic, DemoWithItsLogicFile) {
  testing::TempFolder folder;
  folder.Write("Baeckerei.pxl", testing::DemoLogicBytes());
  std::filesystem::path survey = folder.Write("Baeckerei.csv", testing::DemoSurveyBytes());
  ExpectRecordedDump("demo/Baeckerei_with_logic", OpenAndDescribe(survey, folder.path()));
}

}  // namespace
}  // namespace px
