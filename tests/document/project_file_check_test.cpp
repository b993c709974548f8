// The check made on a written project file while it is read back, a page at
// a time: every way the file could read back as another survey is refused
// with the reason the whole copy would give, and the file written in pieces
// is the file the whole tree gives.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "document/document.h"
#include "document/project_file.h"
#include "document/project_file_check.h"
#include "document/project_file_reader.h"
#include "document/survey_dump.h"
#include "document_fixture.h"
#include "items/item_page.h"
#include "platform/files.h"
#include "platform/text.h"
#include "survey/umfrage.h"
#include "testing/message_recorder.h"
#include "testing/random_survey.h"
#include "xml/xml_document.h"

namespace px {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Builds the byte form a project file has on disk: the mark FF FE, then each 16-bit unit with its
// low byte first, so ä (00E4) becomes E4 00. A character outside the basic plane passes through as
// its two surrogate units.
std::string Utf16leWithMark(const std::string& utf8) {
  std::string bytes = "\xFF\xFE";
  for (char16_t unit : Utf8ToUtf16(utf8)) {
    bytes.push_back(static_cast<char>(unit & 0xFF));
    bytes.push_back(static_cast<char>(unit >> 8));
  }
  return bytes;
}

// The inverse of Utf16leWithMark. It skips the first two bytes without looking at them, so the
// input has to start with a mark; a lone byte at the end is dropped.
std::string Utf8FromUtf16le(const std::string& bytes) {
  std::u16string text;
  for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
    // The casts to unsigned char keep a byte from 80 up from being sign-extended where char is
    // signed: E4 00 would otherwise give FFE4 instead of 00E4.
    text.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                         (static_cast<unsigned char>(bytes[i + 1]) << 8)));
  }
  return Utf16ToUtf8(text);
}

