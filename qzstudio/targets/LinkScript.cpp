/*
 * Builds the text of a GNU linker script from a code range and a data range and writes it to a
 * file. LinkScriptText turns the ranges into origins and lengths and fills a fixed template;
 * ArmBuild_WriteLinkScript feeds it from the build configuration and stores the result. In the
 * script the code section starts at the ROM origin, and the data sections follow one another in
 * RAM, each at the 4-byte aligned end of the one before. The template's fields and the arguments
 * of the Format call must keep the same number and order.
 */
#include "qzstudio/targets/LinkScript.h"

#include "commons/streams/ReplaceFile.h"
#include "platform/Format.h"

namespace {

// Eight "%08lX" fields: ROM origin and length, RAM origin and length, twice.
constexpr const char* kTemplate =
    "/***********************************************************************/\r\n"
    "/*                                                                     */\r\n"
    "/***********************************************************************/\r\n"
    "\r\n"
    "ENTRY(__reset)\r\n"
    "\r\n"
    "STACK_SIZE = 0x400;\r\n"
    "\r\n"
    "/* Memory Definitions */\r\n"
    "\r\n"
    "MEMORY\r\n"
    "{\r\n"
    "\tROM (rx) : ORIGIN = 0x%08lX,    LENGTH = 0x%08lX\r\n"
    "\tRAM (rw) : ORIGIN = 0x%08lX,    LENGTH = 0x%08lX\r\n"
    "}\r\n"
    "\r\n"
    "\r\n"
    "\r\n"
    "SECTIONS\r\n"
    "{\r\n"
    "\t__ROM_segment_start__ = 0x%08lX;\r\n"
    "\t__ROM_segment_end__   = __ROM_segment_start__ + 0x%08lX;\r\n"
    "\r\n"
    "\t__code_load_start__ = ALIGN(__ROM_segment_start__ , 4);\r\n"
    "\tCODE ALIGN(__ROM_segment_start__ , 4) :\r\n"
    "\t\t{\r\n"
    "\t\t__code_start_temp__ = .;\r\n"
    "\t\t__code_start__ = .;\r\n"
    "\t\t*(.text .text.* .rodata .rodata.* ._const ._iconst .bss  .glue_7t .glue_7 .gnu.linkonce.t.* .gcc_except_table)\r\n"
    "\t\t}\r\n"
    "\t__code_end__ = __code_start_temp__ + SIZEOF(CODE);\r\n"
    "\r\n"
    "\t__SRAM_segment_start__ = 0x%08lX;\r\n"
    "\t__SRAM_segment_end__   = __SRAM_segment_start__ + 0x%08lX;\r\n"
    "\t__RAM_START = __SRAM_segment_start__;\r\n"
    "\r\n"
    "\t__zdata_load_start__ = ALIGN(__SRAM_segment_start__ , 4);\r\n"
    "\t._zdata ALIGN(__SRAM_segment_start__ , 4) (NOLOAD) :\r\n"
    "\t\t{\r\n"
    "\t\t__zdata_start__ = .;\r\n"
    "\t\t*(._zdata)\r\n"
    "\t\t}\r\n"
    "\t__zdata_end__ = __zdata_start__ + SIZEOF(._zdata);\r\n"
    "\r\n"
    "\r\n"
    "\t__data_load_start__ = ALIGN(__zdata_end__ , 4);\r\n"
    "\t.data ALIGN(__zdata_end__ , 4) (NOLOAD) :\r\n"
    "\t\t{\r\n"
    "\t\t__data_start__ = .;\r\n"
    "\t\t*(.data)\r\n"
    "\t\t}\r\n"
    "\t__data_end__ = __data_start__ + SIZEOF(.data);\r\n"
    "\r\n"
    "\r\n"
    "\t__idata_load_start__ = ALIGN(__data_end__ , 4);\r\n"
    "\t._idata ALIGN(__data_end__ , 4) (NOLOAD) :\r\n"
    "\t\t{\r\n"
    "\t\t__idata_start__ = .;\r\n"
    "\t\t*(._idata)\r\n"
    "\t\t}\r\n"
    "\t__idata_end__ = __idata_start__ + SIZEOF(._idata);\r\n"
    "\r\n"
    "\r\n"
    "\t__rdata_load_start__ = ALIGN(__idata_end__ , 4);\r\n"
    "\t._rdata ALIGN(__idata_end__ , 4) (NOLOAD) :\r\n"
    "\t\t{\r\n"
    "\t\t__rdata_start__ = .;\r\n"
    "\t\t*(._rdata)\r\n"
    "\t\t}\r\n"
    "\t__rdata_end__ = __rdata_start__ + SIZEOF(._rdata);\r\n"
    "\r\n"
    "\r\n"
    "\t__bss_load_start__ = ALIGN(__rdata_end__ , 4);\r\n"
    "\t.bss ALIGN(__rdata_end__ , 4) (NOLOAD) :\r\n"
    "\t\t{\r\n"
    "\t\t__bss_start__ = .;\r\n"
    "\t\t*(.bss)\r\n"
    "\t\t}\r\n"
    "\t__bss_end__ = __bss_start__ + SIZEOF(.bss);\r\n"
    "\r\n"
    "\r\n"
    "\t__common_load_start__ = ALIGN(__bss_end__ , 4);\r\n"
    "\tCOMMON ALIGN(__bss_end__ , 4) (NOLOAD) :\r\n"
    "\t\t{\r\n"
    "\t\t__common_start__ = .;\r\n"
    "\t\t*(COMMON)\r\n"
    "\t\t}\r\n"
    "\t__common_end__ = __common_start__ + SIZEOF(COMMON);\r\n"
    "\r\n"
    "\r\n"
    "__RAM_END = __common_end__;\r\n"
    "}\r\n";

}  // namespace

std::string LinkScriptText(uint32_t codeStart, uint32_t codeEnd, uint32_t dataStart, uint32_t dataEnd) {
  // The end address belongs to the range, hence the + 1: 0x8000 to 0xFFFF gives the length 0x8000.
  // The arithmetic is 32-bit unsigned, so an end just below the start gives 0, and so does the
  // full range 0 to 0xFFFFFFFF.
  const uint32_t codeSize = codeEnd - codeStart + 1;
  const uint32_t dataSize = dataEnd - dataStart + 1;
  // The four values go in twice, first for the MEMORY regions and then for the segment symbols in
  // SECTIONS. Both sets must agree, or the symbols would describe other memory than the regions.
  return platform::Format(kTemplate, codeStart, codeSize, dataStart, dataSize, codeStart, codeSize, dataStart,
                          dataSize);
}

int ArmBuild_WriteLinkScript(const BuildContext& context, const kQC_String& path) {
  const BuildConfiguration& c = context.config;
  // The whole text exists in memory before the file is replaced. The outcome of the replacement is
  // turned into 1 for success and 0 for failure.
  return ReplaceFileContents(path.GetSafeString(), LinkScriptText(c.codeStart, c.codeEnd, c.dataStart, c.dataEnd))
             ? 1
             : 0;
}
