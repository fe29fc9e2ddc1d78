/*
 * Checks that shared handles keep one count per object and destroy it exactly once, and that
 * callbacks held through such handles reach their target. Objects report their destruction through
 * a pointer to a counter local to the test, so each counter is declared before the handles and
 * outlives them. The callback tests build on the cast between handle types: a member callback is
 * created under its own type and invoked through a handle to its base.
 */
#include "Containers/SharedPtr.h"

#include <gtest/gtest.h>

#include <string>

#include "Containers/Callback.h"
#include "Containers/MemberCallback.h"

namespace {

using Orvane::SharedPtr;

// The virtual destructor lets a delete through a Base pointer run ~Derived.
struct Base {
  virtual ~Base() {}
};

// Counts destructions; its member allocation makes ASan report a delete through the wrong type too.
struct Derived : Base {
  explicit Derived(int* deaths) : mDeaths(deaths), mPayload(64, 'x') {}
  ~Derived() override { ++*mDeaths; }
  int* mDeaths;
  std::string mPayload;
};

// Assignment between handles of one object must leave the count where it was: the reference taken
// and the one released cancel out, so it stays at 2 both times.
TEST(SharedPtr, SelfAssignmentAndSameObjectAssignmentKeepTheCount) {
  int deaths = 0;
  SharedPtr<Derived> a(new Derived(&deaths));
  SharedPtr<Derived> b(a);
  ASSERT_EQ(a.useCount(), 2);

  SharedPtr<Derived>& alias = a;
  a = alias;
  EXPECT_EQ(a.useCount(), 2);
  b = a;
  EXPECT_EQ(a.useCount(), 2);
  EXPECT_EQ(deaths, 0);
  // Reading the string back shows that the object is still alive, not just that the count is
  // right.
  EXPECT_EQ(a->mPayload, "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx");
}

TEST(SharedPtr, LastHandleDestroysOnceThroughMostDerivedDestructor) {
  int deaths = 0;
  {
    SharedPtr<Derived> derived(new Derived(&deaths));
    // The cast handle joins the existing count instead of starting its own. With two separate
    // counts the object would be deleted twice.
    SharedPtr<Base> base = Orvane::static_pointer_cast<Base>(derived);
    EXPECT_EQ(derived.useCount(), 2);
    EXPECT_EQ(base.get(), static_cast<Base*>(derived.get()));
    // Dropping the original handle leaves base as the sole owner, so the end of the block destroys
    // a Derived through a Base handle.
    derived = SharedPtr<Derived>();
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(base.useCount(), 1);
  }
  EXPECT_EQ(deaths, 1);
}

TEST(SharedPtr, AssigningAnotherObjectReleasesTheOldOne) {
  int firstDeaths = 0;
  int secondDeaths = 0;
  SharedPtr<Derived> a(new Derived(&firstDeaths));
  SharedPtr<Derived> b(new Derived(&secondDeaths));
  a = b;
  EXPECT_EQ(firstDeaths, 1);
  EXPECT_EQ(secondDeaths, 0);
  EXPECT_EQ(b.useCount(), 2);
  EXPECT_TRUE(a == b);
}

// The handle assigned from lives inside the object the assignment releases.
struct Node {
  explicit Node(int* deaths) : mDeaths(deaths) {}
  ~Node() { ++*mDeaths; }
  int* mDeaths;
  SharedPtr<Node> mNext;
};

TEST(SharedPtr, AssigningFromAHandleOwnedByTheReleasedObject) {
  int deaths = 0;
  SharedPtr<Node> head(new Node(&deaths));
  head->mNext = SharedPtr<Node>(new Node(&deaths));
  Node* second = head->mNext.get();
  // The right-hand side is a member of the node being released. The second node must gain its new
  // reference before the first dies: its count goes from 1 to 2, then back to 1 when the first
  // node's mNext is destroyed.
  head = head->mNext;
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(head.get(), second);
  EXPECT_EQ(head.useCount(), 1);
  // The same case with a null source: the second node's own mNext is empty, so the node dies and
  // head ends up null.
  head = head->mNext;
  EXPECT_EQ(deaths, 2);
  EXPECT_TRUE(head.isNull());
}

TEST(SharedPtr, NullHandlesShareNothing) {
  SharedPtr<Derived> empty;
  SharedPtr<Derived> fromNull(static_cast<Derived*>(nullptr));
  SharedPtr<Derived> copy(empty);
  copy = fromNull;
  SharedPtr<Base> cast = Orvane::static_pointer_cast<Base>(empty);
  EXPECT_TRUE(cast.isNull());
  EXPECT_FALSE(static_cast<bool>(copy));
  EXPECT_EQ(copy.useCount(), 0);
  EXPECT_TRUE(empty == fromNull);
}

// Each statement runs in a child process that must die with this text in its error output, so the
// check that prints it has to be active in the build under test.
TEST(SharedPtrDeathTest, DereferencingNullStops) {
  SharedPtr<Derived> empty;
  EXPECT_DEATH((void)empty->mPayload, "mResource != 0");
  EXPECT_DEATH((void)(*empty).mPayload, "mResource != 0");
}

struct Receiver {
  void onDone(void* data) {
    ++calls;
    last = static_cast<int*>(data);
  }
  int calls = 0;
  int* last = nullptr;
};

// Sums the integers passed to countCall, so it is not a number of calls. As a global it keeps its
// value between tests and must be reset before use.
int gFunctionCalls = 0;
void countCall(void* data) {
  gFunctionCalls += *static_cast<int*>(data);
}

TEST(Callback, MemberCallbackThroughBaseHandleReachesTheMethod) {
  Receiver receiver;
  SharedPtr<Orvane::MemberCallback<Receiver>> member(
      new Orvane::MemberCallback<Receiver>(&receiver, &Receiver::onDone));
  SharedPtr<Orvane::Callback> callback = Orvane::static_pointer_cast<Orvane::Callback>(member);
  int record = 5;
  callback->invoke(&record);
  EXPECT_EQ(receiver.calls, 1);
  EXPECT_EQ(receiver.last, &record);
}

TEST(Callback, AnUnboundMemberCallbackOutlivesItsObject) {
  auto* receiver = new Receiver;
  SharedPtr<Orvane::MemberCallback<Receiver>> member(
      new Orvane::MemberCallback<Receiver>(receiver, &Receiver::onDone));
  // Both handles share one callback object, so unbinding through member also affects pending.
  // unbind is called on the derived type, which is why that handle is kept.
  SharedPtr<Orvane::Callback> pending = Orvane::static_pointer_cast<Orvane::Callback>(member);
  int record = 1;
  pending->invoke(&record);
  EXPECT_EQ(receiver->calls, 1);
  member->unbind();
  delete receiver;
  // A late answer must not reach the freed receiver (ASan reports it if it does).
  pending->invoke(&record);
}

// A missing object, a missing method and a callback with no function must each make invoke a
// no-op, even with null data.
TEST(Callback, NullTargetsDoNothing) {
  Orvane::MemberCallback<Receiver> noObject(nullptr, &Receiver::onDone);
  noObject.invoke(nullptr);
  Receiver receiver;
  Orvane::MemberCallback<Receiver> noMethod(&receiver, nullptr);
  noMethod.invoke(nullptr);
  EXPECT_EQ(receiver.calls, 0);

  Orvane::Callback empty;
  empty.invoke(nullptr);
  gFunctionCalls = 0;
  Orvane::Callback function(&countCall);
  int amount = 3;
  function.invoke(&amount);
  EXPECT_EQ(gFunctionCalls, 3);
}

}  // namespace
