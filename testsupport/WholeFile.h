// Whole-file reads and writes for checking stored bytes.
#pragma once

#include <string>

#include "testsupport/ByteFixture.h"

namespace qztest {

// The file's bytes; empty when it cannot be read.
Bytes ReadFileBytes(const std::string& path);
std::string ReadWholeFile(const std::string& path);
// Replaces the file with a new one holding `bytes`.
void WriteFileBytes(const std::string& path, const Bytes& bytes);
void WriteWholeFile(const std::string& path, const std::string& bytes);

}  // namespace qztest
