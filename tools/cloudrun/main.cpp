// zelvo_cloudrun: the linked cloud folder headless. A local folder stands for the linked account;
// the file handler is registered ahead of a bundle folder as the shell registers it, and each
// command goes through DropboxResources and the file manager as the game's requests do.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Containers/Callback.h"
#include "DropboxFileHandler.h"
#include "DropboxResources.h"
#include "IO/FileManager.h"
#include "LocalCloudFolder.h"
#include "Utilities/Logger.h"
#include "foundation/FileSystem.h"
#include "foundation/MainThread.h"

namespace {

// Seconds that main waits for an answer. The failure message prints it with no decimals, so a
// fraction would be rounded there.
const double kTimeout = 5.0;

void usage(FILE* out) {
  fprintf(out,
          "usage: zelvo_cloudrun ACCOUNT [--app NAME] [--bundle DIR] [--verbose] COMMAND\n"
          "  ACCOUNT         a local folder standing for the linked account\n"
          "  --app NAME      the application's folder in it (default zelvo)\n"
          "  --bundle DIR    the bundle folder behind the cloud folder (default: none)\n"
          "commands:\n"
          "  list DIR EXT    the folder's names with that extension (DIR relative to the app folder)\n"
          "  read PATH       reads a game path (\"/Zelvo/Data/x.xml\") and prints who served it\n"
          "  exists PATH     asks whether a game path exists and who answered\n"
          "  save SRC DEST   uploads a local file to DEST below the app folder\n");
}

// Takes the cloud session's reports. Only a listing sets done, because the two link reports say
// nothing about the command; main's wait watches this flag beside its own.
class Printer : public DropboxResourcesDelegate {
public:
  void DropboxResourcesInitSuccess(DropboxResources*) override { printf("linked\n"); }
  void DropboxResourcesInitFailOrCancel(DropboxResources*) override { printf("not linked\n"); }
  void DropboxResourcesGotFiles(std::vector<std::string> files, const std::string& directory,
                                const std::string& extension) override {
    printf("listing %s (%s): %zu\n", directory.c_str(), extension.c_str(), files.size());
    for (const std::string& file : files) printf("  %s\n", file.c_str());
    done = true;
  }
  bool done = false;
};

// One callback serves both kinds of file request. invoke receives untyped data, so the read flag
// given at construction must match the request the object is passed to: it alone picks the cast.
// The done flag is held by reference and belongs to main.
class Answer : public Orvane::Callback {
public:
  Answer(bool read, bool& done) : mRead(read), mDone(done) {}
  void invoke(void* data) override {
    if (mRead) {
      auto* params = static_cast<Orvane::FileManager::ReadFileCallbackParameters*>(data);
      printf("read %s: %s by %s from %s, %lu bytes\n", params->path.c_str(),
             params->result == Orvane::FileManager::kReadFound ? "found" : "not found",
             params->handlerName.c_str(), params->actualPath.c_str(), params->length);
      // The buffer of a read ends its life here, after its length has been printed; delete[]
      // accepts null, so a read that found nothing needs no test.
      delete[] params->buffer;
    } else {
      auto* params = static_cast<Orvane::FileManager::FileExistsCallbackParameters*>(data);
      printf("exists %s: %s by %s at %s\n", params->path.c_str(), params->exists ? "yes" : "no",
             params->handlerName.c_str(), params->actualPath.c_str());
    }
    mDone = true;
  }

private:
  bool mRead;
  bool& mDone;
};

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  // Help is recognised only as the first argument. It prints to stdout with status 0, while a call
  // with no arguments prints the same text to stderr with status 2.
  if (args.empty() || args[0] == "--help") {
    usage(args.empty() ? stderr : stdout);
    return args.empty() ? 2 : 0;
  }
  std::string app = "zelvo";
  std::string bundle;
  bool verbose = false;
  const std::string account = args[0];
  size_t at = 1;
  // Options stand between the account and the command; the first argument without "--" ends them.
  // An option that lacks its value falls through to the usage branch like an unknown one.
  for (; at < args.size() && args[at].compare(0, 2, "--") == 0; ++at) {
    if (args[at] == "--verbose") {
      verbose = true;
    } else if ((args[at] == "--app" || args[at] == "--bundle") && at + 1 < args.size()) {
      (args[at] == "--app" ? app : bundle) = args[at + 1];
      ++at;
    } else {
      usage(stderr);
      return 2;
    }
  }
  std::vector<std::string> command(args.begin() + static_cast<long>(at), args.end());
  // The count includes the command word: "read PATH" makes 2, "list DIR EXT" makes 3. An unknown
  // word also gets 3 and is refused by the name test that follows.
  const size_t wanted = command.empty() ? 0 : (command[0] == "read" || command[0] == "exists") ? 2 : 3;
  // wanted == 0 stands first so that command[0] is looked at only when there is a command.
  if (wanted == 0 || command.size() != wanted ||
      (command[0] != "read" && command[0] != "exists" && command[0] != "list" && command[0] != "save")) {
    usage(stderr);
    return 2;
  }
  Orvane::Logger::mMinimalSeverityToLog = verbose ? Orvane::Logger::INFO : Orvane::Logger::ERROR;
  ZelvoPlatform::MainThread::markCurrentThreadAsMain();
  Orvane::FileManager* files = Orvane::FileManager::getInstancePtr();
  if (!bundle.empty()) files->mDefaultHandler->addBasePath(bundle, 0);

