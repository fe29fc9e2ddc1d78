// packtextures SOURCE_DIR OUTPUT_FILE [MORE_SOURCE_DIRS...]
// Packs every file under the source folders (generated textures come from a folder of the build) into a zip named "Zelvo/Textures/<relative path>", sorted and
// with a fixed date so the same sources always give the same pack. A missing or empty source
// folder gives a valid empty archive. The pack is written beside the output and renamed into place.
#include <minizip/zip.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const char* const kEntryPrefix = "Zelvo/Textures/";

// Relative path and the folder it was found in; a name already taken by an earlier folder is skipped.
typedef std::pair<fs::path, fs::path> SourceFile;

void sourceFiles(const fs::path& root, std::vector<SourceFile>& files) {
  std::error_code ec;
  if (!fs::is_directory(root, ec)) return;
  for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const fs::path relative = it->path().lexically_relative(root);
    const bool taken =
        std::any_of(files.begin(), files.end(), [&](const SourceFile& f) { return f.first == relative; });
    if (!taken) files.push_back(SourceFile(relative, root));
  }
}

bool addEntry(zipFile zip, const std::string& name, const fs::path& source) {
  std::ifstream in(source, std::ios::binary);
  if (!in) return false;
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  zip_fileinfo info = {};
  info.tmz_date.tm_year = 2000;
  info.tmz_date.tm_mday = 1;
  return zipOpenNewFileInZip64(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 9,
                               bytes.size() >= 0xffffffffu) == ZIP_OK &&
         zipWriteInFileInZip(zip, bytes.data(), static_cast<unsigned>(bytes.size())) == ZIP_OK &&
         zipCloseFileInZip(zip) == ZIP_OK;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: packtextures SOURCE_DIR OUTPUT_FILE [MORE_SOURCE_DIRS...]\n");
    return 2;
  }
  const fs::path root = argv[1];
  const fs::path output = argv[2];
  const fs::path partial = output.string() + ".partial";
  std::error_code ec;
  if (output.has_parent_path()) fs::create_directories(output.parent_path(), ec);

  zipFile zip = zipOpen64(partial.c_str(), APPEND_STATUS_CREATE);
  if (zip == nullptr) {
    std::fprintf(stderr, "packtextures: cannot write %s\n", partial.c_str());
    return 1;
  }
  bool ok = true;
  std::vector<SourceFile> files;
  sourceFiles(root, files);
  for (int i = 3; i < argc; ++i) sourceFiles(argv[i], files);
  std::sort(files.begin(), files.end());
  for (const SourceFile& file : files) {
    const std::string name = kEntryPrefix + file.first.generic_string();
    if (!addEntry(zip, name, file.second / file.first)) {
      std::fprintf(stderr, "packtextures: cannot pack %s\n", (file.second / file.first).c_str());
      ok = false;
      break;
    }
  }
  ok = zipClose(zip, nullptr) == ZIP_OK && ok;
  if (ok) fs::rename(partial, output, ec);
  if (!ok || ec) {
    fs::remove(partial, ec);
    std::fprintf(stderr, "packtextures: failed to make %s\n", output.c_str());
    return 1;
  }
  std::printf("packtextures: %zu files into %s\n", files.size(), output.c_str());
  return 0;
}
