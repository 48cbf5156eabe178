/*
 * Loads, walks, edits and saves one XML document through a set of owned cursors. Loading fills
 * documentElement_, from which OpenPath and SelectPath reach SelectNode, which sets section_ and
 * its first child in child_. The named reads and writes then work on elements looked up below
 * section_, so a section has to be selected first. OpenNode and GetNodeAtPath start from root_
 * instead and hand out wrappers that leave the section alone. Removals pass Notice along, so that
 * cursors pointing into a removed subtree are dropped.
 */
#include "commons/xml/xmlmanager.h"

#include <cstring>
#include <string_view>
#include <vector>

#include "platform/Format.h"
#include "platform/TextCodec.h"

// The common services' internal-error report. The XML layer reports through it when
// the program links the common services; elsewhere the report is skipped.
extern "C" __attribute__((weak)) unsigned short __qzc_RaiseError(unsigned short code, unsigned char, unsigned char,
                                                                 const char* file, unsigned int line);

namespace {

constexpr const char* kStandaloneText =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><xml_standalone></xml_standalone>";

// The code -3 travels as the unsigned short 65533. The caller passes its own __LINE__, so the
// report points at the failing place rather than at this helper.
void ReportStepFailure(unsigned int line) {
  if (__qzc_RaiseError == nullptr) return;
  __qzc_RaiseError(static_cast<unsigned short>(-3), 0, 0, "xmlmanager.cpp", line);
}

// The steps of a path: the first character is skipped; each step is one optional
// '/' and the characters up to the next '/', which ends the step.
std::vector<std::string_view> PathSteps(std::string_view path, int32_t limit) {
  // The views point into the caller's text, which must outlive them. "//a//b" and "/a/b" both give
  // a and b, because a step swallows at most one extra '/'. A third slash, as in "//a///b", gives
  // an empty step between a and b. A limit of 0 or less gives no steps.
  std::vector<std::string_view> steps;
  std::size_t pos = path.empty() ? 0 : 1;
  while (pos < path.size() && static_cast<int32_t>(steps.size()) < limit) {
    if (path[pos] == '/') ++pos;
    if (pos >= path.size()) break;
    const std::size_t end = std::min(path.find('/', pos), path.size());
    steps.push_back(path.substr(pos, end - pos));
    pos = end + 1;
  }
  return steps;
}

// A node counts as inside itself, so a cursor on the removed element is caught as well as those
// below it. The walk reads parent links and therefore needs nodes that still exist.
bool IsInside(XmlNode node, XmlNode ancestor) {
  for (; node; node = node.parent()) {
    if (node == ancestor) return true;
  }
  return false;
}

}  // namespace

XMLManager::XMLManager() = default;

XMLManager::~XMLManager() = default;

// An empty node gives null instead of an empty wrapper, so callers only have to test the pointer.
CXmlNodeWrapper* XMLManager::NewWrapper(XmlNode node) { return node ? new CXmlNodeWrapper(node) : nullptr; }

// ------------------------------------------------------------------ documents

int32_t XMLManager::Load(const char* file, unsigned char* error) {
  // The cursors refer to nodes of the old tree, so they go before the document is replaced. After
  // a failed load they stay empty.
  ReleaseAllNodes();
  if (document_.LoadFile(file) == 0) {
    if (error != nullptr) *error = 1;
    return 0;
  }
  // The same element gets two separate wrappers because each cursor owns and deletes its own.
  documentElement_ = std::make_unique<CXmlNodeWrapper>(document_.DocumentElement());
  root_ = std::make_unique<CXmlNodeWrapper>(document_.DocumentElement());
  if (error != nullptr) *error = 0;
  return 1;
}

int32_t XMLManager::LoadText(const char* text) {
  ReleaseAllNodes();
  if (document_.LoadText(text) == 0) return 0;
  documentElement_ = std::make_unique<CXmlNodeWrapper>(document_.DocumentElement());
  root_ = std::make_unique<CXmlNodeWrapper>(document_.DocumentElement());
  return 1;
}

int32_t XMLManager::NewDocument() {
  ReleaseAllNodes();
  if (document_.LoadText(kStandaloneText) == 0) return 0;
  // Only documentElement_ is set here. OpenPath and the section calls work on a new document,
  // while root_ stays empty and OpenNode and GetNodeAtPath return null.
  documentElement_ = std::make_unique<CXmlNodeWrapper>(document_.DocumentElement());
  return 1;
}

