#include "document/project_file.h"

#include <memory>
#include <sstream>

#include "document/survey_dump.h"
#include "items/item_page.h"
#include "items/item_table.h"
#include "platform/strings.h"
#include "platform/text.h"
#include "survey/umfrage.h"
#include "xml/xml_document.h"
#include "xml/xml_element.h"

namespace px {
namespace {

std::unique_ptr<CItemPage> NewPageItem(int kind, CUmfrage* survey) {
  switch (kind) {
    case kItemPage: return std::make_unique<CItemPage>(survey);
    case kItemQuestion: return std::make_unique<CItemQuestion>(survey);
    case kItemTable: return std::make_unique<CItemTable>(survey);
    default: return nullptr;
  }
}

// The page's element with its list marked: "pagelist" 1 in the page list, 0
// a position field. Without the mark a reader can only guess from the hide flag.
bool AddPageElement(CItemPage& page, bool in_page_list, CXmlElement* survey_element) {
  if (!page.Xml(survey_element, true)) return false;
  CXmlElement* own = survey_element->GetChild(survey_element->GetChildCount() - 1);
  return own->AddAttribute(u"pagelist", in_page_list ? 1 : 0);
}

// Whether a loaded page-like element belongs in the page list: as marked, or
// by the rule of files without the mark (a hidden question or table is a
// position field).
bool InPageList(const CXmlElement& element, const CItemPage& page) {
  if (const CNameValue* mark = element.FindAttribute(u"pagelist")) return mark->GetValue() != u"0";
  return !page.IsHidden() || page.GetKind() == kItemPage;
}

// The line of `text` where it first differs from `other` (without its LF).
std::string FirstDifferentLine(const std::string& text, const std::string& other) {
  size_t at = 0;
  while (at < text.size() && at < other.size() && text[at] == other[at]) ++at;
  size_t start = text.rfind('\n', at == 0 ? 0 : at - 1);
  start = start == std::string::npos || at == 0 ? 0 : start + 1;
  size_t end = text.find('\n', start);
  return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

}  // namespace

bool BuildProjectXml(CUmfrage& survey, CXmlDocument* document) {
  CXmlElement* root = document->CreateRoot(u"Parlomind");
  bool ok = root->AddAttribute(u"version", u"1.0");
  CXmlElement* element = root->AddChild(u"SURVEY");
  ok = element->AddAttribute(u"COMPANY_ID", survey.GetCompanyId()) && ok;
  ok = element->AddAttribute(u"SURVEY_ID", survey.GetSurveyId()) && ok;
  ok = element->AddAttribute(u"name", survey.GetName()) && ok;
  ok = element->AddAttribute(u"language", survey.GetLanguage()) && ok;
  for (int i = 0; ok && i < survey.GetPageCount(); ++i) ok = AddPageElement(*survey.GetPage(i), true, element);
  for (int i = 0; ok && i < survey.GetPositionFieldCount(); ++i) {
    ok = AddPageElement(*survey.GetPositionField(i), false, element);
  }
  return ok;
}

bool ProjectXmlNamesLanguage(const CXmlElement& root) {
  const CXmlElement* element = root.FindChild(u"SURVEY");
  return element && element->FindAttribute(u"language");
}

bool LoadProjectXml(const CXmlElement& root, CUmfrage& survey, std::u16string* problem) {
  survey.Close();
  const CXmlElement* element = root.FindChild(u"SURVEY");
  if (!element) {
    *problem = u"no SURVEY element";
    return false;
  }
  const CNameValue* company = element->FindAttribute(u"COMPANY_ID");
  const CNameValue* id = element->FindAttribute(u"SURVEY_ID");
  if (!company || !id) {
    *problem = u"SURVEY lacks COMPANY_ID or SURVEY_ID";
    return false;
  }
  survey.SetKeys(company->GetValue(), id->GetValue());
  if (const CNameValue* name = element->FindAttribute(u"name")) survey.SetName(name->GetValue());
  if (const CNameValue* language = element->FindAttribute(u"language")) {
    survey.SetLanguage(ParseInt(language->GetValue()));
  }
  for (int i = 0; i < element->GetChildCount(); ++i) {
    CXmlElement* child = element->GetChild(i);
    std::unique_ptr<CItemPage> page = NewPageItem(ItemKindFromElementName(child->GetName()), &survey);
    if (!page || !page->Xml(child, false)) {
      *problem = Format(page ? u"element %i (%s) under SURVEY does not load"
                             : u"element %i (%s) under SURVEY is not a page, question or table",
                        i + 1, child->GetName());
      return false;
    }
    if (InPageList(*child, *page)) {
      survey.pages().push_back(std::move(page));
      survey.pages().back()->SetNumber(survey.GetPageCount());
    } else {
      survey.position_fields().push_back(std::move(page));
    }
  }
  return true;
}

bool ProjectFileBytes(CUmfrage& survey, std::string* bytes, std::u16string* problem) {
  CXmlDocument document;
  std::ostringstream out;
  if (!BuildProjectXml(survey, &document) || !document.Save(out)) {
    *problem = u"an item of the survey cannot be written (a double quote in a name, condition or picture path)";
    return false;
  }
  *bytes = out.str();
  std::istringstream in(*bytes);
  CXmlDocument reread;
  if (!reread.Load(in) || !reread.GetRoot()) {
    *problem = u"the file would not read back (a text too long for the reader, or a text holding \"]]>\")";
    return false;
  }
  CUmfrage copy;
  std::u16string load_problem;
  if (!LoadProjectXml(*reread.GetRoot(), copy, &load_problem)) {
    *problem = u"the file would not load: " + load_problem;
    return false;
  }
  std::string expected = DumpSurvey(survey);
  std::string reloaded = DumpSurvey(copy);
  if (reloaded != expected) {
    *problem = u"the file cannot hold a name or text of the survey as it is; it would read back as: " +
               Utf8ToUtf16(FirstDifferentLine(reloaded, expected));
    return false;
  }
  return true;
}

}  // namespace px
