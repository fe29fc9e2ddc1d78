// The texture cache, settings files, atlases with lazily read images and the memory warning.
#include "Graphics/Textures/TextureManager.h"

#include "Graphics/Textures/Texture2D.h"
#include "ScreenManagement/GameScreen.h"
#include "ScreenManagement/ScreenManager.h"
#include "TextureTestSupport.h"

using namespace Orvane;
using namespace TextureTest;

namespace {

// Each test puts encoded pictures, settings or atlas descriptions into the handler's map, asks the
// manager for them, and then looks at the cache, the GL names and the recorded answers. Counting
// how often a path was asked for tells a cache hit from a new read. With useHandler(true) answers
// wait until answerPending, so the state between request and answer can be checked. In the
// recorded results 1 is success, 3 a file that was not found and 4 an atlas description that was
// refused.
class TextureManagerTest : public TextureGLTest {
protected:
  // The texture comes back at once, while the outcome is recorded in mRecorder.loads. A test that
  // drops the returned pointer leaves the cache's reference behind.
  SharedPtr<Texture> get(const std::string& name, bool deferred = false) {
    return manager()->getTexture(name, mRecorder.load(), FileManager::PP_TryPlatformTags, deferred);
  }
  // Uses count because operator[] on the map would insert an empty entry for a missing name and
  // change the cache being tested.
  bool cached(const std::string& name) { return manager()->mTextures.count(name) != 0; }
  // Stores the entries under the path and loads them straight away, so a test can change settings
  // several times by using a new path for each step.
  void settingsFile(const std::string& path, const std::string& entries) {
    mFiles->mFiles[path] = "<TextureSettings>" + entries + "</TextureSettings>";
    manager()->loadTextureSettings(path);
  }
  // A 64 x 32 sheet with two 32 x 32 regions, "left.png" and "right.png".
  std::string atlas(const std::string& name, float drawScale = 1) {
    const std::string image = dir() + name + ".png";
    mFiles->mFiles[image] = encodePNG(gradient(64, 32));
    const std::string description = dir() + name + ".imagelist";
    // The unknown element stands between the two good regions and the entry without a rect comes
    // last: right.png is cut only if parsing goes on past what it does not know.
    mFiles->mFiles[description] = "<ImageList imgSize=\"64 32\" file=\"" + image + "\" textureBasePath=\"" +
                                  dir() + "\" drawScale=\"" + std::to_string(drawScale) +
                                  "\"><Image name=\"left.png\" rect=\"0 0 32 32\" offset=\"1 2\"/>"
                                  "<Other/><Image name=\"right.png\" rect=\"32 0 32 32\" offset=\"0 0\"/>"
                                  "<Image name=\"norect.png\"/></ImageList>";
    return description;
  }
};

}  // namespace

TEST_F(TextureManagerTest, OneCachedObjectPerName) {
  const std::string name = dir() + "shared.png";
  mFiles->mFiles[name] = encodePNG(gradient(4, 4));
  SharedPtr<Texture> first = get(name);
  SharedPtr<Texture> second = get(name);
  EXPECT_EQ(first, second);
  EXPECT_EQ(countOf(mFiles->mAsked, name), 1u);
  // The second request reads nothing, yet its callback still fires, so a caller may wait for an
  // answer without knowing whether the texture was cached.
  ASSERT_EQ(mRecorder.loads.size(), 2u);
  EXPECT_EQ(mRecorder.loads[1].result, 1);
  EXPECT_EQ(mRecorder.loads[1].textureName, name);

  manager()->clearTexture(name);
  EXPECT_FALSE(cached(name));
  // The old object is still held by first, so the new one cannot land at the same address and the
  // pointer comparison is reliable.
  EXPECT_NE(get(name), first) << "after clearTexture a request makes a new object";
  EXPECT_NE(first->mName, Texture::NO_TEXTURE) << "holders keep theirs";
}

