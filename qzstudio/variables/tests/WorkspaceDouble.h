// A workspace for the tests of the mapping and the build: items kept in a list,
// sheets read from their files in the project folder or copied from a sheet that
// stands for an open editor, and a helper that makes sheet files.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "commons/streams/kQC_Stream.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/schemaeditor/SchemaComponent.h"
#include "qzstudio/schemaeditor/SchemaEditor.h"
#include "qzstudio/variables/BuildWorkspace.h"
#include "symengine/compnent/ComponentV200.h"
#include "symengine/libraryv200/LibraryV200.h"

namespace buildtest {

class WorkspaceDouble : public BuildWorkspace {
 public:
  WorkspaceDouble(LibraryV200& library, std::string folder) : library_(library), folder_(std::move(folder)) {
    SetBuildWorkspace(this);
  }
  ~WorkspaceDouble() override { SetBuildWorkspace(nullptr); }

  std::vector<BuildWorkspaceItem> Items() const override { return items; }

  int LoadItemSheet(SchemaEditor& sheet, const BuildWorkspaceItem& item, std::string* why = nullptr) override {
    ++loads;
    sheet.SetLibrary(&library_);
    const auto open = opened.find(item.fileName);
    if (open != opened.end()) return sheet.CopyFrom(open->second.get()) == 1 ? 1 : 0;
    int loaded = SchemaEditor::kSheetUnreadable;
    kQC_Stream stream;
    if (stream.Open((folder_ + item.fileName).c_str(), 1) != 0) {
      try {
        loaded = sheet.SerializeSheetFile(stream, true);
        stream.Close();
      } catch (...) {
        loaded = SchemaEditor::kSheetCutShort;
      }
    }
    if (loaded != 1 && why != nullptr) *why = SchemaEditor::DescribeReadFault(loaded);
    return loaded == 1 ? 1 : 0;
  }

  void Add(uint8_t type, const std::string& fileName, const std::string& name, uint16_t id) {
    items.push_back({type, fileName, name, id});
  }

  std::vector<BuildWorkspaceItem> items;
  std::map<std::string, std::unique_ptr<SchemaEditor>> opened;  // by file name
  int loads = 0;

 private:
  LibraryV200& library_;
  std::string folder_;
};

// A sheet of the test library's symbols.
class SheetMaker {
 public:
  explicit SheetMaker(LibraryV200& library) : sheet(std::make_unique<SchemaEditor>()) {
    sheet->SetLibrary(&library);
    sheet->Init(SchemaEditor::kFileCapacity);
  }
  // Places a component named `name` (its reference, as a sheet file keeps it); its index.
  uint16_t Place(const char* symbol, int32_t x, int32_t y, const char* name = "") {
    ComponentPlacement placement;
    placement.symbolName = symbol;
    placement.rect = platform::Rect{x, y, x + 16, y + 16};
    uint16_t index = 0xFFFF;
    sheet->PlaceComponent(placement, nullptr, &index);
    auto* component = static_cast<SchemaComponent*>(sheet->GetObject(index));
    if (name[0] == 0) return index;
    kQVariant text;
    text.SetString(name);
    component->GetData()->SetResourcePlug(ComponentV200::kOwnData, "REFERENCE", &text);
    component->reference = name;
    component->address = name;
    return index;
  }
  bool Save(const std::string& path) { return sheet->SaveSheetFile(path.c_str()); }

  std::unique_ptr<SchemaEditor> sheet;
};

}  // namespace buildtest
