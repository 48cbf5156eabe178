/*
 * Wraps pugixml nodes and documents so that callers deal in 8-bit text and 1/0 answers while the
 * tree itself holds UTF-8. Incoming names, values and expressions pass through ToUtf8, and the
 * names of new elements and attributes must first pass IsValidName; outgoing text passes through
 * Utf8ToCp1252. Both loads end in Parse, which keeps the declaration in the tree, because
 * Serialise later reads it to choose the output encoding. Lookups answer with null handles rather
 * than errors, and removals go leaf by leaf once the caller's notice has run.
 */
#include "commons/xml/xmlnodewrapper.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "commons/streams/ReplaceFile.h"
#include "platform/File.h"
#include "platform/Format.h"
#include "platform/MessageBox.h"
#include "platform/TextCodec.h"

namespace {

// parse_full also keeps comments, processing instructions, the declaration and the doctype, so
// these count as children in ChildAt and ChildCount, and Serialise can find the encoding.
constexpr unsigned kParseOptions = pugi::parse_full;  // whitespace-only text is dropped

bool IsNameStart(unsigned char c) {
  return std::isalpha(c) || c == '_' || c == ':' || (c >= 0xC0 && c != 0xD7 && c != 0xF7);
}

bool IsNameChar(unsigned char c) { return IsNameStart(c) || std::isdigit(c) || c == '-' || c == '.' || c == 0xB7; }

// An XML name in the 8-bit code page.
bool IsValidName(const char* name) {
  // An empty name fails here too, since its terminating zero is no name start; the loop can
  // therefore begin at the second byte without running past the end.
  if (name == nullptr || !IsNameStart(static_cast<unsigned char>(name[0]))) return false;
  for (const char* p = name + 1; *p != 0; ++p) {
    if (!IsNameChar(static_cast<unsigned char>(*p))) return false;
  }
  return true;
}

std::string ToUtf8(const char* text) { return Cp1252ToUtf8(text != nullptr ? text : ""); }

std::string ToLower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool IsCp1252Name(const std::string& encoding) { return encoding == "windows-1252" || encoding == "cp1252"; }

// The encoding named by an XML declaration at the start of raw bytes, lower case;
// "" when there is none.
std::string DeclaredEncoding(std::string_view bytes) {
  // The first 256 bytes are compared as single bytes: UTF-16 text or a leading byte order mark
  // does not match "<?xml" and yields "", which leaves the detection to pugixml.
  const std::string_view head = bytes.substr(0, 256);
  if (head.substr(0, 5) != "<?xml") return {};
  const std::size_t end = head.find("?>");
  const std::size_t key = head.find("encoding");
  if (key == std::string_view::npos || (end != std::string_view::npos && key > end)) return {};
  const std::size_t open = head.find_first_of("\"'", key);
  if (open == std::string_view::npos) return {};
  const std::size_t close = head.find(head[open], open + 1);
  if (close == std::string_view::npos) return {};
  // With the quotes at 29 and 42, 42 - 29 - 1 = 12 characters are taken from 30 on, so
  // "Windows-1252" comes back as "windows-1252".
  return ToLower(head.substr(open + 1, close - open - 1));
}

struct StringWriter : pugi::xml_writer {
  std::string bytes;
  void write(const void* data, std::size_t size) override { bytes.append(static_cast<const char*>(data), size); }
};

// Documents nested deeper than this are saved without indentation, which would
// otherwise grow with the square of the depth.
constexpr int kIndentedDepth = 64;

// How deep the document nests, counted only up to one level past kIndentedDepth.
int Depth(XmlNode document) {
  // The walk follows parent links instead of recursing. For a root with one child, followed by a
  // comment, depth goes to 1, then 2, falls to 0 while climbing, and is 1 again at the comment;
  // the answer is 2.
  int deepest = 0;
  int depth = 0;
  XmlNode node = document.first_child();
  while (node && deepest <= kIndentedDepth) {
    deepest = std::max(deepest, ++depth);
    if (node.first_child()) {
      node = node.first_child();
      continue;
    }
    --depth;
    while (node && !node.next_sibling()) {
      node = node.parent();
      --depth;
      if (node == document) return deepest;
    }
    if (node) node = node.next_sibling();
  }
  return deepest;
}

// Takes a node out of its document leaf by leaf, so that freeing a deeply nested
// subtree never recurses as deep as the tree.
void RemoveSubtree(XmlNode node) {
  XmlNode current = node;
  while (true) {
    while (current.first_child()) current = current.first_child();
    // The start node is left for the last line, once it has no children. pugixml frees children
    // recursively, so each remove_child call must be given a leaf to keep the stack flat.
    if (current == node) break;
    XmlNode parent = current.parent();
    parent.remove_child(current);
    current = parent;
  }
  node.parent().remove_child(node);
}

}  // namespace

