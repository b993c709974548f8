// pxsurvey export reads the upload file once and prints only what is
// certain: a damaged file leaves the output as it was, whether that is a
// pipe, a file that already holds text or a file opened to append; what it
// prints is the same text as the tables read into memory and written from
// there, for files of every byte and larger than the reader's pieces.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/files.h"
#include "results/upload_reader.h"
#include "testing/temp_folder.h"
#include "testing/upload_text.h"

namespace px {
namespace {

// Where standard output goes: a pipe, a file holding text written at its
// end (as `>>` without O_APPEND), one opened to append (`>>`), one written
// over from its start (`1<>`), a full disk.
enum class Out { kPipe, kFileWithText, kAppendedFile, kFileWrittenOver, kFullDisk };

struct Exported {
  int exit_code = -1;
  std::string out;  // what the output holds afterwards
  std::string err;
};

constexpr char kEarlierText[] = "earlier text\n";

// Runs pxsurvey with its standard output on `kind`.
Exported Export(const std::vector<std::string>& args, Out kind, const testing::TempFolder& folder) {
  const std::string out_path = (folder.path() / "out").string();
  const std::string err_path = (folder.path() / "err").string();
  int pipe_fds[2] = {-1, -1};
  int out = -1;
  if (kind == Out::kPipe) {
    if (pipe(pipe_fds) != 0) return {};
    out = pipe_fds[1];
  } else if (kind == Out::kFullDisk) {
    out = open("/dev/full", O_WRONLY);
  } else {
    std::FILE* f = std::fopen(out_path.c_str(), "wb");
    std::fputs(kEarlierText, f);
    std::fclose(f);
    out = open(out_path.c_str(), O_WRONLY | (kind == Out::kAppendedFile ? O_APPEND : 0));
    if (kind != Out::kFileWrittenOver) lseek(out, 0, SEEK_END);
  }
  const int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::string binary = std::string(PX_BINARY_DIR) + "/pxsurvey";
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(out, 1);
    dup2(err, 2);
    if (pipe_fds[0] >= 0) close(pipe_fds[0]);
    alarm(60);
    std::vector<std::string> copies{binary};
    copies.insert(copies.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(binary.c_str(), argv.data());
    _exit(127);
  }
  close(out);
  close(err);
  Exported run;
  if (kind == Out::kPipe) {
    char buffer[65536];
    ssize_t n;
    while ((n = read(pipe_fds[0], buffer, sizeof buffer)) > 0) run.out.append(buffer, static_cast<size_t>(n));
    close(pipe_fds[0]);
  }
  int status = 0;
  if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) run.exit_code = WEXITSTATUS(status);
  if (kind != Out::kPipe && kind != Out::kFullDisk) ReadWholeFile(out_path, &run.out);
  ReadWholeFile(err_path, &run.err);
  return run;
}

// The text the tables give when read whole into memory and written from there.
std::string InMemory(const std::string& bytes, UploadFormat format) {
  std::istringstream in(bytes);
  UploadTables tables;
  EXPECT_TRUE(ReadUploadTables(in, &tables).ok());
  return format == UploadFormat::kCsv ? UploadTablesToCsv(tables) : UploadTablesToJson(tables);
}

// Answers of every byte, texts a spreadsheet would run, separators and
// quotes, and enough of them for several of the reader's pieces.
std::string OddUpload() {
  std::vector<testing::UploadParticipation> all;
  const std::vector<std::string> odd = {"=HYPERLINK(\"http://evil.example/\")", "-5", "-1+2", "a,b", "say \"hi\"",
                                        "line\rbreak", "+49 170", "@SUM(A1)", "\tx", "M\xFCller & S\xF6hne \x80 \x81"};
  std::string every_byte;
  for (int b = 1; b < 256; ++b) {
    if (b != '\n') every_byte += static_cast<char>(b);
  }
  for (int i = 0; i < 3000; ++i) {
    testing::UploadParticipation p;
    p.member = "00A1B2_" + std::to_string(i + 1);
    p.values = {{"N1", odd[i % odd.size()]}, {"N2", every_byte}, {"N3", std::string(i % 700, 'x')}};
    all.push_back(p);
  }
  return testing::UploadText(all);
}

TEST(ExportCommand, PrintsWhatTheTablesReadIntoMemoryGive) {
  testing::TempFolder folder;
  const std::string bytes = OddUpload();
  ASSERT_GT(bytes.size(), 3 * UploadLines::kPieceSize);
  const std::string upload = folder.Write("upload.txt", bytes).string();
  for (auto [format, name] : {std::pair{UploadFormat::kCsv, "csv"}, std::pair{UploadFormat::kJson, "json"}}) {
    const std::string expected = InMemory(bytes, format);
    for (Out kind : {Out::kPipe, Out::kFileWithText, Out::kAppendedFile, Out::kFileWrittenOver}) {
      const Exported run = Export({"export", upload, "--format", name}, kind, folder);
      EXPECT_EQ(run.exit_code, 0) << run.err;
      const std::string before = kind == Out::kPipe || kind == Out::kFileWrittenOver ? "" : kEarlierText;
      EXPECT_TRUE(run.out == before + expected) << name << " " << static_cast<int>(kind) << ": "
                                                << run.out.size() << " bytes, expected " << expected.size();
    }
  }
}

TEST(ExportCommand, ADamagedFilePrintsNothingWhereverTheOutputGoes) {
  testing::TempFolder folder;
  struct Case {
    const char* damage;
    std::string bytes;
    std::string error;
  };
  const std::string good = OddUpload();
  const Case cases[] = {
      {"trailing bytes", good + "extra\r\n", "expected the end of the file after the last time record"},
      {"a last line without CR LF", good.substr(0, good.size() - 2), "expected the line to end with CR LF"},
      {"a bare line feed half-way", good.substr(0, good.size() / 2) + "\n" + good.substr(good.size() / 2),
       "expected"},
  };
  for (const Case& c : cases) {
    const std::string upload = folder.Write("damaged.txt", c.bytes).string();
    for (Out kind : {Out::kPipe, Out::kFileWithText, Out::kAppendedFile, Out::kFileWrittenOver}) {
      const Exported run = Export({"export", upload}, kind, folder);
      EXPECT_EQ(run.exit_code, 2) << c.damage;
      EXPECT_EQ(run.out, kind == Out::kPipe ? "" : kEarlierText) << c.damage << " " << static_cast<int>(kind);
      EXPECT_NE(run.err.find("pxsurvey export: " + upload + ", line "), std::string::npos) << run.err;
      EXPECT_NE(run.err.find(c.error), std::string::npos) << c.damage << ": " << run.err;
    }
  }
}

// A full disk is a failure, not a success with half the tables.
TEST(ExportCommand, AnOutputThatCannotBeWrittenFails) {
  testing::TempFolder folder;
  const std::string upload = folder.Write("upload.txt", OddUpload()).string();
  const Exported run = Export({"export", upload}, Out::kFullDisk, folder);
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.err.find("pxsurvey export: cannot write the output"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace px
