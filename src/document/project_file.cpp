#include "document/project_file.h"

#include <memory>
#include <sstream>

#include "document/project_file_check.h"
#include "items/item_page.h"
#include "items/item_table.h"
#include "platform/input_file.h"
#include "platform/status.h"
#include "platform/strings.h"
#include "platform/text.h"
#include "survey/umfrage.h"
#include "xml/xml_document.h"
#include "xml/xml_element.h"
#include "xml/xml_writer.h"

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

// The root and its "SURVEY" element with the survey's keys, name and
// language, which it returns; null when a value is refused.
CXmlElement* BuildProjectHead(const CUmfrage& survey, CXmlDocument* document) {
  CXmlElement* root = document->CreateRoot(u"Parlomind");
  bool ok = root->AddAttribute(u"version", u"1.0");
  CXmlElement* element = root->AddChild(u"SURVEY");
  ok = element->AddAttribute(u"COMPANY_ID", survey.GetCompanyId()) && ok;
  ok = element->AddAttribute(u"SURVEY_ID", survey.GetSurveyId()) && ok;
  ok = element->AddAttribute(u"name", survey.GetName()) && ok;
  ok = element->AddAttribute(u"language", survey.GetLanguage()) && ok;
  return ok ? element : nullptr;
}

constexpr char16_t kCannotWrite[] =
    u"an item of the survey cannot be written (a double quote in a name, condition or picture path)";

}  // namespace

bool BuildProjectXml(CUmfrage& survey, CXmlDocument* document) {
  CXmlElement* element = BuildProjectHead(survey, document);
  bool ok = element != nullptr;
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

bool LoadProjectHead(const CXmlElement* element, CUmfrage& survey, std::u16string* problem) {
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
  return true;
}

std::unique_ptr<CItemPage> LoadPageElement(CXmlElement& element, int index, CUmfrage& survey, bool* in_page_list,
                                           std::u16string* problem) {
  std::unique_ptr<CItemPage> page = NewPageItem(ItemKindFromElementName(element.GetName()), &survey);
  if (!page || !page->Xml(&element, false)) {
    *problem = Format(page ? u"element %i (%s) under SURVEY does not load"
                           : u"element %i (%s) under SURVEY is not a page, question or table",
                      index + 1, element.GetName());
    return nullptr;
  }
  *in_page_list = InPageList(element, *page);
  return page;
}

void AddLoadedPage(std::unique_ptr<CItemPage> page, bool in_page_list, CUmfrage& survey) {
  if (in_page_list) {
    survey.pages().push_back(std::move(page));
    survey.pages().back()->SetNumber(survey.GetPageCount());
  } else {
    survey.position_fields().push_back(std::move(page));
  }
}

bool LoadProjectXml(const CXmlElement& root, CUmfrage& survey, std::u16string* problem) {
  survey.Close();
  const CXmlElement* element = root.FindChild(u"SURVEY");
  if (!LoadProjectHead(element, survey, problem)) return false;
  for (int i = 0; i < element->GetChildCount(); ++i) {
    bool in_page_list = false;
    std::unique_ptr<CItemPage> page = LoadPageElement(*element->GetChild(i), i, survey, &in_page_list, problem);
    if (!page) return false;
    AddLoadedPage(std::move(page), in_page_list, survey);
  }
  return true;
}

bool WriteProjectXml(CUmfrage& survey, const PieceWriter& write) {
  CXmlDocument head;
  CXmlElement* element = BuildProjectHead(survey, &head);
  if (!element) return false;
  CXmlElement* root = head.GetRoot();
  std::ostringstream out;
  XmlWriter writer(out);
  // Pages are handed on in batches: one write per page would cost a system
  // call per page.
  constexpr std::streamoff kBatchBytes = 256 * 1024;
  auto flush = [&out, &write] {
    const bool written = static_cast<bool>(out) && write(out.str());
    out.str("");
    return written;
  };
  auto flush_batch = [&out, &flush] { return out.tellp() < kBatchBytes || flush(); };
  const int pages = survey.GetPageCount();
  const int count = pages + survey.GetPositionFieldCount();
  if (count == 0) return writer.WriteTree(*root) && flush();  // "SURVEY" closes in its own line
  if (!writer.OpenElement(*root, 0) || !writer.OpenElement(*element, 1)) return false;
  for (int i = 0; i < count; ++i) {
    // Each page is built under a holder of its own and let go once written.
    CXmlDocument piece;
    CXmlElement* holder = piece.CreateRoot(u"SURVEY");
    CItemPage& page = i < pages ? *survey.GetPage(i) : *survey.GetPositionField(i - pages);
    if (!AddPageElement(page, i < pages, holder) || !writer.WriteTree(*holder->GetChild(0), 2) || !flush_batch()) {
      return false;
    }
  }
  return writer.CloseElement(*element, 1) && writer.CloseElement(*root, 0) && flush();
}

bool ProjectFileBytes(CUmfrage& survey, std::string* bytes, std::u16string* problem) {
  std::string written;
  if (!WriteProjectXml(survey, [&written](std::string_view piece) {
        written += piece;
        return true;
      })) {
    *problem = kCannotWrite;
    return false;
  }
  std::istringstream in(written);
  ProjectFileCheck check(survey);
  CXmlDocument reread;
  const Status read = reread.Load(in, &check);
  if (!check.Passed(read, reread.GetRoot(), problem)) return false;
  *bytes = std::move(written);
  return true;
}

bool WriteProjectFile(CUmfrage& survey, const std::u16string& path, std::u16string* problem) {
  bool refused = false;
  std::u16string unfaithful;
  auto fill = [&survey, &refused](const PieceWriter& write) {
    bool disk_ok = true;
    const bool ok = WriteProjectXml(survey, [&write, &disk_ok](std::string_view piece) { return disk_ok = write(piece); });
    refused = !ok && disk_ok;
    return ok;
  };
  // The file as it lies on the disk is what must read back.
  auto check = [&survey, &unfaithful](const std::filesystem::path& temp) {
    InputFile file(temp);
    if (!file) return false;
    ProjectFileCheck reading(survey);
    CXmlDocument reread;
    const Status read = reread.Load(file, &reading);
    return reading.Passed(read, reread.GetRoot(), &unfaithful);
  };
  if (WriteFileAtomic(PathFromText(path), fill, check)) return true;
  if (refused) {
    *problem = kCannotWrite;
  } else {
    *problem = unfaithful.empty() ? u"the file could not be written" : unfaithful;
  }
  return false;
}

}  // namespace px
