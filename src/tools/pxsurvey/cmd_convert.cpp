// pxsurvey convert FILE.csv [OUT.PX]: loads a survey definition file (with its
// logic file) and writes its project file; the survey file is kept.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "document/document.h"
#include "platform/files.h"
#include "platform/strings.h"
#include "platform/text.h"
#include "survey/umfrage.h"
#include "tools/pxsurvey/command.h"
#include "tools/pxsurvey/survey_loading.h"

namespace pxsurvey {
namespace {

// Whether `a` and `b` name one file as the device sees names: after making
// them absolute and resolving links and "..", compared without case; or, when
// both exist, the same file under two names.
bool NameSameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code error;
  if (std::filesystem::equivalent(a, b, error)) return true;
  std::filesystem::path full_a = std::filesystem::weakly_canonical(std::filesystem::absolute(a), error);
  std::filesystem::path full_b = std::filesystem::weakly_canonical(std::filesystem::absolute(b), error);
  return px::ToLower(px::TextFromPath(full_a)) == px::ToLower(px::TextFromPath(full_b));
}

int Convert(const std::vector<std::string>& args) {
  if (args.empty() || args.size() > 2) {
    std::fprintf(stderr, "usage: pxsurvey convert FILE.csv [OUT.PX]\n");
    return kUsage;
  }
  std::u16string path = px::Utf8ToUtf16(args[0]);
  if (!px::IsSurveyDefinitionPath(path)) {
    std::fprintf(stderr, "pxsurvey convert: %s is not a survey definition file (.csv)\n", args[0].c_str());
    return kUsage;
  }
  std::u16string out = args.size() == 2 ? px::Utf8ToUtf16(args[1]) : px::ProjectPathFor(path);
  // Writing over the survey or its logic file would replace the definition
  // the project file is made from.
  for (const std::u16string& source : {path, px::LogicFilePath(path)}) {
    if (NameSameFile(px::PathFromText(out), px::PathFromText(source))) {
      std::fprintf(stderr, "pxsurvey convert: %s names the survey file or its logic file; choose another OUT\n",
                   px::Utf16ToUtf8(out).c_str());
      return kUsage;
    }
  }
  px::CPXViewDoc document;
  switch (LoadSurveyFile("convert", args[0], &document)) {
    case LoadResult::kUnreadable: return kUsage;
    case LoadResult::kFailed: return kFailed;
    case LoadResult::kLoaded: break;
  }
  std::u16string problem;
  if (!document.OnSaveDocument(out, &problem)) {
    std::fprintf(stderr, "pxsurvey convert: %s was not written: %s\n", px::Utf16ToUtf8(out).c_str(),
                 px::Utf16ToUtf8(problem).c_str());
    return kFailed;
  }
  std::printf("wrote %s\n", px::Utf16ToUtf8(out).c_str());
  return kSuccess;
}

}  // namespace
}  // namespace pxsurvey

PXSURVEY_COMMAND(convert, "convert", "FILE.csv [OUT.PX]",
                 "writes the project file of a survey definition file (default: the same name with .PX); "
                 "the survey file is kept",
                 pxsurvey::Convert);
