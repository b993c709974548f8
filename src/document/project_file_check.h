// The check that a project file reads back as the survey it was written
// from, made while the file is read: each page-like element is loaded as the
// program loads it, compared with the survey's page of that place, and let
// go, so the check holds one page of the copy at a time.
#ifndef PXVIEW_DOCUMENT_PROJECT_FILE_CHECK_H_
#define PXVIEW_DOCUMENT_PROJECT_FILE_CHECK_H_

#include <memory>
#include <optional>
#include <string>

#include "document/project_file_reader.h"
#include "platform/status.h"
#include "survey/umfrage.h"

namespace px {

// Holds the copy, so that it exists before the reader that fills it.
struct ProjectFileCopy {
  CUmfrage copy;  // holds only the head; pages are let go once compared
};

class ProjectFileCheck : private ProjectFileCopy, public ProjectFileReader {
 public:
  // `original` must outlive the check and stay unchanged while it runs.
  explicit ProjectFileCheck(const CUmfrage& original) : ProjectFileReader(copy), original_(original) {}

  // After the load (its status and the root it left): true when the file
  // loads (LoadProjectXml) into a survey with the dump of `original`
  // (survey_dump.h); else false with `problem` saying why.
  bool Passed(const Status& read, const CXmlElement* root, std::u16string* problem);

 private:
  void HeadRead() override;
  void Keep(std::unique_ptr<CItemPage> page, bool in_page_list) override;
  // Records in `line` the first difference, as the line the copy's dump holds there.
  void Differs(const std::string& copy, const std::string& expected, std::optional<std::string>* line);

  const CUmfrage& original_;
  int pages_ = 0;      // items read into the page list
  int positions_ = 0;  // items read as position fields
  std::optional<std::string> head_line_;       // the survey's own line, when it differs
  std::optional<std::string> different_line_;  // the first line of a page that differs
};

}  // namespace px

#endif  // PXVIEW_DOCUMENT_PROJECT_FILE_CHECK_H_
