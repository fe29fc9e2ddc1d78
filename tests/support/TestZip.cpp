/*
 * Packs name and content pairs into a zip archive through minizip, and reads or writes whole files
 * as byte strings. The writers report failure by returning false; readBytes gives an empty string
 * for a file that cannot be opened.
 */
#include "TestZip.h"

#include <minizip/zip.h>

#include <fstream>
#include <iterator>

namespace ZelvoTest {

bool writeZip(const std::string& path, const ZipEntries& entries, bool stored) {
  zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
  if (zip == nullptr) return false;
  bool ok = true;
  for (const auto& entry : entries) {
    zip_fileinfo info = {};
    // After the first failure ok stays false, so the remaining minizip calls are skipped.
    ok =
        ok && zipOpenNewFileInZip64(zip, entry.first.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                    stored ? 0 : Z_DEFLATED, stored ? 0 : Z_DEFAULT_COMPRESSION, 0) == ZIP_OK;
    ok = ok &&
         zipWriteInFileInZip(zip, entry.second.data(), static_cast<unsigned>(entry.second.size())) == ZIP_OK;
    ok = ok && zipCloseFileInZip(zip) == ZIP_OK;
  }
  // zipClose stands first so that the archive is closed even when an entry failed.
  return zipClose(zip, nullptr) == ZIP_OK && ok;
}

std::string readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool writeBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace ZelvoTest