int32_t XMLManager::Save(const char* file, platform::SaveSync sync) { return document_.SaveFile(file, sync); }

int32_t XMLManager::Close() { return ReleaseAllNodes(); }

// ----------------------------------------------------------- paths and sections

int32_t XMLManager::GetPathPrefix(const char* path, char* out, int32_t steps, int32_t lastOnly) {
  // Emptied before the length test, so a path that is too long leaves a valid empty text in the
  // buffer.
  out[0] = 0;
  const std::string_view text = path != nullptr ? path : "";
  if (text.size() >= static_cast<std::size_t>(kMaxPath)) return 0;
  const std::vector<std::string_view> taken = PathSteps(text, steps);
  std::string prefix;
  // For "//a//b//c" and 2 steps the result is "/a/b", or just "b" with lastOnly. Asking for a
  // single step beyond the end gives an empty text.
  if (lastOnly != 0) {
    if (steps >= 1 && static_cast<std::size_t>(steps) <= taken.size()) prefix = taken[steps - 1];
  } else {
    prefix = "/";
    for (std::size_t i = 0; i < taken.size(); ++i) {
      if (i > 0) prefix += '/';
      prefix += taken[i];
    }
  }
  // The first character gives way to the leading '/', so the text fits kMaxPath.
  std::memcpy(out, prefix.c_str(), prefix.size() + 1);
  // Counting reads the first step even when none is asked for.
  const bool firstStepRead = steps <= 0 && !PathSteps(text, 1).empty();
  // "//a//b" with a large step count returns 3, and with 0 steps it returns 2.
  return static_cast<int32_t>(firstStepRead ? 1 : taken.size()) + 1;
}

// Walks the path from the top, so each parent exists before its child is needed. With "//cfg//ide"
// and only cfg present, count is 3: "/" and "/cfg" are found, then "/cfg/ide" is missing and ide
// is inserted under "/cfg". Elements made before a failing step remain in the document.
int32_t XMLManager::CreateMissingSteps(const CXmlNodeWrapper* context, const char* path) {
  char child[kMaxPath];
  char parent[kMaxPath];
  char name[kMaxPath];
  const int32_t count = GetPathPrefix(path, child, 9999, 0);
  for (int32_t i = 0; i < count; ++i) {
    GetPathPrefix(path, child, i, 0);
    if (context->SelectSingle(child)) continue;
    GetPathPrefix(path, parent, i - 1, 0);
    GetPathPrefix(path, name, i, 1);
    CXmlNodeWrapper holder(context->SelectSingle(parent));
    const bool made = holder.HasNode() && holder.InsertElementAt(0, name);
    // The step is looked up again after the insert, because the next round relies on finding it by
    // the same path.
    if (!made || !context->SelectSingle(child)) {
      ReportStepFailure(__LINE__);
      return 0;
    }
  }
  return 1;
}

int32_t XMLManager::OpenPath(const char* path) {
  if (!documentElement_ || CreateMissingSteps(documentElement_.get(), path) == 0) return 0;
  return SelectPath(path);
}

// The result is either the root cursor or a new wrapper; ReleaseNode accepts both.
CXmlNodeWrapper* XMLManager::OpenNode(const char* path) {
  if (path != nullptr && std::strcmp(path, "\\") == 0) return root_.get();
  if (!root_ || CreateMissingSteps(root_.get(), path) == 0) return nullptr;
  return GetNodeAtPath(path);
}

CXmlNodeWrapper* XMLManager::GetNodeAtPath(const char* path) {
  return root_ ? NewWrapper(root_->SelectSingle(path)) : nullptr;
}

int32_t XMLManager::SelectPath(const char* path) {
  const std::string text = path != nullptr ? path : "";
  // A path beginning with "//" first moves the section back to the document element. Any other
  // path is looked up from the current section.
  if (text.rfind("//", 0) == 0) SelectNode("//");
  // ClearSection passes currentPath_ itself as the path, so the code works on the copy in text
  // while this member is overwritten.
  currentPath_ = text;
  return SelectNode(text.c_str());
}