// Changes the first match only. A missing `from` fails the test and returns the text as it was, so
// a tamper that no longer fits the demo file is reported instead of quietly testing an unchanged
// file.
std::string ReplacedOnce(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// The lines of the question "Laden", as the file holds them.
std::string LadenLines(const std::string& text) {
  // The question has to be in the file: with no match, substr throws. The match takes in the
  // indent, and the end takes in the line break, so the block can be cut out or inserted as whole
  // lines.
  const size_t start = text.find("  <question id=\"N200\"");
  const size_t end = text.find("  </question>\n", start) + std::string("  </question>\n").size();
  return text.substr(start, end - start);
}

// One way to alter the project file and what the check has to say about it. `problem` also carries
// the verdict: the empty string means that the file must pass.
struct Tamper {
  const char* what;
  std::function<std::string(const std::string&)> change;
  const char* problem;  // part of the reason, "" when the file passes
};

// The demo survey, loaded, and its project file as UTF-8 text.
struct DemoProject {
  // Uses EXPECT and not ASSERT, because a fatal assertion returns from its function, which a
  // constructor does not allow.
  DemoProject() {
    bool logic = false;
    EXPECT_TRUE(survey.Open(Utf8ToUtf16(std::string(PX_SOURCE_DIR) + "/resources/demo/Baeckerei.csv"), &logic));
    std::string bytes;
    std::u16string problem;
    EXPECT_TRUE(ProjectFileBytes(survey, &bytes, &problem)) << Utf16ToUtf8(problem);
    file = Utf8FromUtf16le(bytes);
  }
  // Declared before the survey, so it exists when the constructor body opens the file and is
  // destroyed after the survey.
  MessageRecorder messages;
  CUmfrage survey;
  std::string file;
};

// Takes the file text because some changes need the exact lines of "Laden". Those lambdas capture
// the block by copy, since they are called after this function has returned.
std::vector<Tamper> Tampers(const std::string& file) {
  const std::string laden = LadenLines(file);
  // The first entry is the control that must pass. Page numbers in the reasons follow the tampered
  // file: without N200, N300 moves up to page 2, and a copy put after the last page, 11, is
  // reported as page 12.
  return {
      {"the file as written", [](const std::string& t) { return t; }, ""},
      {"a page renamed", [](const std::string& t) { return ReplacedOnce(t, "name=\"Laden\"", "name=\"Lade\""); },
       "read back as: page 2 kind=2 id=N200 font=18 name=\"Lade\""},
      {"a page moved to the position fields",
       [laden](const std::string& t) {
         // The inner replacement works on the lines of "Laden" alone; on the whole text it would
         // change whichever element holds the first pagelist="1".
         return ReplacedOnce(t, laden, ReplacedOnce(laden, "pagelist=\"1\"", "pagelist=\"0\""));
       },
       "read back as: position kind=2 id=N200"},
      {"another survey id", [](const std::string& t) { return ReplacedOnce(t, "SURVEY_ID=\"DEMO1\"", "SURVEY_ID=\"DEMO2\""); },
       "read back as: survey PX DEMO2"},
      {"no survey id", [](const std::string& t) { return ReplacedOnce(t, "SURVEY_ID=\"DEMO1\" ", ""); },
       "would not load: SURVEY lacks COMPANY_ID or SURVEY_ID"},
      {"no SURVEY element",
       [](const std::string& t) {
         // Both tags are renamed, so the element keeps a matching pair and what is missing is an
         // element named SURVEY.
         return ReplacedOnce(ReplacedOnce(t, "<SURVEY ", "<SURVEX "), "</SURVEY>", "</SURVEX>");
       },
       "would not load: no SURVEY element"},
      {"a page the loader refuses",
       [](const std::string& t) { return ReplacedOnce(ReplacedOnce(t, "<page id=", "<text id="), "</page>", "</text>"); },
       "would not load: element 1 (text) under SURVEY is not a page, question or table"},
      {"a rename before a page the loader refuses",
       [](const std::string& t) {
         // Two faults in one file: page 2 differs, and element 3 cannot be loaded. The expected
         // reason is the later one, so a difference found early must not be reported before the
         // rest has been seen to load.
         std::string renamed = ReplacedOnce(t, "name=\"Laden\"", "name=\"Lade\"");
         return ReplacedOnce(renamed, "<question id=\"N300\"", "<option id=\"N300\"");
       },
       "would not load: element 3 (option)"},
      {"a page missing", [laden](const std::string& t) { return ReplacedOnce(t, laden, ""); },
       "read back as: page 2 kind=2 id=N300"},
      {"a page too many", [laden](const std::string& t) { return ReplacedOnce(t, " </SURVEY>", laden + " </SURVEY>"); },
       "read back as: page 12 kind=2 id=N200"},
      {"the end cut off", [](const std::string& t) { return ReplacedOnce(t, "</Parlomind>", ""); },
       "would not read back"},
      {"text after the pages", [](const std::string& t) { return ReplacedOnce(t, " </SURVEY>", "x </SURVEY>"); },
       "would not read back"},
      {"another root", [](const std::string& t) {
         return ReplacedOnce(ReplacedOnce(t, "<Parlomind ", "<Parlomine "), "</Parlomind>", "</Parlomine>");
       },
       "would not load: its root element is not Parlomind"},
  };
}

TEST(ProjectFileCheck, RefusesEveryFileThatReadsBackAsAnotherSurvey) {
  DemoProject demo;
  for (const Tamper& tamper : Tampers(demo.file)) {
    std::istringstream in(Utf16leWithMark(tamper.change(demo.file)));
    // A new check for each file, tied to the survey the file should match. Load hands it the
    // content while parsing; Passed comes after that, as it needs the read status and the root.
    ProjectFileCheck check(demo.survey);
    CXmlDocument reread;
    const Status read = reread.Load(in, &check);
    std::u16string reason;
    // `!*tamper.problem` is true when the expected reason is empty, that is, when the file must
    // pass.
    EXPECT_EQ(check.Passed(read, reread.GetRoot(), &reason), !*tamper.problem) << tamper.what;
    EXPECT_THAT(Utf16ToUtf8(reason), HasSubstr(tamper.problem)) << tamper.what;
  }
}

// What the document makes of a file read a page at a time, and of its whole tree.
struct Opened {
  // True when the XML parses and its root is named Parlomind. `loaded` and `problem` are set only
  // after that, so they keep their defaults for a file that was not read.
  bool read = false;
  bool loaded = false;
  std::u16string problem;
  std::string dump;
};

// The reference result: the whole tree is parsed first and loaded in a second step, so a file that
// fails to parse never touches the survey.
Opened OpenWhole(const std::string& bytes) {
  Opened opened;
  std::istringstream in(bytes);
  CXmlDocument document;
  opened.read = document.Load(in).ok() && document.GetRoot() && document.GetRoot()->GetName() == u"Parlomind";
  CUmfrage survey;
  if (opened.read) opened.loaded = LoadProjectXml(*document.GetRoot(), survey, &opened.problem);
  opened.dump = DumpSurvey(survey);
  return opened;
}

// The same steps with the survey filled during the parse. Finish then gets the root to settle what
// only the end of the file can tell, and runs only after a good read.
Opened OpenStreamed(const std::string& bytes) {
  Opened opened;
  std::istringstream in(bytes);
  CXmlDocument document;
  CUmfrage survey;
  ProjectFileReader reader(survey);
  opened.read = document.Load(in, &reader).ok() && document.GetRoot() &&
                document.GetRoot()->GetName() == u"Parlomind";
  if (opened.read) opened.loaded = reader.Finish(*document.GetRoot(), &opened.problem);
  // Pages may already be in the survey when the parse fails further on; closing it drops them.
  if (!opened.read) survey.Close();  // as the document does with a file it cannot read
  opened.dump = DumpSurvey(survey);
  return opened;
}

TEST(ProjectFileReader, ReadsEveryFileAsTheWholeTreeLoads) {
  DemoProject demo;
  std::vector<std::pair<std::string, std::string>> files;  // what, bytes
  // The tampered demo files go through both ways too, so refusals are compared as well as
  // successes.
  for (const Tamper& tamper : Tampers(demo.file)) files.emplace_back(tamper.what, Utf16leWithMark(tamper.change(demo.file)));
  for (const char* folder : {PX_SOURCE_DIR "/tests/fuzz/corpus/project_file", PX_TEST_DATA_DIR "/xml"}) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      std::string bytes;
      ASSERT_TRUE(ReadWholeFile(entry.path(), &bytes));
      files.emplace_back(entry.path().string(), bytes);
    }
  }
  for (const auto& [what, bytes] : files) {
    MessageRecorder messages;
    const Opened whole = OpenWhole(bytes);
    const Opened streamed = OpenStreamed(bytes);
    EXPECT_EQ(streamed.read, whole.read) << what;
    EXPECT_EQ(streamed.loaded, whole.loaded) << what;
    EXPECT_EQ(Utf16ToUtf8(streamed.problem), Utf16ToUtf8(whole.problem)) << what;
    // A file that reads but does not load is still compared, so both ways must leave the same
    // survey behind after a refusal. For an unread file the flags and the reason are enough.
    if (whole.read) {
      EXPECT_EQ(streamed.dump, whole.dump) << what;
    }
  }
}

