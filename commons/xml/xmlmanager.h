// XMLManager: the one way the IDE reads and writes its XML documents.
//
// A manager holds one document and a few cursors. Elements are addressed by paths
// of element names separated by "//" ("//XML_kQ_Tarvex//configuration//ide//debug");
// values live in attributes of the elements. Texts are 8-bit in the system's code
// page. Each user makes a manager for one task (load or create, work, save, close)
// and destroys it afterwards; a manager belongs to one thread.
//
// Texts returned by the reads point into buffers of this manager: each holds its
// text until the next call that uses the same buffer, so copy a result before the
// next read of the same kind. Wrappers returned as "new" belong to the caller, who
// gives them back with ReleaseNode; the cursors stay the manager's.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "commons/text/kQC_String.h"
#include "commons/xml/xmlnodewrapper.h"

class XMLManager {
 public:
  // Paths hold at most this many characters minus one.
  static constexpr int32_t kMaxPath = 512;

  XMLManager();
  ~XMLManager();
  XMLManager(const XMLManager&) = delete;
  XMLManager& operator=(const XMLManager&) = delete;

  // Documents and life cycle.
  // 1, or 0 with *error 1 when the file cannot be read or parsed (every cursor is
  // then released).
  int32_t Load(const char* file, unsigned char* error = nullptr);
  // The document parsed from `text`; 1, or 0 (every cursor released) when it does not parse.
  int32_t LoadText(const char* text);
  // A fresh document <xml_standalone/> declared UTF-8 and standalone; 1 or 0.
  int32_t NewDocument();
  // Writes the document (temporary file, then rename); "" writes the loaded file.
  // A build output passes SaveSync::kNone.
  int32_t Save(const char* file, platform::SaveSync sync = platform::SaveSync::kToDisk);
  int32_t Close();
  void SetStandalone(int32_t flag) { standalone_ = flag; }
  int32_t IsStandalone() const { return standalone_; }

  // Paths and sections.
  // Writes "/s1/s2..." of the first `steps` steps, or step `steps` alone when
  // `lastOnly` is set, into `out` (at least kMaxPath characters); returns the number
  // of steps taken plus one, or 0 for a path of kMaxPath characters or more.
  static int32_t GetPathPrefix(const char* path, char* out, int32_t steps, int32_t lastOnly);
  // Creates every missing element of the path (each as first child of its parent),
  // then SelectPath. 0 after internal error -3 when a step cannot be created.
  int32_t OpenPath(const char* path);
  // As OpenPath from the root cursor; returns a new wrapper of the element, or null.
  // The path "\" returns the root cursor itself.
  CXmlNodeWrapper* OpenNode(const char* path);
  CXmlNodeWrapper* GetNodeAtPath(const char* path);  // new wrapper or null
  // The selected element becomes the current section; returns its child count.
  int32_t SelectPath(const char* path);
  int32_t SelectNode(const char* expression);
  CXmlNodeWrapper* GetSection() const { return section_.get(); }
  // Replaces the current section by an empty element placed first among its siblings.
  int32_t ClearSection();

  // Children and cursors.
  CXmlNodeWrapper* GetChildAt(int32_t index);
  int32_t SelectChildAt(int32_t index) { return GetChildAt(index) != nullptr ? 1 : 0; }
  const char* GetChildValue(const char* attribute);
  CXmlNodeWrapper* FindChild(const char* name);
  // The node's next sibling as the found-node cursor; it holds no node past the end.
  CXmlNodeWrapper* NextSibling(CXmlNodeWrapper* node);
  void SetCurrentNode(CXmlNodeWrapper* node);  // takes ownership
  void ReleaseCurrentNode() { found_.reset(); }
  int32_t ReleaseAllNodes();
  CXmlNodeWrapper* GetChildNodeAt(CXmlNodeWrapper* node, int32_t index);  // new or null
  CXmlNodeWrapper* FindChildOf(CXmlNodeWrapper* node, const char* name);  // new or null
  int32_t ReleaseNode(CXmlNodeWrapper* node);
  // First child `name` of the node (whose `attribute` equals `value` when an
  // attribute name is given): a new wrapper, or null. `out` gets the attribute text
  // of the last same-named child that had the attribute.
  CXmlNodeWrapper* FindChildByAttribute(kQC_String& out, CXmlNodeWrapper* node, const char* name, const char* attribute,
                                        const char* value);
  int32_t AddChild(CXmlNodeWrapper* node, const char* name);
  CXmlNodeWrapper* AppendChild(CXmlNodeWrapper* node, const char* name);  // new or null
  int32_t RemoveAllChildren(CXmlNodeWrapper* node);
  int32_t RemoveNodes(const char* expression, CXmlNodeWrapper* node);

  // Attribute values. `defaulted` (may be null) tells whether the default was used.
  const char* ReadString(const char* child, const char* attribute, const char* def, int32_t* defaulted = nullptr);
  const char* ReadNodeString(CXmlNodeWrapper* node, const char* child, const char* attribute, const char* def,
                             int32_t* defaulted = nullptr);
  // Leading blanks, an optional sign, decimal digits up to the first other
  // character (none: 0); taken modulo 2^32, so "4294967295" reads as -1.
  int32_t ReadInt(const char* child, const char* attribute, int32_t def, int32_t* defaulted = nullptr);
  const char* GetChildAttribute(const char* child, const char* attribute);
  const char* GetNodeAttribute(CXmlNodeWrapper* node, const char* child, const char* attribute);
  // Attribute of the node itself (null: the current section).
  const char* GetAttribute(CXmlNodeWrapper* node, const char* attribute, const char* def, int32_t* defaulted = nullptr);
  int32_t WriteString(const char* child, const char* attribute, const char* text);
  int32_t WriteInt(const char* child, const char* attribute, int32_t value);  // "%ld"
  int32_t UpdateString(const char* child, const char* attribute, const char* text);
  int32_t UpdateInt(const char* child, const char* attribute, int32_t value);
  int32_t SetSectionAttribute(const char* attribute, const char* text);
  int32_t SetSectionAttribute(const char* attribute, uint32_t value);  // "%u"
  int32_t SetSectionAttribute(const char* attribute, uint16_t value);  // 0 to 65535
  int32_t SetSectionAttribute(const char* attribute, uint8_t value);   // 0 to 255

  // The number text that ReadInt reads.
  static int32_t ParseDecimal(const char* text);

 private:
  using Cursor = std::unique_ptr<CXmlNodeWrapper>;

  int32_t CreateMissingSteps(const CXmlNodeWrapper* context, const char* path);
  void ForgetCursorsWithin(XmlNode removed);
  XmlRemovalNotice Notice();
  bool IsCursor(const CXmlNodeWrapper* node) const;
  static const char* GetNodeAttributeInto(const CXmlNodeWrapper* node, const char* child, const char* attribute,
                                          std::string& buffer);
  static CXmlNodeWrapper* NewWrapper(XmlNode node);

  CXmlDocumentWrapper document_;
  Cursor root_;
  Cursor documentElement_;
  Cursor found_;
  Cursor section_;
  Cursor child_;
  std::string currentPath_;
  int32_t standalone_ = 0;
  // Result buffers: child reads, node reads, GetAttribute, GetChildValue.
  std::string childText_;
  std::string nodeText_;
  std::string attributeText_;
  std::string childValue_;
};