// ---------------------------------------------------------------- node wrapper

XmlNode CXmlNodeWrapper::TakeNode() {
  XmlNode node = node_;
  node_ = XmlNode();
  return node;
}

XmlNode CXmlNodeWrapper::SelectSingle(const char* expression) const {
  if (!node_ || expression == nullptr) return {};
  try {
    // An expression that selects an attribute also gives null, because node() is set only for node
    // hits. A malformed one, or one whose result is no node set, throws and ends in the handler
    // below.
    return node_.select_node(ToUtf8(expression).c_str()).node();
  } catch (const pugi::xpath_exception&) {
    return {};
  }
}

XmlNode CXmlNodeWrapper::ChildAt(int32_t index) const {
  // A negative index would miss the countdown to 0 below. Children of every kind count, and each
  // call walks from the first child, so stepping through a long list by index takes quadratic
  // time.
  if (index < 0) return {};
  for (XmlNode child = node_.first_child(); child; child = child.next_sibling()) {
    if (index-- == 0) return child;
  }
  return {};
}

int32_t CXmlNodeWrapper::ChildCount() const {
  int32_t count = 0;
  for (XmlNode child = node_.first_child(); child; child = child.next_sibling()) ++count;
  return count;
}

XmlNode CXmlNodeWrapper::ParentNode() const { return node_.parent(); }

XmlNode CXmlNodeWrapper::NextSiblingNode() const { return node_.next_sibling(); }

std::string CXmlNodeWrapper::LocalName() const {
  // A declaration has a name in pugixml as well, but gives "" here. Of "ns:item" only "item" is
  // returned.
  if (node_.type() != pugi::node_element && node_.type() != pugi::node_pi) return {};
  const std::string_view name = node_.name();
  const std::size_t colon = name.find(':');
  return Utf8ToCp1252(colon == std::string_view::npos ? name : name.substr(colon + 1));
}

namespace {

// Whether `parent` may take one more element child.
bool CanHoldElement(XmlNode parent) {
  if (parent.type() == pugi::node_element) return true;
  return parent.type() == pugi::node_document &&
         !parent.find_child([](XmlNode n) { return n.type() == pugi::node_element; });
}

}  // namespace

XmlNode CXmlNodeWrapper::InsertElementAt(int32_t index, const char* name) {
  if (!node_ || !IsValidName(name) || !CanHoldElement(node_)) return {};
  // A negative or too large index gives null, which leads to append_child below. In a document
  // that holds only its declaration, index 0 ends the same way: the loop steps past the
  // declaration to null.
  XmlNode before = ChildAt(index);
  // Nothing may precede the declaration of a document, nor its root the doctype.
  while (before.type() == pugi::node_declaration || before.type() == pugi::node_doctype) {
    before = before.next_sibling();
  }
  const std::string utf8 = ToUtf8(name);
  return before ? node_.insert_child_before(utf8.c_str(), before) : node_.append_child(utf8.c_str());
}

XmlNode CXmlNodeWrapper::InsertElementAfter(XmlNode reference, const char* name) {
  if (!node_ || !IsValidName(name) || !CanHoldElement(node_)) return {};
  // This also catches a null reference, whose parent is null while node_ is not.
  if (reference.parent() != node_) return {};
  return node_.insert_child_after(ToUtf8(name).c_str(), reference);
}

