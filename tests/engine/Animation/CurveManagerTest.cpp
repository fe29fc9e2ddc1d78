// Curves by name: shared reads, the cache, failed reads, and binary collections of both versions.
#include "Animation/CurveManager.h"

#include <gtest/gtest.h>

#include <memory>

#include "Animation/BezierCurve.h"
#include "Animation/CurveCollectionWriter.h"
#include "Animation/HermiteCurve.h"
#include "Animation/TweenedLinearCurve.h"
#include "Containers/MemberCallback.h"
#include "CurveTestSupport.h"
#include "DeferredFileHandler.h"
#include "IO/BinaryWriter.h"

using namespace Orvane;
using namespace CurveTest;

namespace {

// Copies the parameters of each callback, so a test can look at them after the call has ended. The
// callbacks hold this object's address, so it must outlive the requests made with them.
struct Recorder {
  std::vector<CurveManager::CurveLoadedCallbackParameters> curves;
  std::vector<CurveManager::CollectionLoadedCallbackParameters> collections;
  std::vector<std::string> order;

  void onCurve(void* p) {
    curves.push_back(*static_cast<CurveManager::CurveLoadedCallbackParameters*>(p));
    order.push_back("curve");
  }
  void onCollection(void* p) {
    collections.push_back(*static_cast<CurveManager::CollectionLoadedCallbackParameters*>(p));
    order.push_back("collection");
  }
  SharedPtr<Callback> curve() {
    return SharedPtr<Callback>(new MemberCallback<Recorder>(this, &Recorder::onCurve));
  }
  SharedPtr<Callback> collection() {
    return SharedPtr<Callback>(new MemberCallback<Recorder>(this, &Recorder::onCollection));
  }
};

// Little-endian bytes for hand-made collections.
struct Bytes {
  std::string data;
  Bytes& u32(unsigned v) {
    return raw(4, [&](BinaryWriter& w) { w.writeU32(v); });
  }
  Bytes& u16(unsigned v) {
    return raw(2, [&](BinaryWriter& w) { w.writeU16(v); });
  }
  Bytes& u8(unsigned v) {
    return raw(1, [&](BinaryWriter& w) { w.writeU8(v); });
  }
  Bytes& f32(float v) {
    return raw(4, [&](BinaryWriter& w) { w.writeF32(v); });
  }
  // The stored length counts the closing zero byte, so a name of 5 characters is written as 6
  // followed by 6 bytes.
  Bytes& name(const std::string& n) {
    u32(unsigned(n.size() + 1));
    data += n;
    data.push_back('\0');
    return *this;
  }
  // Lets BinaryWriter encode into a small buffer and appends the result. The size must match what
  // the callable writes and may not exceed the 4 bytes of the buffer.
  template <typename F>
  Bytes& raw(unsigned size, F write) {
    char buffer[4];
    BinaryWriter writer(buffer);
    write(writer);
    data.append(buffer, size);
    return *this;
  }
};

const char* const kLinearXml =
    "<Curve type=\"linear\"><Keys><Key position=\"0\" value=\"0\"/><Key position=\"1\" value=\"10\"/></Keys>"
    "</Curve>";

class CurveManagerTest : public ::testing::Test {
protected:
  // The run number is fixed before any path is built, so path() gives the same name throughout one
  // test.
  void SetUp() override {
    mRun = ++sRuns;
    useHandler(false);
  }
  void TearDown() override { FileManager::getInstancePtr()->removeFileHandler(mFiles.get()); }
  // The old handler is taken out of the file manager before it is destroyed. Its files and its
  // list of reads go with it, so a test picks its handler before registering files.
  void useHandler(bool deferred) {
    if (mFiles) FileManager::getInstancePtr()->removeFileHandler(mFiles.get());
    mFiles.reset(new ZelvoTest::DeferredFileHandler(deferred, "MEMORY"));
    FileManager::getInstancePtr()->addFileHandler(10, mFiles.get());
  }
  // A content name of the running test's own. The manager caches curves for the life of the
  // process, so a test run again (--gtest_repeat) gets another.
  std::string path(const std::string& leaf) const {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return std::string("/Zelvo/Curves/") + info->name() + "_" + std::to_string(mRun) + "/" + leaf;
  }
  // Counts how often the handler was asked for the name; a curve served from the cache or from a
  // collection leaves no trace here.
  size_t reads(const std::string& name) const {
    return size_t(std::count(mFiles->mAsked.begin(), mFiles->mAsked.end(), name));
  }
  // Registers the bytes and loads them, returning true only if exactly one callback came and
  // reported success. It needs the handler that answers at once: with a deferred one the callback
  // would not have arrived yet, and the result would be false.
  bool loadCollection(const std::string& name, const std::string& bytes) {
    mFiles->mFiles[name] = bytes;
    const size_t before = mRecorder.collections.size();
    manager()->loadCurveCollection(name, mRecorder.collection());
    return mRecorder.collections.size() == before + 1 && mRecorder.collections.back().result;
  }
  static std::string str(const std::vector<char>& bytes) { return std::string(bytes.begin(), bytes.end()); }
  static CurveManager* manager() { return CurveManager::getManager(); }