TEST_F(TextureManagerTest, CachedErrorStandInIsReportedAsSuch) {
  const std::string name = dir() + "missing.png";
  SharedPtr<Texture> first = get(name);
  SharedPtr<Texture> second = get(name);
  EXPECT_EQ(first, second);
  ASSERT_EQ(mRecorder.loads.size(), 2u);
  EXPECT_EQ(mRecorder.loads[0].result, 3);
  EXPECT_EQ(mRecorder.loads[1].result, 3);
  EXPECT_EQ(second->mName, manager()->getErrorTexture()->mName);
}

TEST_F(TextureManagerTest, UncompressedExtensionResolvesBareNames) {
  const std::string stem = dir() + "b";
  // The length of 10 is needed because the header contains zero bytes, at which a plain C string
  // would end. It describes version 1, colourspace 0 and 1 x 1 pixel; 6 bytes complete the 16-byte
  // header and 4 hold the pixel.
  mFiles->mFiles[stem + ".orvtex"] =
      std::string("ORVN\x01\x00\x01\x00\x01\x00", 10) + std::string(6 + 4, '\xff');
  mFiles->mFiles[stem + ".png"] = encodePNG(gradient(2, 2));
  TextureSettings settings(6);
  settings.uncompressedExt = "orvtex";
  // The settings are stored under the bare name, which is also the name the request below uses.
  manager()->setTextureSettings(stem, settings);

  EXPECT_EQ(manager()->resolveFileName(stem), stem + ".orvtex");
  SharedPtr<Texture> raw = get(stem);
  // The cache key is the resolved name, not the one asked for.
  EXPECT_TRUE(cached(stem + ".orvtex"));
  EXPECT_EQ(raw->getFileName(), stem + ".orvtex");
  EXPECT_EQ(static_cast<Texture2D*>(raw.get())->mFileType, Texture2D::FT_ORVN);
  // A name that already has an extension is not redirected, so the two files live side by side as
  // separate textures.
  SharedPtr<Texture> png = get(stem + ".png");
  EXPECT_EQ(png->getFileName(), stem + ".png");
  EXPECT_NE(raw, png);
}

TEST_F(TextureManagerTest, DeferredRequestRegistersWithoutReading) {
  const std::string name = dir() + "later.png";
  mFiles->mFiles[name] = encodePNG(gradient(4, 4));
  SharedPtr<Texture> texture = get(name, true);
  ASSERT_EQ(mRecorder.loads.size(), 1u);
  // Success here means only that the texture is registered: it has no GL name yet and the file was
  // not touched.
  EXPECT_EQ(mRecorder.loads[0].result, 1);
  EXPECT_EQ(texture->mName, Texture::NO_TEXTURE);
  EXPECT_EQ(countOf(mFiles->mAsked, name), 0u);

  EXPECT_EQ(get(name, true), texture);
  EXPECT_EQ(countOf(mFiles->mAsked, name), 0u) << "a second deferred request reads nothing either";
  // The first request that is not deferred does the read, and it fills the object already handed
  // out, so earlier holders get the picture too.
  EXPECT_EQ(get(name), texture);
  EXPECT_EQ(countOf(mFiles->mAsked, name), 1u);
  EXPECT_NE(texture->mName, Texture::NO_TEXTURE);
}

TEST_F(TextureManagerTest, LoadThroughAHandlerThatAnswersLater) {
  useHandler(true);
  const std::string name = dir() + "slow.webp";
  mFiles->mFiles[name] = encodeWebP(gradient(8, 8));
  SharedPtr<Texture> texture = get(name);
  // The caller already holds the texture, but until the handler answers it has no GL name and no
  // callback has fired.
  EXPECT_TRUE(mRecorder.loads.empty());
  EXPECT_EQ(texture->mName, Texture::NO_TEXTURE);
  mFiles->answerPending();
  ASSERT_EQ(mRecorder.loads.size(), 1u);
  EXPECT_EQ(mRecorder.loads[0].result, 1);
  EXPECT_NE(texture->mName, Texture::NO_TEXTURE);

  // Kept pixels requested later arrive the same way.
  texture->getData(mRecorder.pixels());
  EXPECT_TRUE(mRecorder.data.empty());
  mFiles->answerPending();
  ASSERT_EQ(mRecorder.data.size(), 1u);
  ASSERT_TRUE(mRecorder.data[0]);
  // Index 9 in a picture 8 wide is column 1 of row 1.
  EXPECT_EQ((*mRecorder.data[0])[9].r, 1);
}

