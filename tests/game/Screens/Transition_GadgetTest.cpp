// The gadget transition: its phases, where its pieces sit and travel, the factory's ids, and what
// it draws over an empty stack.
#include "screens/transitions/Transition_Gadget.h"

#include <GLES/gl.h>

#include <memory>
#include <vector>

#include "Graphics/Textures/TextureManager.h"
#include "ScreenFixture.h"
#include "ScreenManagement/TransitionLoader.h"
#include "screens/transitions/CustomTransitionLoader.h"
#include "Utilities/ScreenCoord.h"

namespace ZelvoTest {
namespace {

using Zelvo::Transition_Gadget;

// Most checks build a gadget directly and step it with chosen times, reading the phase each update
// returns and the positions of its pieces, so no screen stack is involved. The last two tests go
// through the loader instead, first for the ids and then for a whole transition with a drawn
// picture. A gadget must be set up before it is updated, as setup places the pieces and fixes the
// times.
class GadgetTest : public ScreenTest {
protected:
  std::unique_ptr<Transition_Gadget> make(float duration, float pause, bool open) {
    std::unique_ptr<Transition_Gadget> gadget(new Transition_Gadget());
    Orvane::PropertyList list;
    list.setValueForKey(Orvane::Transition::tk_pauseLength, Orvane::Property(pause));
    // Closed is expressed by leaving the key out, not by a value of 0.
    if (open) list.setValueForKey(Transition_Gadget::tk_open, Orvane::Property(1));
    gadget->setup(duration, list);
    return gadget;
  }
  static std::vector<unsigned int> phases(Transition_Gadget& gadget, float step, int count) {
    std::vector<unsigned int> out;
    for (int i = 0; i < count; ++i) out.push_back(gadget.update(step));
    return out;
  }
  static const Transition_Gadget::TransitionTexture* piece(const Transition_Gadget& gadget, float x,
                                                           bool top) {
    // The pieces are the map's keys. Positions are products of floats, so x is matched within a
    // hundredth of a pixel, and a null result means that no piece stands there.
    for (const auto& entry : gadget.mTextures)
      if (entry.first->top == top && std::fabs(entry.first->position.x - x) < 0.01f) return entry.first;
    return nullptr;
  }
};

TEST_F(GadgetTest, CoversForHalfTheDurationThenHoldsThroughThePause) {
  std::unique_ptr<Transition_Gadget> gadget = make(1.0f, 0.5f, false);
  // Eighths of a second: 0.5 and 1.5 are reached exactly.
  EXPECT_EQ(phases(*gadget, 0.125f, 12), (std::vector<unsigned int>{1, 1, 1, 2, 3, 3, 3, 3, 3, 3, 3, 4}));
  EXPECT_EQ(gadget->mCurrentOffset, gadget->mEndOffset);

  std::unique_ptr<Transition_Gadget> instant = make(0.0f, 0.0f, false);
  // Even with no time at all the covered phase is returned by an update of its own before the end,
  // so whoever waits for it does not miss it.
  EXPECT_EQ(phases(*instant, 1.0f / 60, 2), (std::vector<unsigned int>{2, 4}));
}

TEST_F(GadgetTest, TheClosedGadgetSitsAtTheEdgesAndStaysThere) {
  std::unique_ptr<Transition_Gadget> gadget = make(1.0f, 0.0f, false);
  // Asserted first, because the loops over the pieces would pass without checking anything if the
  // map were empty.
  ASSERT_EQ(gadget->mTextures.size(), 11u);
  auto expectAtEdges = [&]() {
    for (const auto& entry : gadget->mTextures)
      EXPECT_FLOAT_EQ(entry.first->position.y, entry.first->top ? 0.05f * kHeight : 0.95f * kHeight);
  };
  expectAtEdges();
  // Eight eighths make the full second, so the pieces are checked again after the whole run, not
  // just after the covering half.
  for (int i = 0; i < 8; ++i) gadget->update(0.125f);
  expectAtEdges();
  // The outer arms on the right are the left ones mirrored.
  for (bool top : {true, false}) {
    const auto* right = piece(*gadget, 0.85f * kWidth, top);
    const auto* left = piece(*gadget, 0.15f * kWidth, top);
    ASSERT_NE(right, nullptr);
    ASSERT_NE(left, nullptr);
    // The negative width is the mirroring: the same texture is drawn from right to left, and 0.85
    // is 0.15 measured from the other edge.
    EXPECT_FLOAT_EQ(right->size.x, -0.3f * kWidth);
    EXPECT_FLOAT_EQ(left->size.x, 0.3f * kWidth);
    EXPECT_EQ(right->texture.get(), left->texture.get());
    // The map is keyed by pointers to non-const pieces, hence the cast; the lookup changes
    // nothing.
    EXPECT_EQ(gadget->mTextures.at(const_cast<Transition_Gadget::TransitionTexture*>(right)),
              Transition_Gadget::DL_OuterArm);
  }
}

TEST_F(GadgetTest, TheOpenGadgetsPiecesAllMoveByTheChangeOfTheOffset) {
  std::unique_ptr<Transition_Gadget> gadget = make(1.0f, 0.0f, true);
  std::vector<Orvane::Vector2> built;
  for (const auto& entry : gadget->mTextures) {
    EXPECT_FLOAT_EQ(entry.first->position.y, 0.5f * kHeight);
    // Start positions are stored in the map's order and paired by index later. This holds as long
    // as no piece is added or removed between the passes.
    built.push_back(entry.first->position);
  }
  // A quarter of the way in, the offset has gone half of its three screen heights, straight up.
  gadget->update(0.25f);
  // Covering takes 0.5 s, so 0.25 s is half of the way: 0.5 * 3 = 1.5 screen heights, negative
  // because up is towards smaller y.
  const Orvane::Vector2 moved(0, -1.5f * kHeight);
  auto expectMovedBy = [&](const Orvane::Vector2& change) {
    size_t i = 0;
    for (const auto& entry : gadget->mTextures) {
      EXPECT_FLOAT_EQ(entry.first->position.x, built[i].x + change.x);
      EXPECT_FLOAT_EQ(entry.first->position.y, built[i].y + change.y)
          << (entry.first->top ? "top" : "bottom");
      ++i;
    }
  };
  expectMovedBy(moved);
  gadget->update(0.25f);  // covered: the pieces stay
  gadget->update(0.25f);
  expectMovedBy(moved);
}

TEST_F(GadgetTest, TheGamesFactoryAnswersOnlyTheGadgetsId) {
  Zelvo::CustomTransitionLoader::init();  // a second call adds nothing
  // Counted after the first call, as an earlier test may already have registered the factory.
  const size_t factories = Orvane::TransitionLoader::mTransitionFunctions.size();
  Zelvo::CustomTransitionLoader::init();
  EXPECT_EQ(Orvane::TransitionLoader::mTransitionFunctions.size(), factories);
  // The loader hands over a bare pointer that the caller owns.
  std::unique_ptr<Orvane::Transition> gadget(Orvane::TransitionLoader::createTransition(6));
  ASSERT_NE(gadget, nullptr);
  EXPECT_EQ(gadget->update(0), Orvane::Transition::TP_Covered) << "a gadget, set up with no time";
  EXPECT_EQ(std::unique_ptr<Orvane::Transition>(Orvane::TransitionLoader::createTransition(7)), nullptr);
}

// Over an empty stack, so nothing but the gadget sets the matrices.
TEST_F(GadgetTest, DrawsItsOrbOverAnEmptyStackAndTheErrorTextureForAMissingPiece) {
  const struct {
    const char* name;
    bool orbMissing;
    int red, green;  // the orb's colour, or the error texture's
  } cases[] = {
      {"shipped pieces", false, 94, 172},
      {"orb top missing", true, 255, 26},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The broken file stays in place afterwards, so this case has to come last.
    if (c.orbMissing) mFiles->mFiles["/Zelvo/Textures/ui_orb_top.png"] = "no picture";
    // Makes the textures be loaded again; otherwise the second case would draw the orb still held
    // from the first and not notice the changed file.
    Orvane::TextureManager::getManager()->memoryWarning(true);
    Orvane::ScreenManager::commitScreenChanges(Zelvo::CustomTransitionLoader::kGadgetTransitionId, 1.0f,
                                               Orvane::PropertyList());
    frame();
    ASSERT_TRUE(Orvane::ScreenManager::isTransitioning());
    const Image image = drawFrame();
    // Just above the top pieces' line, inside the orb's upper half.
    const uint8_t* p = image.at(kWidth / 2 + 1, static_cast<int>(0.05f * kHeight) - 2);
    EXPECT_NEAR(p[0], c.red, 2);
    EXPECT_NEAR(p[1], c.green, 2);
    // Lets the transition finish, so that the next case starts its own from a resting stack.
    settle();
  }
}

}  // namespace
}  // namespace ZelvoTest
