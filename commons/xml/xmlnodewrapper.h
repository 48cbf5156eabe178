// Thin wrappers over the DOM parser: one document, one node.
//
// They turn the parser's results into plain 1/0 answers and convert every text
// between the system's 8-bit code page and the document's UTF-8 (TextCodec.h).
// Names, values and expressions go in as 8-bit zero-terminated texts; texts come
// out as strings owned by the caller.
//
// A node is a handle into its document: it lives as long as the document and as
// long as it is not removed. A wrapper of a node that was removed must not be used
// again; removals therefore tell their caller which node is about to go. A load
// replaces the whole content of a document, and with it every node.
#pragma once

#include <cstdint>
#include <functional>
#include <pugixml.hpp>
#include <string>

#include "platform/SaveFile.h"

using XmlNode = pugi::xml_node;  // null when there is no node

// Called with each node just before it is taken out of the document.
using XmlRemovalNotice = std::function<void(XmlNode)>;

class CXmlNodeWrapper {
 public:
  CXmlNodeWrapper() = default;
  explicit CXmlNodeWrapper(XmlNode node) : node_(node) {}
  virtual ~CXmlNodeWrapper() = default;

  int HasNode() const { return node_ ? 1 : 0; }
  XmlNode GetNodePointer() const { return node_; }
  // Hands the node to the caller and leaves the wrapper empty.
  XmlNode TakeNode();
  void Rebind(XmlNode node) { node_ = node; }
  void Unbind() { node_ = XmlNode(); }

  // First node that the expression selects from this node, in document order;
  // null when nothing is selected or the expression cannot be evaluated.
  XmlNode SelectSingle(const char* expression) const;

  XmlNode ChildAt(int32_t index) const;
  int32_t ChildCount() const;
  XmlNode ParentNode() const;
  XmlNode NextSiblingNode() const;
  // Name without namespace prefix; "" for nodes without a name.
  std::string LocalName() const;

  // New element before child `index`, appended when there is no such child.
  // Null when the name is not a valid element name, when this node cannot hold
  // elements, or when it is the document and already has its root element.
  XmlNode InsertElementAt(int32_t index, const char* name);
  // New element right after `reference` (a child of this node); null as above.
  XmlNode InsertElementAfter(XmlNode reference, const char* name);
  // Appends copies of the attributes and children of `source` (of any document) to
  // this element; 1, or 0 when this node is not an element or there is no source.
  int AppendCopiesOf(XmlNode source);
  // Removes a child of this node; 1, or 0 when it is not a child.
  int RemoveChild(XmlNode child, const XmlRemovalNotice& notice = {});
  // Removes every node the expression selects, each from its own parent. A node
  // that cannot be removed is reported in a message box and skipped. Returns the
  // number of nodes removed (nodes inside a removed node count with it).
  int32_t RemoveSelected(const char* expression, const XmlRemovalNotice& notice = {});

  // 1 and the text in `out` when the node has the attribute, else 0.
  int ReadAttribute(std::string& out, const char* name) const;
  std::string GetAttributeText(const char* name) const;
  // Adds or replaces the attribute; 1, or 0 when the node is not an element or the
  // name is not a valid attribute name.
  int SetAttribute(const char* name, const char* text);
  int SetAttribute(const char* name, int32_t value);  // "%ld"
  int SetAttribute(const char* name, int16_t value);  // "%hd"
  int SetAttribute(const char* name, double value);   // "%f"
  int SetAttribute(const char* name, float value);    // "%f"
  int SetAttribute(const char* name, bool value);     // "True" / "False"
  int32_t AttributeCount() const;
  std::string AttributeNameAt(int32_t index) const;
  std::string AttributeValueAt(int32_t index) const;

 private:
  pugi::xml_attribute AttributeAt(int32_t index) const;

  XmlNode node_;
};

class CXmlDocumentWrapper {
 public:
  CXmlDocumentWrapper() = default;
  virtual ~CXmlDocumentWrapper() = default;
  CXmlDocumentWrapper(const CXmlDocumentWrapper&) = delete;
  CXmlDocumentWrapper& operator=(const CXmlDocumentWrapper&) = delete;

  int HasDocument() const { return 1; }
  // Parses the whole file; 1, or 0 when it cannot be read or parsed (the document
  // is then empty). Whitespace-only text between elements is dropped.
  int LoadFile(const char* file);
  // Parses an 8-bit text; 1 or 0 as LoadFile.
  int LoadText(const char* text);
  // Writes the document through a temporary file renamed over `file`; an empty
  // name means the file the document was loaded from. 1, or 0 on any failure (the
  // old file is then left as it was). The declaration is kept as loaded. A build
  // output passes SaveSync::kNone (not flushed to the disk).
  int SaveFile(const char* file, platform::SaveSync sync = platform::SaveSync::kToDisk);
  XmlNode DocumentElement() const { return document_.document_element(); }
  XmlNode DocumentNode() const { return document_; }
  const std::string& SourceUrl() const { return url_; }

 private:
  int Parse(const void* bytes, std::size_t size);
  std::string Serialise() const;

  pugi::xml_document document_;
  std::string url_;
};
