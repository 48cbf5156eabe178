// The list instances the engine exports, and the dialog-control helpers of the
// library's context.
#include <new>

#include "symengine/DataStructItem.h"
#include "symengine/ResourcePlugItem.h"
#include "symengine/kQC_Plugs.h"
#include "symengine/libraryv200/GroupV200.h"
#include "symengine/libraryv200/LibraryV200.h"
#include "symengine/libraryv200/SymbolV200.h"

// Explicit instantiation emits the list template's members for each element type here, so the
// element types have to be complete at this point.
template class kQT_ClassPtrList<kQC_Plugs>;
template class kQT_ClassPtrList<ResourcePlugItem>;
template class kQT_ClassPtrList<DataStructItem>;
template class kQT_ClassPtrList<DataStructItemList>;
template class kQT_ClassPtrList<SymbolV200>;
template class kQT_ClassPtrList<GroupV200>;

// When the allocation fails the answer is null and not an exception, so callers have to check it.
kQC_DialogControl* LibraryV200::LibraryContext_kQC_DialogControl_New() { return new (std::nothrow) kQC_DialogControl; }

void LibraryV200::LibraryContext_kQC_DialogControl_Copy(kQC_DialogControl&, kQC_DialogControl&) {}
