// netrun's transport subcommands: the URL copier, the in-memory downloader and the host
// reachability of the content library.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "EasyReachability.h"
#include "EasyURLCopy.h"
#include "EasyURLDownloader.h"
#include "NSStringMD5.h"
#include "NetRunCommands.h"
#include "foundation/MainThread.h"
#include "foundation/PropertyListSerialization.h"

using ZelvoPlatform::MainThread;
using ZelvoPlatform::PlistValue;
using ZelvoPlatform::URLError;
using ZelvoPlatform::URLResponse;

namespace {

// Both printers use this for their started line, so copy and fetch report a response in the same
// form.
void printResponse(const URLResponse& response) {
  std::printf("started status=%ld length=%lld\n", response.statusCode, response.expectedContentLength);
}

// A null error stands for a body that arrived but could not be turned into the type asked for.
// Only FetchPrinter can pass null here: CopyPrinter is handed a reference and passes its address.
void printError(const URLError* error) {
  if (error)
    std::printf("failed domain=%s code=%d %s\n", error->domain.c_str(), error->code,
                error->description.c_str());
  else
    std::printf("failed: the body does not decode as asked\n");
}

// Prints a progress line at each further tenth.
class ProgressLine {
public:
  // Cuts the fraction down to whole tenths and prints only when that number rises: 0.37 gives 3
  // and prints, 0.39 gives 3 again and stays silent, 0.52 gives 5 and prints one line although 4
  // never came. A fraction that falls back prints nothing.
  void update(float fraction) {
    const int tenth = static_cast<int>(fraction * 10);
    if (tenth <= mPrinted) return;
    mPrinted = tenth;
    std::printf("progress %.2f\n", fraction);
  }

private:
  // Starts below 0 so that a first fraction under 0.1, whose tenth is 0, still gets its line.
  int mPrinted = -1;
};

// Turns the copier's calls into printed lines and an exit status. Only completion and failure set
// mResult; the started and progress calls leave the wait going.
class CopyPrinter : public EasyURLCopyNotifyProtocol {
public:
  void downloadForURLStartedWithResponse(const std::string&, const std::string&, const URLResponse& response,
                                         int) override {
    printResponse(response);
  }
  void downloadForURLHasCompletedPercent(const std::string&, const std::string&, float fraction,
                                         int) override {
    mProgress.update(fraction);
  }
  void downloadForURLCompleteWithObject(const std::string&, const std::string& dstURL,
                                        const std::vector<uint8_t>& data, int) override {
    // Size and MD5 come from the data handed to the delegate; the written file is not read back.
    std::printf("complete bytes=%zu md5=%s file=%s\n", data.size(), NSDataAsMD5(data).c_str(),
                dstURL.c_str());
    mResult = 0;
  }
  void downloadForURLFailedWithError(const std::string&, const std::string&, const URLError& error,
                                     int) override {
    printError(&error);
    mResult = 1;
  }
  // Negative while the copy is pending, then the exit status. waitFor watches this very field, so
  // a final call must set it to 0 or more to end the wait.
  int mResult = -1;

private:
  ProgressLine mProgress;
};

// The fetch counterpart of CopyPrinter: same result rule, but the finished object can be of
// several kinds and the error may be null.
class FetchPrinter : public EasyURLDownloaderNotifyProtocol {
public:
  void downloadForURLStartedWithResponse(const std::string&, const URLResponse& response, int) override {
    printResponse(response);
  }
  void downloadForURLHasCompletedPercent(const std::string&, float fraction, int) override {
    mProgress.update(fraction);
  }
  void downloadForURLCompleteWithObject(const std::string&, const PlistValue& object, int) override {
    // The order matters: an object that holds no image gives a null pointer and falls through to
    // the data test, and whatever is neither is written as JSON.
    if (std::shared_ptr<Image> image = object.objectAs<Image>(Image::kKind))
      std::printf("complete image %dx%d\n", image->width, image->height);
    else if (object.type() == PlistValue::PV_Data)
      std::printf("complete bytes=%zu md5=%s\n", object.asData().size(),
                  NSDataAsMD5(object.asData()).c_str());
    else
      std::printf("complete property list %s\n", ZelvoPlatform::writeJSON(object).c_str());
    mResult = 0;
  }
  void downloadForURLFailedWithError(const std::string&, const URLError* error, int) override {
    printError(error);
    mResult = 1;
  }
  int mResult = -1;

private:
  ProgressLine mProgress;
};

// Runs the main thread's calls until the delegate has its result (a custom download has none).
int waitFor(const int& result, const char* what) {
  // The result is taken by reference because the delegate changes it while runUntil is running; a
  // copy would stay at -1 until the timeout. A timeout counts as a failure, status 1.
  if (!MainThread::runUntil([&result] { return result >= 0; }, NetRun::gTimeoutSeconds)) {
    std::printf("%s: nothing within %.0f s\n", what, NetRun::gTimeoutSeconds);
    return 1;
  }
  return result;
}

}  // namespace

