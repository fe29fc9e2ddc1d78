/*
 * Serves level files from a local folder to the engine's file manager and stores the editors'
 * uploads there. Requests go through placeOf, which maps a path to a local file or refuses it.
 * fileExists and readFile then report success and invoke the callback before they return, or hand
 * the request on through the manager's fail calls. upload maps its destination the same way and
 * judges the outcome by comparing the two files.
 */
#include "shell/StandInCloudFolder.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "LocalCloudFolder.h"
#include "Utilities/Logger.h"
#include "Utilities/StringHelper.h"

namespace {

const char* const kTag = "ZDL";
const char* const kServedFolder = "/Zelvo/Levels/";
const char* const kServedExtensions[] = {".xml", ".editordata"};
// The editors' destinations start with the base path the linked folder uses.
const char* const kBasePath = "/Content";

// The folder's closing slash is part of the test, so "/Zelvo/LevelsOld/a.xml" does not pass.
bool served(const std::string& path) {
  if (path.compare(0, std::string(kServedFolder).size(), kServedFolder) != 0) return false;
  const std::string extension = Orvane::StringHelper::getExtension(path);
  for (const char* allowed : kServedExtensions)
    if (extension == allowed) return true;
  return false;
}

bool sameContent(const std::string& a, const std::string& b) {
  std::error_code error;
  const auto size = std::filesystem::file_size(a, error);
  // The sizes must match before the bytes are compared, because std::equal is given no end for the
  // second file. A file over kMaxServedBytes counts as different, so its upload reports failure.
  if (error || size != std::filesystem::file_size(b, error) || error ||
      size > static_cast<std::uintmax_t>(StandInCloudFolder::kMaxServedBytes))
    return false;
  std::ifstream first(a, std::ios::binary), second(b, std::ios::binary);
  return first && second &&
         std::equal(std::istreambuf_iterator<char>(first), std::istreambuf_iterator<char>(),
                    std::istreambuf_iterator<char>(second));
}

}  // namespace

StandInCloudFolder::StandInCloudFolder(const std::string& folder)
    : mRoot(folder), mFolder(std::make_shared<LocalCloudFolder>(folder)) {
  mFolder->setReceiver(this);
}

StandInCloudFolder::~StandInCloudFolder() {
  // The folder is held by a shared pointer and may have other holders; it must not keep a pointer
  // to a destroyed receiver.
  mFolder->setReceiver(nullptr);
}

// local is set only on true. "/Zelvo/Levels/../a.xml" becomes "/Zelvo/a.xml", which served
// refuses; a relative "../a.xml" keeps its dots and is refused by the loop.
bool StandInCloudFolder::placeOf(const std::string& path, std::string& local) const {
  // The folder it names is judged after its dots are gone, and none may climb.
  const std::filesystem::path normal = std::filesystem::path(path).lexically_normal();
  for (const auto& part : normal)
    if (part == "..") return false;
  std::filesystem::path place;
  if (!served(normal.string()) || !mFolder->resolve(kBasePath + normal.string(), place)) return false;
  local = place.string();
  return true;
}

void StandInCloudFolder::fileExists(const std::string& path, Orvane::SharedPtr<Orvane::Callback> callback,
                                    const Orvane::PropertyList& userData) {
  Orvane::FileManager* files = Orvane::FileManager::getInstancePtr();
  std::string local;
  std::error_code error;
  if (!placeOf(path, local) || !std::filesystem::is_regular_file(local, error)) {
    files->_existFail(path, this, callback, userData);
    return;
  }
  files->_existSuccess(path, this);
  // params lives on the stack and points at the caller's userData, so it is good only during the
  // invoke.
  Orvane::FileManager::FileExistsCallbackParameters params = {path, true, local, getName(), &userData};
  if (callback) callback->invoke(&params);
}

// A saved file that cannot be read whole is passed on: the bundle's level still loads.
void StandInCloudFolder::readFile(const std::string& path, Orvane::SharedPtr<Orvane::Callback> callback,
                                  const Orvane::PropertyList& userData) {
  Orvane::FileManager* files = Orvane::FileManager::getInstancePtr();
  std::string local;
  std::error_code error;
  if (!placeOf(path, local) || !std::filesystem::is_regular_file(local, error)) {
    files->_readFail(path, this, callback, userData);
    return;
  }
  FILE* file = std::fopen(local.c_str(), "rb");
  long length = -1;
  if (file != nullptr && std::fseek(file, 0, SEEK_END) == 0) length = std::ftell(file);
  char* buffer = nullptr;
  // A failed open, seek or ftell leaves length at -1 and is refused here. An empty file passes:
  // its buffer holds just the terminator.
  bool read = length >= 0 && length <= kMaxServedBytes;
  if (read) {
    buffer = new char[static_cast<size_t>(length) + 1];
    read = std::fseek(file, 0, SEEK_SET) == 0 &&
           std::fread(buffer, 1, static_cast<size_t>(length), file) == static_cast<size_t>(length);
  }
  if (file != nullptr) std::fclose(file);
  if (!read) {
    delete[] buffer;
    Orvane::Logger::printf(kTag, Orvane::Logger::ERROR, "saved file %s cannot be read; the shipped one is used\n",
                           local.c_str());
    files->_readFail(path, this, callback, userData);
    return;
  }
  // The extra byte lets the buffer be read as a C string; the length passed on leaves it out.
  buffer[length] = '\0';
  files->_readSuccess(path, this);
  Orvane::FileManager::ReadFileCallbackParameters params = {Orvane::FileManager::kReadFound,
                                                            path,
                                                            buffer,
                                                            static_cast<unsigned long>(length),
                                                            local,
                                                            getName(),
                                                            &userData};
  if (callback) {
    // The buffer is the callback's from here on; with no callback it is freed below.
    callback->invoke(&params);
  } else {
    delete[] buffer;
  }
}

bool StandInCloudFolder::upload(const std::string& source, const std::string& dest) {
  // dest has no leading slash: "Content/Zelvo/Levels/a.xml" gains one, and with the base's 8
  // characters taken off placeOf sees "/Zelvo/Levels/a.xml".
  const std::string servicePath = "/" + dest;
  const std::string base = std::string(kBasePath) + "/";
  std::string local;
  if (servicePath.compare(0, base.size(), base) != 0 ||
      !placeOf(servicePath.substr(std::string(kBasePath).size()), local)) {
    Orvane::Logger::printf(kTag, Orvane::Logger::ERROR, "%s is no level file: not uploaded\n", dest.c_str());
    return false;
  }
  // The folder is made with the first upload, as a linked account's exists before any.
  std::error_code made;
  std::filesystem::create_directories(mRoot, made);
  const size_t slash = servicePath.find_last_of('/');
  // Split at the last slash, the example gives the name "a.xml" and the folder
  // "/Content/Zelvo/Levels".
  mFolder->uploadFile(servicePath.substr(slash + 1), servicePath.substr(0, slash), source);
  // An older copy left in place by a failed upload is no success.
  return sameContent(source, local);
}

// The failure is only logged here; upload learns of it from the comparison of the files.
void StandInCloudFolder::uploadFileFailed(const CloudFolderClient::Error& error) {
  Orvane::Logger::printf(kTag, Orvane::Logger::ERROR, "upload to %s failed: %s\n", error.path.c_str(),
                         error.description.c_str());
}
