// Developer program: one message through the message bridge, headless and without side effects
// (every platform service is a recording double).
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "screens/BurstlyMessageReceiver.h"
#include "game/GameMessages.h"
#include "ScreenManagement/BroadcastManager.h"
#include "ScreenManagement/MessageReceiver.h"
#include "ScreenManagement/ScreenManager.h"
#include "screens/menus/Screen_MainMenu.h"
#include "SharingRig.h"
#include "Text/TextManager.h"
#include "ToolOptions.h"
#include "Utilities/Logger.h"
#include "services/BundleInfo.h"
#include "services/CallLog.h"
#include "services/FixedDevice.h"
#include "services/FixedReachability.h"
#include "services/NetworkManagerReachability.h"
#include "services/RecordingAdClient.h"
#include "services/RecordingAnalytics.h"
#include "services/RecordingGameCenter.h"
#include "services/RecordingLinkOpener.h"
#include "services/RecordingPhotoAlbum.h"
#include "services/RecordingPushClient.h"
#include "shell/HttpTransfers.h"
#include "shell/ZelvoGameViewController.h"

namespace {

using ZelvoPlatform::CallLog;
using ZelvoPlatform::ZelvoGameViewController;

// Goes to stdout for --help and to stderr after an error. The text is kept by hand, so a new
// option in parseOptions, a new step in SharingRig::runStep or a larger links table needs its line
// here as well. --table and --help are looked for only as the first argument.
const char* const kUsage =
    "usage: zelvo_msgbridge [options] ID [key=value ...]\n"
    "       zelvo_msgbridge [options] --open-url LINK\n"
    "       zelvo_msgbridge [--bus ADDRESS] --net [ID [key=value ...]]\n"
    "       zelvo_msgbridge --table\n"
    "\n"
    "Sends message ID (category 16) with the given keys through the shell's message forwarder and\n"
    "bridge, then prints, in order, every call of the recording platform services, every message\n"
    "that reached the screens (\"screen ID key=value ...\") and whether the bridge handled the request.\n"
    "No cloud store and no game database are attached: cloud rows only show their flag. The ad\n"
    "placements are made as at start-up and the ad receiver is registered, so 1041 shows its\n"
    "decision (the main menu counts as loaded). The social rows meet a recording social network and\n"
    "microblog; a post captures a small headless frame, its file goes to a temporary folder, and the\n"
    "post dialog goes into a key window; the end says whether the dialog is up.\n"
    "\n"
    "options:\n"
    "  --table               print the dispatch table: id, name, handled, family, served\n"
    "  --reachability N      network status: 0 none, 1 carrier, 2 Wi-Fi (default 0)\n"
    "  --authenticated       the Game Center player is authenticated\n"
    "  --no-services         no Game Center, analytics or reachability\n"
    "  --openable ADDRESS    the link opener can open ADDRESS (repeatable)\n"
    "  --url N=ADDRESS       address N of the links table (0 URL_SOCIAL_PAGE_RU ... 11 URL_HOME)\n"
    "  --language N          the text language (13 is Russian)\n"
    "  --system-version V    the device's system version (default 6.1)\n"
    "  --vendor-id ID        the device's vendor identifier (default none)\n"
    "  --open-url LINK       hand LINK to the shell as the platform would (no message id needed);\n"
    "                        a saveimage link downloads for real and saves into a recording album\n"
    "  --net                 print NetworkManager's reachability (\"network: STATUS (NAME) state=...\"),\n"
    "                        and answer the message's network questions from it\n"
    "  --bus ADDRESS         the D-Bus address NetworkManager is on (default: the system bus, or\n"
    "                        DBUS_SYSTEM_BUS_ADDRESS when set)\n"
    "  --facebook-logged-in  the social network is logged in\n"
    "  --microblog-logged-in the microblog is logged in\n"
    "  --tweet-sheet         the platform has a tweet sheet (the desktop has none)\n"
    "  --then STEP           after the message, in order (repeatable): login, login-fails,\n"
    "                        logout, expire (the microblog client's outcomes), dismiss (the newest\n"
    "                        alert), not-authorised, post, post-fails (the post dialog's client),\n"
    "                        memory-warning, close-tweet\n"
    "  --help                this text\n";

// NetworkManager answers on a later turn of the bus; a bus that says nothing for this long is
// taken as it stands.
const int kNetworkAnswerWaitMs = 5000;

// The middle value gets its own text because for that row the answer depends on the ID in the
// message. A value without a case of its own reads as "no".
const char* handledText(ZelvoGameViewController::Handled handled) {
  switch (handled) {
    case ZelvoGameViewController::H_Yes:
      return "yes";
    case ZelvoGameViewController::H_OnlyForCloudPrompt:
      return "only for ID 17";
    default:
      return "no";
  }
}

// Works from the static dispatch table alone, so main can call it before a service or controller
// exists. dispatchTable returns the first row and sets count through its reference argument.
void printTable() {
  size_t count = 0;
  const ZelvoGameViewController::DispatchRow* table = ZelvoGameViewController::dispatchTable(count);
  std::printf("%-5s %-36s %-15s %-15s %s\n", "id", "name", "handled", "family", "served");
  for (size_t i = 0; i < count; ++i) {
    const auto& row = table[i];
    // A row with a service is "here" whatever its family. Without one, the family decides:
    // "without action" gives "-", and another family gives "later". strcmp is needed because the
    // family is a C string, where == would compare addresses.
    const char* served = row.service != nullptr                           ? "here"
                         : std::strcmp(row.family, "without action") == 0 ? "-"
                                                                          : "later";
    std::printf("%-5d %-36s %-15s %-15s %s\n", row.id, row.name, handledText(row.handled), row.family,
                served);
  }
}

// Logs the game messages that get as far as the screens. main reads the outcome from it: a request
// seen here was not taken by the bridge.
class ScreenRecorder : public Orvane::MessageReceiver {
public:
  explicit ScreenRecorder(CallLog& log) : MessageReceiver(Zelvo::MSG_CATEGORY_GAME), mLog(log) {}
  // Message 1041 with the property a=b becomes the line "screen 1041 a=b". The return value is
  // false for every message, so the recorder watches without claiming one. The flag is only ever
  // set, so a later message with another id does not clear it.
  bool messageRx(const Orvane::Message& message) override {
    std::string line = "screen " + std::to_string(message.mId);
    for (const auto& entry : message.mProperties) line += " " + entry.first + "=" + entry.second.asString();
    mLog.push_back(line);
    if (message.mId == mRequestId) mRequestSeen = true;
    return false;
  }
  // main puts the requested id here before it sends anything. A message that arrives with a
  // different id is logged but leaves mRequestSeen alone.
  int mRequestId = -1;
  bool mRequestSeen = false;

private:
  CallLog& mLog;
};

// What the command line can change. The pointers are borrowed from main's locals, and main fills
// the first six by position, so their order here must match its braces. Options that touch a
// double act on it at once, while the remaining fields are kept until main has built what they
// apply to.
struct Setup {
  ZelvoPlatform::RecordingLinkOpener* links;
  ZelvoPlatform::FixedReachability* reachability;
  ZelvoPlatform::RecordingGameCenter* gameCenter;
  ZelvoPlatform::FixedDevice* device;
  ZelvoGameViewController::Services* services;
  ZelvoTools::SharingRig* sharing;
  std::vector<std::string> steps = std::vector<std::string>();
  bool withServices = true;
  // Empty means that no link was given, and main then skips handleURL.
  std::string openURL = std::string();
  bool net = false;
  std::string busAddress = std::string();
};

// Accepts the whole int range and leaves narrower limits to the caller. In parseOptions it is part
// of the branch conditions, so a value that is not a number falls through to the "unknown or
// incomplete option" error.
bool isInt(const char* text, int& value) {
  return ZelvoTools::readWhole(text, INT_MIN, INT_MAX, value);
}

// Returns the index of the first non-option argument, or -1 after printing an error.
int parseOptions(int argc, char** argv, Setup& setup) {
  // Starts after the program name and stops at the first argument without two leading dashes. An
  // id of -5 therefore ends the options, and whatever follows the id is read by main as key=value,
  // even if it looks like an option.
  int i = 1;
  for (; i < argc && std::strncmp(argv[i], "--", 2) == 0; ++i) {
    const std::string option = argv[i];
    // Tells only that another argument exists, which makes argv[i + 1] valid to read. Its form is
    // not looked at: "--then --net" stores "--net" as a step.
    const bool hasValue = i + 1 < argc;
    int number = 0;
    if (option == "--authenticated") {
      setup.gameCenter->mAuthenticated = true;
    } else if (option == "--no-services") {
      setup.withServices = false;
    } else if (option == "--reachability" && hasValue && isInt(argv[i + 1], number)) {
      // The condition has already parsed the value into number, so all that is left is to step
      // over it. The string options do both at once with argv[++i].
      setup.reachability->mStatus = number;
      ++i;
    } else if (option == "--language" && hasValue && isInt(argv[i + 1], number)) {
      Orvane::TextManager::mCurrentLanguage = static_cast<Orvane::Language>(number);
      ++i;
    } else if (option == "--openable" && hasValue) {
      setup.links->mOpenable.insert(argv[++i]);
    } else if (option == "--system-version" && hasValue) {
      setup.device->mSystemVersion = argv[++i];
    } else if (option == "--vendor-id" && hasValue) {
      setup.device->mIdentifier = argv[++i];
    } else if (option == "--facebook-logged-in") {
      setup.sharing->mFacebookLoggedIn = true;
    } else if (option == "--microblog-logged-in") {
      // Goes through a setter because the recording microblog is private to the rig, while the
      // other two sharing flags are its public fields.
      setup.sharing->setMicroblogLoggedIn(true);
    } else if (option == "--tweet-sheet") {
      setup.sharing->mTweetSheet = true;
    } else if (option == "--then" && hasValue) {
      setup.steps.push_back(argv[++i]);
    } else if (option == "--net") {
      setup.net = true;
    } else if (option == "--bus" && hasValue) {
      setup.busAddress = argv[++i];
    } else if (option == "--open-url" && hasValue) {
      setup.openURL = argv[++i];
    } else if (option == "--url" && hasValue) {
      const std::string value = argv[++i];
      const size_t equals = value.find('=');
      // The missing '=' must be tested first, since substr up to npos would hand the whole text to
      // isInt. The range test then keeps number a valid index for mAddresses.
      if (equals == std::string::npos || !isInt(value.substr(0, equals).c_str(), number) || number < 0 ||
          number >= ZelvoPlatform::NamedLinks::URL_COUNT) {
        std::fprintf(stderr, "zelvo_msgbridge: --url wants N=ADDRESS with N from 0 to 11\n");
        return -1;
      }
      // Only the first '=' separates, so "3=a=b" stores "a=b" as address 3. It replaces the
      // address main loaded from the build, which is why main fills links before it parses the
      // options.
      setup.services->links.mAddresses[number] = value.substr(equals + 1);
    } else {
      std::fprintf(stderr, "zelvo_msgbridge: unknown or incomplete option %s\n%s", option.c_str(), kUsage);
      return -1;
    }
  }
  // Equals argc when options were all there was, and main takes that as "no message given".
  return i;
}

// The range test guards the array index. A status outside 0 to 2 is printed as "?".
const char* statusName(int status) {
  static const char* const kNames[] = {"none", "carrier", "Wi-Fi"};
  return status >= 0 && status <= 2 ? kNames[status] : "?";
}

// Polls in steps of 5 ms, so 5000 ms allows at most 1000 turns. Only the sleeps are counted, not
// the time spent in runTurn, so the real wait can be somewhat longer. After a timeout the line is
// still printed, with the flags as they are.
void printNetwork(ZelvoPlatform::NetworkManagerReachability& network) {
  network.start();
  for (int waited = 0; !network.answered() && waited < kNetworkAnswerWaitMs; waited += 5) {
    network.runTurn();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  const auto& flags = network.flags();
  const int status = network.internetConnectionStatus();
  std::printf("network: %d (%s) state=%u connectivity=%u type=%s metered=%u\n", status, statusName(status),
              flags.state, flags.connectivity, flags.primaryConnectionType.c_str(), flags.metered);
}

}  // namespace

// Returns 0 when the run is done, 1 when the rig could not be attached and 2 for a usage error.
// The order matters: the doubles exist first, the options adjust them, the services are filled,
// and only then is the controller built from the services.
int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--help") == 0) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (argc > 1 && std::strcmp(argv[1], "--table") == 0) {
    printTable();
    return 0;
  }
  Orvane::Logger::mMinimalSeverityToLog = Orvane::Logger::WARN;
  CallLog log;
  ZelvoPlatform::RecordingLinkOpener links(log);
  ZelvoPlatform::RecordingPushClient push(log);
  ZelvoPlatform::FixedDevice device;
  ZelvoPlatform::RecordingGameCenter gameCenter(log);
  ZelvoPlatform::RecordingAnalytics analytics(log);
  ZelvoPlatform::FixedReachability reachability;
  ZelvoPlatform::BundleInfo bundle = ZelvoPlatform::BundleInfo::fromBuild();
  ZelvoGameViewController::Services services;
  services.links = ZelvoPlatform::NamedLinks::fromBuild();
  ZelvoTools::SharingRig sharing(log);
  Setup setup{&links, &reachability, &gameCenter, &device, &services, &sharing};
  const int first = parseOptions(argc, argv, setup);
  int id = 0;
  if (first < 0) return 2;
  const bool messageGiven = first < argc;
  // An id may be left out only when --open-url or --net gives the program something else to do.
  // Once a first argument is there it must be a number, so "--net abc" is an error while "--net"
  // alone is fine.
  if ((messageGiven || (setup.openURL.empty() && !setup.net)) && (first >= argc || !isInt(argv[first], id))) {
    std::fprintf(stderr, "zelvo_msgbridge: a message id is needed\n%s", kUsage);
    return 2;
  }
  Orvane::PropertyList properties;
  // Without a message first equals argc, so the loop starts past the end and does nothing. The
  // first '=' separates: "a=b=c" gives key "a" and value "b=c", and "a=" gives an empty value.
  // Values are stored as strings, even when they look like numbers.
  for (int i = first + 1; i < argc; ++i) {
    const char* equals = std::strchr(argv[i], '=');
    if (equals == nullptr) {
      std::fprintf(stderr, "zelvo_msgbridge: %s is not key=value\n", argv[i]);
      return 2;
    }
    properties.setValueForKey(std::string(argv[i], static_cast<size_t>(equals - argv[i])),
                              Orvane::Property(std::string(equals + 1)));
  }
  services.linkOpener = &links;
  services.pushClient = &push;
  services.device = &device;
  services.bundleInfo = &bundle;
  // Made after the options because it needs the bus address, and before the controller so that it
  // outlives it. It exists without --net too, but is then never started here.
  ZelvoPlatform::NetworkManagerReachability network(setup.busAddress);
  if (setup.net) printNetwork(network);
  if (setup.withServices) {
    services.gameCenterManager = &gameCenter;
    services.analytics = &analytics;
    // The two clients have different types, so the conditional needs the cast to settle on their
    // common base pointer.
    services.reachability =
        setup.net ? static_cast<ZelvoPlatform::ReachabilityClient*>(&network) : &reachability;
  }
  ZelvoPlatform::RecordingAdClient ads(log);
  ZelvoPlatform::RecordingPhotoAlbum album(log);
  ZelvoPlatform::HttpTransfers transfers;
  services.adClient = &ads;
  services.album = &album;
  // Reads the tweet sheet flag, so it has to come after parseOptions, and before the controller
  // receives the services.
  sharing.addServices(services);
  services.transfers = &transfers;
  ZelvoGameViewController viewController(services);
  viewController.createMessageForwarder();
  viewController.createBurstlyBanners();
  if (!sharing.attach(viewController)) return 1;
  Zelvo::Screen_MainMenu::mFirstLoadWidgets = false;
  // The result is dropped because the call is made for its effect: the receiver has to exist
  // before the message is sent.
  Zelvo::BurstlyMessageReceiver::getInstance();
  ScreenRecorder screen(log);
  // Must be set before the first message goes out, or the recorder could not recognise the
  // request.
  screen.mRequestId = id;
  if (!setup.openURL.empty()) {
    // handleURL runs while the argument is being built, so the calls it logs stand before its own
    // YES or NO line.
    log.push_back(std::string("handleURL: ") + (viewController.handleURL(setup.openURL) ? "YES" : "NO"));
    // Transfers advance only through runTurn, so main drives them until none is running. The
    // message is sent after that, and the loop has no time limit of its own.
    while (transfers.running() > 0) {
      transfers.runTurn();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  if (messageGiven)
    Orvane::BroadcastManager::getInstancePtr()->messageTx(
        Orvane::Message(Zelvo::MSG_CATEGORY_GAME, id, properties));
  // Copied at once, because the update and the steps below may send a message with the same id,
  // which would set the flag without saying anything about this request.
  const bool requestSeen = screen.mRequestSeen;
  // An update of zero length, so that what it completes is logged before the first step's line.
  Orvane::ScreenManager::update(0);
  for (const std::string& step : setup.steps) {
    // An unknown step ends the run before the log is printed, although the steps before it have
    // already been carried out.
    if (!sharing.runStep(step)) {
      std::fprintf(stderr, "zelvo_msgbridge: unknown step %s\n", step.c_str());
      return 2;
    }
  }
  // The log is printed in one go at the end, so the lines keep the order of the calls across all
  // the doubles. The network line went out earlier, directly from printNetwork.
  for (const std::string& line : log) std::printf("%s\n", line.c_str());
  if (messageGiven) std::printf("handled: %s\n", requestSeen ? "no" : "yes");
  sharing.report();
  return 0;
}
