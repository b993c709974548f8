// The project file (".PX"): the whole configured survey as an XML tree with
// the root "Parlomind" (version "1.0"), one "SURVEY" element with the keys and
// the display name, and one element per page, then per position field.
#ifndef PXVIEW_DOCUMENT_PROJECT_FILE_H_
#define PXVIEW_DOCUMENT_PROJECT_FILE_H_

#include <string>

namespace px {

class CUmfrage;
class CXmlDocument;
class CXmlElement;

// Builds the tree of `survey` into `document`. False when an attribute or an
// item refused (a value holding a double quote, a condition on an item with
// children); the tree is then incomplete and must not be written. Saving may
// give questions a next script (see CItemPage::XmlPage).
bool BuildProjectXml(CUmfrage& survey, CXmlDocument* document);

// Fills the emptied `survey` from the root element: keys and name from
// "SURVEY" (both keys required), then one item per child element, which must
// be "page", "question" or "table". A hidden question or table becomes a
// position field; every other item joins the page list and is numbered. Stops
// at the first element that is refused or does not load; `problem` then says
// which (the survey keeps what was read before it). Starts no receiver.
bool LoadProjectXml(const CXmlElement& root, CUmfrage& survey, std::u16string* problem);

// The project file's bytes for `survey`, checked: they must read back
// (CXmlDocument::Load) into a survey with the same dump (survey_dump.h).
// False with `problem` set when the survey cannot be stored faithfully, for
// example a text beyond the reader's lookahead, a text holding "]]>", or what
// the file cannot carry (conditions, unsaved rows, column widths, a hidden
// question that would leave the page list).
bool ProjectFileBytes(CUmfrage& survey, std::string* bytes, std::u16string* problem);

}  // namespace px

#endif  // PXVIEW_DOCUMENT_PROJECT_FILE_H_
