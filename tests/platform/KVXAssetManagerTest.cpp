// The asset-catalog client: its local catalog and catalog file, the catalog answer, newest
// versions, and the two requests it builds.
#include "KVXAssetManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KVXFixture.h"
#include "TestZip.h"
#include "foundation/FileSystem.h"
#include "foundation/PropertyListSerialization.h"

namespace ZelvoTest {
namespace {

using ZelvoPlatform::PlistValue;
using ZelvoPlatform::URLError;

// Works on one lazily made manager and one recorder of catalog callbacks. Most catalog tests build
// a JSON answer from entry() and answer(), pass it to receiveCatalog(), and then read the
// manager's server and local catalogs.
class KVXAssetManagerTest : public KVXTest {
protected:
  // Made on first use, so a test that resets mManager gets an empty manager on the next call. A
  // pointer kept from before such a reset is no longer good.
  KVXAssetManager* manager() {
    if (!mManager)
      mManager.reset(new KVXAssetManager(mDir, "zelvo", "ge", "HQ", "1.0", "iphone", "0640x0960"));
    return mManager.get();
  }
  std::string file(const std::string& name) const { return mDir + "/" + name; }
  // One catalog answer served and received; false when no callback came.
  bool receiveCatalog(const std::string& body, bool build = true) {
    // The order matters: the loopback address has to be set before the request URL is read, since
    // the route is made from that URL.
    useLoopback(*manager());
    LoopbackHttpServer::Response answer;
    answer.body = body;
    mServer.route(pathOf(manager()->catalogRequestURL()), answer);
    // Counted before the request, so a second answer in the same test waits for its own callback
    // and is not satisfied by the first one. Either end counts, and the caller checks which it
    // was.
    const int before = mList.finished + mList.failed;
    if (!manager()->downloadAssetCatalogFromServerBuildAssetCatalog(build, &mList, nullptr)) return false;
    return waitFor([&] { return mList.finished + mList.failed > before; });
  }
  // The file name defaults to the asset's name plus .zip. Texts are put in as they are, without
  // escaping, so they must not hold quotes or backslashes.
  static std::string entry(const std::string& name, const std::string& version, long size = 100,
                           long unpacked = 0, const std::string& fileName = "") {
    return "{\"asset\":\"" + name + "\",\"assetVersion\":\"" + version + "\",\"fileName\":\"" +
           (fileName.empty() ? name + ".zip" : fileName) + "\",\"fileSize\":" + std::to_string(size) +
           ",\"fileSizeUncompressed\":" + std::to_string(unpacked) +
           ",\"language\":\"ge\",\"assetQuality\":\"HQ\"}";
  }
  // Entries are joined without a check, which lets a test slip in something that is no object,
  // such as "7". No entries give an empty list, which is still a whole catalog.
  static std::string answer(const std::vector<std::string>& entries) {
    std::string data;
    for (const std::string& e : entries) data += (data.empty() ? "" : ",") + e;
    return "{\"result\":{\"data\":[" + data + "]},\"status\":\"ok\"}";
  }

