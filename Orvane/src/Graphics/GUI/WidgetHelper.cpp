// The chain of a layout request: every file is read once to find its base, then again, deepest base
// first, to be built into the request's manager.
#include "Graphics/GUI/WidgetHelper.h"

#include <libxml/parser.h>

#include <cstdio>

#include "Graphics/GUI/Widget.h"
#include "IO/FileManager.h"
#include "IO/PlatformManager.h"
#include "IO/XML.h"
#include "Utilities/Logger.h"

namespace Orvane {

namespace {

// The requested file name travels under this key in the user data of each read, which is how a
// completion finds its request in mCallbackMap.
const char* const kRequestKey = "WidgetFile";
const char* const kRootName = "Widgets";

typedef std::map<std::string, WidgetHelper::LoadPassThroughParams> LoadMap;

std::string stripped(const std::string& name) {
  // Names are compared in this form because a path that was read may carry a platform tag that the
  // name written in a layout lacks.
  return PlatformManager::getInstancePtr()->stripPlatformSpecificFilename(name);
}

// The base file the buffer names; empty when it names none or is no layout.
std::string baseLayoutOf(char* buffer, unsigned long length, const std::string& path) {
  xmlDoc* doc = nullptr;
  xmlNode* root = XML::loadDocMemory(buffer, length, kRootName, doc, path);
  if (root == nullptr) return std::string();
  std::string base = WidgetHelper::_parseString(root, "baseLayoutFile");
  xmlFreeDoc(doc);
  return base;
}

}  // namespace

std::map<std::string, WidgetHelper::LoadPassThroughParams> WidgetHelper::mCallbackMap;
std::string WidgetHelper::texturePath;

void WidgetHelper::loadWidgetsXML(const std::string& fileName, WidgetManager* manager,
                                  SharedPtr<Callback> callback) {
  // A request for a file that is still loading is dropped, and its callback is not invoked.
  if (mCallbackMap.count(fileName) != 0) {
    Logger::printf("Orvane", Logger::WARN, "Already trying to load widget file: %s\n", fileName.c_str());
    return;
  }
  // The entry is filled in before the read starts, because the completion finds the request
  // through it. References into a std::map stay valid while other requests are added.
  LoadPassThroughParams& load = mCallbackMap[fileName];
  load.manager = manager;
  load.callback = callback;
  load.userData.setValueForKey(kRequestKey, Property(fileName));
  // Platform variants are tried only for the requested file. The later reads use exact names, so
  // the second pass opens the same paths that the first one recorded.
  _readNext(fileName, load, &WidgetHelper::_recurseFileReadCallback, FileManager::PP_TryPlatformTags);
}

void WidgetHelper::_readNext(const std::string& name, LoadPassThroughParams& load,
                             Callback::Function completion, int policy) {
  FileManager::getInstancePtr()->readFile(name, SharedPtr<Callback>(new Callback(completion)), load.userData,
                                          static_cast<FileManager::PlatformPolicy>(policy));
}

LoadMap::iterator WidgetHelper::_findLoad(const PropertyList* userData) {
  // The end iterator covers missing user data, a missing key and a request that is no longer in
  // the map; both completions then only free their buffer.
  if (userData == nullptr) return mCallbackMap.end();
  const Property* key = userData->getValueForKey(kRequestKey);
  if (key == nullptr) return mCallbackMap.end();
  return mCallbackMap.find(key->asString());
}

bool WidgetHelper::_chainEndsAt(const std::string& base, const LoadPassThroughParams& load) {
  // The list already holds the file that named this base. When a.xml names b.xml and b.xml names
  // a.xml, the list is a, b and the second a.xml matches, so the chain stops there. The files
  // gathered so far are still built.
  if (static_cast<int>(load.mFilesToRead.size()) >= MAX_CHAIN_FILES) {
    Logger::printf("Orvane", Logger::ERROR, "Layout chain passes %d files at %s; base not read\n",
                   MAX_CHAIN_FILES, base.c_str());
    return true;
  }
  const std::string name = stripped(base);
  for (const std::string& file : load.mFilesToRead) {
    if (stripped(file) != name) continue;
    Logger::printf("Orvane", Logger::ERROR, "Layout chain comes back to %s; base not read\n", base.c_str());
    return true;
  }
  return false;
}

void WidgetHelper::_recurseFileReadCallback(void* data) {
  FileManager::ReadFileCallbackParameters* read = static_cast<FileManager::ReadFileCallbackParameters*>(data);
  const LoadMap::iterator found = _findLoad(read->userData);
  std::string base;
  if (read->result == FileManager::kReadFound) base = baseLayoutOf(read->buffer, read->length, read->path);
  // The completion owns the buffer, so it is freed before the early return below, and only after
  // the base name has been copied out of it.
  delete[] read->buffer;
  read->buffer = nullptr;
  if (found == mCallbackMap.end()) return;
  LoadPassThroughParams& load = found->second;
  // Recorded even when the read failed, so the second pass always has at least this file to try
  // and can report the result.
  load.mFilesToRead.push_back(read->path);
  if (!base.empty() && !_chainEndsAt(base, load)) {
    _readNext(base, load, &WidgetHelper::_recurseFileReadCallback, FileManager::PP_ExactName);
    return;
  }
  // The deepest base is at the back. If menu names common and common names root, the list is menu,
  // common, root, and the files are built as root, common, menu. The name is copied because
  // pop_back destroys the element.
  const std::string next = load.mFilesToRead.back();
  load.mFilesToRead.pop_back();
  _readNext(next, load, &WidgetHelper::_fileReadCallback, FileManager::PP_ExactName);
}

void WidgetHelper::_fileReadCallback(void* data) {
  FileManager::ReadFileCallbackParameters* read = static_cast<FileManager::ReadFileCallbackParameters*>(data);
  const LoadMap::iterator found = _findLoad(read->userData);
  if (found == mCallbackMap.end()) {
    delete[] read->buffer;
    read->buffer = nullptr;
    return;
  }
  LoadPassThroughParams& load = found->second;
  // The result describes this file alone. The requested file is built last, so its outcome is the
  // one that reaches the callback.
  int result = LR_UNREADABLE;
  if (read->result == FileManager::kReadFound) {
    xmlDoc* doc = nullptr;
    xmlNode* root = XML::loadDocMemory(read->buffer, read->length, kRootName, doc, read->path);
    result = LR_NOT_A_LAYOUT;
    if (root != nullptr) {
      // The nodes belong to the document, so building has to finish before the document is freed.
      _buildFile(root, load);
      xmlFreeDoc(doc);
      result = LR_BUILT;
    }
  }
  delete[] read->buffer;
  read->buffer = nullptr;
  if (load.mFilesToRead.empty()) {
    // _complete erases the entry that load refers to, so nothing may use load afterwards.
    _complete(found, result);
    return;
  }
  const std::string next = load.mFilesToRead.back();
  load.mFilesToRead.pop_back();
  _readNext(next, load, &WidgetHelper::_fileReadCallback, FileManager::PP_ExactName);
}

void WidgetHelper::_complete(LoadMap::iterator load, int result) {
  // The entry stays while the callback runs, so a request for the same file from inside it is refused.
  SharedPtr<Callback> callback = load->second.callback;
  // The callback gets the address of a local, valid only during the call.
  if (callback) callback->invoke(&result);
  _clearPrototypes(load->second.mPrototypes);
  mCallbackMap.erase(load);
}

void WidgetHelper::_clearPrototypes(PrototypeMap& prototypes) {
  // The map owns its prototypes, and they last for the whole request, across every file of the
  // chain.
  for (PrototypeMap::iterator it = prototypes.begin(); it != prototypes.end(); ++it) delete it->second;
  prototypes.clear();
}

}  // namespace Orvane