TEST_F(TextureManagerTest, ReloadWhileAReadIsOutstandingUploadsOnceAndAnswersOnce) {
  useHandler(true);
  const std::string name = dir() + "busy.png";
  mFiles->mFiles[name] = encodePNG(gradient(4, 4));
  SharedPtr<Texture> texture = get(name);
  TextureSettings settings(6);
  settings.colorspace = TICS_R5G6B5;
  // The reload flag makes the manager start a second read although the first is still waiting,
  // hence two pending answers.
  settings.reload = true;
  manager()->setTextureSettings(name, settings);
  ASSERT_EQ(mFiles->pendingCount(), 2u);
  // The first answer is stale: only the read made for the new settings uploads.
  mFiles->answerPending();
  // The request was made once and must be answered once, although two reads complete.
  ASSERT_EQ(mRecorder.loads.size(), 1u);
  EXPECT_EQ(mRecorder.loads[0].result, 1);
  ASSERT_NE(texture->mName, Texture::NO_TEXTURE);
  EXPECT_EQ(texture->mSettings.colorspace, TICS_R5G6B5);
}

TEST_F(TextureManagerTest, TextureDroppedWithAReadOutstandingIsNotCalledBack) {
  useHandler(true);
  const std::string found = dir() + "dropped.png", missing = dir() + "dropped-missing.png";
  mFiles->mFiles[found] = encodePNG(gradient(4, 4));
  get(found);
  get(missing);
  ASSERT_EQ(mFiles->pendingCount(), 2u);
  // Neither result of the two requests was kept, so the cache holds the last references and the
  // warning destroys both textures while their reads are still pending.
  manager()->memoryWarning(false);
  EXPECT_FALSE(cached(found));
  // Both answers reach textures that no longer exist (the missing one goes on along the chain).
  mFiles->answerPending();
  // Delivering the answers must neither touch the destroyed textures nor call the recorder.
  EXPECT_TRUE(mRecorder.loads.empty());
}

TEST_F(TextureManagerTest, SettingsFileReappliesOrReloads) {
  const std::string name = dir() + "a.png";
  mFiles->mFiles[name] = encodePNG(gradient(4, 4));
  SharedPtr<Texture> texture = get(name);
  ASSERT_EQ(countOf(mFiles->mAsked, name), 1u);

  // The values are written in mixed case on purpose: NEAREST and repeat here, r5g6b5 and YES
  // further down are all understood.
  settingsFile(dir() + "filter.xml",
               "<Texture name=\"" + name + "\" minFilter=\"NEAREST\" wrapU=\"repeat\"/>");
  EXPECT_EQ(countOf(mFiles->mAsked, name), 1u) << "a filter change only sets GL parameters";
  EXPECT_EQ(textureParameter(texture->mName, GL_TEXTURE_MIN_FILTER), GL_NEAREST);
  EXPECT_EQ(textureParameter(texture->mName, GL_TEXTURE_WRAP_S), GL_REPEAT);
  // An attribute the entry does not name keeps its value, here the linear magnification filter.
  EXPECT_EQ(textureParameter(texture->mName, GL_TEXTURE_MAG_FILTER), GL_LINEAR);

  // The entry's name has no extension but still reaches the cached a.png. The colourspace field
  // changes while the uploaded picture stays.
  settingsFile(dir() + "stem.xml", "<Texture name=\"" + dir() + "a\" colorspace=\"RGBA4444\"/>");
  EXPECT_EQ(countOf(mFiles->mAsked, name), 1u) << "an entry without extension is applied, not reloaded";
  EXPECT_EQ(texture->mSettings.colorspace, TICS_R4G4B4A4);

  settingsFile(dir() + "colour.xml",
               "<Texture name=\"" + name + "\" colorspace=\"r5g6b5\" alwaysInMemory=\"YES\"/>");
  EXPECT_EQ(countOf(mFiles->mAsked, name), 2u) << "a colourspace change reads the image again";
  EXPECT_EQ(texture->mSettings.colorspace, TICS_R5G6B5);
  EXPECT_TRUE(texture->mSettings.alwaysInMemory);
  // The flag is used up by the reload it caused.
  EXPECT_FALSE(texture->mSettings.reload);
  EXPECT_NE(texture->mName, Texture::NO_TEXTURE);
}

