// The archive and section-data interface of qzcommon: plain functions over the
// tree archive, so that a deliverable can create, fill, query and dump archives
// without linking the class. Each takes the archive as its first argument and
// forwards to one archive member; results are folded into 1 and 0.
#pragma once

#include <cstdint>

#include "commons/archive/ArchivePlus.h"
#include "qzcommon/qzcommon_api.h"

extern "C" {

// A new, initialised archive; null when it cannot be made or initialised.
QZCOMMON_API ArchivePlus* __qzc_Archive_new();
// Releases and deletes the archive; nothing for null.
QZCOMMON_API void __qzc_Archive_delete(ArchivePlus* archive);
// Write the text dump to `file`. 1.
QZCOMMON_API int __qzc_Archive_Dump(ArchivePlus* archive, const char* file);
QZCOMMON_API int __qzc_ArchiveDump(ArchivePlus* archive, const char* file);
// Replaces the whole tree by the one held in a memory image. 1.
QZCOMMON_API int __qzc_Archive_StoreData(ArchivePlus* archive, const void* image, int32_t size);
// Save and restore the current node and the iterator. 1.
QZCOMMON_API int __qzc_Archive_TreePush(ArchivePlus* archive);
QZCOMMON_API int __qzc_Archive_TreePop(ArchivePlus* archive);

// Named values under a backslash path. The reads answer 1 when the value exists;
// the typed reads give 0 unless the value's data was copied.
QZCOMMON_API int __qzc_GetSectionData(ArchivePlus* archive, const char* path, const char* name, void* buffer,
                                      int32_t size);
QZCOMMON_API int __qzc_UpdateSectionData(ArchivePlus* archive, const char* path, const char* name, const void* data,
                                         int32_t size);
// Store one byte: the low byte of `value`.
QZCOMMON_API int __qzc_UpdateSectionData_BOOL(ArchivePlus* archive, const char* path, const char* name, int value);
QZCOMMON_API int __qzc_UpdateSectionData_BYTE(ArchivePlus* archive, const char* path, const char* name,
                                              unsigned char value);
QZCOMMON_API int __qzc_GetSectionData_BOOL(ArchivePlus* archive, const char* path, const char* name, int* out);
QZCOMMON_API int __qzc_GetSectionData_BYTE(ArchivePlus* archive, const char* path, const char* name,
                                           unsigned char* out);

// The children of a path's node (found without regard to case): the node's store
// address, 0 at the end.
QZCOMMON_API uint32_t __qzc_ArchiveGetFirst(ArchivePlus* archive, const char* path, tagARCHIVE_PLUS_NODE* record,
                                            char* name, int nameSize);
QZCOMMON_API uint32_t __qzc_ArchiveGetNext(ArchivePlus* archive, tagARCHIVE_PLUS_NODE* record, char* name,
                                           int nameSize);
// Reads a node and its one data byte. 1.
QZCOMMON_API int __qzc_ArchiveGet_BOOL(ArchivePlus* archive, uint32_t node, tagARCHIVE_PLUS_NODE* record, char* name,
                                       int nameSize, int* out);

// Looks for a child of the current node ("\\" is the root) and copies its data
// when `size` holds it; 1 when found. The current node does not move.
QZCOMMON_API int __qzc_ArchiveSearch(ArchivePlus* archive, const char* name, int caseFlag, void* out, int size);
QZCOMMON_API int __qzc_ArchiveSearch_BOOL(ArchivePlus* archive, const char* name, int caseFlag, int* out);
QZCOMMON_API int __qzc_ArchiveSearch_BYTE(ArchivePlus* archive, const char* name, int caseFlag, unsigned char* out);
QZCOMMON_API int __qzc_ArchiveSearch_WORD(ArchivePlus* archive, const char* name, int caseFlag, unsigned short* out);
QZCOMMON_API int __qzc_ArchiveSearch_DWORD(ArchivePlus* archive, const char* name, int caseFlag, uint32_t* out);
}