  std::unique_ptr<ZelvoTest::DeferredFileHandler> mFiles;
  Recorder mRecorder;
  unsigned mRun = 0;
  static inline unsigned sRuns = 0;
};

}  // namespace

TEST_F(CurveManagerTest, OneReadPerNameAndCallbacksInOrder) {
  useHandler(true);
  const std::string name = path("a.xml");
  mFiles->mFiles[name] = kLinearXml;
  SharedPtr<Curve> first, second;
  // Three requests for one name before any answer: one with a callback, one without, one for
  // another recorder. All three targets must be filled from a single read.
  manager()->getCurve(&first, name, mRecorder.curve());
  manager()->getCurve(&second, name, SharedPtr<Callback>());
  Recorder late;
  SharedPtr<Curve> third;
  manager()->getCurve(&third, name, late.curve());
  EXPECT_EQ(first, manager()->getPlaceholder());
  EXPECT_EQ(first->evaluate(0.5f), 0.0f) << "the placeholder evaluates to 0";
  EXPECT_EQ(mRecorder.curves.size(), 0u);
  mFiles->answerPending();
  EXPECT_EQ(reads(name), 1u);
  ASSERT_EQ(mRecorder.curves.size(), 1u);
  ASSERT_EQ(late.curves.size(), 1u);
  EXPECT_EQ(mRecorder.curves[0].name, name);
  EXPECT_NE(first, manager()->getPlaceholder());
  EXPECT_EQ(first, second);
  EXPECT_EQ(first, third);
  EXPECT_EQ(mRecorder.curves[0].curve, first);
  EXPECT_FLOAT_EQ(first->evaluate(0.5f), 5.0f);
  // An index of -1 marks a curve read from its own file and not from a collection, which is why
  // unloading a collection leaves it alone.
  EXPECT_EQ(manager()->mCurves[name].collectionIndex, -1);

  // Cached now: answered before getCurve returns, with no new read.
  SharedPtr<Curve> fourth;
  manager()->getCurve(&fourth, name, mRecorder.curve());
  EXPECT_EQ(mRecorder.curves.size(), 2u);
  EXPECT_EQ(fourth, first);
  EXPECT_EQ(reads(name), 1u);
}

TEST_F(CurveManagerTest, FailedReadAnswersWithPlaceholderAndRetries) {
  useHandler(true);
  const std::string name = path("missing.xml");
  SharedPtr<Curve> target;
  // The name is not registered, so the read fails once it is answered.
  manager()->getCurve(&target, name, mRecorder.curve());
  mFiles->answerPending();
  ASSERT_EQ(mRecorder.curves.size(), 1u) << "a failed read is answered, not left pending";
  EXPECT_EQ(mRecorder.curves[0].curve, manager()->getPlaceholder());
  EXPECT_EQ(target, manager()->getPlaceholder());
  EXPECT_FALSE(manager()->isCached(name));
  EXPECT_EQ(manager()->mPendingCurveRequests.count(name), 0u);

  // The file turns up: the next request reads again and gets the real curve.
  mFiles->mFiles[name] = kLinearXml;
  manager()->getCurve(&target, name, mRecorder.curve());
  mFiles->answerPending();
  EXPECT_EQ(reads(name), 2u);
  ASSERT_EQ(mRecorder.curves.size(), 2u);
  EXPECT_NE(target, manager()->getPlaceholder());
  EXPECT_FLOAT_EQ(target->evaluate(1.0f), 10.0f);
}