TEST_F(TextureManagerTest, SettingsOfATextureNotYetCachedApplyOnFirstRequest) {
  const std::string name = dir() + "future.png";
  mFiles->mFiles[name] = encodePNG(gradient(4, 4));
  // The manager keeps the entry until the name is first requested, and skips the unknown element
  // after it.
  settingsFile(
      dir() + "future.xml",
      "<Texture name=\"" + name + "\" magFilter=\"nearest\" premultiplyAlpha=\"true\"/><Bogus name=\"x\"/>");
  SharedPtr<Texture> texture = get(name);
  EXPECT_TRUE(texture->mSettings.premultiplyAlpha);
  EXPECT_FALSE(texture->mSettings.reload);
  EXPECT_EQ(textureParameter(texture->mName, GL_TEXTURE_MAG_FILTER), GL_NEAREST);
  // A single read shows that the settings were in place before the upload, with no second pass to
  // apply them.
  EXPECT_EQ(countOf(mFiles->mAsked, name), 1u);
}

TEST_F(TextureManagerTest, AtlasRegionsAreCutWithoutReadingTheImage) {
  // With a draw scale of 0.5 a region 32 wide reports 16, while its UVs come from the sheet
  // itself: 32 / 64 = 0.5.
  const std::string description = atlas("sheet", 0.5f);
  manager()->loadTextureAtlas(description, mRecorder.atlas());
  ASSERT_EQ(mRecorder.atlases.size(), 1u);
  EXPECT_EQ(mRecorder.atlases[0].result, 1);
  EXPECT_EQ(mRecorder.atlases[0].atlasName, description);
  EXPECT_EQ(countOf(mFiles->mAsked, dir() + "sheet.png"), 0u);
  EXPECT_FALSE(cached(dir() + "norect.png")) << "a region without rect is skipped";

  SharedPtr<Texture> left = manager()->mTextures[dir() + "left.png"];
  // Looking a name up with operator[] gives an empty pointer when it is missing, so this must hold
  // before the fields are read.
  ASSERT_TRUE(left);
  EXPECT_EQ(left->mType, TT_SUBTEXTURE);
  EXPECT_EQ(left->mName, Texture::NO_TEXTURE);
  EXPECT_EQ(left->mTextureSize[0], 16) << "draw scale applies to the size";
  EXPECT_FLOAT_EQ(left->mMaxUV.x, 0.5f) << "but not to the UVs";
  EXPECT_FLOAT_EQ(left->mMaxUV.y, 1);
  EXPECT_FLOAT_EQ(left->mOffset.x, 1);
  EXPECT_FLOAT_EQ(left->mOffset.y, 2);
  EXPECT_EQ(left->mFlags, Texture::FLAG_ATLAS_OFFSET);
  SharedPtr<Texture> right = manager()->mTextures[dir() + "right.png"];
  EXPECT_FLOAT_EQ(right->mMinUV.x, 0.5f);

  // Asking for a region is what reads the sheet. The region object made from the description is
  // kept and only gains a GL name.
  SharedPtr<Texture> region = get(dir() + "right.png");
  EXPECT_EQ(region, right);
  EXPECT_EQ(countOf(mFiles->mAsked, dir() + "sheet.png"), 1u);
  EXPECT_NE(right->mName, Texture::NO_TEXTURE);
  EXPECT_EQ(left->mName, right->mName) << "every region of the atlas takes its GL name";

  // A second load is answered from the cache with the same atlas texture, and the description is
  // not read again.
  manager()->loadTextureAtlas(description, mRecorder.atlas());
  ASSERT_EQ(mRecorder.atlases.size(), 2u);
  EXPECT_EQ(mRecorder.atlases[1].result, 1);
  EXPECT_EQ(mRecorder.atlases[1].texture, mRecorder.atlases[0].texture);
  EXPECT_EQ(countOf(mFiles->mAsked, description), 1u);

  // Unloading removes the regions and the sheet together. The second call returns false because
  // the atlas is no longer known.
  EXPECT_TRUE(manager()->unloadTextureAtlas(description));
  EXPECT_FALSE(cached(dir() + "left.png"));
  EXPECT_FALSE(cached(dir() + "sheet.png"));
  EXPECT_FALSE(manager()->unloadTextureAtlas(description));
}