// Returns 0 both when nothing is found and when the element has no children; GetSection tells the
// two apart. After a miss the section is empty, and the next lookup starts at the document
// element.
int32_t XMLManager::SelectNode(const char* expression) {
  XmlNode found;
  if (expression != nullptr && std::strcmp(expression, "//") == 0) {
    if (documentElement_) found = documentElement_->GetNodePointer();
  } else if (const CXmlNodeWrapper* context = section_ ? section_.get() : documentElement_.get()) {
    found = context->SelectSingle(expression);
  }
  // The cursors change only after the lookup, since context may point to section_ itself.
  child_.reset();
  if (!found) {
    section_.reset();
    return 0;
  }
  section_ = std::make_unique<CXmlNodeWrapper>(found);
  GetChildAt(0);
  return section_->ChildCount();
}

int32_t XMLManager::ClearSection() {
  if (!section_ || section_->GetNodePointer().type() != pugi::node_element) return 0;
  CXmlNodeWrapper parent(section_->ParentNode());
  // The name is copied because the removal can drop section_. It is UTF-8 from pugixml and is
  // converted to the code page before it is used for the new element.
  const std::string name = section_->GetNodePointer().name();
  // Noted before the removal, which may reset these cursors. Only a cursor that was set before is
  // restored, so an empty root_ stays empty.
  const bool hadDocumentElement = documentElement_ != nullptr;
  const bool hadRoot = root_ != nullptr;
  parent.RemoveChild(parent.GetNodePointer().child(name.c_str()), Notice());
  parent.InsertElementAt(0, Utf8ToCp1252(name).c_str());
  // A cleared root element is the document element again.
  const XmlNode element = document_.DocumentElement();
  if (hadDocumentElement && !documentElement_) documentElement_ = std::make_unique<CXmlNodeWrapper>(element);
  if (hadRoot && !root_) root_ = std::make_unique<CXmlNodeWrapper>(element);
  // Section and child are selected anew, as the old ones may have belonged to the removed element.
  SelectPath(currentPath_.c_str());
  return 1;
}

// ---------------------------------------------------------- children and cursors

CXmlNodeWrapper* XMLManager::GetChildAt(int32_t index) {
  // Cleared first, so an index past the end leaves no selected child. The returned pointer belongs
  // to the manager and dies with the next child or section selection.
  child_.reset();
  if (!section_) return nullptr;
  const XmlNode node = section_->ChildAt(index);
  if (node) child_ = std::make_unique<CXmlNodeWrapper>(node);
  return child_.get();
}

const char* XMLManager::GetChildValue(const char* attribute) {
  childValue_.clear();
  if (child_) child_->ReadAttribute(childValue_, attribute);
  return childValue_.c_str();
}

CXmlNodeWrapper* XMLManager::FindChild(const char* name) {
  if (!section_) return nullptr;
  // Each lookup replaces the found-node cursor. WriteString and UpdateString come through here
  // too, so a pointer obtained earlier from FindChild or NextSibling is dead after a write.
  found_.reset();
  const XmlNode node = section_->SelectSingle(name);
  if (node) found_ = std::make_unique<CXmlNodeWrapper>(node);
  return found_.get();
}

CXmlNodeWrapper* XMLManager::NextSibling(CXmlNodeWrapper* node) {
  // The sibling is read before found_ is replaced, because node is often found_ itself and is then
  // destroyed. The result is never null; the end of the list shows as a wrapper without a node.
  const XmlNode sibling = node != nullptr ? node->NextSiblingNode() : XmlNode();
  found_ = std::make_unique<CXmlNodeWrapper>(sibling);
  return found_.get();
}

void XMLManager::SetCurrentNode(CXmlNodeWrapper* node) {
  // Resetting a unique_ptr to the pointer it already holds would delete the object and keep the
  // dangling address. Another cursor of the manager must not be passed, or it would have two
  // owners.
  if (node != found_.get()) found_.reset(node);
}

// Drops the cursors and the remembered path; document_ keeps its content.
int32_t XMLManager::ReleaseAllNodes() {
  documentElement_.reset();
  root_.reset();
  found_.reset();
  section_.reset();
  child_.reset();
  currentPath_.clear();
  return 1;
}

CXmlNodeWrapper* XMLManager::GetChildNodeAt(CXmlNodeWrapper* node, int32_t index) {
  return node != nullptr ? NewWrapper(node->ChildAt(index)) : nullptr;
}

CXmlNodeWrapper* XMLManager::FindChildOf(CXmlNodeWrapper* node, const char* name) {
  return node != nullptr ? NewWrapper(node->SelectSingle(name)) : nullptr;
}

bool XMLManager::IsCursor(const CXmlNodeWrapper* node) const {
  return node == root_.get() || node == documentElement_.get() || node == found_.get() || node == section_.get() ||
         node == child_.get();
}