TEST_F(CurveManagerTest, AFileThatIsNotACurveIsCachedEmpty) {
  const std::string name = path("sprite.xml");
  mFiles->mFiles[name] = "<Sprite/>";
  // Starts as the placeholder so that the change to null can be seen. Unlike a failed read, a file
  // that was read but holds no curve is remembered, and the second request causes no new read.
  SharedPtr<Curve> target = manager()->getPlaceholder();
  manager()->getCurve(&target, name, mRecorder.curve());
  ASSERT_EQ(mRecorder.curves.size(), 1u) << "built-in handlers answer before getCurve returns";
  EXPECT_TRUE(target.isNull());
  EXPECT_TRUE(manager()->isCached(name));
  manager()->getCurve(&target, name, SharedPtr<Callback>());
  EXPECT_EQ(reads(name), 1u);
}

TEST_F(CurveManagerTest, V1CollectionRoundTrip) {
  // The step key, the unequal tangents and the cyclic post-loop make the curve sensitive to a
  // field lost or swapped on the way through the file.
  HermiteCurve hermite;
  hermite.addCurveKey(key(0, 1, 0.5f, 2, CurveKey::CC_Step));
  hermite.addCurveKey(key(2, 3, 1, -1));
  hermite.setPostLoop(CLT_CycleOffset);
  std::unique_ptr<Curve> tweened = fromXml(
      "<Curve type=\"tweenedlinear\"><Keys><Key position=\"0\" value=\"0\" tween=\"quadratic\" "
      "tweenValue=\"-1\"/>"
      "<Key position=\"2\" value=\"8\"/></Keys></Curve>");
  BezierCurve bezier;
  bezier.addCurveKey(BezierCurve::makeKey(0, 0, Vector2(-1, 0), Vector2(0.25f, 4)));
  bezier.addCurveKey(BezierCurve::makeKey(1, 0, Vector2(0.75f, 4), Vector2(2, 0)));
  CurveCollectionWriter writer;
  writer.addCurve(path("hermite"), CurveManager::CT_Hermite, &hermite);
  writer.addCurve(path("tweened"), CurveManager::CT_TweenedLinear, tweened.get());
  writer.addCurve(path("bezier"), CurveManager::CT_Bezier, &bezier);
  ASSERT_TRUE(loadCollection(path("v1.bin"), str(writer.writeV1())));

  SharedPtr<Curve> h, t, b;
  manager()->getCurve(&h, path("hermite"), SharedPtr<Callback>());
  manager()->getCurve(&t, path("tweened"), SharedPtr<Callback>());
  manager()->getCurve(&b, path("bezier"), SharedPtr<Callback>());
  EXPECT_EQ(reads(path("hermite")), 0u) << "served from the collection";
  ASSERT_EQ(h->getKeyCount(), 2u);
  EXPECT_EQ(h->getPostLoop(), CLT_CycleOffset);
  EXPECT_EQ(h->getLength(), 2.0f);
  // Compared exactly, since this format must bring the numbers back unchanged. The points lie
  // before the first key, between the keys, on the last key and beyond it, where the post-loop
  // applies.
  for (float x : {-1.0f, 0.5f, 1.9f, 2.0f, 3.5f}) EXPECT_EQ(h->evaluate(x), hermite.evaluate(x)) << x;
  // Halfway, the quadratic tween gives 8 * 0.5 * 0.5 = 2.
  EXPECT_FLOAT_EQ(t->evaluate(1.0f), 2.0f);
  // Both end values are 0 and both control values 4, so the middle of the curve is (0 + 3 * 4 + 3
  // * 4 + 0) / 8 = 3.
  EXPECT_FLOAT_EQ(b->evaluate(0.5f), 3.0f);
}