  // Declared before resources, which keeps a pointer to it, so that it is destroyed after
  // resources.
  Printer printer;
  DropboxResources::Environment environment;
  environment.session = std::make_shared<LocalCloudFolder>(account);
  environment.bundleIdentifier = app;
  environment.temporaryFolder = ZelvoPlatform::FoundationFolders::temporary();
  DropboxResources resources(nullptr, "", "", &printer, environment);
  resources.verboseLogging = verbose;
  // Checked before the handler is registered, so this early return has nothing to take back.
  if (!resources.isLoggedIn()) {
    fprintf(stderr, "%s is not a folder\n", account.c_str());
    return 1;
  }
  DropboxFileHandler* handler = DropboxFileHandler::getInstancePtr();
  // The handler comes from getInstancePtr, but resources is a local of main. That is why the
  // handler leaves the file manager again before main returns.
  handler->init(&resources);
  handler->mBasePaths = {"Content"};
  handler->mAllowedExtensions = {".png", ".xml", ".editordata", ".ps"};
  handler->mIgnoredFiles = {"/Zelvo/Textures/NO_TEX.png", "/Zelvo/Textures/NO_TEX-HD.png",
                            "/Zelvo/Textures/NO_TEX-Tab.png"};
  handler->mIgnoredFolders = {"/Zelvo/Audio/", "/Zelvo/Curves/", "/Zelvo/Textures/"};
  files->addFileHandler(25, handler);

  bool done = false;
  if (command[0] == "list") {
    resources.getFilesInDirectory(command[1], command[2]);
  } else if (command[0] == "save") {
    resources.saveFile(command[1], command[2]);
    // An upload has no callback here, so the flag is set at once and the wait below does not run
    // to its timeout.
    done = true;
  } else {
    const bool read = command[0] == "read";
    Orvane::SharedPtr<Orvane::Callback> answer(new Answer(read, done));
    if (read) {
      files->readFile(command[1], answer, Orvane::PropertyList(), Orvane::FileManager::PP_ExactName);
    } else {
      files->fileExists(command[1], answer, Orvane::PropertyList(), Orvane::FileManager::PP_ExactName);
    }
  }
  // Answer sets done for read and exists, the printer sets its own flag for list, and save has set
  // done already. Main-thread work runs inside this call, so a request that completes later can
  // still deliver its answer.
  const bool answered = ZelvoPlatform::MainThread::runUntil([&]() { return done || printer.done; }, kTimeout);
  // An upload reports on a later turn.
  ZelvoPlatform::MainThread::runUntil([]() { return false; }, command[0] == "save" ? 0.2 : 0.0);
  // Done ahead of the timeout test so that both ways out unregister the handler while resources
  // still exists.
  files->removeFileHandler(handler);
  if (!answered) {
    fprintf(stderr, "no answer within %.0f s\n", kTimeout);
    return 1;
  }
  // The service reports an upload's end in the log only.
  if (command[0] == "save") printf("upload of %s to %s requested\n", command[1].c_str(), command[2].c_str());
  return 0;
}
