#include "xml_test_util.h"

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/text.h"

namespace px {

std::string XmlInput::Name() const {
  const char* bytes_name = bytes == XmlBytes::kWideWithMark ? "UTF-16LE with mark"
                           : bytes == XmlBytes::kWide       ? "UTF-16LE"
                                                            : "ANSI";
  return std::string(path == XmlPath::kStream ? "Load " : "LoadFile ") + bytes_name;
}

std::vector<XmlInput> AllXmlInputs() {
  std::vector<XmlInput> inputs;
  for (XmlPath path : {XmlPath::kStream, XmlPath::kFile}) {
    for (XmlBytes bytes : {XmlBytes::kWideWithMark, XmlBytes::kWide, XmlBytes::kAnsi}) {
      inputs.push_back({path, bytes});
    }
  }
  return inputs;
}

std::string EncodeXml(const std::u16string& text, XmlBytes bytes) {
  if (bytes == XmlBytes::kAnsi) return Utf16ToAnsi(text);
  std::string out = bytes == XmlBytes::kWideWithMark ? "\xFF\xFE" : "";
  for (char16_t unit : text) {
    out.push_back(static_cast<char>(unit & 0xFF));
    out.push_back(static_cast<char>(unit >> 8));
  }
  return out;
}

std::filesystem::path XmlTestFile(const std::string& name) {
  return std::filesystem::path(testing::TempDir()) /
         ("pxview_xml_" + std::to_string(getpid()) + "_" + name);
}

bool LoadXmlBytes(CXmlDocument& document, const std::string& bytes, XmlPath path) {
  if (path == XmlPath::kStream) {
    std::istringstream stream(bytes);
    return document.Load(stream).ok();
  }
  std::filesystem::path file = XmlTestFile("load.xml");
  std::ofstream(file, std::ios::binary) << bytes;
  bool loaded = document.LoadFile(file).ok();
  std::filesystem::remove(file);
  return loaded;
}

bool LoadXml(CXmlDocument& document, const std::u16string& text, XmlInput input) {
  return LoadXmlBytes(document, EncodeXml(text, input.bytes), input.path);
}

std::string DescribeXml(const CXmlElement* element) {
  if (element == nullptr) return "-";
  std::string out = Utf16ToUtf8(element->GetName());
  if (element->GetAttributeCount() > 0) {
    out += "(";
    for (int i = 0; i < element->GetAttributeCount(); ++i) {
      if (i > 0) out += ",";
      out += Utf16ToUtf8(element->GetAttribute(i)->GetName()) + "=" +
             Utf16ToUtf8(element->GetAttribute(i)->GetValue());
    }
    out += ")";
  }
  if (!element->GetText().empty()) out += "'" + Utf16ToUtf8(element->GetText()) + "'";
  if (element->GetChildCount() > 0) {
    out += "[";
    for (int i = 0; i < element->GetChildCount(); ++i) {
      if (i > 0) out += " ";
      out += DescribeXml(element->GetChild(i));
    }
    out += "]";
  }
  return out;
}

}  // namespace px