TEST_F(CurveManagerTest, V2CollectionRoundTripPerFlags) {
  std::unique_ptr<Curve> tweened = fromXml(
      "<Curve type=\"tweenedlinear\"><Keys><Key position=\"0\" value=\"-1\" tween=\"cubic\" "
      "tweenValue=\"1\"/>"
      "<Key position=\"10\" value=\"1\"/></Keys></Curve>");
  std::unique_ptr<LinearCurve> line = linear({{0, 0}, {5, 1}, {10, -1}});
  // Bit 1 stores numbers in 8 bits and bit 2 in 16, so the tolerance follows the coarser step;
  // flags 3 gets the 8-bit tolerance. With neither bit set the values must come back exactly.
  const struct {
    unsigned flags;
    float tolerance;
  } cases[] = {{0, 0.0f}, {1, 0.02f}, {2, 1e-4f}, {3, 0.02f}, {4, 0.0f}, {5, 0.02f}, {6, 1e-4f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flags);
    const std::string suffix = std::to_string(c.flags);
    CurveCollectionWriter writer;
    writer.addCurve(path("tweened") + suffix, CurveManager::CT_TweenedLinear, tweened.get());
    writer.addCurve(path("line") + suffix, CurveManager::CT_Linear, line.get());
    const std::vector<char> bytes = writer.writeV2(c.flags);
    // The fixed part is four 32-bit words, 16 bytes. Bits 1 or 2 alone add two ranges of two
    // floats, making 32. Bit 4 replaces these with a 4-byte record count and two records of an id
    // byte and two floats: 20 + 2 * 9.
    const unsigned header = (c.flags & 4) ? 20 + 18 : (c.flags & 3) ? 32 : 16;
    // Each entry has a 4-byte name length, a type byte and a selector byte, so 6 per curve, plus
    // the name itself and its closing zero.
    const unsigned entries =
        2 * 6 + unsigned(path("tweened").size() + path("line").size() + 2 * suffix.size() + 2);
    EXPECT_EQ(bytes.size(), header + entries + tweened->getWriteSize(c.flags) + line->getWriteSize(c.flags));
    ASSERT_TRUE(loadCollection(path("v2-") + suffix, str(bytes)));
    SharedPtr<Curve> t, l;
    manager()->getCurve(&t, path("tweened") + suffix, SharedPtr<Callback>());
    manager()->getCurve(&l, path("line") + suffix, SharedPtr<Callback>());
    ASSERT_EQ(t->getKeyCount(), 2u);
    ASSERT_EQ(l->getKeyCount(), 3u);
    // The points lie on keys and between them, since rounded positions shift the values in between
    // as well.
    for (float x : {0.0f, 2.5f, 5.0f, 7.5f, 10.0f}) {
      EXPECT_NEAR(t->evaluate(x), tweened->evaluate(x), c.tolerance * 2) << x;
      EXPECT_NEAR(l->evaluate(x), line->evaluate(x), c.tolerance * 2) << x;
    }
  }
}

TEST_F(CurveManagerTest, V2Flags6DecodesIdTaggedRecords) {
  // Record 3 {0, 10} for positions, record 0 {-1, 1} for values, entry selector 1.
  Bytes file;
  file.u32(CurveManager::COLLECTION_V2_MAGIC).u32(0).u32(1).u32(6);
  file.u32(2).u8(3).f32(0).f32(10).u8(0).f32(-1).f32(1);
  file.name(path("c")).u8(CurveManager::CT_Linear).u8(1);
  // Two keys of a 16-bit position and a 16-bit value. 0 is the low end of the range and 65535 the
  // high end, so the second key becomes position 10 and value 1.
  file.u32(2).u16(0).u16(0).u16(65535).u16(65535);
  ASSERT_TRUE(loadCollection(path("flags6.bin"), file.data));
  SharedPtr<Curve> curve;
  manager()->getCurve(&curve, path("c"), SharedPtr<Callback>());
  ASSERT_EQ(curve->getKeyCount(), 2u);
  EXPECT_NEAR(curve->getKey(0).position, 0.0f, 1e-6f);
  EXPECT_NEAR(curve->getKey(1).position, 10.0f, 1e-4f);
  EXPECT_NEAR(curve->getKey(0).value, -1.0f, 1e-6f);
  EXPECT_NEAR(curve->getKey(1).value, 1.0f, 1e-4f);
  // The keys in this entry hold no tangents, so these read as 0, and the loop mode falls back to
  // constant.
  EXPECT_EQ(curve->getKey(1).tangentIn, 0.0f);
  EXPECT_EQ(curve->getPostLoop(), CLT_Constant);
}

