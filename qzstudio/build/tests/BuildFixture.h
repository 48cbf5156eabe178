// What the whole-build tests share: a Kestrel project in a temporary folder with a
// copy of the build tree's library objects, the toolchain on the path, the default
// memory map, the controller on loopback UDP, two project variables and the board's
// pins; the errors raised, the build, its messages, and the check words of the .bin
// form.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "commons/streams/RaiseError.h"
#include "commons/xml/IdeGlobals.h"
#include "msgcenter/msgcenter.h"
#include "platform/File.h"
#include "qzstudio/boards/TargetBoard.h"
#include "qzstudio/build/ArmBuild.h"
#include "qzstudio/core/GlobalObjects.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"

namespace buildtest {

inline uint32_t U32At(const qztest::Bytes& b, std::size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

// The CRC-32 of the bytes from `from` on, without the final complement.
inline uint32_t JamCrc(const qztest::Bytes& bytes, std::size_t from) {
  uint32_t crc = 0xFFFFFFFF;
  for (std::size_t i = from; i < bytes.size(); ++i) {
    crc ^= bytes[i];
    for (int k = 0; k < 8; ++k) crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320 : crc >> 1;
  }
  return crc;
}

class BuildFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    previous = SetRaiseErrorHandler([this](const RaiseErrorReport& r) { raised.push_back(r.code); });
    IDEConfiguration& config = GetIDEConfiguration();
    config.directories.libobj = OwnLibraryObjects().c_str();
    config.directories.toolchain = "";
    config.comm.portType = 3;
    config.comm.lanAddress = 0x7F000001;
    config.comm.stationAddress = 1;
    MemorySegmentList& segments = config.targetInfo.GetMemoryMapping();
    segments.RemoveAllItems();
    for (MemorySegment s : {MemorySegment{'C', 0x50000, 0x6FFFF}, MemorySegment{'D', 0x10007200, 0x10007FFF}}) {
      segments.AddItem(&s, 1);
    }
    GetWorkspaceState().SetWorkspace(Path("Plant.qzw").c_str());
    GetWorkspaceState().SetTargetName("Kestrel");
    TargetBoard_BuildPinTable(GetPinConfiguration());
    GetProjectVariables().RemoveAllItems();
    for (const auto& [ordinal, tag, address] : {std::tuple{1, "Speed", ""}, {2, "Lamp", "%QX80.1"}}) {
      AliasVariable v;
      v.ordinal = ordinal;
      v.kind = 'v';
      v.tagName = tag;
      v.address = address;
      v.dataType = address[0] == 0 ? 9 : 1;
      GetProjectVariables().AddItem(&v, true);
    }
  }
  void TearDown() override {
    SetRaiseErrorHandler(previous);
    GetIDEConfiguration().targetInfo.GetMemoryMapping().RemoveAllItems();
    GetProjectVariables().RemoveAllItems();
    GetWorkspaceState().ClearWorkspace();
  }

  uint16_t Build() {
    BuildContext& context = GetBuildContext();
    ArmBuild_InitContext(context);
    return ArmBuild(context);
  }

  // The queued messages of a kind (0: all) as "<tag>:<text>", taken off the queue.
  std::vector<std::string> Messages(char kind) {
    std::vector<std::string> texts;
    for (CompilerMessageItem* m; (m = CompilerMessageGetFirst()) != nullptr; CompilerMessageRemove()) {
      if (kind == 0 || m->kind == kind) texts.push_back(std::string(m->tag) + ":" + m->text.GetSafeString());
    }
    return texts;
  }

  // A copy of the build tree's library-objects folder in the project: a build
  // assembles the start-up file beside it, and tests run side by side.
  std::string OwnLibraryObjects() const {
    const std::string folder = Path("lib/");
    platform::MakeDirectory(folder);
    platform::MakeDirectory(folder + "startup");
    for (const char* name : {"qz.lib", "clib.lib", "startup/startup.s02"}) {
      qztest::WriteFileBytes(folder + name, qztest::ReadFileBytes(std::string(LIBOBJ_DIR) + "/" + name));
    }
    return folder;
  }

  std::string Path(const std::string& name) const { return project.path() + name; }
  std::string Out(const std::string& name) const { return Path("Out/" + name); }

  qztest::TempFolder project;
  std::vector<int> raised;
  RaiseErrorHandler previous;
};

}  // namespace buildtest
