/*
 * Turns a level image into the world's grids, one pixel to a cell. createGridFromFile asks for the
 * texture, whose pixels come back through a callback; they are checked and cropped, the grids and
 * fluids are made, and each pixel is matched to a palette code that gives its material and perhaps
 * a starting particle. The order matters: the fluids need the bounds set with the grids, and
 * reading pixels needs both. Success and failure alike end in _continueAfterImage. The level's
 * requirement words are parsed here too.
 */
#include <algorithm>
#include <cstdlib>

#include "Graphics/GraphicsGL.h"
#include "Graphics/Textures/Texture2D.h"
#include "Graphics/Textures/TextureManager.h"
#include "IO/FileManager.h"
#include "Utilities/Logger.h"
#include "Utilities/StringHelper.h"
#include "world/World.h"

namespace Zelvo {

namespace {

// Larger images than any level are refused before a size becomes an int.
constexpr float kMaxImageSide = 8192.0f;

// The palette code is the row index in the table below, so the table and the palettes must keep
// the same order. Code 3 is rock, for example, and code 8 an open cell that may start with water.
struct PixelCode {
  ZC::MaterialType material;
  int fluid;  // -1: none
  float temperature;
};

// By palette code: the cell's material, and the fluid a lattice cell of that code starts with.
const PixelCode kPixelCodes[ZC::NumColorsInLevelEditorPalette] = {
    {ZC::MT_EMPTY, -1, 0},
    {ZC::MT_DIRT, -1, 0},
    {ZC::MT_WOOD, -1, 0},
    {ZC::MT_ROCK, -1, 0},
    {ZC::MT_ICE, -1, 0},
    {ZC::MT_ALGAE, -1, 0},
    {ZC::MT_COAL, -1, 0},
    {ZC::MT_PORTAL, -1, 0},
    {ZC::MT_EMPTY, ZC::FT_WATER, 0},
    {ZC::MT_EMPTY, ZC::FT_STEAM, 0},
    {ZC::MT_EMPTY, ZC::FT_BLACKOOZE, 0},
    {ZC::MT_EMPTY, ZC::FT_BLACKOOZE, ZC::TEMP_THRESHOLD},
    {ZC::MT_EMPTY, ZC::FT_BLACKOOZE, -ZC::TEMP_THRESHOLD},
    {ZC::MT_EMPTY, ZC::FT_OIL, -ZC::TEMP_THRESHOLD},
    {ZC::MT_EMPTY, ZC::FT_BURNINGOIL, ZC::TEMP_THRESHOLD},
    {ZC::MT_EMPTY, ZC::FT_TOXICWATER, 0},
};

// Alpha is left out, so a pixel that differs only in transparency still counts as exact.
bool sameRGB(const Orvane::Color& a, const Orvane::Color& b) {
  return a.r == b.r && a.g == b.g && a.b == b.b;
}

// Painted exactly in either palette's colour of its code.
bool isPaletteColour(const Orvane::Color& c, int code) {
  return sameRGB(c, ZC::LevelEditorPalette[code]) || sameRGB(c, ZC::LevelEditorPalette2[code]);
}

// Picks diagonal lines of cells, one in every CELLS_PER_FROZEN_PARTICLE along a row. Were that
// constant 3, row 1 would take x = 1, 4, 7 and so on.
bool isLatticeCell(int x, int y) {
  return x % ZC::CELLS_PER_FROZEN_PARTICLE == y % ZC::CELLS_PER_FROZEN_PARTICLE;
}

// Matches by file name or by identity with the manager's error texture. The pointer must not be
// null.
bool isErrorStandIn(const Orvane::Texture* texture) {
  return texture->getFileName() == Orvane::Texture2D::ERROR_TEXTURE_FILE_NAME ||
         texture == Orvane::TextureManager::getManager()->getErrorTexture().get();
}

}  // namespace

// Words are separated by spaces: "steamgnomes allowedFluids:water,oil" sets one flag and a list of
// two names. The flags are only ever raised here, while a later allowedFluids word replaces the
// list. The whole text is kept because loadLevelDone passes it to the game state.
void World::setLevelRequirements(std::string& text) {
  mRequirements = text;
  for (const std::string& token : Orvane::StringHelper::split(text, ' ')) {
    if (token == "steamgnomes") {
      mSteamGnomes = true;
    } else if (token == "flippedgnomes") {
      mFlippedGnomes = true;
    } else {
      const std::vector<std::string> parts = Orvane::StringHelper::split(token, ':');
      // The size test guards parts[1]: an allowedFluids word with no colon is ignored.
      if (parts.size() >= 2 && parts[0] == "allowedFluids")
        mAllowedFluids = Orvane::StringHelper::split(parts[1], ',');
    }
  }
}

// Returns a palette code, not a ZC::MaterialType. The colour is matched in both palettes and the
// higher code wins: 0 from the first and 3 from the second give 3.
int World::_getMaterialForColor(const Orvane::Color& color) {
  int first = 0, second = 0;
  Orvane::Color::getClosestColor(color, first, ZC::LevelEditorPalette, ZC::NumColorsInLevelEditorPalette);
  Orvane::Color::getClosestColor(color, second, ZC::LevelEditorPalette2, ZC::NumColorsInLevelEditorPalette2);
  const int code = std::max(first, second);
  // A code beyond the first palette becomes 0, an empty cell, which keeps it a valid index into
  // kPixelCodes.
  return code >= ZC::NumColorsInLevelEditorPalette ? 0 : code;
}

void World::createGridFromFile(const std::string& imagePath) {
  // Kept because _readPixels names the image in its log messages.
  mImagePath = imagePath;
  const Orvane::SharedPtr<Orvane::Texture> image = Orvane::TextureManager::getManager()->getTexture(
      imagePath, Orvane::SharedPtr<Orvane::Callback>(), Orvane::FileManager::PP_ExactName, false);
  // A missing file has already been replaced by the error texture: its pixels are no level.
  if (!image || isErrorStandIn(image.get())) {
    Orvane::Logger::printf("ZDL", Orvane::Logger::ERROR, "level image '%s' cannot be read; no level built\n",
                           imagePath.c_str());
    // A load in progress must go on to its meta file even without a grid.
    _continueAfterImage();
    return;
  }
  if (!mImageReceiver)
    mImageReceiver = Orvane::SharedPtr<Orvane::MemberCallback<World> >(
        new Orvane::MemberCallback<World>(this, &World::createGridFromFileDataCallback));
  // The receiver is a member, reused for later images, so that the destructor can unbind it from
  // this world.
  image->getData(Orvane::static_pointer_cast<Orvane::Callback>(mImageReceiver));
}

// Goes on even when no grid was built, since _buildGridFromImage returns nothing and logs its own
// errors.
void World::createGridFromFileDataCallback(void* data) {
  _buildGridFromImage(static_cast<Orvane::TextureDataCallbackParameters*>(data));
  _continueAfterImage();
}

void World::_buildGridFromImage(const Orvane::TextureDataCallbackParameters* image) {
  int imageWidth = 0, height = 0, stride = 0;
  if (!image || !_imageIsUsable(*image, imageWidth, height, stride)) return;
  int crop = 0, width = imageWidth;
  // Too wide an image loses columns on both sides: 101 wide with a limit of 80 gives crop 21 / 2 =
  // 10, so columns 10 to 89 stay and the odd one is lost on the right. Narrower images keep their
  // own width.
  if (mMaxGridWidth < imageWidth) {
    crop = (imageWidth - mMaxGridWidth) / 2;
    width = mMaxGridWidth;
  }
  mCropColumns = crop;
  // Reached when the width limit is zero or negative; returning here leaves the previous grids
  // untouched.
  if (width <= 0) {
    Orvane::Logger::printf("ZDL", Orvane::Logger::ERROR, "grid width %d leaves no level\n", mMaxGridWidth);
    return;
  }
  // Must come before the fluids are made, as it sets mWorldBounds, which they are given.
  _buildGrids(width, height);
  Orvane::Logger::printf("KTB", Orvane::Logger::DEBUG,
                         "World::createGridFromFileDataCallback() - pre gl error check\n");
  Orvane::GraphicsGL::checkForError();
  mFluids = new Fluids(ZC::NUM_PARTICLES, mWorldBounds);
  _setupFluidCollisions();
  _installFluidDrawCallbacks();
  // Takes the stride of the whole texture row, not the cropped width, because the pixel data
  // itself is not cropped.
  _readPixels(*image->data, crop, stride);
  mDugDirtThisStroke = false;
  // Starts the count that checkOneTimeAchievements compares with 1.
  mDigStrokeCount = 0;
  mElapsedTime = 0;
}

// The three sizes are to be used only when this returns true: the last check can fail after they
// have been written.
bool World::_imageIsUsable(const Orvane::TextureDataCallbackParameters& image, int& width, int& height,
                           int& stride) const {
  const char* name = image.texture ? image.texture->getFileName().c_str() : "";
  if (!image.texture || !image.data || isErrorStandIn(image.texture)) {
    Orvane::Logger::printf("ZDL", Orvane::Logger::ERROR, "level image '%s' has no pixels; no level built\n",
                           name);
    return false;
  }
  const Orvane::Vector2 size = image.texture->mSize;
  // Phrased as a negated "in range" so that a NaN size is refused too, since any comparison with
  // NaN is false. It has to precede the conversions to int below.
  if (!(size.x >= 1.0f && size.y >= 1.0f && size.x <= kMaxImageSide && size.y <= kMaxImageSide)) {
    Orvane::Logger::printf("ZDL", Orvane::Logger::ERROR, "level image '%s' is empty or too large (%g x %g)\n",
                           name, size.x, size.y);
    return false;
  }
  width = int(size.x);
  height = int(size.y);
  // A texture row can be longer than the image is wide, so rows are stepped by this and not by the
  // width.
  stride = image.texture->mTextureSize[0];
  // Worked out in 64 bits so the product cannot overflow. An image of 100 x 60 in rows of 128
  // needs 128 * 60 = 7680 pixels.
  const uint64_t needed = uint64_t(stride > 0 ? stride : 0) * uint64_t(height);
  if (stride < width || uint64_t(image.data->size()) < needed) {
    Orvane::Logger::printf("ZDL", Orvane::Logger::ERROR,
                           "level image '%s': %zu pixels cannot hold %d rows of %d (%d wide)\n", name,
                           image.data->size(), height, stride, width);
    return false;
  }
  return true;
}

// Width and height are in cells and must be positive, which the caller has checked.
void World::_buildGrids(int width, int height) {
  // A second image replaces the first level whole.
  _deleteCellGrids();
  _deleteBlockGrids();
  _clearCellRecords();
  const float s = mCellSize;
  // The level is centred on the origin: 80 x 60 cells of size 0.5 reach from (-20, -15) to (20,
  // 15).
  const Orvane::Vector2 max(float(width) * s / 2, float(height) * s / 2);
  const Orvane::Vector2 min(-max.x, -max.y);
  mWorldBounds = Orvane::AABB(min, max);
  const Orvane::Vector2 topLeft(min.x, max.y);
  // The height is passed as a negative number because rows run down from the top left corner while
  // y points up.
  mGrid = new Grid(topLeft, max.x - min.x, min.y - max.y, width, height);
  mCells = new IndexGrid<MaterialInfo>(width, height);
  mCellMarks = new IndexGrid<int>(width, height);
  // The extra block covers the remainder of the division. With a shift of 4, 85 cells give 5 + 1 =
  // 6 blocks; 80 cells also give 6, the last one spare.
  const int blocksX = (width >> ZC::VIS_BLOCK_SHIFT_SIZE) + 1;
  const int blocksY = (height >> ZC::VIS_BLOCK_SHIFT_SIZE) + 1;
  const float blockSide = float(1 << ZC::VIS_BLOCK_SHIFT_SIZE) * s;
  mVisBlockGrid = new Grid(topLeft, blockSide * blocksX, -blockSide * blocksY, blocksX, blocksY);
  mVisBlockDirty = new IndexGrid<int>(blocksX, blocksY);
  // Uses the width limit, not this image's width, as the constructor does for the texture scale.
  mInvLevelWidth = 1.0f / (s * (float(mMaxGridWidth) + 1.0f));
}

// These records are keyed by cell, so entries left from an earlier grid would point at the wrong
// places, and old coal or ice would still count as heat or cold. The wood flag is raised because
// mBurningCells, where wood is recorded, has been emptied.
void World::_clearCellRecords() {
  mFrozenParticleCells.clear();
  mLatticeDirtCells.clear();
  mAlgaeDots.clear();
  mCoalDots.clear();
  mBurningCells.clear();
  mWoodCellsChanged = true;
  mAlgaeCells.clear();
}

void World::_readPixels(const std::vector<Orvane::Color>& pixels, int crop, int stride) {
  const int width = mCells->mWidth, height = mCells->mHeight;
  int inexact = 0;
  int dropped[ZC::NUM_FLUID_TYPES] = {};
  int painted[ZC::NUM_FLUID_TYPES] = {};
  // Levels are painted in runs of one colour: a pixel like the last takes its code unsearched.
  Orvane::Color last;
  // No code found yet, which forces a search for the first pixel.
  int lastCode = -1;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // With crop 10 and stride 128, cell (0, 2) reads pixel 10 + 256 = 266. The index stays in
      // range because crop plus width never exceeds the image width, nor that the stride.
      const Orvane::Color& pixel = pixels[size_t(crop + x) + size_t(y) * size_t(stride)];
      if (lastCode < 0 || pixel != last) {
        last = pixel;
        lastCode = _getMaterialForColor(pixel);
      }
      const int code = lastCode;
      const GridCell cell(x, y);
      if (!isPaletteColour(pixel, code)) ++inexact;
      const int fluid = kPixelCodes[code].fluid;
      // Other cells of a fluid colour simply stay open, so a painted pool starts with fewer
      // particles than pixels.
      if (fluid >= 0 && isLatticeCell(x, y)) {
        ++painted[fluid];
        if (!_addPaintedParticle(code, mGrid->getCellPos(cell))) ++dropped[fluid];
      }
      // The cell index uses the cropped grid width, unlike the pixel index above.
      _applyPixelCode(cell, code, (*mCells)[size_t(x) + size_t(y) * size_t(width)]);
    }
  }
  if (inexact > 0)
    Orvane::Logger::printf("ZDL", Orvane::Logger::WARN,
                           "level image: %d pixels of no palette colour took the nearest\n", inexact);
  // Steam goes in the first particle pass and black ooze in the first ageing pass: a level that
  // paints them loses them as it starts, which its author needs to hear of.
  for (int fluid : {int(ZC::FT_STEAM), int(ZC::FT_BLACKOOZE)})
    if (painted[fluid] > 0)
      Orvane::Logger::printf("ZDL", Orvane::Logger::ERROR,
                             "level image '%s' paints %d particles of %s, which never stay in a level\n",
                             mImagePath.c_str(), painted[fluid],
                             fluid == ZC::FT_STEAM ? "steam" : "black ooze");
  for (int fluid = 0; fluid < ZC::NUM_FLUID_TYPES; ++fluid)
    if (dropped[fluid] > 0)
      Orvane::Logger::printf("ZDL", Orvane::Logger::WARN,
                             "level image: %d painted particles of fluid %d dropped, its set is full\n",
                             dropped[fluid], fluid);
}