TEST_F(CurveManagerTest, EightBitNumbersDecodeToTheRange) {
  // Flags 1: values {2, 4} then positions {0, 1} in the header; keys of 5 bytes.
  Bytes file;
  file.u32(CurveManager::COLLECTION_V2_MAGIC).u32(0).u32(1).u32(1);
  file.f32(2).f32(4).f32(0).f32(1);
  file.name(path("c")).u8(CurveManager::CT_Hermite).u8(0);
  // Each key is position, value, tangent in, tangent out and continuity. The first has value 255,
  // the top of {2, 4}, so 4, and tangent in 128, so 2 + 2 * 128 / 255, about 3.004. Tangents use
  // the value range. Dividing by 255 lets the largest byte reach the upper end exactly.
  file.u32(2).u8(0).u8(255).u8(128).u8(0).u8(1).u8(255).u8(128).u8(0).u8(255).u8(0);
  ASSERT_TRUE(loadCollection(path("eight.bin"), file.data));
  SharedPtr<Curve> curve;
  manager()->getCurve(&curve, path("c"), SharedPtr<Callback>());
  ASSERT_EQ(curve->getKeyCount(), 2u);
  EXPECT_FLOAT_EQ(curve->getKey(0).value, 4.0f);
  EXPECT_FLOAT_EQ(curve->getKey(0).tangentIn, 2.0f + 2.0f * 128.0f / 255.0f);
  EXPECT_EQ(curve->getKey(0).continuity, 1u);
  EXPECT_FLOAT_EQ(curve->getKey(1).position, 1.0f);
  EXPECT_FLOAT_EQ(curve->getKey(1).tangentOut, 4.0f);
}

TEST_F(CurveManagerTest, MalformedCollectionsFail) {
  // Shown to load first, so that the cases built from it by a small change fail because of that
  // change and nothing else.
  Bytes good;
  good.u32(CurveManager::COLLECTION_V1_MAGIC).u32(1).name(path("k")).u32(CurveManager::CT_Linear);
  good.u32(1).f32(0).f32(1).f32(0).f32(0).u32(0).u32(0).u32(0).u32(0).f32(0).f32(0);
  ASSERT_TRUE(loadCollection(path("good.bin"), good.data));

  Bytes duplicate;
  // The header promises no curves, so only the two records, both with id 3, can make this fail.
  duplicate.u32(CurveManager::COLLECTION_V2_MAGIC).u32(0).u32(0).u32(6).u32(2);
  duplicate.u8(3).f32(0).f32(1).u8(3).f32(0).f32(1);
  Bytes badSelector;
  badSelector.u32(CurveManager::COLLECTION_V2_MAGIC).u32(0).u32(1).u32(4).u32(0);
  badSelector.name(path("s")).u8(CurveManager::CT_Linear).u8(4).u32(0);
  Bytes hugeCount;
  // Promises the largest count a 32-bit word can hold, with no entry behind it.
  hugeCount.u32(CurveManager::COLLECTION_V1_MAGIC).u32(0xFFFFFFFFu);
  Bytes hugeName;
  // The name length is 16 short of 2^32, while only 36 bytes follow it.
  hugeName.u32(CurveManager::COLLECTION_V1_MAGIC).u32(1).u32(0xFFFFFFF0u).u32(0);
  for (unsigned i = 0; i < 8; ++i) hugeName.u32(0);
  Bytes hugeKeys = Bytes();
  hugeKeys.u32(CurveManager::COLLECTION_V1_MAGIC).u32(1).name(path("h")).u32(CurveManager::CT_Linear);
  // Nearly 179 million keys are announced with 16 bytes left in the file, so the count has to be
  // checked against the remaining size before it is used.
  hugeKeys.u32(0x0AAAAAABu).u32(0).u32(0).u32(0).u32(0);
  Bytes badType = good;
  // The offset skips the magic and curve count (8), the name length (4), the name and its closing
  // zero. That is the low byte of the type word, as the file is little-endian.
  badType.data[8 + 4 + path("k").size() + 1] = 7;
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"one byte too long", good.data + std::string(1, '\0')},
      {"one byte too short", good.data.substr(0, good.data.size() - 1)},
      {"unknown magic", std::string("\x53\xEC\x81\xC0", 4) + good.data.substr(4)},
      {"shorter than a magic word", "\x54\xEC"},
      {"duplicate record ids", duplicate.data},
      {"selector outside 1..3", badSelector.data},
      {"curve count beyond the file", hugeCount.data},
      {"name length beyond the file", hugeName.data},
      {"key count beyond the file", hugeKeys.data},
      {"unknown curve type", badType.data},
  };
  int n = 0;
  for (const auto& c : cases) {
    // Each case gets its own name, because a collection that failed once stays failed and would
    // hide the result of the next case.
    EXPECT_FALSE(loadCollection(path("bad") + std::to_string(n++), c.bytes)) << c.what;
  }
}