  std::unique_ptr<KVXAssetManager> mManager;
  ListRecorder mList;
};

TEST_F(KVXAssetManagerTest, TheCatalogFileKeepsEveryFieldInNameOrder) {
  // Added in an order that differs from the sorted one, so the order found in the file is the work
  // of saving and not of adding.
  for (const char* name : {"gamma", "Alpha", "beta"})
    manager()->addAssetNamed(name, std::string(name) + ".zip", 2, true, false);
  std::shared_ptr<KVXAsset> beta = manager()->assetNamed("beta");
  beta->assetVersion = "2.5";
  beta->isCompoundAsset = true;
  beta->isVerified = true;
  // Too large for a signed 32-bit number, whose limit is 2147483647, but within an unsigned one; a
  // signed step on the way to the file or back would spoil it.
  beta->fileSizeCompressed = 4000000000u;
  beta->fileSizeUncompressed = 12;
  beta->assetLocale.clear();
  const std::string path = file("localZeptCatalog.plist");
  URLError error;
  ASSERT_TRUE(manager()->saveLocalAssetCatalogStateToFileAtPath(path, &error));

  // The file is first read without the manager, because restoring alone would not notice a key
  // misspelt the same way in both directions.
  PlistValue written;
  std::string reason;
  ASSERT_TRUE(ZelvoPlatform::readPropertyListFile(path, written, reason)) << reason;
  ASSERT_EQ(written.asArray().size(), 3u);
  std::vector<std::string> order;
  for (const PlistValue& record : written.asArray()) order.push_back(record.find("assetName")->asString());
  EXPECT_EQ(order, (std::vector<std::string>{"Alpha", "beta", "gamma"}));
  const PlistValue& record = written.asArray()[1];
  EXPECT_EQ(record.find("assetLocale"), nullptr) << "an empty text is left out";
  // isCompoundAsset is stored under the key isDirectory; the restored record below gives it back
  // under its own name.
  ASSERT_NE(record.find("isDirectory"), nullptr);
  EXPECT_TRUE(record.find("isDirectory")->asBool());
  EXPECT_EQ(record.find("userAssetType")->asString(), "KVX_undefined");

  KVXAssetManager restored(mDir, "zelvo", "ge", "HQ", "1.0", "iphone", "0640x0960");
  ASSERT_TRUE(restored.restoreLocalAssetCatalogStateFromFileAtPath(path, &error));
  std::shared_ptr<KVXAsset> back = restored.assetNamed("beta");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->assetFileName, "beta.zip");
  EXPECT_EQ(back->deploymentType, 2);
  EXPECT_EQ(back->assetVersion, "2.5");
  EXPECT_EQ(back->assetQuality, "HQ");
  EXPECT_TRUE(back->isArchive);
  EXPECT_TRUE(back->isCompoundAsset);
  // Adding found no beta.zip and stored "not installed". There is still no such file at restore,
  // so the flag stays false while isVerified comes back as it was saved.
  EXPECT_FALSE(back->isInstalled);
  EXPECT_TRUE(back->isVerified);
  EXPECT_EQ(back->fileSizeCompressed, 4000000000u);
  EXPECT_EQ(back->fileSizeUncompressed, 12u);
  EXPECT_EQ(restored.currentLocalAssetCatalog().size(), 3u);
}

TEST_F(KVXAssetManagerTest, RestoringReportsWhyNothingCameBack) {
  const std::string empty = file("empty.plist");
  // Saving an empty catalog succeeds and writes an empty list, which restoring then reports as a
  // failure with a text of its own.
  ASSERT_TRUE(manager()->saveLocalAssetCatalogStateToFileAtPath(empty, nullptr));
  const std::string notArray = file("dict.plist");
  std::string reason;
  ASSERT_TRUE(ZelvoPlatform::writePropertyListFile(notArray, PlistValue(PlistValue::Dictionary()),
                                                   ZelvoPlatform::PF_Xml, reason));
  ASSERT_TRUE(writeBytes(file("garbage.plist"), "not a property list"));
  const struct {
    const char* name;
    std::string path;
    // A missing file, a wrong root and unreadable bytes share one text, since none of them yields
    // an array. The code is 702 in all four cases.
    const char* description;
  } cases[] = {{"empty catalog", empty, "No assets found in restore file."},
               {"missing file", file("missing.plist"), "Asset restore from file failed: nil array"},
               {"dictionary root", notArray, "Asset restore from file failed: nil array"},
               {"unreadable", file("garbage.plist"), "Asset restore from file failed: nil array"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    URLError error;
    EXPECT_FALSE(manager()->restoreLocalAssetCatalogStateFromFileAtPath(c.path, &error));
    EXPECT_EQ(error.code, 702);
    EXPECT_EQ(error.description, c.description);
  }
  URLError error;
  // The missing folders are not created, so the write fails and the error is 701, apart from the
  // restore errors.
  EXPECT_FALSE(manager()->saveLocalAssetCatalogStateToFileAtPath(mDir + "/no/such/folder/x.plist", &error));
  EXPECT_EQ(error.code, 701);
  EXPECT_EQ(error.description, "Unable to write save file");
}

TEST_F(KVXAssetManagerTest, RestoringAddsToTheRecordsThereAndReadsTheBinaryForm) {
  KVXAsset saved;
  saved.assetName = "pack";
  saved.assetFileName = "pack.zip";
  saved.assetVersion = "3.0";
  PlistValue records{PlistValue::Array()};
  // catalogDictionary() makes the same kind of record the manager saves, so this file stands for a
  // saved catalog in binary form. Restoring is not told the format.
  records.array().push_back(saved.catalogDictionary());
  const std::string path = file("binary.plist");
  std::string reason;
  ASSERT_TRUE(ZelvoPlatform::writePropertyListFile(path, records, ZelvoPlatform::PF_Binary, reason))
      << reason;
  manager()->addAssetNamed("other", "other.zip", 1, false, false);
  // Same name as the saved record but another file: restoring replaces this one and leaves
  // "other", which the file does not mention, alone.
  manager()->addAssetNamed("pack", "old.zip", 1, false, false);
  ASSERT_TRUE(manager()->restoreLocalAssetCatalogStateFromFileAtPath(path, nullptr));
  EXPECT_TRUE(manager()->isAssetListedInCatalogNamed("other"));
  EXPECT_EQ(manager()->assetNamed("pack")->assetFileName, "pack.zip");
  EXPECT_EQ(manager()->assetNamed("pack")->assetVersion, "3.0");
}

// A file left in the folder reads as installed only when it is a whole download: never an
// archive's (a finished one was unpacked and removed), else one of exactly the listed size.
TEST_F(KVXAssetManagerTest, ImportingTakesOnlyAWholeFileForInstalled) {
  ASSERT_TRUE(writeBytes(file("full.bin"), "data"));
  ASSERT_TRUE(writeBytes(file("full.zip"), "data"));
  ASSERT_TRUE(writeBytes(file("empty.zip"), ""));
  // full.bin holds 4 bytes: listed with 4 it is installed, with 9 it is a partial file, and with 0
  // the size is unknown. empty.zip matches its listed 0 and is still refused for that reason. An
  // archive goes by its stored flag, so gone.zip counts as installed with no file there, while
  // full.zip does not although its size fits.
  const struct {
    const char* fileName;
    bool archive;
    long listedSize;
    bool stored;
    bool installed;
  } cases[] = {{"full.bin", false, 4, false, true},   {"full.bin", false, 9, false, false},
               {"full.bin", false, 0, false, false},  {"full.zip", true, 4, false, false},
               {"empty.zip", false, 0, false, false}, {"gone.zip", true, 4, true, true},
               {"gone.zip", false, 4, false, false},  {"../outside.zip", false, 4, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.fileName) + (c.archive ? " archive" : "") + " listed " +
                 std::to_string(c.listedSize) + (c.stored ? " stored" : ""));
    PlistValue record{PlistValue::Dictionary()};
    record["assetName"] = PlistValue("a");
    record["fileName"] = PlistValue(c.fileName);
    record["isArchive"] = PlistValue(c.archive);
    record["fileSizeCompressed"] = PlistValue(int64_t(c.listedSize));
    record["isInstalled"] = PlistValue(c.stored);
    // Each case imports the same name and replaces the record before it, so no case inherits the
    // installed flag of the last.
    manager()->importAssetsFromArray(PlistValue::Array{record});
    EXPECT_EQ(manager()->assetNamed("a")->isInstalled, c.installed);
  }
}

TEST_F(KVXAssetManagerTest, AFileIsVerifiedOnlyAgainstAKnownSize) {
  ASSERT_TRUE(writeBytes(file("pack.zip"), std::string(100, 'x')));
  ASSERT_TRUE(writeBytes(file("empty.zip"), ""));
  // An expected size of 0 means unknown and not "empty", so empty.zip fails although 0 equals 0.
  const struct {
    const char* name;
    const char* fileName;
    uint32_t expected;
    bool correct;
  } cases[] = {{"sizes equal", "pack.zip", 100, true},
               {"no size known", "pack.zip", 0, false},
               {"sizes differ", "pack.zip", 99, false},
               {"empty file", "empty.zip", 0, false},
               {"missing file", "gone.zip", 100, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Adding again makes a fresh record under the name, so the expected size has to be set after
    // it and for each case.
    manager()->addAssetNamed("pack", c.fileName, 1, false, false);
    manager()->assetNamed("pack")->fileSizeCompressed = c.expected;
    // The check also writes its result into the record, which is why isVerified and
    // isAssetValidNamed() are read after it.
    EXPECT_EQ(manager()->isAssetFileNamed(c.fileName, "pack"), c.correct);
    EXPECT_EQ(manager()->assetNamed("pack")->isVerified, c.correct);
    EXPECT_EQ(manager()->isAssetValidNamed("pack"), c.correct);
  }
}

TEST_F(KVXAssetManagerTest, RecordsAddedByHandAndRemoved) {
  // Has to be there before the record is added, since adding looks for the file. Added by hand,
  // even an archive's file counts as installed, unlike in an import.
  ASSERT_TRUE(writeBytes(file("here.zip"), "data"));
  manager()->addAssetNamed("here", "here.zip", 3, true, true);
  std::shared_ptr<KVXAsset> here = manager()->assetNamed("here");
  ASSERT_TRUE(here);
  EXPECT_EQ(here->assetLocale, "ge");
  EXPECT_EQ(here->assetQuality, "HQ");
  EXPECT_EQ(here->userAssetType, "KVX_undefined");
  EXPECT_TRUE(here->isInstalled);
  EXPECT_TRUE(here->isArchive && here->isCompoundAsset);
  // `here` shares the manager's record, so the change shows without fetching it again.
  manager()->markAssetNamed("here", false);
  EXPECT_FALSE(here->isInstalled);
  // Marking an unknown name does nothing; in particular it does not create a record.
  manager()->markAssetNamed("nobody", true);
  EXPECT_FALSE(manager()->isAssetListedInCatalogNamed("nobody"));

  // The second argument decides about the file: with false only the record goes and the data stays
  // readable, with true the file is deleted too.
  manager()->removeCatalogAssetNamed("here", false);
  EXPECT_FALSE(manager()->isAssetListedInCatalogNamed("here"));
  EXPECT_EQ(readBytes(file("here.zip")), "data");
  manager()->addAssetNamed("here", "here.zip", 3, true, true);
  manager()->removeCatalogAssetNamed("here", true);
  // readBytes() gives empty text for a file that is not there; the next check confirms it from the
  // manager's side.
  EXPECT_EQ(readBytes(file("here.zip")), "");
  EXPECT_FALSE(manager()->isAssetFileDownloadedNamed("here.zip"));

  // A name that leaves the folder deletes nothing.
  const std::string outside = mDir + "-outside.zip";
  ASSERT_TRUE(writeBytes(outside, "keep"));
  // The name climbs out of mDir and meets a file that does exist. The record is accepted, but the
  // file counts neither as installed nor as one to delete.
  manager()->addAssetNamed("bad", "../" + outside.substr(outside.rfind('/') + 1), 1, false, false);
  EXPECT_FALSE(manager()->assetNamed("bad")->isInstalled);
  manager()->removeCatalogAssetNamed("bad", true);
  EXPECT_EQ(readBytes(outside), "keep");
  // It lies beside mDir and not in it, so the test removes it itself.
  std::remove(outside.c_str());
}

TEST_F(KVXAssetManagerTest, FreeSpaceKeepsTheReserve) {
  manager()->addAssetNamed("pack", "pack.zip", 1, true, false);
  manager()->assetNamed("pack")->fileSizeUncompressed = 5000000;
  // The default reserve is 10 MiB, 10 x 1024 x 1024 bytes. It is kept free on top of what the
  // asset needs.
  EXPECT_EQ(manager()->minFileSpace(), 10485760u);
  const uint64_t free = ZelvoPlatform::freeSpaceAt(mDir);
  // 10485760 for the reserve plus 5000000 for the asset. Asserted first, so a full disk shows up
  // as such and not as an error of the manager.
  ASSERT_GT(free, 15485760u);
  EXPECT_TRUE(manager()->isSufficientFileSpaceForAssetNamed("pack"));
  // Sizes add up in 64 bits: two 4 GiB figures do not wrap to a small need.
  manager()->assetNamed("pack")->fileSizeUncompressed = UINT32_MAX;
  manager()->setMinFileSpace(UINT32_MAX);
  // The need is 4294967295 twice, or 8589934590 bytes; in 32 bits the sum would come out as
  // 4294967294. The expected answer is worked out from the measured free space, so the test holds
  // on small and large disks.
  EXPECT_EQ(manager()->isSufficientFileSpaceForAssetNamed("pack"), free > 2 * uint64_t(UINT32_MAX));
}

TEST_F(KVXAssetManagerTest, TheRequestsCarryTheCollectionAndTheDevice) {
  // The base for the other devices, each of which is a copy with one or two facts changed, so a
  // different result can be traced to that fact.
  KVXAssetManager::PlatformFacts phone;
  phone.systemVersion = "6.1.3";
  phone.idiom = KVXAssetManager::IdiomPhone;
  phone.screenWidthPoints = 320;
  phone.screenHeightPoints = 480;
  phone.screenScale = 2;
  KVXAssetManager::PlatformFacts oldPad = phone;
  oldPad.systemVersion = "3.2";
  oldPad.idiom = KVXAssetManager::IdiomPad;
  KVXAssetManager::PlatformFacts ancient = phone;
  ancient.systemVersion = "3.1";
  KVXAssetManager::PlatformFacts unknown = phone;
  unknown.idiom = KVXAssetManager::IdiomUnknown;
  const struct {
    const char* name;
    KVXAssetManager::PlatformFacts facts;
    const char* device;
    // Sizes are pixels, filled to four digits: 320 x 480 points at scale 2 give 0640x0960. Systems
    // 3.2 and 3.1 ignore the scale and stay at 0320x0480, and 3.1 also has no device name because
    // it knows no idioms.
    const char* size;
  } cases[] = {{"retina phone", phone, "iphone", "0640x0960"},
               {"tablet before scales", oldPad, "ipad", "0320x0480"},
               {"system without idioms", ancient, "", "0320x0480"},
               {"unknown idiom", unknown, "", "0640x0960"},
               {"no screen", KVXAssetManager::PlatformFacts(), "", "0000x0000"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    KVXAssetManager client(mDir, "zelvo", "ge", "HQ", "1.0", c.facts);
    client.setServerURLPreamble("https://host/zept/api/");
    EXPECT_EQ(client.deviceString(), c.device);
    EXPECT_EQ(client.sizeString(), c.size);
    // The address is compared as a whole, so the order of the parameters counts. The double slash
    // is expected: the preamble ends in one and the path begins with another. An unknown device
    // leaves its parameter empty but does not drop it.
    EXPECT_EQ(client.catalogRequestURL(),
              std::string("https://host/zept/api//listassets/zelvo?deviceModel=") + c.device +
                  "&language=ge&pageSize=300&screenSize=" + c.size);
    EXPECT_EQ(client.downloadRequestURL("pack", "2.0"),
              std::string("https://host/zept/api//downloadasset/zelvo/pack?language=ge&deviceModel=") +
                  c.device + "&assetQuality=HQ&assetVersion=2.0&screenSize=" + c.size);
  }
  KVXAssetManager client(mDir, "zelvo", "ge", "HQ", "1.0", phone);
  // In pixels as well: 320 points times 2.
  EXPECT_FLOAT_EQ(client.screenWidth(), 640);
  EXPECT_FLOAT_EQ(client.screenHeight(), 960);
  EXPECT_EQ(client.maxParallelDownloads(), 2);
  EXPECT_EQ(client.networkReachabilityMode(), 1);
  // Replaces the whole preamble, and switching back gives the production address, not the one in
  // use before.
  client.useStagingServer(true);
  EXPECT_EQ(client.serverURLPreamble(), KVXAssetManager::stagingURLPreamble());
  client.useStagingServer(false);
  EXPECT_EQ(client.serverURLPreamble(), KVXAssetManager::productionURLPreamble());
}

// An answer that is not a whole catalog fails, and the catalogs an earlier answer brought stay;
// a whole one that lists nothing finishes.
TEST_F(KVXAssetManagerTest, AnswersThatAreNoWholeCatalogFailAndChangeNothing) {
  // The limit is the page size of 300 that the request asks for: 300 entries are a full page and
  // pass, 301 fail. In the case with "7" a good entry comes first, so taking entries over one by
  // one would leave a trace of "a".
  const struct {
    const char* name;
    std::string body;
    bool finishes;
  } cases[] = {{"not JSON", "<html>oops</html>", false},
               {"empty body", "", false},
               {"not an object", "[1,2]", false},
               {"no result", "{\"data\":[]}", false},
               {"no data", "{\"result\":{}}", false},
               {"data not a list", "{\"result\":{\"data\":{\"asset\":\"a\"}}}", false},
               {"result not an object", "{\"result\":[1,2]}", false},
               {"an entry not an object", answer({entry("a", "2.0"), "7"}), false},
               {"cut short", answer({entry("a", "2.0")}).substr(0, 40), false},
               {"one entry past the page", answer(std::vector<std::string>(301, entry("a", "2.0"))), false},
               {"a full page", answer(std::vector<std::string>(300, entry("a", "1.0"))), true},
               {"empty list", answer({}), true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts with a new manager and zeroed counts, then receives one good catalog, so
    // that the bad answer has something it could destroy.
    mManager.reset();
    mList = ListRecorder();
    ASSERT_TRUE(receiveCatalog(answer({entry("kept", "1.0")})));
    ASSERT_EQ(mList.finished, 1);
    ASSERT_TRUE(receiveCatalog(c.body));
    // The first answer already counts as one finish, so a good second one makes two.
    EXPECT_EQ(mList.finished, c.finishes ? 2 : 1);
    EXPECT_EQ(mList.failed, c.finishes ? 0 : 1);
    // After a failure the flag is false although the earlier catalogs are still there, so it
    // speaks of the last answer and not of whether records exist.
    EXPECT_EQ(manager()->assetCatalogDownloaded(), c.finishes);
    if (!c.finishes) {
      EXPECT_EQ(mList.error.domain, KVXAssetManager::kErrorDomain);
      EXPECT_EQ(mList.error.code, KVXAssetManager::kErrorCatalogUnreadable);
      EXPECT_EQ(manager()->serverAssetCatalog().size(), 1u);
      EXPECT_EQ(manager()->currentLocalAssetCatalog().size(), 1u);
      EXPECT_EQ(manager()->latestVersionForAssetNamed("a"), "");
    }
    // Holds for the answers that finish as well: a newer catalog without "kept" does not remove it
    // from the local one.
    EXPECT_TRUE(manager()->assetNamed("kept"));
  }
}

TEST_F(KVXAssetManagerTest, TheAnswerMapsEveryMember) {
  const std::string full =
      "{\"asset\":\"pack\",\"assetVersion\":\"2.0\",\"assetQuality\":\"HQ\",\"assetType\":\"levels\","
      "\"deviceModel\":\"iphone\",\"fileName\":\"pack.zip\",\"fileSize\":100,\"fileSizeUncompressed\":250,"
      "\"language\":\"ge\",\"screenSize\":\"0640x0960\"}";
  // Only a name and an empty type: missing sizes read as 0, and an empty type gets the same
  // default as one never set.
  const std::string sparse = "{\"asset\":\"bare\",\"assetType\":\"\"}";
  ASSERT_TRUE(receiveCatalog(answer({full, sparse}), false));
  ASSERT_EQ(manager()->serverAssetCatalog().size(), 2u);
  // Records keep the order of the answer, so they can be picked by index.
  const KVXAsset& pack = *manager()->serverAssetCatalog()[0];
  EXPECT_EQ(pack.assetName, "pack");
  EXPECT_EQ(pack.assetVersion, "2.0");
  EXPECT_EQ(pack.assetQuality, "HQ");
  EXPECT_EQ(pack.userAssetType, "levels");
  EXPECT_EQ(pack.assetFileName, "pack.zip");
  EXPECT_EQ(pack.assetLocale, "ge");
  EXPECT_EQ(pack.fileSizeCompressed, 100u);
  EXPECT_EQ(pack.fileSizeUncompressed, 250u);
  EXPECT_EQ(pack.deploymentType, AssetTypeRequired);
  // Sizes 100 and 250 would make this an archive, but that is settled when the local catalog is
  // built, which this answer did not ask for.
  EXPECT_FALSE(pack.isArchive || pack.isInstalled || pack.isVerified);
  const KVXAsset& bare = *manager()->serverAssetCatalog()[1];
  EXPECT_EQ(bare.userAssetType, "KVX_undefined");
  EXPECT_EQ(bare.fileSizeCompressed, 0u);
  // Without the build flag the local catalog stays as it was.
  EXPECT_TRUE(manager()->currentLocalAssetCatalog().empty());
}

TEST_F(KVXAssetManagerTest, TheVersionMapKeepsTheNewestAsAFloat) {
  // A text is read as a number and replaced only by a larger one. "1.10" is 1.1 and loses to 1.9.
  // The first text is kept as written, so "2.50" stays, but a replacement is written with one
  // decimal, so 1.26 becomes "1.3". "beta" counts as 0 and gives way to 0.5.
  const struct {
    const char* name;
    std::vector<std::string> versions;
    std::string newest;
  } cases[] = {{"newer second", {"1.0", "2.0"}, "2.0"},
               {"older second keeps the first text", {"2.0", "1.0"}, "2.0"},
               {"first text unchanged", {"2.50"}, "2.50"},
               {"floats, not version numbers", {"1.9", "1.10"}, "1.9"},
               {"rounded to one decimal", {"1.0", "1.26"}, "1.3"},
               {"not a number reads as 0", {"beta", "0.5"}, "0.5"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    mManager.reset();
    std::vector<std::string> entries;
    for (const std::string& v : c.versions) entries.push_back(entry("pack", v));
    ASSERT_TRUE(receiveCatalog(answer(entries), false));
    EXPECT_EQ(manager()->latestVersionForAssetNamed("pack"), c.newest);
  }
  // 1.26 is kept as 1.3, which no listed record has.
  EXPECT_FALSE(manager()->version("1.3", "pack"));
  EXPECT_EQ(manager()->latestVersionForAssetNamed("unlisted"), "");
}

TEST_F(KVXAssetManagerTest, NewNewerAndMissingAssetsShowForDownload) {
  // 100 bytes is also the size entry() lists by default, and the file is there before the record
  // is added, so "current" starts out installed.
  ASSERT_TRUE(writeBytes(file("current.zip"), std::string(100, 'c')));
  manager()->addAssetNamed("current", "current.zip", 1, true, false);
  manager()->assetNamed("current")->assetVersion = "2.0";
  manager()->addAssetNamed("stale", "stale.zip", 1, true, false);
  manager()->assetNamed("stale")->assetVersion = "1.0";
  // Received without building, so the versions set by hand above are what the server's are
  // compared with.
  ASSERT_TRUE(
      receiveCatalog(answer({entry("current", "2.0"), entry("stale", "1.5"), entry("fresh", "1.0")}), false));
  // Equal versions are not newer, 1.5 beats the local 1.0, and "fresh" counts as newer because
  // there is no local record at all.
  const struct {
    const char* name;
    bool newer;
    bool installed;
  } cases[] = {{"current", false, true}, {"stale", true, false}, {"fresh", true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(manager()->serverHasNewerVersionForAssetNamed(c.name), c.newer);
    std::shared_ptr<KVXAsset> local = manager()->assetNamed(c.name);
    // "fresh" has no local record, so the pointer is tested first and its absence reads as not
    // installed.
    EXPECT_EQ(local && local->isInstalled, c.installed);
  }
  EXPECT_FALSE(manager()->serverHasNewerVersionForAssetNamed("never listed"));
}

TEST_F(KVXAssetManagerTest, BuildingTheLocalCatalogSettlesArchiveAndSizes) {
  // The files have to be in place before the answer arrives, because building the catalog looks
  // for them.
  ASSERT_TRUE(writeBytes(file("verified.zip"), std::string(100, 'v')));
  // Differing sizes are what marks an archive: 100 against 250 does, 100 against 100 does not. An
  // unpacked size of 0 means it was not given, so the packed 100 is taken over and the asset
  // counts as a plain file.
  const struct {
    const char* name;
    long size;
    long unpacked;
    uint32_t expectedUnpacked;
    bool archive;
  } cases[] = {{"only packed size", 100, 0, 100, false},
               {"sizes differ", 100, 250, 250, true},
               {"sizes equal", 100, 100, 100, false}};
  std::vector<std::string> entries;
  for (const auto& c : cases) entries.push_back(entry(c.name, "1.0", c.size, c.unpacked));
  // Equal sizes make it a plain file, and the 100 bytes on disk match, so it is both installed and
  // verified without a download.
  entries.push_back(entry("verified", "1.0", 100, 100));
  // An archive's file is never a finished download: that one was unpacked and removed.
  ASSERT_TRUE(writeBytes(file("leftover.zip"), std::string(100, 'l')));
  // The file has exactly the listed 100 bytes, but 300 unpacked make it an archive, so it is not
  // taken for installed.
  entries.push_back(entry("leftover", "1.0", 100, 300));
  ASSERT_TRUE(receiveCatalog(answer(entries)));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::shared_ptr<KVXAsset> local = manager()->assetNamed(c.name);
    ASSERT_TRUE(local);
    EXPECT_EQ(local->fileSizeCompressed, 100u);
    EXPECT_EQ(local->fileSizeUncompressed, c.expectedUnpacked);
    EXPECT_EQ(local->isArchive, c.archive);
    EXPECT_FALSE(local->isInstalled);
  }
  std::shared_ptr<KVXAsset> verified = manager()->assetNamed("verified");
  EXPECT_TRUE(verified->isInstalled);
  EXPECT_TRUE(verified->isVerified);
  EXPECT_FALSE(manager()->assetNamed("leftover")->isInstalled);
}

TEST_F(KVXAssetManagerTest, EveryAnswerAppendsToTheServerList) {
  const std::string body = answer({entry("a", "1.0"), entry("b", "1.0")});
  ASSERT_TRUE(receiveCatalog(body));
  ASSERT_TRUE(receiveCatalog(body));
  EXPECT_EQ(manager()->serverAssetCatalog().size(), 4u);
  // Records with the same name and version are not merged. The lookup returns the first match, at
  // index 1, and not its twin at index 3.
  EXPECT_EQ(manager()->version("1.0", "b"), manager()->serverAssetCatalog()[1]);
  EXPECT_EQ(mList.finished, 2);
}

TEST_F(KVXAssetManagerTest, AFailedRequestTellsTheDelegate) {
  // Catalog first, then a request to a port nobody listens on.
  ASSERT_TRUE(receiveCatalog(answer({entry("a", "1.0")})));
  ASSERT_TRUE(manager()->assetCatalogDownloaded());
  manager()->setServerURLPreamble("http://127.0.0.1:1/zept/api/");
  // The request can be sent, so the call returns true, and the failure comes later through the
  // delegate.
  ASSERT_TRUE(manager()->downloadAssetCatalogFromServerBuildAssetCatalog(true, &mList, nullptr));
  ASSERT_TRUE(waitFor([&] { return mList.failed == 1; }));
  // A failed request clears the flag the first catalog had set; the finish count stays at one.
  EXPECT_FALSE(manager()->assetCatalogDownloaded());
  EXPECT_EQ(mList.finished, 1);
}

TEST_F(KVXAssetManagerTest, WithoutAServiceHostTheRequestFailsAtOnce) {
  // Three slashes leave the host empty, so there is nothing to connect to.
  manager()->setServerURLPreamble("https:///zept/api/");
  // Returns false, unlike the refused connection above, yet the delegate still hears of the
  // failure. A caller that handles both would count it twice.
  EXPECT_FALSE(manager()->downloadAssetCatalogFromServerBuildAssetCatalog(true, &mList, nullptr));
  ASSERT_TRUE(waitFor([&] { return mList.failed == 1; }));
  EXPECT_EQ(mList.finished, 0);
  EXPECT_TRUE(mServer.requests().empty());
}

}  // namespace
}  // namespace ZelvoTest