TEST_F(TextureManagerTest, AtlasRequestedTwiceWhileLoadingIsReadOnce) {
  useHandler(true);
  const std::string description = atlas("pair");
  // The first request starts the read; the second only adds its callback to the waiting ones. One
  // answer then serves both with the same texture.
  manager()->loadTextureAtlas(description, mRecorder.atlas());
  manager()->loadTextureAtlas(description, mRecorder.atlas());
  EXPECT_EQ(countOf(mFiles->mAsked, description), 1u);
  EXPECT_TRUE(mRecorder.atlases.empty());
  mFiles->answerPending();
  ASSERT_EQ(mRecorder.atlases.size(), 2u);
  EXPECT_EQ(mRecorder.atlases[0].result, 1);
  EXPECT_EQ(mRecorder.atlases[1].result, 1);
  ASSERT_TRUE(mRecorder.atlases[0].texture);
  EXPECT_EQ(mRecorder.atlases[0].texture, mRecorder.atlases[1].texture);
  EXPECT_EQ(countOf(mFiles->mAsked, description), 1u);
}

TEST_F(TextureManagerTest, MemoryWarningDropsUnusedAtlasAndRegionsFetchItAgain) {
  const std::string description = atlas("lazy");
  // An atlas may be loaded without a callback.
  manager()->loadTextureAtlas(description, SharedPtr<Callback>());
  // The returned pointer is gone at the end of this statement, so nothing outside the manager
  // holds the region or the sheet when the warning comes.
  const unsigned before = get(dir() + "left.png")->mName;
  ASSERT_NE(before, Texture::NO_TEXTURE);

  manager()->memoryWarning(false);
  EXPECT_FALSE(cached(dir() + "lazy.png")) << "the unused atlas image is gone";
  // The regions stay cached as light entries without a GL name, so their names can still be
  // resolved and can bring the sheet back.
  ASSERT_TRUE(cached(dir() + "left.png"));
  EXPECT_EQ(manager()->mTextures[dir() + "left.png"]->mName, Texture::NO_TEXTURE);
  EXPECT_EQ(manager()->mTextures[dir() + "right.png"]->mName, Texture::NO_TEXTURE);
  // GL hands out deleted names again. If the tracked state still held the old name, a new texture
  // given the same one could be taken for already bound.
  EXPECT_EQ(GraphicsGL::getState().mTextures[0].mBoundTexture, 0u);

  SharedPtr<Texture> right = get(dir() + "right.png");
  // The dropped sheet is read a second time, and the new GL name reaches the left region too,
  // though only the right one was asked for.
  EXPECT_EQ(countOf(mFiles->mAsked, dir() + "lazy.png"), 2u);
  EXPECT_NE(right->mName, Texture::NO_TEXTURE);
  EXPECT_EQ(manager()->mTextures[dir() + "left.png"]->mName, right->mName);
  EXPECT_TRUE(cached(dir() + "lazy.png"));
}

