// Helpers for the XML tests: the ways one text reaches the parser, and a compact
// one-line form of a tree to compare against.
#ifndef PXVIEW_TESTS_XML_XML_TEST_UTIL_H_
#define PXVIEW_TESTS_XML_XML_TEST_UTIL_H_

#include <filesystem>
#include <string>
#include <vector>

#include "xml/xml_document.h"

namespace px {

// How a text is stored and handed to the document.
enum class XmlPath { kStream, kFile };
enum class XmlBytes { kWideWithMark, kWide, kAnsi };

struct XmlInput {
  XmlPath path;
  XmlBytes bytes;
  std::string Name() const;
};

// Every combination of path and byte form.
std::vector<XmlInput> AllXmlInputs();

std::string EncodeXml(const std::u16string& text, XmlBytes bytes);

// Loads raw bytes through a stream or through a temporary file.
bool LoadXmlBytes(CXmlDocument& document, const std::string& bytes, XmlPath path);
bool LoadXml(CXmlDocument& document, const std::u16string& text, XmlInput input);

// The tree in one line: name, (attributes), 'text', [children]; "-" for none.
// For example r(a=1)[c'x' d].
std::string DescribeXml(const CXmlElement* element);

std::filesystem::path XmlTestFile(const std::string& name);

}  // namespace px

#endif  // PXVIEW_TESTS_XML_XML_TEST_UTIL_H_