int32_t XMLManager::ReleaseNode(CXmlNodeWrapper* node) {
  // Cursors are left alone, so this may be called on any wrapper the manager returned. Null is
  // harmless, since deleting it does nothing.
  if (!IsCursor(node)) delete node;
  return 1;
}

CXmlNodeWrapper* XMLManager::FindChildByAttribute(kQC_String& out, CXmlNodeWrapper* node, const char* name,
                                                  const char* attribute, const char* value) {
  out = "";
  if (node == nullptr || name == nullptr) return nullptr;
  for (XmlNode child = node->ChildAt(0); child; child = child.next_sibling()) {
    auto candidate = std::make_unique<CXmlNodeWrapper>(child);
    if (candidate->LocalName() != name) continue;
    if (attribute == nullptr) return candidate.release();
    int32_t defaulted = 0;
    // This read overwrites attributeText_, so value must not be a text returned by GetAttribute.
    const char* text = GetAttribute(candidate.get(), attribute, "", &defaulted);
    if (defaulted != 0) continue;
    // Set before the comparison, so after a failed search out holds the last attribute text seen.
    // A null value matches nothing and walks through all children.
    out = text;
    if (value != nullptr && std::strcmp(text, value) == 0) return candidate.release();
  }
  return nullptr;
}

// Adds the element behind the last child, unlike CreateMissingSteps, which inserts at the front.
int32_t XMLManager::AddChild(CXmlNodeWrapper* node, const char* name) {
  if (node == nullptr) return 0;
  const int32_t count = node->ChildCount();
  const XmlNode made =
      count == 0 ? node->InsertElementAt(0, name) : node->InsertElementAfter(node->ChildAt(count - 1), name);
  return made ? 1 : 0;
}

CXmlNodeWrapper* XMLManager::AppendChild(CXmlNodeWrapper* node, const char* name) {
  if (node == nullptr) return nullptr;
  const int32_t count = node->ChildCount();
  AddChild(node, name);
  // The new element is last, so with 3 children before it sits at index 3. Any other count means
  // that the insert failed.
  if (node->ChildCount() != count + 1) return nullptr;
  return NewWrapper(node->ChildAt(count));
}

// Only the manager's own cursors are tracked. A caller holding a wrapper into the removed subtree
// must not use its node afterwards.
void XMLManager::ForgetCursorsWithin(XmlNode removed) {
  for (Cursor* cursor : {&root_, &documentElement_, &found_, &section_, &child_}) {
    if (*cursor && IsInside((*cursor)->GetNodePointer(), removed)) cursor->reset();
  }
}

XmlRemovalNotice XMLManager::Notice() {
  // The callback captures this manager and must not outlive it.
  return [this](XmlNode removed) { ForgetCursorsWithin(removed); };
}

int32_t XMLManager::RemoveAllChildren(CXmlNodeWrapper* node) {
  if (node == nullptr) return 0;
  while (const XmlNode child = node->ChildAt(0)) node->RemoveChild(child, Notice());
  return 1;
}

int32_t XMLManager::RemoveNodes(const char* expression, CXmlNodeWrapper* node) {
  if (node == nullptr) return 0;
  node->RemoveSelected(expression, Notice());
  return 1;
}

// ------------------------------------------------------------- attribute values

int32_t XMLManager::ParseDecimal(const char* text) {
  if (text == nullptr) return 0;
  while (*text == ' ' || *text == '\t') ++text;
  const bool negative = *text == '-';
  if (*text == '-' || *text == '+') ++text;
  uint32_t value = 0;
  // Unsigned arithmetic wraps where signed overflow would be undefined. "-2147483648" collects
  // 2147483648, and 0 minus that gives the smallest int32_t. "12abc" stops at 12.
  for (; *text >= '0' && *text <= '9'; ++text) value = value * 10u + static_cast<uint32_t>(*text - '0');
  return static_cast<int32_t>(negative ? 0u - value : value);
}

// Section reads and node reads use different buffers, so one result of each kind can be held at
// the same time.
const char* XMLManager::GetChildAttribute(const char* child, const char* attribute) {
  return GetNodeAttributeInto(section_.get(), child, attribute, childText_);
}

const char* XMLManager::GetNodeAttribute(CXmlNodeWrapper* node, const char* child, const char* attribute) {
  return GetNodeAttributeInto(node, child, attribute, nodeText_);
}