TEST_F(TextureManagerTest, MemoryWarningKeepsWhatIsHeldOrAlwaysInMemory) {
  const std::string held = dir() + "held.png", pinned = dir() + "pinned.png", loose = dir() + "loose.png";
  for (const std::string& name : {held, pinned, loose}) mFiles->mFiles[name] = encodePNG(gradient(2, 2));
  // The entry names the picture without its extension and is in place before pinned.png is first
  // requested.
  settingsFile(dir() + "pin.xml", "<Texture name=\"" + dir() + "pinned\" alwaysInMemory=\"true\"/>");
  SharedPtr<Texture> holder = get(held);
  get(pinned);
  get(loose);

  // The switch holds back even the stronger warning, the one called with true.
  manager()->ignoreMemoryWarning = true;
  manager()->memoryWarning(true);
  EXPECT_TRUE(cached(loose)) << "refused while ignoreMemoryWarning is set";
  manager()->ignoreMemoryWarning = false;

  manager()->memoryWarning(false);
  EXPECT_TRUE(cached(held));
  EXPECT_TRUE(cached(pinned));
  EXPECT_FALSE(cached(loose));
  // With true the warning also drops textures marked alwaysInMemory; a texture someone still holds
  // survives both kinds.
  manager()->memoryWarning(true);
  EXPECT_TRUE(cached(held));
  EXPECT_FALSE(cached(pinned));
}

// A screen that holds one texture for as long as it is on the stack. The loader hands each new
// screen the texture the test put in sHeldTexture.
SharedPtr<Texture> sHeldTexture;
const unsigned int kHoldingScreen = 9001;

class TextureHoldingScreen : public GameScreen {
public:
  // The screen copies the shared pointer when it is built, so changing sHeldTexture later does not
  // take the texture away from it.
  TextureHoldingScreen() : GameScreen(kHoldingScreen), mTexture(sHeldTexture) {}
  void enter() override {}
  void exit() override {}
  void beingStacked() override {}
  void update(float, bool) override {}
  void draw(int) override {}
  void touchDown(int, Vector2) override {}
  void touchMoved(int, Vector2, Vector2) override {}
  void touchUp(int, Vector2) override {}

private:
  SharedPtr<Texture> mTexture;
};

// The loader receives its record as a plain pointer and answers by storing a new screen in it.
// Other screen names are left alone so that another loader can serve them.
void holdingScreenLoader(void* data) {
  ScreenLoaderParameters* record = static_cast<ScreenLoaderParameters*>(data);
  if (record->screenName == kHoldingScreen) record->screen = new TextureHoldingScreen();
}

// Pushes, swaps and pops are only requested by their calls; the tests commit them and run one
// update before looking at the result.
void applyScreenChanges() {
  ScreenManager::commitScreenChanges();
  ScreenManager::update(0);
}

TEST_F(TextureManagerTest, LeavingScreensReleaseWhatOnlyTheyHeld) {
  ScreenManager::addScreenLoader(SharedPtr<Callback>(new Callback(&holdingScreenLoader)), 10);
  const std::string first = dir() + "first.png", second = dir() + "second.png";
  for (const std::string& name : {first, second}) mFiles->mFiles[name] = encodePNG(gradient(2, 2));
  sHeldTexture = get(first);
  ScreenManager::pushScreen(kHoldingScreen);
  applyScreenChanges();
  // Pointing the variable at the second picture leaves the first screen as the last holder of the
  // first picture outside the cache, so the swap below can release it.
  sHeldTexture = get(second);
  ScreenManager::swapScreen(kHoldingScreen, PropertyList());
  applyScreenChanges();
  EXPECT_FALSE(cached(first)) << "the swapped-out screen's texture";
  EXPECT_TRUE(cached(second));
  // Must come before the pop: while the variable still held the picture, the cache would rightly
  // keep it and the check below would fail.
  sHeldTexture = SharedPtr<Texture>();
  ScreenManager::popScreen(true);
  applyScreenChanges();
  EXPECT_FALSE(cached(second)) << "the popped screen's texture";
  EXPECT_EQ(ScreenManager::getScreenCount(), 0);
}

