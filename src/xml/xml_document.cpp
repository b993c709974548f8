#include "xml/xml_document.h"

#include "platform/files.h"
#include "platform/input_file.h"
#include "xml/xml_parser.h"
#include "xml/xml_source.h"
#include "xml/xml_writer.h"

namespace px {
namespace {

// Enough bytes to tell the encoding.
constexpr size_t kProbeBytes = 10;

std::string ReadProbe(std::istream& stream) {
  std::string bytes(kProbeBytes, '\0');
  stream.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<size_t>(stream.gcount()));
  return bytes;
}

}  // namespace

CXmlDocument::CXmlDocument() = default;
CXmlDocument::~CXmlDocument() { Discard(); }

void CXmlDocument::Discard() {
  CXmlElement::Destroy(root_);
  root_ = nullptr;
  memory_.Release();
}

CXmlElement* CXmlDocument::CreateRoot(std::u16string name) {
  Discard();
  root_ = CXmlElement::Make(std::move(name), nullptr, &memory_);
  return root_;
}

Status CXmlDocument::LoadFile(const std::filesystem::path& path, XmlChildSink* sink) {
  Discard();
  const std::u16string name = TextFromPath(path);
  InputFile file(path);
  std::string probe = file ? ReadProbe(file) : std::string();
  if (probe.empty()) {
    std::u16string reason = UnreadableFileReason(path);
    return Status::Error(reason.empty() ? u"it is empty" : reason, name);
  }
  XmlEncoding encoding = DetectFileEncoding(probe);
  file.clear();
  file.seekg(static_cast<std::streamoff>(encoding.skip_bytes));
  XmlSource source(file, encoding.wide, encoding.wide ? kFileChunkBytesWide : kChunkBytesAnsi);
  return Parse(source, u"", name, sink);
}

Status CXmlDocument::Load(std::istream& archive, XmlChildSink* sink) {
  Discard();
  std::string probe = ReadProbe(archive);
  if (probe.empty()) return Status::Error(u"it is empty");
  XmlEncoding encoding = DetectStreamEncoding(probe);
  // The probe is not read again: it starts the parser's buffer.
  std::string_view rest(probe);
  rest.remove_prefix(std::min(encoding.skip_bytes, rest.size()));
  XmlSource source(archive, encoding.wide, encoding.wide ? kStreamChunkBytesWide : kChunkBytesAnsi);
  return Parse(source, DecodeXmlBytes(rest, encoding.wide), u"", sink);
}

Status CXmlDocument::Parse(XmlSource& source, std::u16string decoded, const std::u16string& name,
                           XmlChildSink* sink) {
  XmlParser parser(source, std::move(decoded), sink);
  if (parser.ParseDocument(*this)) return Status();
  return Status::Error(u"it is not XML the program reads", name, parser.line());
}

bool CXmlDocument::Save(std::ostream& archive) const {
  if (!root_) return false;
  return XmlWriter(archive).WriteTree(*root_);
}

}  // namespace px
