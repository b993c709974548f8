#include "document/project_file_reader.h"

#include "document/project_file.h"
#include "items/item_page.h"
#include "survey/umfrage.h"
#include "xml/xml_element.h"

namespace px {

bool ProjectFileReader::Streams(const CXmlElement& element) {
  const CXmlElement* root = element.GetParent();
  return root && !root->GetParent() && root->GetName() == u"Parlomind" && root->FindChild(u"SURVEY") == &element;
}

void ProjectFileReader::Take(CXmlElement& child) {
  if (!emptied_) {
    emptied_ = true;
    survey_.Close();
  }
  const int index = elements_++;
  // As LoadProjectXml does, nothing after the first failure is read.
  if (problem_) return;
  bool in_page_list = false;
  std::u16string problem;
  std::unique_ptr<CItemPage> page = LoadPageElement(child, index, survey_, &in_page_list, &problem);
  if (!page) {
    problem_ = problem;
    return;
  }
  Keep(std::move(page), in_page_list);
}

void ProjectFileReader::Keep(std::unique_ptr<CItemPage> page, bool in_page_list) {
  AddLoadedPage(std::move(page), in_page_list, survey_);
}

bool ProjectFileReader::Finish(const CXmlElement& root, std::u16string* problem) {
  // The head is read from the finished tree: the reader lets attributes
  // follow an element's children, so "SURVEY" may gain some after its pages.
  if (!emptied_) survey_.Close();
  if (!LoadProjectHead(root.FindChild(u"SURVEY"), survey_, problem)) {
    survey_.Close();  // LoadProjectXml reads no page without the keys
    return false;
  }
  HeadRead();
  if (!problem_) return true;
  *problem = *problem_;
  return false;
}

}  // namespace px