int CXmlNodeWrapper::AppendCopiesOf(XmlNode source) {
  if (node_.type() != pugi::node_element || !source) return 0;
  // append_copy makes deep copies inside this node's document, so the source keeps its own
  // attributes and children.
  for (const pugi::xml_attribute attribute : source.attributes()) node_.append_copy(attribute);
  for (const XmlNode child : source.children()) node_.append_copy(child);
  return 1;
}

int CXmlNodeWrapper::RemoveChild(XmlNode child, const XmlRemovalNotice& notice) {
  if (!node_ || !child || child.parent() != node_) return 0;
  // The notice must come first: after the removal this handle and those of its descendants refer
  // to freed nodes.
  if (notice) notice(child);
  RemoveSubtree(child);
  return 1;
}

int32_t CXmlNodeWrapper::RemoveSelected(const char* expression, const XmlRemovalNotice& notice) {
  if (!node_ || expression == nullptr) return 0;
  pugi::xpath_node_set selected;
  try {
    selected = node_.select_nodes(ToUtf8(expression).c_str());
  } catch (const pugi::xpath_exception&) {
    return 0;
  }
  std::vector<XmlNode> nodes;
  std::unordered_set<pugi::xml_node_struct*> chosen;
  for (const pugi::xpath_node& item : selected) {
    const XmlNode node = item.node();
    if (!node || !node.parent()) {
      platform::ShowMessage("XML", "The node cannot be removed from its document.", platform::MessageButtons::Ok,
                            platform::MessageIcon::Error);
      continue;
    }
    nodes.push_back(node);
    chosen.insert(node.internal_object());
  }
  // A node inside another chosen node goes with it and is not removed twice.
  const auto insideChosen = [&chosen](XmlNode node) {
    for (XmlNode up = node.parent(); up; up = up.parent()) {
      if (chosen.count(up.internal_object()) != 0) return true;
    }
    return false;
  };
  // All ancestor tests finish before the first removal, as they follow parent links through nodes
  // that must still exist. If an element and one nested in it are both selected, only the outer
  // one gets a notice and a removal call, yet the result is 2.
  std::vector<XmlNode> outermost;
  for (XmlNode node : nodes) {
    if (!insideChosen(node)) outermost.push_back(node);
  }
  for (XmlNode node : outermost) {
    if (notice) notice(node);
    RemoveSubtree(node);
  }
  return static_cast<int32_t>(nodes.size());
}

int CXmlNodeWrapper::ReadAttribute(std::string& out, const char* name) const {
  if (name == nullptr) return 0;
  const pugi::xml_attribute attribute = node_.attribute(ToUtf8(name).c_str());
  // out stays untouched when the attribute is missing. GetAttributeText starts from an empty
  // string, so it cannot tell a missing attribute from an empty one.
  if (!attribute) return 0;
  out = Utf8ToCp1252(attribute.value());
  return 1;
}

std::string CXmlNodeWrapper::GetAttributeText(const char* name) const {
  std::string text;
  ReadAttribute(text, name);
  return text;
}

int CXmlNodeWrapper::SetAttribute(const char* name, const char* text) {
  if (node_.type() != pugi::node_element || !IsValidName(name)) return 0;
  const std::string utf8 = ToUtf8(name);
  pugi::xml_attribute attribute = node_.attribute(utf8.c_str());
  if (!attribute) attribute = node_.append_attribute(utf8.c_str());
  // A null text is stored as an empty value. If append_attribute failed, the handle is null and
  // set_value on it answers false, hence 0.
  return attribute.set_value(ToUtf8(text).c_str()) ? 1 : 0;
}

int CXmlNodeWrapper::SetAttribute(const char* name, int32_t value) {
  return SetAttribute(name, platform::Format("%ld", value).c_str());
}

int CXmlNodeWrapper::SetAttribute(const char* name, int16_t value) {
  return SetAttribute(name, platform::Format("%hd", value).c_str());
}

