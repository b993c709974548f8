// The program's own XML files (project files, skin.xml): an element tree that is
// read from and written to a small subset of XML.
//
// The subset: the document starts with its root element (no declaration, comment
// or doctype before it); attribute values are quoted or bare and never hold a
// double quote; an element holds child elements or text, the text plain or in
// "<![CDATA[ text ]]>" (a blank after the opening bracket is required). Texts are
// stored trimmed and as written: no entity or character references.
//
// Input streams through a bounded buffer, so a text, CDATA body or quoted value
// longer than about 600 characters (archive) or 1100 (file) may fail the load,
// and so does a text holding "]]>". `Save` writes such trees anyway; callers who
// must read a file back should check that it loads.
#ifndef PXVIEW_XML_XML_DOCUMENT_H_
#define PXVIEW_XML_XML_DOCUMENT_H_

#include <filesystem>
#include <istream>
#include <memory>
#include <ostream>
#include <string>

#include "platform/status.h"
#include "xml/xml_arena.h"
#include "xml/xml_element.h"

namespace px {

class XmlSource;

// Takes the children of one element as each is read complete, so that a large
// file passes through a load without its whole tree in memory.
class XmlChildSink {
 public:
  virtual ~XmlChildSink() = default;
  // Whether the children of `element` go to Take. Asked as children end,
  // until an element is chosen; only that one is streamed. Its attributes may
  // not be complete yet: the reader also takes attributes after children.
  virtual bool Streams(const CXmlElement& element) = 0;
  // A complete child of the streamed element with its subtree, in document
  // order. It is dropped from the tree afterwards; the load accepts and
  // refuses what it would without a sink (the streamed element still counts
  // as having children).
  virtual void Take(CXmlElement& child) = 0;
};

class CXmlDocument {
 public:
  CXmlDocument();
  ~CXmlDocument();
  CXmlDocument(const CXmlDocument&) = delete;
  CXmlDocument& operator=(const CXmlDocument&) = delete;

  // The tree, or null.
  CXmlElement* GetRoot() const { return root_; }
  // Discards the existing tree and installs a root with this name.
  CXmlElement* CreateRoot(std::u16string name);

  // Discards the tree and reads the file: UTF-16LE (with or without the
  // byte-order mark FF FE) or the ANSI code page. Fails when the file cannot
  // be opened or is empty (the status says why) or is not well formed in the
  // sense above (the status names the line where reading stopped); then the
  // root holds whatever was read before the error and must not be used.
  // With a `sink`, the children of the element it streams are handed to it.
  Status LoadFile(const std::filesystem::path& path, XmlChildSink* sink = nullptr);

  // The same from an open byte stream (the project file as the document opens
  // it), read from its current position; the status names no file.
  Status Load(std::istream& archive, XmlChildSink* sink = nullptr);

  // Writes the tree as UTF-16LE with the byte-order mark, one element or closing
  // tag per line (LF), one blank of indentation per level, texts in CDATA.
  // False when there is no root (nothing written) or a write to the stream fails.
  bool Save(std::ostream& archive) const;

 private:
  Status Parse(XmlSource& source, std::u16string decoded, const std::u16string& name, XmlChildSink* sink);
  void Discard();

  XmlArena memory_;  // the tree's
  CXmlElement* root_ = nullptr;
};

}  // namespace px

#endif  // PXVIEW_XML_XML_DOCUMENT_H_