const char* XMLManager::GetNodeAttributeInto(const CXmlNodeWrapper* node, const char* child, const char* attribute,
                                             std::string& buffer) {
  if (node == nullptr) return nullptr;
  const CXmlNodeWrapper element(node->SelectSingle(child));
  if (element.ReadAttribute(buffer, attribute) == 0) return nullptr;
  return buffer.c_str();
}

namespace {

const char* OrDefault(const char* text, const char* def, int32_t* defaulted) {
  // The default is returned as the caller's own pointer, not copied, so it must live as long as
  // the result is used. A null default comes back as null.
  if (defaulted != nullptr) *defaulted = text == nullptr ? 1 : 0;
  return text != nullptr ? text : def;
}

}  // namespace

const char* XMLManager::ReadString(const char* child, const char* attribute, const char* def, int32_t* defaulted) {
  return OrDefault(GetChildAttribute(child, attribute), def, defaulted);
}

const char* XMLManager::ReadNodeString(CXmlNodeWrapper* node, const char* child, const char* attribute, const char* def,
                                       int32_t* defaulted) {
  return OrDefault(GetNodeAttribute(node, child, attribute), def, defaulted);
}

int32_t XMLManager::ReadInt(const char* child, const char* attribute, int32_t def, int32_t* defaulted) {
  const char* text = GetChildAttribute(child, attribute);
  if (defaulted != nullptr) *defaulted = text == nullptr ? 1 : 0;
  // The default covers only a missing attribute; one that holds "abc" reads as 0 with defaulted 0.
  return text != nullptr ? ParseDecimal(text) : def;
}

const char* XMLManager::GetAttribute(CXmlNodeWrapper* node, const char* attribute, const char* def,
                                     int32_t* defaulted) {
  const CXmlNodeWrapper* target = node != nullptr ? node : section_.get();
  if (defaulted != nullptr) *defaulted = 0;
  const int32_t count = target != nullptr ? target->AttributeCount() : 0;
  for (int32_t i = 0; i < count && attribute != nullptr; ++i) {
    if (target->AttributeNameAt(i) == attribute) {
      attributeText_ = target->AttributeValueAt(i);
      return attributeText_.c_str();
    }
  }
  if (defaulted != nullptr) *defaulted = 1;
  // The default is copied into the buffer here, and a null default becomes an empty text, so the
  // result is never null.
  attributeText_ = def != nullptr ? def : "";
  return attributeText_.c_str();
}

int32_t XMLManager::WriteString(const char* child, const char* attribute, const char* text) {
  if (!section_) return 0;
  CXmlNodeWrapper* element = FindChild(child);
  // A missing child is appended and then looked up again to set the cursor. As the same text
  // serves as lookup expression and new element name, child should be a plain name.
  if (element == nullptr) {
    AddChild(section_.get(), child);
    element = FindChild(child);
  }
  return element != nullptr ? element->SetAttribute(attribute, text) : 0;
}

int32_t XMLManager::WriteInt(const char* child, const char* attribute, int32_t value) {
  return WriteString(child, attribute, platform::Format("%ld", value).c_str());
}

// Changes existing elements only: a missing child gives 0 and nothing is created.
int32_t XMLManager::UpdateString(const char* child, const char* attribute, const char* text) {
  CXmlNodeWrapper* element = FindChild(child);
  return element != nullptr ? element->SetAttribute(attribute, text) : 0;
}

int32_t XMLManager::UpdateInt(const char* child, const char* attribute, int32_t value) {
  return UpdateString(child, attribute, platform::Format("%ld", value).c_str());
}

int32_t XMLManager::SetSectionAttribute(const char* attribute, const char* text) {
  return section_ ? section_->SetAttribute(attribute, text) : 0;
}

// Values above 2147483647 stay positive in the document; ParseDecimal returns the same 32 bits, so
// 4294967295 reads as -1. A plain int argument is ambiguous between the unsigned overloads, so
// callers need a typed value.
int32_t XMLManager::SetSectionAttribute(const char* attribute, uint32_t value) {
  return SetSectionAttribute(attribute, platform::Format("%u", value).c_str());
}

int32_t XMLManager::SetSectionAttribute(const char* attribute, uint16_t value) {
  return SetSectionAttribute(attribute, static_cast<uint32_t>(value));
}

int32_t XMLManager::SetSectionAttribute(const char* attribute, uint8_t value) {
  // Widened so that the byte is written as a number: 65 gives "65", not a letter.
  return SetSectionAttribute(attribute, static_cast<uint32_t>(value));
}
