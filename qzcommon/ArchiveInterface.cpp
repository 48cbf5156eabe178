#include "qzcommon/ArchiveInterface.h"

#include <cstring>
#include <new>

#include "commons/records/LittleEndian.h"

namespace {

uint32_t SizeOf(int32_t size) { return size < 0 ? 0 : static_cast<uint32_t>(size); }

// The child's data read as a little-endian T (zero unless it was copied), given
// widened without sign.
template <class T, class Out>
int SearchAs(ArchivePlus* archive, const char* name, int caseFlag, Out* out) {
  unsigned char bytes[sizeof(T)] = {};
  const int found = __qzc_ArchiveSearch(archive, name, caseFlag, bytes, sizeof(T));
  if (out) *out = DecodeLittleEndian<T>(bytes);
  return found;
}

// A section value's one byte (zero unless it was copied), given widened without sign.
template <class Out>
int GetSectionByteAs(ArchivePlus* archive, const char* path, const char* name, Out* out) {
  unsigned char byte = 0;
  const int found = __qzc_GetSectionData(archive, path, name, &byte, 1);
  if (out) *out = byte;
  return found;
}

}  // namespace

extern "C" {

ArchivePlus* __qzc_Archive_new() {
  auto* archive = new (std::nothrow) ArchivePlus;
  if (archive && archive->Initialize() != ArchivePlus::kOk) {
    delete archive;
    return nullptr;
  }
  return archive;
}

void __qzc_Archive_delete(ArchivePlus* archive) { delete archive; }

int __qzc_Archive_Dump(ArchivePlus* archive, const char* file) {
  archive->Dump(file);
  return 1;
}

int __qzc_ArchiveDump(ArchivePlus* archive, const char* file) { return __qzc_Archive_Dump(archive, file); }

int __qzc_Archive_StoreData(ArchivePlus* archive, const void* image, int32_t size) {
  archive->StoreData(image, SizeOf(size));
  return 1;
}

int __qzc_Archive_TreePush(ArchivePlus* archive) {
  archive->TreePush();
  return 1;
}

int __qzc_Archive_TreePop(ArchivePlus* archive) {
  archive->TreePop();
  return 1;
}

int __qzc_GetSectionData(ArchivePlus* archive, const char* path, const char* name, void* buffer, int32_t size) {
  return archive->GetSectionData(path, name, buffer, SizeOf(size)) == 1 ? 1 : 0;
}

int __qzc_UpdateSectionData(ArchivePlus* archive, const char* path, const char* name, const void* data, int32_t size) {
  return archive->UpdateSectionData(path, name, data, SizeOf(size)) ? 1 : 0;
}

int __qzc_UpdateSectionData_BOOL(ArchivePlus* archive, const char* path, const char* name, int value) {
  return __qzc_UpdateSectionData_BYTE(archive, path, name, static_cast<unsigned char>(value));
}

int __qzc_UpdateSectionData_BYTE(ArchivePlus* archive, const char* path, const char* name, unsigned char value) {
  return __qzc_UpdateSectionData(archive, path, name, &value, 1);
}

int __qzc_GetSectionData_BOOL(ArchivePlus* archive, const char* path, const char* name, int* out) {
  return GetSectionByteAs(archive, path, name, out);
}

int __qzc_GetSectionData_BYTE(ArchivePlus* archive, const char* path, const char* name, unsigned char* out) {
  return GetSectionByteAs(archive, path, name, out);
}

uint32_t __qzc_ArchiveGetFirst(ArchivePlus* archive, const char* path, tagARCHIVE_PLUS_NODE* record, char* name,
                               int nameSize) {
  return archive->GetFirst(path, record, name, nameSize, nullptr, 0);
}

uint32_t __qzc_ArchiveGetNext(ArchivePlus* archive, tagARCHIVE_PLUS_NODE* record, char* name, int nameSize) {
  return archive->GetNext(record, name, nameSize, nullptr, 0);
}

int __qzc_ArchiveGet_BOOL(ArchivePlus* archive, uint32_t node, tagARCHIVE_PLUS_NODE* record, char* name, int nameSize,
                          int* out) {
  unsigned char byte = 0;
  archive->ReadNode(node, record, name, nameSize, &byte, 1);
  if (out) *out = byte;
  return 1;
}

int __qzc_ArchiveSearch(ArchivePlus* archive, const char* name, int caseFlag, void* out, int size) {
  // The caller's position is kept by value, so a search works at any push depth.
  const uint32_t current = archive->GetCurrentNode();
  int found = 0;
  if (archive->SelectChild(name, caseFlag != 0) == 0) {
    tagARCHIVE_PLUS_NODE record{};
    char nodeName[ArchivePlus::kMaxName + 1];
    archive->ReadNode(archive->GetCurrentNode(), &record, nodeName, sizeof nodeName, out,
                      size < 0 ? 0 : static_cast<uint32_t>(size));
    found = 1;
  }
  archive->SetCurrentNode(current);
  return found;
}

int __qzc_ArchiveSearch_BOOL(ArchivePlus* archive, const char* name, int caseFlag, int* out) {
  return SearchAs<unsigned char>(archive, name, caseFlag, out);
}

int __qzc_ArchiveSearch_BYTE(ArchivePlus* archive, const char* name, int caseFlag, unsigned char* out) {
  return SearchAs<unsigned char>(archive, name, caseFlag, out);
}

int __qzc_ArchiveSearch_WORD(ArchivePlus* archive, const char* name, int caseFlag, unsigned short* out) {
  return SearchAs<unsigned short>(archive, name, caseFlag, out);
}

int __qzc_ArchiveSearch_DWORD(ArchivePlus* archive, const char* name, int caseFlag, uint32_t* out) {
  return SearchAs<uint32_t>(archive, name, caseFlag, out);
}
}
