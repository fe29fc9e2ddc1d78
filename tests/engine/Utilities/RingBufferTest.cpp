/*
 * Checks a fixed-capacity buffer that overwrites its oldest value once it is full. Values are read
 * by age, where 0 is the newest, and the head is the slot the next push will write.
 */
#include "Utilities/RingBuffer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Orvane::RingBuffer;

std::vector<int> newestFirst(const RingBuffer<int>& buffer) {
  std::vector<int> values;
  for (int age = 0; age < buffer.getCount(); ++age) values.push_back(buffer.get(age));
  return values;
}

TEST(RingBuffer, KeepsTheNewestValuesInOrder) {
  RingBuffer<int> buffer(3);
  EXPECT_EQ(buffer.getCount(), 0);
  buffer.push(1);
  EXPECT_EQ(buffer.getHead(), 1);
  EXPECT_EQ(newestFirst(buffer), (std::vector<int>{1}));
  buffer.push(2);
  buffer.push(3);
  buffer.push(4);
  EXPECT_EQ(buffer.getCount(), 3);
  // Four pushes into three slots move the head to 1, 2, 0 and 1; the value 4 replaced the 1 in
  // slot 0.
  EXPECT_EQ(buffer.getHead(), 1);
  EXPECT_EQ(newestFirst(buffer), (std::vector<int>{4, 3, 2}));
}

TEST(RingBuffer, CapacityOneAlwaysWritesSlotZero) {
  RingBuffer<int> buffer(1);
  buffer.push(5);
  buffer.push(6);
  EXPECT_EQ(buffer.getHead(), 0);
  EXPECT_EQ(newestFirst(buffer), (std::vector<int>{6}));
}

TEST(RingBuffer, SetCapacityDropsEverything) {
  RingBuffer<int> buffer(2);
  buffer.push(1);
  buffer.push(2);
  // Even growing discards the kept values and puts the head back at slot 0.
  buffer.setCapacity(4);
  EXPECT_EQ(buffer.getCapacity(), 4);
  EXPECT_EQ(buffer.getCount(), 0);
  EXPECT_EQ(buffer.getHead(), 0);
  buffer.push(9);
  EXPECT_EQ(newestFirst(buffer), (std::vector<int>{9}));
}

TEST(RingBuffer, NoCapacityIgnoresPushes) {
  RingBuffer<int> buffer(0);
  buffer.push(1);
  RingBuffer<int> negative(-3);
  negative.push(1);
  EXPECT_EQ(buffer.getCount(), 0);
  EXPECT_EQ(negative.getCapacity(), 0);
  EXPECT_EQ(negative.getCount(), 0);
}

TEST(RingBufferDeathTest, ReadingPastTheKeptValuesStops) {
  RingBuffer<int> buffer(3);
  buffer.push(1);
  // Age 1 lies within the capacity of 3, but the limit is the count, which is 1 here.
  EXPECT_DEATH((void)buffer.get(1), "age");
}

}  // namespace
