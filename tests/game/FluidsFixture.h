// A fluids test runs in a headless GL context (the fluids load their bubble textures as they are
// built) with the build's content tree behind the standard file handler and the game's log
// minimum (errors only), so that a test can count the lines a refusal writes. Tweakables a test
// sets are dropped again, and the bubble textures leave the cache with the test's context.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "fluids/Fluids.h"
#include "GLTestSupport.h"
#include "Graphics/GraphicsGL.h"
#include "Graphics/Textures/TextureManager.h"
#include "IO/FH_StandardFileSystem.h"
#include "IO/FileManager.h"
#include "Utilities/Logger.h"
#include "Utilities/ValueTweaker.h"

namespace ZelvoTest {

class FluidsTest : public HeadlessGLTest {
protected:
  static constexpr float kDt = 1.0f / 60.0f;

  void SetUp() override {
    HeadlessGLTest::SetUp();
    if (HasFatalFailure()) return;
    Orvane::GraphicsGL::resetState();
    mSavedSeverity = Orvane::Logger::mMinimalSeverityToLog;
    Orvane::Logger::mMinimalSeverityToLog = Orvane::Logger::ERROR;
    Orvane::FileManager::getInstancePtr()->mDefaultHandler->addBasePath(ZELVO_BUILD_CONTENT_DIR, 0);
  }

  void TearDown() override {
    mFluids.reset();
    for (const std::string& name : mTweaked) Orvane::ValueTweaker::mTweakables.erase(name);
    auto& paths = Orvane::FileManager::getInstancePtr()->mDefaultHandler->mBasePaths;
    for (auto it = paths.begin(); it != paths.end();)
      it = it->second == ZELVO_BUILD_CONTENT_DIR ? paths.erase(it) : std::next(it);
    forgetBubbleTextures();
    Orvane::Logger::mMinimalSeverityToLog = mSavedSeverity;
    HeadlessGLTest::TearDown();
  }

  // Fluids over the box from (0, 0) to (width, height).
  Zelvo::Fluids& build(float width = 40.0f, float height = 20.0f, int capacity = ZC::NUM_PARTICLES) {
    mFluids.reset(new Zelvo::Fluids(
        capacity, Orvane::AABB(Orvane::Vector2(0.0f, 0.0f), Orvane::Vector2(width, height))));
    return *mFluids;
  }

  void tweak(const std::string& name, const std::string& value, Orvane::ValueTweaker::ValueDataType type) {
    mTweaked.insert(name);
    Orvane::ValueTweaker::setTweakableValue(name, value, type);
  }

  // A particle of fluid at rest at (x, y) with the fluid's mass.
  Zelvo::ParticleDescription add(int fluid, float x, float y, float temperature = 0.0f) {
    const int index = mFluids->addParticle(fluid, 1.0f, Orvane::Vector2(x, y), temperature);
    EXPECT_GE(index, 0);
    return Zelvo::ParticleDescription(fluid, index);
  }

  Orvane::FluidParticle& particle(const Zelvo::ParticleDescription& d) {
    return mFluids->getParticlesForFluid(d.fluid)->mParticles[size_t(d.index)];
  }

  // The density pass as update runs it, without moving anything.
  void findPairs() {
    mFluids->_updateFluidGrid();
    mFluids->_calculate_densities();
  }

  // A copy of the cell's list, shared by every call: read it again after a change.
  std::vector<Zelvo::ParticleDescription>& listAt(int cell) { return mFluids->mCellLists->list(cell); }
  std::vector<Zelvo::ParticleDescription>& listOf(const Zelvo::ParticleDescription& d) {
    return listAt(particle(d).mCellIndex);
  }

  static size_t countLines(const std::string& text, const std::string& part) {
    std::istringstream lines(text);
    size_t n = 0;
    for (std::string line; std::getline(lines, line);)
      if (line.find(part) != std::string::npos) ++n;
    return n;
  }

  std::unique_ptr<Zelvo::Fluids> mFluids;

private:
  static void forgetBubbleTextures() {
    Orvane::TextureManager* manager = Orvane::TextureManager::getManager();
    std::set<std::string> names;
    for (const auto& entry : manager->mTextures)
      if (entry.first.find("/Zelvo/Textures/part_") == 0) names.insert(entry.first);
    for (const std::string& name : names) manager->clearTexture(name);
  }

  std::set<std::string> mTweaked;
  int mSavedSeverity = 0;
};

}  // namespace ZelvoTest
