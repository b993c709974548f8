// Reads a project file's pages into a survey while the file is parsed: each
// page-like element under "SURVEY" becomes an item as soon as it ends and
// its part of the XML tree is let go, so loading holds the survey and one
// page's tree, never the tree of the whole file.
#ifndef PXVIEW_DOCUMENT_PROJECT_FILE_READER_H_
#define PXVIEW_DOCUMENT_PROJECT_FILE_READER_H_

#include <memory>
#include <optional>
#include <string>

#include "xml/xml_document.h"

namespace px {

class CItemPage;
class CUmfrage;

class ProjectFileReader : public XmlChildSink {
 public:
  // `survey` (not owned) is emptied when the first page arrives.
  explicit ProjectFileReader(CUmfrage& survey) : survey_(survey) {}

  // The children of the first "SURVEY" under a root named "Parlomind".
  bool Streams(const CXmlElement& element) override;
  void Take(CXmlElement& child) override;

  // After a load that succeeded, with the root it left: the survey is then
  // what LoadProjectXml makes of the whole tree, and the result and
  // `problem` are its.
  bool Finish(const CXmlElement& root, std::u16string* problem);

 protected:
  // The keys, name and language were read into the survey (after its pages).
  virtual void HeadRead() {}
  // A page-like item read; by default it joins its list (page-list items numbered).
  virtual void Keep(std::unique_ptr<CItemPage> page, bool in_page_list);

 private:
  CUmfrage& survey_;
  bool emptied_ = false;                   // the survey was emptied for the first page
  int elements_ = 0;                       // page-like elements taken
  std::optional<std::u16string> problem_;  // the first failure; nothing after it is read
};

}  // namespace px

#endif  // PXVIEW_DOCUMENT_PROJECT_FILE_READER_H_
