// The linked cloud folder of a developer build: the link's reports, the file handler that lets
// the folder's files shadow the bundle's, and the editor's listing, upload, reload and unlink
// requests. Without a linked folder object every request does nothing with it.
#include <algorithm>

#include "DropboxFileHandler.h"
#include "DropboxResources.h"
#include "game/GameMessages.h"
#include "Graphics/Textures/TextureManager.h"
#include "IO/FileManager.h"
#include "Utilities/Logger.h"
#include "Utilities/StringHelper.h"
#include "foundation/FileSystem.h"
#include "shell/StartupFiles.h"
#include "shell/ZelvoGameViewController.h"

namespace ZelvoPlatform {

namespace {

const char* const kTag = "ZDL";
const int kCloudFolderHandlerPriority = 25;
const char* const kCloudBasePath = "Content";
// Below the player's data folder.
const char* const kStandInFolder = "CloudFolder";
// This list has two uses: the file handler receives it as its allowed extensions, and
// listDeveloperFiles checks the requested extension against it.
const char* const kAllowedExtensions[] = {".png", ".xml", ".editordata", ".ps"};
const char* const kIgnoredFiles[] = {"/Zelvo/Textures/NO_TEX.png", "/Zelvo/Textures/NO_TEX-HD.png",
                                     "/Zelvo/Textures/NO_TEX-Tab.png"};
const char* const kIgnoredFolders[] = {"/Zelvo/Audio/", "/Zelvo/Curves/", "/Zelvo/Textures/"};

std::string textFor(const Orvane::Message& message, const char* key) {
  const Orvane::Property* value = message.mProperties.getValueForKey(key);
  return value != nullptr ? value->asString() : std::string();
}

}  // namespace

typedef ZelvoGameViewController VC;

// Linked at an earlier launch, the folder reports success before this returns.
void VC::linkCloudFolder() {
  // A second call does nothing while the link object exists, so the folder is not linked twice.
  if (!mServices.cloudFolder || dropboxResource) return;
  DropboxResources::Environment environment;
  environment.session = mServices.cloudFolder;
  environment.bundleIdentifier = mServices.settings.bundleIdentifier;
  environment.temporaryFolder = FoundationFolders::temporary();
  dropboxResource = std::make_unique<DropboxResources>(
      this, mServices.settings.cloudFolderAppKey, mServices.settings.cloudFolderAppSecret, this, environment);
  // No separator is put between the two parts, so kTweakablesFile has to bring its own.
  dropboxResource->setTweakerFilePath(std::string(kCloudBasePath) + kTweakablesFile);
}

// Prepares the shared file handler and lets start-up go on. It works from its argument and not
// from dropboxResource, which may still be unset when the report arrives during construction. The
// handler is not registered here: shouldAddDropboxHandler only records that addCloudFolderHandler
// may do so.
void VC::DropboxResourcesInitSuccess(DropboxResources* resources) {
  DropboxFileHandler* handler = DropboxFileHandler::getInstancePtr();
  handler->init(resources);
  // A link made again after an unlink must not try the folder twice.
  if (std::find(handler->mBasePaths.begin(), handler->mBasePaths.end(), kCloudBasePath) ==
      handler->mBasePaths.end())
    handler->mBasePaths.push_back(kCloudBasePath);
  handler->mAllowedExtensions.insert(std::begin(kAllowedExtensions), std::end(kAllowedExtensions));
  handler->mIgnoredFiles.insert(std::begin(kIgnoredFiles), std::end(kIgnoredFiles));
  handler->mIgnoredFolders.insert(std::begin(kIgnoredFolders), std::end(kIgnoredFolders));
  shouldAddDropboxHandler = true;
  dropboxInitComplete = true;
  bootingUp = false;
  startAnimation();
}

// Start-up goes on just as after a success, but shouldAddDropboxHandler is not set, so a failed or
// cancelled link does not hold up the game or register the handler.
void VC::DropboxResourcesInitFailOrCancel(DropboxResources* /*resources*/) {
  dropboxInitComplete = true;
  bootingUp = false;
  startAnimation();
}

void VC::addCloudFolderHandler() {
  if (!mServices.cloudFolder && !standInCloudFolder && !mStartup.libraryFolder.empty()) {
    standInCloudFolder = std::make_unique<StandInCloudFolder>(mStartup.libraryFolder + "/" + kStandInFolder);
    Orvane::FileManager::getInstancePtr()->addFileHandler(kCloudFolderHandlerPriority, standInCloudFolder.get());
  }
  if (!shouldAddDropboxHandler) return;
  Orvane::FileManager::getInstancePtr()->addFileHandler(kCloudFolderHandlerPriority,
                                                        DropboxFileHandler::getInstancePtr());
  cloudFolderHandlerAdded = true;
}

// The folder answers later when it is asked; otherwise the bundle answers at once.
void VC::listDeveloperFiles(const Orvane::Message& message) {
  const std::string dir = textFor(message, Zelvo::KEY_DIR);
  const std::string extension = textFor(message, Zelvo::KEY_EXTENSION);
  bool served = false;
  // An extension is served when it is contained in an allowed one, so "png" matches ".png" without
  // its dot.
  for (const std::string& allowed : DropboxFileHandler::getInstancePtr()->mAllowedExtensions)
    served = served || Orvane::StringHelper::stringContains(allowed, extension);
  if (served && dropboxResource) {
    dropboxResource->getFilesInDirectory(dir, extension);
  } else {
    // Goes through the same callback with no cloud files, so the request is answered even when the
    // extension is not served or no folder is linked.
    DropboxResourcesGotFiles(std::vector<std::string>(), dir, extension);
  }
}

void VC::saveDeveloperFile(const Orvane::Message& message) {
  if (dropboxResource) {
    dropboxResource->saveFile(textFor(message, Zelvo::KEY_SRC), textFor(message, Zelvo::KEY_DEST));
  } else if (standInCloudFolder) {
    standInCloudFolder->upload(textFor(message, Zelvo::KEY_SRC), textFor(message, Zelvo::KEY_DEST));
  }
}

// The link's cache is invalidated before the texture manager is told. That second step also runs
// without a linked folder.
void VC::reloadDeveloperFiles(const Orvane::Message& /*message*/) {
  if (dropboxResource) dropboxResource->invalidateCache();
  Orvane::TextureManager::getManager()->memoryWarning(false);
}

// Answers 1 only when the link object exists and is logged in. The object outlives an unlink, so
// its existence alone would not be enough.
void VC::queryDeveloperLink(const Orvane::Message& /*message*/) {
  Orvane::PropertyList answerList;
  answerList.setValueForKey(Zelvo::KEY_LOGGED_IN,
                            Orvane::Property(dropboxResource && dropboxResource->isLoggedIn() ? 1 : 0));
  answer(Zelvo::MSG_DEV_LINK_STATE, answerList);
}

void VC::unlinkDeveloperFolder(const Orvane::Message& /*message*/) {
  if (!dropboxResource) return;
  dropboxResource->logOut();
  Orvane::FileManager::getInstancePtr()->removeFileHandler(DropboxFileHandler::getInstancePtr());
  cloudFolderHandlerAdded = false;
  Orvane::Logger::printf(kTag, Orvane::Logger::INFO, "cloud folder unlinked\n");
}

}  // namespace ZelvoPlatform