namespace NetRun {

int copy(const Arguments& arguments) {
  if (arguments.size() < 2 || arguments.size() > 3 ||
      (arguments.size() == 3 && arguments[2] != "--no-cache")) {
    std::fprintf(stderr, "zelvo_netrun: copy URL FILE [--no-cache]\n");
    return 2;
  }
  // The copier writes into a file that exists, as the asset downloader makes it; one made here
  // goes again when the copy fails.
  const bool existed = access(arguments[1].c_str(), F_OK) == 0;
  // Without O_TRUNC a file already there keeps its bytes at this point. The descriptor is closed
  // at once, since only the file's existence is wanted; a failed open leaves it negative, which
  // also rules out the unlink below.
  const int file = open(arguments[1].c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (file >= 0) close(file);
  // A file URL names an absolute path.
  std::string path = arguments[1];
  char folder[4096];
  if (path[0] != '/' && getcwd(folder, sizeof folder)) path = std::string(folder) + "/" + path;
  std::shared_ptr<CopyPrinter> printer = std::make_shared<CopyPrinter>();
  // The last argument is true only for --no-cache, as the check at the top turned away any other
  // third argument.
  EasyURLCopy::sharedCopier()->startDownloading(arguments[0], "file://" + path, printer,
                                                arguments.size() == 3);
  const int result = waitFor(printer->mResult, "copy");
  // Removes only a file that this call created, after a timeout as well as after a reported error;
  // a file that was there before stays.
  if (result != 0 && !existed && file >= 0) unlink(path.c_str());
  return result;
}

int fetch(const Arguments& arguments) {
  struct NamedType {
    const char* name;
    const char* type;
  };
  static const NamedType kTypes[] = {{"data", kEasyURLDownloadTypeData},
                                     {"image", kEasyURLDownloadTypeImage},
                                     {"dictionary", kEasyURLDownloadTypeDictionary},
                                     {"array", kEasyURLDownloadTypeArray},
                                     {"custom", "CUSTOM"}};
  // Stays null for a wrong argument count, another option than --type or a name not in the table,
  // so one test below catches all the usage errors.
  const char* type = nullptr;
  if (arguments.size() == 1) type = kEasyURLDownloadTypeData;
  if (arguments.size() == 3 && arguments[1] == "--type")
    for (const NamedType& named : kTypes)
      if (arguments[2] == named.name) type = named.type;
  if (!type) {
    std::fprintf(stderr, "zelvo_netrun: fetch URL [--type data|image|dictionary|array|custom]\n");
    return 2;
  }
  std::shared_ptr<FetchPrinter> printer = std::make_shared<FetchPrinter>();
  EasyURLDownloader::sharedDownloader()->startDownloading(arguments[0], printer, type);
  // Compares the characters, as type is a plain C string. This case must come before waitFor,
  // which would otherwise sit out the whole timeout.
  if (std::strcmp(type, "CUSTOM") == 0) {
    // Nothing completes a custom download: wait for the queue to empty.
    MainThread::runUntil([] { return !EasyURLDownloader::sharedDownloader()->isOperating(); },
                         NetRun::gTimeoutSeconds);
    std::printf("custom download ended\n");
    return 0;
  }
  return waitFor(printer->mResult, "fetch");
}

int reach(const Arguments& arguments) {
  if (arguments.size() != 1) {
    std::fprintf(stderr, "zelvo_netrun: reach HOST\n");
    return 2;
  }
  EasyReachability* reachability = EasyReachability::sharedReachability();
  const int status = reachability->remoteHostStatusForHostName(arguments[0]);
  std::printf("remoteHostStatus=%d\n", status);
  std::printf("isHostReachable=%s\n", reachability->isHostReachable(arguments[0]) ? "yes" : "no");
  std::printf("internetConnectionStatus=%d\n", reachability->internetConnectionStatus());
  std::printf("localWiFiConnectionStatus=%d\n", reachability->localWiFiConnectionStatus());
  // Only the first query decides the exit status: 0 there means failure, any other value success.
  // The other three answers are just printed.
  return status == 0 ? 1 : 0;
}

}  // namespace NetRun
