/*
 * Checks how messages reach registered receivers: by category mask, in registration order, until
 * one consumes them. A receiver registers with the single shared manager on construction and
 * leaves on destruction, so the local listeners of a test are its registrations and their
 * declaration order is the delivery order. Handlers here also destroy receivers, create them and
 * send further messages in the middle of a delivery, and the expected event lists show who may
 * still be called.
 */
#include "ScreenManagement/BroadcastManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ScreenManagement/MessageReceiver.h"
#include "ScreenManagement/Message_AchievementUnlocked.h"

namespace {

using Orvane::BroadcastManager;
using Orvane::Message;
using Orvane::MessageCategory;
using Events = std::vector<std::string>;

// A receiver that notes each message it gets and can act while handling it.
class Listener : public Orvane::MessageReceiver {
public:
  // Only a reference to the list is kept, so the events must be declared before the listeners that
  // write to them.
  Listener(const std::string& name, MessageCategory mask, Events& events, bool consumes = false)
      : MessageReceiver(mask), mName(name), mEvents(events), mConsumes(consumes) {}
  bool messageRx(const Message& message) override {
    // Noted before the handler runs, so in a nested send the outer event comes first.
    mEvents.push_back(mName + " " + std::to_string(message.mId));
    // An empty std::function tests false here; calling it would throw.
    if (onMessage) onMessage(message);
    return mConsumes;
  }
  std::string mName;
  Events& mEvents;
  bool mConsumes;
  std::function<void(const Message&)> onMessage;
};

void send(MessageCategory category, int id) {
  BroadcastManager::getInstancePtr()->messageTx(Message(category, id));
}

// A message is delivered where category and mask share a bit. 63 is 1 + 2 + 4 + 8 + 16 + 32, so b
// gets 16, 32 and 1 but not 64. When b returns true, c is not asked although its mask fits.
TEST(BroadcastManager, DeliversByMaskInRegistrationOrderUntilConsumed) {
  struct Case {
    const char* name;
    MessageCategory category;
    bool middleConsumes;
    Events expected;
  };
  // Receivers a (mask 16), b (63, the shell's forwarder), c (16), d (1).
  const Case cases[] = {
      {"game category", 16, false, {"a 1", "b 1", "c 1"}},
      {"shell only", 32, false, {"b 1"}},
      {"low bit", 1, false, {"b 1", "d 1"}},
      {"no shared bit", 64, false, {}},
      {"b consumes", 16, true, {"a 1", "b 1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Events events;
    Listener a("a", 16, events), b("b", 63, events, c.middleConsumes), cc("c", 16, events), d("d", 1, events);
    send(c.category, 1);
    EXPECT_EQ(events, c.expected);
  }
}

TEST(BroadcastManager, ALeavingReceiverKeepsTheOthersInOrder) {
  Events events;
  Listener a("a", 16, events);
  // Held by pointer so that it can leave between the construction of c and d.
  auto b = std::make_unique<Listener>("b", 16, events);
  Listener c("c", 16, events);
  b.reset();
  Listener d("d", 16, events);
  send(16, 2);
  // d comes after c and does not take the place that b left.
  EXPECT_EQ(events, (Events{"a 2", "c 2", "d 2"}));
}

TEST(BroadcastManager, ReceiversDestroyedOrMadeDuringADeliveryAreNeverCalledAfterward) {
  Events events;
  Listener a("a", 16, events);
  Listener* b = new Listener("b", 16, events);
  Listener* c = new Listener("c", 16, events);
  std::unique_ptr<Listener> late;
  // a destroys b, still ahead of it, and makes a receiver that this delivery must not reach.
  a.onMessage = [&](const Message&) {
    // b is next in line when it is deleted, so the running delivery has to notice the removal
    // before it moves on; calling b would touch freed memory.
    delete b;
    b = nullptr;
    late = std::make_unique<Listener>("late", 16, events);
  };
  Listener d("d", 16, events);
  d.onMessage = [&](const Message&) {
    delete c;  // already called this delivery: it must simply be gone
    c = nullptr;
  };
  send(16, 3);
  EXPECT_EQ(events, (Events{"a 3", "c 3", "d 3"}));
  events.clear();
  // Without this, message 4 would make a replace late while that message is being delivered.
  a.onMessage = nullptr;
  d.onMessage = nullptr;
  send(16, 4);
  // late registered after d, so it comes last once a new delivery starts.
  EXPECT_EQ(events, (Events{"a 4", "d 4", "late 4"}));
}

TEST(BroadcastManager, ANestedDeliverySkipsReceiversItsHandlersDestroyed) {
  Events events;
  Listener a("a", 16, events);
  Listener b("b", 16, events);
  Listener* c = new Listener("c", 16, events);
  // While b handles message 5 it sends 6, and a, handling 6, destroys c: neither delivery
  // may reach c afterwards.
  a.onMessage = [&](const Message& m) {
    // Keeps c alive through message 5, so that it is destroyed inside the nested delivery and not
    // before.
    if (m.mId != 6) return;
    delete c;
    c = nullptr;
  };
  b.onMessage = [&](const Message& m) {
    // The check stops the recursion: b also receives 6 and would otherwise send it again without
    // end.
    if (m.mId == 5) send(16, 6);
  };
  send(16, 5);
  // b is noted for 5, then 6 runs completely through a and b with c gone, and the outer delivery
  // resumes and finds nobody left.
  EXPECT_EQ(events, (Events{"a 5", "b 5", "a 6", "b 6"}));
  EXPECT_EQ(c, nullptr);
}

TEST(BroadcastManager, RemovingAnUnknownReceiverChangesNothing) {
  Events events;
  Listener a("a", 16, events), b("b", 16, events);
  // The first removal succeeds, so the second one finds nothing and only logs.
  BroadcastManager::getInstancePtr()->_removeReceiver(&a);
  ::testing::internal::CaptureStderr();
  BroadcastManager::getInstancePtr()->_removeReceiver(&a);
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("not found!"), std::string::npos) << log;
  send(16, 7);
  EXPECT_EQ(events, (Events{"b 7"}));
  BroadcastManager::getInstancePtr()->_addReceiver(&a);  // so that its destructor finds it
}

TEST(BroadcastManager, AchievementMessageCarriesItsKeys) {
  Events events;
  std::string identifier;
  float percent = -1;
  Listener game("game", 16, events);
  game.onMessage = [&](const Message& m) {
    // The values are copied out because the message is a temporary that is gone after the sending
    // statement.
    identifier = m.mProperties[Orvane::Message_AchievementUnlocked::kPropAchievementIdentifier].asString();
    percent = m.mProperties["ach_percent"].asFloat();
  };
  BroadcastManager::getInstancePtr()->messageTx(Orvane::Message_AchievementUnlocked("ach.first", 50));
  // Delivery to a listener with mask 16 shows that the message's category includes that bit.
  EXPECT_EQ(events, (Events{"game 0"}));
  EXPECT_EQ(identifier, "ach.first");
  EXPECT_FLOAT_EQ(percent, 50);
}

}  // namespace
