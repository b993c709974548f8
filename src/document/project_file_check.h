// The check that a project file reads back as the survey it was written
// from, made while the file is read: each page-like element is loaded as the
// program loads it, compared with the survey's page of that place, and let
// go, so the check holds one page of the copy at a time.
#ifndef PXVIEW_DOCUMENT_PROJECT_FILE_CHECK_H_
#define PXVIEW_DOCUMENT_PROJECT_FILE_CHECK_H_

#include <optional>
#include <string>

#include "platform/status.h"
#include "survey/umfrage.h"
#include "xml/xml_document.h"

namespace px {

class ProjectFileCheck : public XmlChildSink {
 public:
  // `original` must outlive the check and stay unchanged while it runs.
  explicit ProjectFileCheck(const CUmfrage& original) : original_(original) {}

  // The children of the first "SURVEY" under the root.
  bool Streams(const CXmlElement& element) override;
  void Take(CXmlElement& child) override;

  // After the load (its status and the root it left): true when the file
  // loads (LoadProjectXml) into a survey with the dump of `original`
  // (survey_dump.h); else false with `problem` saying why.
  bool Passed(const Status& read, const CXmlElement* root, std::u16string* problem);

 private:
  // Loads the keys, name and language from "SURVEY" (null: none) into the
  // copy and compares them.
  void CheckHead(const CXmlElement* survey_element);
  // Records the first difference, as the line the copy's dump holds there.
  void Differs(const std::string& copy, const std::string& expected);

  const CUmfrage& original_;
  CUmfrage copy_;  // holds only the head; pages are let go once compared
  bool head_read_ = false;
  int elements_ = 0;   // page-like elements read
  int pages_ = 0;      // of them in the page list
  int positions_ = 0;  // of them position fields
  std::optional<std::u16string> load_problem_;  // the first element that did not load
  std::optional<std::string> different_line_;   // the first line that differs
};

}  // namespace px

#endif  // PXVIEW_DOCUMENT_PROJECT_FILE_CHECK_H_