// The file on the disk is byte for byte what the whole tree saves, for every
// survey file in the tree and generated surveys.
void ExpectWrittenAsTheWholeTree(const std::filesystem::path& csv, const std::string& what) {
  MessageRecorder messages;
  CUmfrage survey;
  bool logic = false;
  // A survey file that does not open has no project file to compare, so it is passed over without
  // a failure.
  if (!survey.Open(TextFromPath(csv), &logic)) return;
  CXmlDocument tree;
  std::ostringstream whole;
  if (!BuildProjectXml(survey, &tree) || !tree.Save(whole)) return;  // refused either way
  testing::TempFolder folder;
  std::u16string problem;
  const std::filesystem::path px = folder.path() / "S.PX";
  // A fatal failure here leaves only this helper; the loops that call it go on with the next
  // survey.
  ASSERT_TRUE(WriteProjectFile(survey, TextFromPath(px), &problem)) << what << ": " << Utf16ToUtf8(problem);
  std::string written;
  ASSERT_TRUE(ReadWholeFile(px, &written));
  EXPECT_EQ(written, whole.str()) << what;
}

TEST(WriteProjectFile, WritesWhatTheWholeTreeSaves) {
  for (const char* root : {PX_TEST_DATA_DIR, PX_SOURCE_DIR "/resources/demo"}) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
      if (entry.path().extension() == ".csv") ExpectWrittenAsTheWholeTree(entry.path(), entry.path().string());
    }
  }
  for (unsigned seed = 1; seed <= 20; ++seed) {
    testing::GeneratedSurvey generated = testing::RandomSurvey(seed);
    testing::TempFolder folder;
    // The logic file has the same base name as the survey file and must be in place before the
    // helper opens S.csv.
    folder.Write("S.pxl", generated.logic);
    ExpectWrittenAsTheWholeTree(folder.Write("S.csv", generated.csv), "seed " + std::to_string(seed));
  }
}