TEST_F(CurveManagerTest, CurvesBeforeAFailureStayAndAFailedCollectionStaysFailed) {
  std::unique_ptr<LinearCurve> line = linear({{0, 0}, {1, 10}});
  CurveCollectionWriter writer;
  writer.addCurve(path("kept"), CurveManager::CT_Linear, line.get());
  std::string bytes = str(writer.writeV1());
  // A second entry is promised but missing.
  bytes[4] = 2;
  EXPECT_FALSE(loadCollection(path("partial.bin"), bytes));
  EXPECT_TRUE(manager()->isCached(path("kept")));
  EXPECT_FALSE(loadCollection(path("partial.bin"), bytes)) << "listed as failed: reported so, not as loaded";
  // The second request was answered from the list of known collections, without opening the file
  // again.
  EXPECT_EQ(reads(path("partial.bin")), 1u);
}

TEST_F(CurveManagerTest, CollectionRequestsShareOneRead) {
  useHandler(true);
  std::unique_ptr<LinearCurve> line = linear({{0, 0}, {1, 10}});
  CurveCollectionWriter writer;
  writer.addCurve(path("x"), CurveManager::CT_Linear, line.get());
  mFiles->mFiles[path("c.bin")] = str(writer.writeV1());
  // The second request comes while the first is still waiting, so it joins that read, and both
  // callbacks are answered.
  manager()->loadCurveCollection(path("c.bin"), mRecorder.collection());
  manager()->loadCurveCollection(path("c.bin"), mRecorder.collection());
  mFiles->answerPending();
  EXPECT_EQ(reads(path("c.bin")), 1u);
  ASSERT_EQ(mRecorder.collections.size(), 2u);
  EXPECT_TRUE(mRecorder.collections[0].result);
  EXPECT_TRUE(mRecorder.collections[1].result);
  EXPECT_EQ(mRecorder.collections[1].collectionName, path("c.bin"));

  manager()->loadCurveCollection(path("missing.bin"), mRecorder.collection());
  mFiles->answerPending();
  ASSERT_EQ(mRecorder.collections.size(), 3u);
  EXPECT_FALSE(mRecorder.collections[2].result);
}

TEST_F(CurveManagerTest, UnloadRemovesExactlyThatCollectionsCurves) {
  std::unique_ptr<LinearCurve> line = linear({{0, 0}, {1, 10}});
  CurveCollectionWriter a, b;
  a.addCurve(path("a1"), CurveManager::CT_Linear, line.get());
  a.addCurve(path("shared"), CurveManager::CT_Linear, line.get());
  b.addCurve(path("b1"), CurveManager::CT_Linear, line.get());
  ASSERT_TRUE(loadCollection(path("A.bin"), str(a.writeV1())));
  ASSERT_TRUE(loadCollection(path("B.bin"), str(b.writeV2(0))));
  mFiles->mFiles[path("file.xml")] = kLinearXml;
  SharedPtr<Curve> held, fromFile;
  // Taken before the unload, so the handle is what keeps this curve alive once the manager has
  // dropped it.
  manager()->getCurve(&held, path("b1"), SharedPtr<Callback>());
  manager()->getCurve(&fromFile, path("file.xml"), SharedPtr<Callback>());

  // Only A's two names go. Taking A out of the list must not leave B's curves tied to the wrong
  // entry, which the unload of B then checks.
  manager()->unloadCurveCollection(path("A.bin"));
  EXPECT_FALSE(manager()->isCached(path("a1")));
  EXPECT_FALSE(manager()->isCached(path("shared")));
  EXPECT_TRUE(manager()->isCached(path("b1")));
  manager()->unloadCurveCollection(path("B.bin"));
  EXPECT_FALSE(manager()->isCached(path("b1"))) << "B's curves go although A left the list before it";
  EXPECT_TRUE(manager()->isCached(path("file.xml"))) << "curves read from files are never unloaded";
  EXPECT_FLOAT_EQ(held->evaluate(0.5f), 5.0f) << "a holder keeps its curve alive";

  EXPECT_TRUE(loadCollection(path("A.bin"), str(a.writeV1()))) << "unloaded collections load again";
  EXPECT_TRUE(manager()->isCached(path("a1")));
}
