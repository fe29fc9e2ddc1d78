// Writes small zip archives for tests and fuzz seeds.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace ZelvoTest {

typedef std::vector<std::pair<std::string, std::string>> ZipEntries;  // entry name, content

// Deflated entries unless `stored`; false when the archive could not be written.
bool writeZip(const std::string& path, const ZipEntries& entries, bool stored = false);

std::string readBytes(const std::string& path);
bool writeBytes(const std::string& path, const std::string& bytes);

}  // namespace ZelvoTest