TEST_F(TextureManagerTest, FailedAtlasAnswersUnderTheRequestedName) {
  const std::string missing = dir() + "none.imagelist";
  manager()->loadTextureAtlas(missing, mRecorder.atlas());
  ASSERT_EQ(mRecorder.atlases.size(), 1u);
  EXPECT_EQ(mRecorder.atlases[0].result, 3);
  EXPECT_FALSE(mRecorder.atlases[0].texture);

  // On a high-resolution phone the tagged description is read; it is not an ImageList.
  setPlatform(0x1000, 0x2000);
  const std::string tagged = dir() + "hd.imagelist";
  mFiles->mFiles[dir() + "hd-HD.imagelist"] = "<TextureSettings/>";
  manager()->loadTextureAtlas(tagged, mRecorder.atlas());
  ASSERT_EQ(mRecorder.atlases.size(), 2u);
  EXPECT_EQ(mRecorder.atlases[1].result, 4);
  // The file read was hd-HD.imagelist, but the answer carries the name the caller asked for, so it
  // can be matched to the request.
  EXPECT_EQ(mRecorder.atlases[1].atlasName, tagged);
  // A failed load must clear its waiting callbacks; a leftover entry would make the next request
  // look like one already in progress.
  EXPECT_TRUE(manager()->mAtlasCallbacks.empty());

  // A later request tries again.
  mFiles->mFiles[dir() + "hd-HD.imagelist"] =
      "<ImageList imgSize=\"2 2\" file=\"" + dir() + "hd.png\" textureBasePath=\"" + dir() + "\"/>";
  manager()->loadTextureAtlas(tagged, mRecorder.atlas());
  ASSERT_EQ(mRecorder.atlases.size(), 3u);
  // Succeeds although hd.png does not exist, because the image is not read until it is needed.
  EXPECT_EQ(mRecorder.atlases[2].result, 1);
}

TEST_F(TextureManagerTest, MalformedAtlasDescriptionsAreRefusedNotFatal) {
  struct Case {
    const char* file;
    std::string body;
    int result;
  } cases[] = {
      {"self.imagelist",
       "<ImageList imgSize=\"4 4\" file=\"" + dir() + "self.png\" textureBasePath=\"" + dir() +
           "\"><Image name=\"self.png\" rect=\"0 0 4 4\"/><Image name=\"ok.png\" rect=\"0 0 2 "
           "2\"/></ImageList>",
       1},
      {"climb.imagelist", "<ImageList imgSize=\"4 4\" file=\"/Zelvo/../../etc/x.png\"/>", 4},
      {"nosize.imagelist", "<ImageList file=\"" + dir() + "n.png\"/>", 4},
      {"broken.imagelist", "<ImageList imgSize=", 4},
  };
  for (const Case& c : cases) {
    // Without this the first entry checked below would belong to an earlier case.
    mRecorder.atlases.clear();
    mFiles->mFiles[dir() + c.file] = c.body;
    manager()->loadTextureAtlas(dir() + c.file, mRecorder.atlas());
    ASSERT_EQ(mRecorder.atlases.size(), 1u) << c.file;
    // The description with one bad region still loads with 1. A path that climbs out with "..", a
    // missing sheet size and broken XML are each refused with 4, and each still gets exactly one
    // answer.
    EXPECT_EQ(mRecorder.atlases[0].result, c.result) << c.file;
  }
  // The region that would have replaced its own atlas image is left out; the other is cut.
  EXPECT_EQ(manager()->mTextures[dir() + "self.png"]->mType, TT_TEXTURE_2D);
  EXPECT_TRUE(cached(dir() + "ok.png"));
}

