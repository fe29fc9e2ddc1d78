/*
 * Follows NetworkManager over D-Bus and turns its properties into a reachability status. start
 * opens the bus, subscribes to two signals and asks for the properties; from then on runTurn
 * drives everything, since the handlers run inside sd_bus_process. Answers and signals update
 * mFlags, and report passes the old and new status to the observer. mOwner holds the bus name of
 * the current NetworkManager and decides whose change signals count. Failures go through
 * unreachable, which resets that state and reports too.
 */
#include "services/NetworkManagerReachability.h"

#include <systemd/sd-bus.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "Utilities/Logger.h"

namespace ZelvoPlatform {

namespace {

const char* const kTag = "SVC";
const char* const kService = "org.freedesktop.NetworkManager";
const char* const kPath = "/org/freedesktop/NetworkManager";
const char* const kPropertiesInterface = "org.freedesktop.DBus.Properties";
const char* const kBusDriver = "org.freedesktop.DBus";
// The match names no sender, so onPropertiesChanged has to compare the sender with mOwner itself.
const char* const kPropertiesChangedMatch =
    "type='signal',path='/org/freedesktop/NetworkManager',interface='org.freedesktop.DBus.Properties',"
    "member='PropertiesChanged',arg0='org.freedesktop.NetworkManager'";
const char* const kOwnerChangedMatch =
    "type='signal',sender='org.freedesktop.DBus',path='/org/freedesktop/"
    "DBus',interface='org.freedesktop.DBus',"
    "member='NameOwnerChanged',arg0='org.freedesktop.NetworkManager'";
// Five seconds; after that sd-bus hands onProperties an error reply instead of an answer.
const uint64_t kCallTimeoutMicroseconds = 5000000;
// A flood of signals is worked off over several turns rather than holding up a frame.
const int kMessagesPerTurn = 32;
const char* const kTypeProperty = "PrimaryConnectionType";

typedef NetworkManagerReachability::NetworkFlags NetworkFlags;

// Ties a property name to the flag it fills, so another unsigned property needs just one more row
// in the table; isWatched and readProperty both walk it.
struct NumberProperty {
  const char* name;
  uint32_t NetworkFlags::*field;
};
const NumberProperty kNumberProperties[] = {
    {"State", &NetworkFlags::state},
    {"Connectivity", &NetworkFlags::connectivity},
    {"Metered", &NetworkFlags::metered},
};

bool isWatched(const char* name) {
  if (std::strcmp(name, kTypeProperty) == 0) return true;
  for (const NumberProperty& property : kNumberProperties)
    if (std::strcmp(name, property.name) == 0) return true;
  return false;
}

// One dictionary entry's value: 1 when it was one of ours, 0 when skipped, negative when unreadable.
// A watched name with a value of another type is not trusted and skipped.
int readProperty(sd_bus_message* message, const char* name, NetworkFlags& flags) {
  char type = 0;
  const char* contents = nullptr;
  // Peeking leaves the read position alone, so the value can still be read or skipped below.
  int r = sd_bus_message_peek_type(message, &type, &contents);
  if (r < 0) return r;
  if (type != SD_BUS_TYPE_VARIANT || contents == nullptr) return -EBADMSG;
  if (std::strcmp(contents, "u") == 0) {
    for (const NumberProperty& property : kNumberProperties) {
      if (std::strcmp(name, property.name) != 0) continue;
      r = sd_bus_message_read(message, "v", "u", &(flags.*property.field));
      return r < 0 ? r : 1;
    }
  } else if (std::strcmp(contents, "s") == 0 && std::strcmp(name, kTypeProperty) == 0) {
    const char* text = nullptr;
    r = sd_bus_message_read(message, "v", "s", &text);
    if (r < 0) return r;
    // The text points into the message, so it is copied before the message goes away.
    flags.primaryConnectionType = text;
    return 1;
  }
  // The value must be consumed even when unwanted: leaving the dictionary entry fails while
  // something in it is unread.
  r = sd_bus_message_skip(message, "v");
  return r < 0 ? r : 0;
}

// An a{sv} of NetworkManager's properties into flags: 1 when one of ours was in it.
int readProperties(sd_bus_message* message, NetworkFlags& flags) {
  int r = sd_bus_message_enter_container(message, SD_BUS_TYPE_ARRAY, "{sv}");
  if (r < 0) return r;
  bool ours = false;
  // Entering gives 0 at the end of the array and a negative number on error, which the check after
  // the loop tells apart.
  while ((r = sd_bus_message_enter_container(message, SD_BUS_TYPE_DICT_ENTRY, "sv")) > 0) {
    const char* name = nullptr;
    r = sd_bus_message_read(message, "s", &name);
    if (r < 0) return r;
    r = readProperty(message, name, flags);
    if (r < 0) return r;
    ours = ours || r > 0;
    r = sd_bus_message_exit_container(message);
    if (r < 0) return r;
  }
  if (r < 0) return r;
  r = sd_bus_message_exit_container(message);
  return r < 0 ? r : ours ? 1 : 0;
}

// The names a signal says must be asked for again: 1 when one of ours is among them.
int readInvalidated(sd_bus_message* message) {
  int r = sd_bus_message_enter_container(message, SD_BUS_TYPE_ARRAY, "s");
  if (r < 0) return r;
  bool ours = false;
  // The loop reads on after a match, because the array can be left only once it is fully read.
  const char* name = nullptr;
  while ((r = sd_bus_message_read(message, "s", &name)) > 0) ours = ours || isWatched(name);
  if (r < 0) return r;
  r = sd_bus_message_exit_container(message);
  return r < 0 ? r : ours ? 1 : 0;
}

}  // namespace

// Plain static functions, as sd-bus callbacks need; being nested, they can still reach the private
// members of the object passed as self.
struct NetworkManagerReachability::BusHandlers {
  static int onProperties(sd_bus_message* reply, void* self, sd_bus_error* error);
  static int onPropertiesChanged(sd_bus_message* signal, void* self, sd_bus_error* error);
  static int onOwnerChanged(sd_bus_message* signal, void* self, sd_bus_error* error);
};

NetworkManagerReachability::NetworkManagerReachability(const std::string& busAddress)
    : mAddress(busAddress) {}

NetworkManagerReachability::~NetworkManagerReachability() {
  if (mBus != nullptr) sd_bus_close_unref(mBus);
}

// With the global state and full connectivity, "gsm" gives ReachableViaCarrier even when
// unmetered, and so does a wired connection guessed to be metered; the same wired connection gives
// ReachableViaWiFi when unmetered.
int NetworkManagerReachability::statusForFlags(const NetworkFlags& flags) {
  // An unknown connectivity is a check that is off or has not run yet: the global state then
  // already says the internet is there.
  const bool online = flags.state == StateConnectedGlobal &&
                      (flags.connectivity == ConnectivityFull || flags.connectivity == ConnectivityUnknown);
  if (!online) return NotReachable;
  const std::string& type = flags.primaryConnectionType;
  const bool mobile = type == "gsm" || type == "cdma";
  const bool metered = flags.metered == MeteredYes || flags.metered == MeteredGuessYes;
  return mobile || metered ? ReachableViaCarrier : ReachableViaWiFi;
}

// True says only that the bus was set up; the status comes through the observer, later from
// runTurn or at once when the question cannot be sent.
bool NetworkManagerReachability::start() {
  int r = 0;
  if (mAddress.empty()) {
    r = sd_bus_open_system(&mBus);
  } else {
    r = sd_bus_new(&mBus);
    if (r >= 0) r = sd_bus_set_address(mBus, mAddress.c_str());
    // A bus client says hello to the bus daemon first, which gives it the unique name it needs for
    // calls and signals.
    if (r >= 0) r = sd_bus_set_bus_client(mBus, 1);
    if (r >= 0) r = sd_bus_start(mBus);
  }
  // The matches go out before the question, so no change between the two is missed.
  if (r >= 0)
    r = sd_bus_add_match_async(mBus, nullptr, kPropertiesChangedMatch, &BusHandlers::onPropertiesChanged,
                               nullptr, this);
  if (r >= 0)
    r = sd_bus_add_match_async(mBus, nullptr, kOwnerChangedMatch, &BusHandlers::onOwnerChanged, nullptr,
                               this);
  if (r < 0) {
    // This accepts null and returns null, so it also fits a failed open and leaves runTurn with
    // nothing to do.
    mBus = sd_bus_close_unref(mBus);
    unreachable(mAddress.empty() ? "no system bus" : "no bus at the given address", std::strerror(-r));
    return false;
  }
  askForProperties();
  return true;
}

void NetworkManagerReachability::runTurn() {
  if (mBus == nullptr) return;
  // sd_bus_process handles at most one message a call and returns 0 when nothing is left to do, so
  // a quiet bus ends the turn early.
  for (int i = 0; i < kMessagesPerTurn; ++i) {
    const int r = sd_bus_process(mBus, nullptr);
    if (r == 0) return;
    if (r < 0) {
      // With mBus null, later turns return at once; runTurn does not reconnect.
      mBus = sd_bus_close_unref(mBus);
      unreachable("the bus connection was lost", std::strerror(-r));
      return;
    }
  }
}

void NetworkManagerReachability::setChangeObserver(ChangeObserver observer) {
  mObserver = std::move(observer);
}

// Asking must not start NetworkManager where it is installed but not running.
void NetworkManagerReachability::askForProperties() {
  sd_bus_message* call = nullptr;
  int r = sd_bus_message_new_method_call(mBus, &call, kService, kPath, kPropertiesInterface, "GetAll");
  if (r >= 0) r = sd_bus_message_set_auto_start(call, 0);
  if (r >= 0) r = sd_bus_message_append(call, "s", kService);
  if (r >= 0)
    r = sd_bus_call_async(mBus, nullptr, call, &BusHandlers::onProperties, this, kCallTimeoutMicroseconds);
  // The pending call keeps its own reference, so ours is dropped on success and failure alike;
  // null is accepted when the message was never made.
  sd_bus_message_unref(call);
  if (r < 0) unreachable("NetworkManager cannot be asked", std::strerror(-r));
}

int NetworkManagerReachability::BusHandlers::onProperties(sd_bus_message* reply, void* self,
                                                          sd_bus_error* /*error*/) {
  auto* me = static_cast<NetworkManagerReachability*>(self);
  const sd_bus_error* failure = sd_bus_message_get_error(reply);
  if (failure != nullptr) {
    me->unreachable("NetworkManager does not answer", failure->name);
    return 0;
  }
  // Starting from fresh flags, a property absent from the answer falls back to its default rather
  // than keeping an old value.
  NetworkFlags flags;
  const int r = readProperties(reply, flags);
  if (r < 0) {
    me->unreachable("NetworkManager's answer is unreadable", std::strerror(-r));
    return 0;
  }
  const char* sender = sd_bus_message_get_sender(reply);
  // The sender is the unique bus name behind the well-known one, the same form that change signals
  // carry.
  me->mOwner = sender != nullptr ? sender : "";
  me->mFlags = flags;
  me->mAnswered = true;
  me->report();
  return 0;
}

int NetworkManagerReachability::BusHandlers::onPropertiesChanged(sd_bus_message* signal, void* self,
                                                                 sd_bus_error* /*error*/) {
  auto* me = static_cast<NetworkManagerReachability*>(self);
  const char* sender = sd_bus_message_get_sender(signal);
  // Before the first answer mOwner is empty and signals are dropped; the answer still to come
  // brings the full state.
  if (me->mOwner.empty() || sender == nullptr || me->mOwner != sender) return 0;
  const char* interface = nullptr;
  if (sd_bus_message_read(signal, "s", &interface) < 0 || std::strcmp(interface, kService) != 0) return 0;
  // A signal lists only what changed, so reading starts from the present flags: one with just
  // Metered keeps State. The copy leaves mFlags untouched if the signal turns out unreadable
  // halfway.
  NetworkFlags flags = me->mFlags;
  const int changed = readProperties(signal, flags);
  const int invalidated = changed < 0 ? changed : readInvalidated(signal);
  if (invalidated < 0) {
    Orvane::Logger::printf(kTag, Orvane::Logger::ERROR, "unreadable change signal from NetworkManager: %s\n",
                           std::strerror(-invalidated));
    return 0;
  }
  me->mFlags = flags;
  // Values that came along are already stored, but the report waits for the full answer so that
  // the observer does not see a half-updated state.
  if (invalidated > 0)
    me->askForProperties();  // its answer reports
  else if (changed > 0)
    me->report();
  return 0;
}

int NetworkManagerReachability::BusHandlers::onOwnerChanged(sd_bus_message* signal, void* self,
                                                            sd_bus_error* /*error*/) {
  auto* me = static_cast<NetworkManagerReachability*>(self);
  const char* sender = sd_bus_message_get_sender(signal);
  const char* name = nullptr;
  const char* oldOwner = nullptr;
  const char* newOwner = nullptr;
  if (sender == nullptr || std::strcmp(sender, kBusDriver) != 0) return 0;
  if (sd_bus_message_read(signal, "sss", &name, &oldOwner, &newOwner) < 0 || std::strcmp(name, kService) != 0)
    return 0;
  // An empty new owner means the name was given up; otherwise another process has taken it and
  // must be asked afresh.
  if (*newOwner == '\0') {
    me->unreachable("NetworkManager left the bus", name);
    return 0;
  }
  // Set before the answer arrives, so that the new owner's change signals count from now on.
  me->mOwner = newOwner;
  me->askForProperties();
  return 0;
}

// The observer is called even when both values are equal. mPreviousStatus moves on first, so a
// report made from inside the observer starts from the current status.
void NetworkManagerReachability::report() {
  const int current = internetConnectionStatus();
  const int previous = mPreviousStatus;
  mPreviousStatus = current;
  if (mObserver) mObserver(previous, current);
}

// Counts as an answer, so mAnswered is set. Clearing mOwner makes later change signals ignored
// until a new owner or answer sets it again. Only the first reason is logged, but the observer
// hears of each one.
void NetworkManagerReachability::unreachable(const char* why, const char* detail) {
  mOwner.clear();
  mFlags = NetworkFlags();
  mAnswered = true;
  if (!mSaidUnreachable) {
    mSaidUnreachable = true;
    Orvane::Logger::printf(kTag, Orvane::Logger::WARN, "%s (%s): the network reads as unreachable\n", why,
                           detail);
  }
  report();
}

}  // namespace ZelvoPlatform
