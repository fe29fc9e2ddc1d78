#include "FakeNetworkManager.h"

#include <systemd/sd-bus.h>

#include <cstddef>
#include <cstring>

namespace ZelvoTest {

namespace {

const char* const kService = "org.freedesktop.NetworkManager";
const char* const kPath = "/org/freedesktop/NetworkManager";

typedef FakeNetworkManager::Properties Properties;

// Must agree with what appendValue() writes for the same name, because emit() opens a variant with
// this signature and fills it with that value. The names not listed here are the unsigned ones.
const char* signatureOf(const char* name) {
  if (std::strcmp(name, "PrimaryConnectionType") == 0) return "s";
  if (std::strcmp(name, "WirelessEnabled") == 0) return "b";
  return "u";
}

// One property's bare value, as the vtable's getter and the change signal's variants need it.
int appendValue(sd_bus_message* message, const char* name, const Properties& p) {
  if (std::strcmp(name, "State") == 0) return sd_bus_message_append(message, "u", p.state);
  if (std::strcmp(name, "Connectivity") == 0) return sd_bus_message_append(message, "u", p.connectivity);
  if (std::strcmp(name, "PrimaryConnectionType") == 0)
    return sd_bus_message_append(message, "s", p.primaryConnectionType.c_str());
  if (std::strcmp(name, "Metered") == 0) return sd_bus_message_append(message, "u", p.metered);
  return sd_bus_message_append(message, "b", p.wirelessEnabled ? 1 : 0);
}

// self is the object start() registered along with the table, so each read gives the values of
// that moment.
int getProperty(sd_bus* /*bus*/, const char* /*path*/, const char* /*interface*/, const char* property,
                sd_bus_message* reply, void* self, sd_bus_error* /*error*/) {
  return appendValue(reply, property, static_cast<FakeNetworkManager*>(self)->mProperties);
}

const sd_bus_vtable kVtable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("State", "u", getProperty, 0, SD_BUS_VTABLE_PROPERTY_EMITS_CHANGE),
    SD_BUS_PROPERTY("Connectivity", "u", getProperty, 0, SD_BUS_VTABLE_PROPERTY_EMITS_CHANGE),
    SD_BUS_PROPERTY("PrimaryConnectionType", "s", getProperty, 0, SD_BUS_VTABLE_PROPERTY_EMITS_CHANGE),
    SD_BUS_PROPERTY("Metered", "u", getProperty, 0, SD_BUS_VTABLE_PROPERTY_EMITS_CHANGE),
    SD_BUS_PROPERTY("WirelessEnabled", "b", getProperty, 0, SD_BUS_VTABLE_PROPERTY_EMITS_CHANGE),
    SD_BUS_VTABLE_END,
};

}  // namespace

// The object's slot is released before the connection it belongs to.
FakeNetworkManager::~FakeNetworkManager() {
  sd_bus_slot_unref(mObject);
  if (mBus != nullptr) sd_bus_flush_close_unref(mBus);
}

// Each step runs only if the ones before it succeeded. The object is added before the name is
// requested, so whoever sees the name appear finds the object already there. With no flags, the
// request fails if the name has another owner.
bool FakeNetworkManager::start(const std::string& busAddress, bool takeName) {
  int r = sd_bus_new(&mBus);
  if (r >= 0) r = sd_bus_set_address(mBus, busAddress.c_str());
  if (r >= 0) r = sd_bus_set_bus_client(mBus, 1);
  if (r >= 0) r = sd_bus_start(mBus);
  if (r >= 0) r = sd_bus_add_object_vtable(mBus, &mObject, kPath, kService, kVtable, this);
  if (r >= 0 && takeName) r = sd_bus_request_name(mBus, kService, 0);
  return r >= 0;
}

// Builds the interface name, an array of name and variant pairs for changed, and a plain array of
// names for invalidated. A changed "State" becomes one entry holding a "u" variant.
void FakeNetworkManager::emit(const std::vector<std::string>& changed,
                              const std::vector<std::string>& invalidated) {
  sd_bus_message* signal = nullptr;
  int r =
      sd_bus_message_new_signal(mBus, &signal, kPath, "org.freedesktop.DBus.Properties", "PropertiesChanged");
  if (r >= 0) r = sd_bus_message_append(signal, "s", kService);
  if (r >= 0) r = sd_bus_message_open_container(signal, SD_BUS_TYPE_ARRAY, "{sv}");
  for (size_t i = 0; r >= 0 && i < changed.size(); ++i) {
    r = sd_bus_message_open_container(signal, SD_BUS_TYPE_DICT_ENTRY, "sv");
    if (r >= 0) r = sd_bus_message_append(signal, "s", changed[i].c_str());
    if (r >= 0)
      r = sd_bus_message_open_container(signal, SD_BUS_TYPE_VARIANT, signatureOf(changed[i].c_str()));
    if (r >= 0) r = appendValue(signal, changed[i].c_str(), mProperties);
    if (r >= 0) r = sd_bus_message_close_container(signal);
    if (r >= 0) r = sd_bus_message_close_container(signal);
  }
  if (r >= 0) r = sd_bus_message_close_container(signal);
  if (r >= 0) r = sd_bus_message_open_container(signal, SD_BUS_TYPE_ARRAY, "s");
  for (size_t i = 0; r >= 0 && i < invalidated.size(); ++i)
    r = sd_bus_message_append(signal, "s", invalidated[i].c_str());
  if (r >= 0) r = sd_bus_message_close_container(signal);
  // Sent only if the whole message was built; the reference is dropped either way. The flush below
  // pushes the signal out without waiting for process().
  if (r >= 0) sd_bus_send(mBus, signal, nullptr);
  sd_bus_message_unref(signal);
  sd_bus_flush(mBus);
}

void FakeNetworkManager::set(const Properties& properties) {
  std::vector<std::string> changed;
  if (properties.state != mProperties.state) changed.push_back("State");
  if (properties.connectivity != mProperties.connectivity) changed.push_back("Connectivity");
  if (properties.primaryConnectionType != mProperties.primaryConnectionType)
    changed.push_back("PrimaryConnectionType");
  if (properties.metered != mProperties.metered) changed.push_back("Metered");
  if (properties.wirelessEnabled != mProperties.wirelessEnabled) changed.push_back("WirelessEnabled");
  // Stored before the signal is built, since emit() takes the values from mProperties. With no
  // difference found, a signal with two empty lists still goes out.
  mProperties = properties;
  emit(changed, {});
}

// Names the properties without their values, so a client has to read them again to learn them.
void FakeNetworkManager::invalidate(const std::vector<std::string>& names) {
  emit({}, names);
}

// Gives up only the name; the connection and the object stay.
void FakeNetworkManager::leaveBus() {
  sd_bus_release_name(mBus, kService);
  sd_bus_flush(mBus);
}

void FakeNetworkManager::process() {
  if (mBus == nullptr) return;
  // Each call handles at most one step, so the loop goes on until nothing is left or an error
  // comes back.
  while (sd_bus_process(mBus, nullptr) > 0) {
  }
}

}  // namespace ZelvoTest