// A change made to the loaded survey in memory, and part of the reason for which writing it must
// be refused.
struct Unfaithful {
  const char* what;
  std::function<void(CUmfrage&)> apply;
  const char* problem;
};

// A survey the file cannot hold leaves the project file that was there, and
// nothing beside it.
TEST(WriteProjectFile, AFileThatWouldNotReadBackLeavesTheOldOne) {
  // The three cases fail at different points: the written file cannot be parsed, it parses but its
  // last page differs, or the name cannot be written at all.
  const Unfaithful cases[] = {
      {"a text beyond the reader's lookahead",
       [](CUmfrage& s) { s.GetPage(0)->SetText(std::u16string(5000, u'x')); }, "would not read back"},
      {"a text holding ]]> on the last page", [](CUmfrage& s) { s.GetPage(s.GetPageCount() - 1)->SetText(u"a ]]> b"); },
       "read back as: page 11 kind=1 id=N950"},
      {"a double quote in the last page's name",
       [](CUmfrage& s) { s.GetPage(s.GetPageCount() - 1)->SetName(u"La\"den"); }, "cannot be written"},
  };
  for (const Unfaithful& c : cases) {
    MessageRecorder messages;
    CUmfrage survey;
    bool logic = false;
    ASSERT_TRUE(survey.Open(Utf8ToUtf16(std::string(PX_SOURCE_DIR) + "/resources/demo/Baeckerei.csv"), &logic));
    c.apply(survey);
    testing::TempFolder folder;
    // Known content at the target path, so that the test can tell an untouched file from one
    // replaced or cut short.
    const std::filesystem::path px = folder.Write("S.PX", "the project file before");
    std::u16string problem;
    EXPECT_FALSE(WriteProjectFile(survey, TextFromPath(px), &problem)) << c.what;
    EXPECT_THAT(Utf16ToUtf8(problem), HasSubstr(c.problem)) << c.what;
    std::string kept;
    ASSERT_TRUE(ReadWholeFile(px, &kept));
    // The first two faults show only on reading back, so the old file may not be replaced until
    // the new one has passed its check.
    EXPECT_EQ(kept, "the project file before") << c.what;
    // The folder must hold S.PX alone: a working file left behind by the refused write would show
    // up here.
    EXPECT_EQ(FolderNames(folder.path()), std::set<std::string>{"S.PX"}) << c.what;
  }
}

// A project file that fails while it is read empties the survey of a run,
// and with it the page on screen.
TEST(ProjectFileReader, AFileThatFailsLeavesNoPageOnScreen) {
  // Each text holds a page A before or beside its fault, so a reader that fills the survey as it
  // goes may have stored a page by the time the file is refused.
  const char* failing[] = {
      "<Parlomind><SURVEY COMPANY_ID=\"C1\" SURVEY_ID=\"S1\"><page name=\"A\"/><page",  // cut off
      "<Parlomind><SURVEY COMPANY_ID=\"C1\" SURVEY_ID=\"S1\"><page name=\"A\"/><text/></SURVEY></Parlomind>",
      "<Parlomind><SURVEY COMPANY_ID=\"C1\"><page name=\"A\"/></SURVEY></Parlomind>",
      "<Other><SURVEY COMPANY_ID=\"C1\" SURVEY_ID=\"S1\"><page name=\"A\"/></SURVEY></Other>",
  };
  DemoProject demo;
  testing::TempFolder folder;
  const std::filesystem::path px = folder.Write("S.PX", Utf16leWithMark(demo.file));
  for (const char* file : failing) {
    CPXViewDoc document;
    ASSERT_TRUE(document.OnOpenDocument(TextFromPath(px))) << file;
    // Makes sure that a page is on screen first; without it the null check after the failure would
    // prove nothing.
    ASSERT_NE(document.GetCurrentPage(), nullptr) << file;
    std::istringstream in(file);
    EXPECT_FALSE(document.Serialize(in, u"t.PX")) << file;
    // The current page has to go together with the survey's pages, or the document would still
    // point at a page its emptied survey no longer has.
    EXPECT_EQ(document.GetCurrentPage(), nullptr) << file;
    EXPECT_EQ(document.GetSurvey()->GetPageCount(), 0) << file;
  }
}

}  // namespace
}  // namespace px