// False when the fluid's set takes no more. The code must be one with a fluid, as -1 would index
// FluidDescriptions out of range; the caller checks this.
bool World::_addPaintedParticle(int code, const Orvane::Vector2& position) {
  const PixelCode& what = kPixelCodes[code];
  return mFluids->addParticle(what.fluid, ZC::FluidDescriptions[what.fluid].mass, position,
                              what.temperature) >= 0;
}

void World::_applyPixelCode(const GridCell& cell, int code, MaterialInfo& info) {
  const PixelCode& what = kPixelCodes[code];
  const bool lattice = isLatticeCell(cell.x, cell.y);
  // Clears the record first, so fields not set below hold their defaults.
  info = MaterialInfo();
  info.segmentStart = mGrid->getCellPos(cell);
  // Each cell starts as its own closest edge cell, given as a flat index: (3, 2) in a grid 80 wide
  // is 3 + 160 = 163.
  info.closestEdgeCell = cell.x + cell.y * mCells->mWidth;
  info.material = uint8_t(what.material);
  // Everything but MT_EMPTY is solid, portals included; cells painted with a fluid are open.
  info.collisionStatus = uint8_t(what.material == ZC::MT_EMPTY ? CS_Open : CS_Solid);
  switch (what.material) {
    case ZC::MT_DIRT:
      if (lattice) mLatticeDirtCells[cell] = 1;
      break;
    case ZC::MT_ICE:
      // These entries are what coolingElementCount counts as frozen cells.
      if (lattice) mFrozenParticleCells[cell] = 1;
      break;
    case ZC::MT_WOOD:
      // Gives 0 to 100. It must be set before the next line, which stores a copy of the record.
      info.woodValue = std::rand() % 101;
      mBurningCells[cell] = info;
      mWoodCellsChanged = true;
      break;
    case ZC::MT_ALGAE: {
      // The dot is added before its fields are set, so the values below are the ones that last.
      _addAlgaeDot(cell, true);
      AlgaeDot& dot = mAlgaeDots[cell];
      // Ranges from 0.5 to 0.5 + 0.003 * 10000 = 30.5, so that neighbouring dots do not animate in
      // step.
      dot.animTime = 0.5f + 0.003f * float(std::rand() % 10001);
      dot.burnAmount = 0;
      break;
    }
    case ZC::MT_COAL:
      _addCoalDot(cell);
      break;
    // Empty, rock and portal cells need nothing beyond the record filled in above.
    default:
      break;
  }
}

}  // namespace Zelvo