// A picture asked for on its own before its atlas arrives is replaced in the cache by the atlas's
// region (what was handed out stays usable); a region of another atlas is not taken over.
TEST_F(TextureManagerTest, AtlasRegionReplacesAPictureReadBeforeIt) {
  const std::string early = dir() + "early.png";
  mFiles->mFiles[early] = encodePNG(gradient(2, 2));
  SharedPtr<Texture> picture = get(early);
  ASSERT_TRUE(picture);
  ASSERT_EQ(picture->mType, TT_TEXTURE_2D);
  for (const char* image : {"first.png", "second.png"})
    mFiles->mFiles[dir() + image] = encodePNG(gradient(4, 4));
  mFiles->mFiles[dir() + "first.imagelist"] = "<ImageList imgSize=\"4 4\" file=\"" + dir() +
                                              "first.png\" textureBasePath=\"" + dir() +
                                              "\"><Image name=\"shared.png\" rect=\"0 0 2 2\"/></ImageList>";
  mFiles->mFiles[dir() + "second.imagelist"] = "<ImageList imgSize=\"4 4\" file=\"" + dir() +
                                               "second.png\" textureBasePath=\"" + dir() +
                                               "\"><Image name=\"early.png\" rect=\"0 0 2 2\"/><Image "
                                               "name=\"shared.png\" rect=\"2 2 2 2\"/></ImageList>";
  // The order matters: the first atlas claims shared.png, so the second one finds it taken and
  // leaves it alone, but it does replace the plain picture stored as early.png.
  manager()->loadTextureAtlas(dir() + "first.imagelist", mRecorder.atlas());
  manager()->loadTextureAtlas(dir() + "second.imagelist", mRecorder.atlas());
  ASSERT_EQ(mRecorder.atlases.size(), 2u);
  const Texture* region = manager()->mTextures[early].get();
  ASSERT_EQ(region->mType, TT_SUBTEXTURE);
  // The parent's file name shows which atlas a region was cut from, which its type alone does not.
  EXPECT_EQ(static_cast<const Subtexture*>(region)->mParentFileName, dir() + "second.png");
  const Texture* shared = manager()->mTextures[dir() + "shared.png"].get();
  ASSERT_EQ(shared->mType, TT_SUBTEXTURE);
  EXPECT_EQ(static_cast<const Subtexture*>(shared)->mParentFileName, dir() + "first.png");
  // The cache entry was exchanged, not changed in place, so the pointer handed out earlier is
  // still an ordinary 2D texture.
  EXPECT_EQ(picture->mType, TT_TEXTURE_2D);
}

TEST_F(TextureManagerTest, ReloadFromDiskReplacesTheCachedObject) {
  const std::string name = dir() + "fresh.png";
  mFiles->mFiles[name] = encodePNG(gradient(2, 2));
  SharedPtr<Texture> old = get(name);
  mFiles->mFiles[name] = encodePNG(gradient(16, 16));
  // The file now holds a 16 x 16 picture. The reload puts a new object under the name, while the
  // holder of the old one keeps its 2 x 2 picture.
  manager()->reloadTextureFromDisk(name, mRecorder.load());
  SharedPtr<Texture> now = get(name);
  EXPECT_NE(now, old);
  EXPECT_EQ(now->mTextureSize[0], 16);
  EXPECT_EQ(old->mTextureSize[0], 2);
  manager()->reloadTextureFromDisk(dir() + "never-requested.png", mRecorder.load());
  EXPECT_FALSE(cached(dir() + "never-requested.png"));
}
