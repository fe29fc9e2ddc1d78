/*
 * Checks how NotificationCenter delivers a post: before postNotification returns, on the posting
 * thread and in the order of adding. An empty name or a null sender in addObserver matches
 * everything. An observer may change the list during a post; a removal counts at once, while an
 * addition waits for the next post.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "foundation/NotificationCenter.h"

namespace {

using namespace ZelvoPlatform;

TEST(NotificationCenter, ObserversHearTheirNameAndSenderInOrder) {
  NotificationCenter center;
  int sender = 0, otherSender = 0;
  std::vector<std::string> heard;
  center.addObserver("Done", nullptr, [&](const Notification& n) { heard.push_back("any:" + n.name); });
  center.addObserver("Done", &sender, [&](const Notification& n) {
    heard.push_back("sender:" + n.userInfo.find("file")->asString());
  });
  center.addObserver("", nullptr, [&](const Notification& n) { heard.push_back("all:" + n.name); });
  PlistValue info;
  info["file"] = PlistValue("a.zip");
  // The first post matches all three observers. The second has another sender and misses the
  // "sender:" one; the third has another name and reaches only the observer without a name.
  center.postNotification("Done", &sender, info);
  center.postNotification("Done", &otherSender, info);
  center.postNotification("Other", &sender);
  EXPECT_EQ(heard, (std::vector<std::string>{"any:Done", "sender:a.zip", "all:Done", "any:Done", "all:Done",
                                             "all:Other"}));
}

TEST(NotificationCenter, ChangesDuringAPostApplyAfterIt) {
  NotificationCenter center;
  std::vector<std::string> heard;
  NotificationCenter::ObserverId second = 0;
  // The id is captured by reference because it is assigned only after this observer is added; by
  // the first post it is set.
  center.addObserver("N", nullptr, [&](const Notification&) {
    heard.push_back("first");
    center.removeObserver(second);
    center.addObserver("N", nullptr, [&](const Notification&) { heard.push_back("added"); });
  });
  second = center.addObserver("N", nullptr, [&](const Notification&) { heard.push_back("second"); });
  center.postNotification("N", nullptr);
  // The removed observer is not called even in the post that removed it: its owner may be gone.
  EXPECT_EQ(heard, (std::vector<std::string>{"first"}));
  heard.clear();
  // Here the first observer removes an id already gone and adds one more observer, which again is
  // not heard yet, so "added" appears once.
  center.postNotification("N", nullptr);
  EXPECT_EQ(heard, (std::vector<std::string>{"first", "added"}));
}

TEST(NotificationCenter, ObserversRunOnThePostingThread) {
  NotificationCenter center;
  std::atomic<int> count{0};
  std::thread::id heardOn;
  center.addObserver("N", nullptr, [&](const Notification&) {
    heardOn = std::this_thread::get_id();
    ++count;
  });
  std::thread::id postedOn;
  std::thread poster([&]() {
    postedOn = std::this_thread::get_id();
    center.postNotification("N", nullptr);
  });
  poster.join();
  EXPECT_EQ(count, 1);
  EXPECT_EQ(heardOn, postedOn);

  std::vector<std::thread> posters;
  for (int i = 0; i < 4; ++i)
    posters.emplace_back([&]() {
      for (int k = 0; k < 100; ++k) center.postNotification("N", nullptr);
    });
  for (std::thread& t : posters) t.join();
  // One post from the first thread and 4 times 100 from the others: none may be lost.
  EXPECT_EQ(count, 401);
  EXPECT_EQ(&NotificationCenter::defaultCenter(), &NotificationCenter::defaultCenter());
}

}  // namespace
