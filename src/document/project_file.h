// The project file (".PX"): the whole configured survey as an XML tree with
// the root "Parlomind" (version "1.0"), one "SURVEY" element with the keys and
// the display name, and one element per page, then per position field.
#ifndef PXVIEW_DOCUMENT_PROJECT_FILE_H_
#define PXVIEW_DOCUMENT_PROJECT_FILE_H_

#include <memory>
#include <string>

#include "platform/files.h"

namespace px {

class CItemPage;
class CUmfrage;
class CXmlDocument;
class CXmlElement;

// Builds the tree of `survey` into `document`: "SURVEY" carries the keys, the
// name and the language number ("language"); every page-like element under
// it is marked "pagelist" = 1 (page list) or 0 (position field). False when
// an attribute or an item refused (a value holding a double quote); the tree
// is then incomplete and must not be written. The survey is not changed.
bool BuildProjectXml(CUmfrage& survey, CXmlDocument* document);

// Fills the emptied `survey` from the root element: keys, name and language
// from "SURVEY" (both keys required; without "language" the survey keeps its
// language), then one item per child element, which must be "page",
// "question" or "table". An element marked "pagelist" 0 becomes a position
// field, one marked otherwise joins the page list; without the mark a hidden
// question or table becomes a position field. Page-list items are numbered.
// Stops at the first element that is refused or does not load; `problem` then
// says which (the survey keeps what was read before it). Starts no receiver.
bool LoadProjectXml(const CXmlElement& root, CUmfrage& survey, std::u16string* problem);

// The steps of LoadProjectXml. The keys, name and language from the
// "SURVEY" element (null: there is none) into the emptied survey.
bool LoadProjectHead(const CXmlElement* survey_element, CUmfrage& survey, std::u16string* problem);
// The page-like element at `index` (from 0) under "SURVEY" as a new item of
// `survey`, not yet in either list; `in_page_list` says where it belongs.
// Null with `problem` set when the element is refused or does not load.
std::unique_ptr<CItemPage> LoadPageElement(CXmlElement& element, int index, CUmfrage& survey, bool* in_page_list,
                                           std::u16string* problem);
// Puts a page LoadPageElement made at the end of its list; a page of the page
// list is numbered by its place there.
void AddLoadedPage(std::unique_ptr<CItemPage> page, bool in_page_list, CUmfrage& survey);

// Whether the file names the survey's language (files written before it did
// not; the program then keeps the language it shows).
bool ProjectXmlNamesLanguage(const CXmlElement& root);

// The project file's bytes for `survey`, checked: they must read back
// (CXmlDocument::Load) into a survey with the same dump (survey_dump.h).
// False with `problem` set when the survey cannot be stored faithfully: what
// the XML form cannot carry, a double quote in a name, condition or picture
// path, a text beyond the reader's lookahead or a text holding "]]>".
bool ProjectFileBytes(CUmfrage& survey, std::string* bytes, std::u16string* problem);

// The bytes BuildProjectXml and CXmlDocument::Save would give, handed to
// `write` a page-like element at a time, with no tree of the whole survey.
// False when an item refuses (a value holding a double quote) or `write`
// fails; what was written then is no project file.
bool WriteProjectXml(CUmfrage& survey, const PieceWriter& write);

// Writes the project file at `path`, checked as ProjectFileBytes checks its
// bytes but on the file written, read back a page at a time: the file is
// replaced (atomically) only when it reads back as the survey. False with
// `problem` set otherwise; the file at `path` is then as it was.
bool WriteProjectFile(CUmfrage& survey, const std::u16string& path, std::u16string* problem);

}  // namespace px

#endif  // PXVIEW_DOCUMENT_PROJECT_FILE_H_