int CXmlNodeWrapper::SetAttribute(const char* name, double value) {
  return SetAttribute(name, platform::Format("%f", value).c_str());
}

int CXmlNodeWrapper::SetAttribute(const char* name, float value) {
  return SetAttribute(name, static_cast<double>(value));
}

int CXmlNodeWrapper::SetAttribute(const char* name, bool value) { return SetAttribute(name, value ? "True" : "False"); }

pugi::xml_attribute CXmlNodeWrapper::AttributeAt(int32_t index) const {
  if (index < 0) return {};
  for (pugi::xml_attribute a = node_.first_attribute(); a; a = a.next_attribute()) {
    if (index-- == 0) return a;
  }
  return {};
}

int32_t CXmlNodeWrapper::AttributeCount() const {
  int32_t count = 0;
  for (pugi::xml_attribute a = node_.first_attribute(); a; a = a.next_attribute()) ++count;
  return count;
}

std::string CXmlNodeWrapper::AttributeNameAt(int32_t index) const { return Utf8ToCp1252(AttributeAt(index).name()); }

std::string CXmlNodeWrapper::AttributeValueAt(int32_t index) const { return Utf8ToCp1252(AttributeAt(index).value()); }

// ------------------------------------------------------------ document wrapper

int CXmlDocumentWrapper::Parse(const void* bytes, std::size_t size) {
  const std::string_view raw(static_cast<const char*>(bytes), size);
  pugi::xml_parse_result result;
  if (IsCp1252Name(DeclaredEncoding(raw))) {
    // pugixml has no Windows-1252 decoder, so the bytes are converted beforehand and the encoding
    // is passed explicitly. The declaration in the tree still names the old code page, which makes
    // Serialise convert back on saving. load_buffer copies its input, so the local string may go.
    const std::string utf8 = Cp1252ToUtf8(raw);
    result = document_.load_buffer(utf8.data(), utf8.size(), kParseOptions, pugi::encoding_utf8);
  } else {
    result = document_.load_buffer(bytes, size, kParseOptions, pugi::encoding_auto);
  }
  if (result) return 1;
  // A failed parse can leave the part read so far in the tree; reset drops it.
  document_.reset();
  return 0;
}

int CXmlDocumentWrapper::LoadFile(const char* file) {
  std::string bytes;
  if (file == nullptr || !platform::ReadWholeFile(file, bytes)) {
    document_.reset();
    return 0;
  }
  url_ = file;
  return Parse(bytes.data(), bytes.size());
}

int CXmlDocumentWrapper::LoadText(const char* text) {
  const std::string_view view = text != nullptr ? text : "";
  return Parse(view.data(), view.size());
}

// The document's bytes in the encoding its declaration names (UTF-8 without one).
std::string CXmlDocumentWrapper::Serialise() const {
  const XmlNode first = document_.first_child();
  const std::string encoding =
      first.type() == pugi::node_declaration ? ToLower(first.attribute("encoding").value()) : "";
  StringWriter writer;
  unsigned flags = Depth(document_) <= kIndentedDepth ? pugi::format_indent : pugi::format_raw;
  pugi::xml_encoding target = pugi::encoding_utf8;
  if (encoding == "iso-8859-1" || encoding == "latin1") {
    target = pugi::encoding_latin1;
  } else if (encoding == "utf-16") {
    target = pugi::encoding_utf16_le;
    flags |= pugi::format_write_bom;
  }
  document_.save(writer, "\t", flags, target);
  // save() cannot write Windows-1252 either, so such a document is produced as UTF-8 and converted
  // as a whole.
  return IsCp1252Name(encoding) ? Utf8ToCp1252(writer.bytes) : writer.bytes;
}

int CXmlDocumentWrapper::SaveFile(const char* file, platform::SaveSync sync) {
  const std::string name = (file == nullptr || *file == 0) ? url_ : std::string(file);
  if (name.empty()) return 0;
  return ReplaceFileContents(name, Serialise(), sync) ? 1 : 0;
}
