// The network dumps of the trace files (Dump1.txt, Dump2.txt): every node with its
// links, then every plug.
#pragma once

#include <memory>
#include <string>

std::string NetDumpText();
// Writes the dump (or a text of it already made) as folder + name with the trace's
// listings (trace::WriteListing); a file that cannot be written is left out.
void WriteNetDump(const std::string& folder, const char* name,
                  std::shared_ptr<const std::string> text = std::make_shared<const std::string>(NetDumpText()));
