// Animation lists and what an actor does with them: sections, groups and successors, events and
// their actions, props, emitters, reloading, and the character registry.
#include "Animation/SkeletalAnimation/SkeletonActor.h"

#include <cstdlib>

#include "Animation/AnimationTestSupport.h"
#include "Animation/SkeletalAnimation/Bone.h"
#include "Animation/SkeletalAnimation/CharacterManager.h"
#include "Animation/SkeletalAnimation/Skeleton.h"
#include "Graphics/Particles/ParticleEmitter.h"
#include "Graphics/Sprite.h"
#include "IO/XML.h"
#include "SceneGraph/PCSNode.h"
#include "SkeletalTestSupport.h"

using namespace Orvane;

namespace {

// Writes an animation list as XML text per test, loads it into an actor over the small puppet
// skeleton, and checks what was parsed and what the actor then does. Scenes and groups become bits
// that animations and props combine into masks; initialising the actor picks the scene, playing an
// animation fires its began actions at once, and updates fire the marker, looped and finished
// ones. A finished animation may lead to a successor, chosen by weight from its group. The last
// tests cover the registry that owns actors by id and lets several owners share one.
const char* const kScenes = "<Scenes><Scene name=\"Menu\"/><Scene name=\"Level\"/></Scenes>";

// The two names differ in role: name is what the actor is asked to play, armature is the
// skeleton's own animation behind it, whose length sets when the entry finishes.
std::string entry(const char* name, const char* armature, const std::string& body = std::string()) {
  return std::string("<Animation name=\"") + name + "\" armatureName=\"" + armature + "\">" + body +
         "</Animation>";
}

// Placed inside an animation's body, this makes the animation a member of the group. The same
// element at the top of the list defines groups.
std::string groups(const char* name) {
  return std::string("<Groups><Group name=\"") + name + "\"/></Groups>";
}

class SkeletonActorTest : public SkeletalTest::SkeletalFilesTest {
protected:
  // The actor placed in every scene once its list has loaded.
  SkeletonActor& placed(const std::string& body) {
    // The default handler answers at once, so the list has been parsed by the time load returns.
    SkeletonActor& actor = load(body);
    // EXPECT is used because ASSERT returns without a value, which a function returning a
    // reference cannot do.
    EXPECT_TRUE(actor.isLoaded());
    // An empty scene name stands for every scene and gives the mask ~0.
    EXPECT_TRUE(actor.init(Vector2(0, 0), "", Vector2(1, 1), false));
    return actor;
  }
};

TEST_F(SkeletonActorTest, SectionsAreFoundAnywhereSoALateGroupsSectionIsMissed) {
  // The Groups element inside the animation comes first in the text, so it is taken as the
  // defining section: "inner" gets bit 1 and "outer" is never read. Lists that define groups have
  // to put that section ahead of Animations.
  SkeletonActor& actor = load("<Animations>" + entry("x", "a", groups("inner")) +
                              "</Animations><Groups><Group name=\"outer\"/></Groups>");
  EXPECT_EQ(actor.getGroupBits().count("outer"), 0u);
  ASSERT_EQ(actor.getGroupBits().count("inner"), 1u);
  EXPECT_EQ(actor.getGroupBits().at("inner"), 1u);
  EXPECT_EQ(actor.getAnimationData().at("x").groupMask, 1u);
}

TEST_F(SkeletonActorTest, ScenesAndGroupsGetBitsInOrderAndNoneGetsNothing) {
  SkeletonActor& actor =
      load(std::string(kScenes) +
           "<Groups><Group name=\"Idle\"/><Group name=\"None\"><NextAnimationGroup name=\"Idle\"/>"
           "</Group><Group name=\"Talk\"><NextAnimationGroup name=\"Later\" probability=\"2\"/>"
           "<NextAnimationGroup name=\"Nowhere\"/></Group><Group name=\"Later\"/></Groups>"
           "<Animations>" +
           entry("x", "a", "<Scenes><Scene name=\"Level\"/><Scene name=\"Menu\"/></Scenes>") +
           entry("y", "b", "<Scenes><Scene name=\"Attic\"/></Scenes>") + entry("z", "c") +
           "<Animation name=\"no armature\"/></Animations>");
  EXPECT_EQ(actor.getSceneBits().at("Menu"), 1u);
  EXPECT_EQ(actor.getSceneBits().at("Level"), 2u);
  // Bits double in list order: Idle 1, Talk 2, Later 4. None keeps 0 and uses up no bit, so a
  // group's bit can differ from what its place in the list suggests.
  EXPECT_EQ(actor.getGroupBits().at("Idle"), 1u);
  EXPECT_EQ(actor.getGroupBits().at("None"), 0u);
  EXPECT_EQ(actor.getGroupBits().at("Talk"), 2u) << "None is not counted";
  EXPECT_EQ(actor.getGroupBits().at("Later"), 4u);
  EXPECT_EQ(actor.getNextGroups().count(0u), 0u) << "None's successors are not read";
  ASSERT_EQ(actor.getNextGroups().at(2u).size(), 1u) << "a successor naming no group is dropped";
  EXPECT_EQ(actor.getNextGroups().at(2u)[0].targetGroupBit, 4u) << "forward references resolve";
  EXPECT_EQ(actor.getNextGroups().at(2u)[0].probability, 2);
  // The entry without an armatureName has nothing to play and is left out.
  EXPECT_EQ(actor.getAnimationNames(), (std::vector<std::string>{"x", "y", "z"}));
  // Menu is 1 and Level 2, so x gets 1 | 2 = 3. The masks of y and z show two cases to keep apart:
  // naming just an unknown scene gives 0, having no Scenes element gives all bits.
  EXPECT_EQ(actor.getAnimationData().at("x").sceneMask, 3u);
  EXPECT_EQ(actor.getAnimationData().at("y").sceneMask, 0u) << "in no scene";
  EXPECT_EQ(actor.getAnimationData().at("z").sceneMask, ~0u) << "in every scene";
}

TEST_F(SkeletonActorTest, OneEventUnderSeveralTypesSharesItsActions) {
  SkeletonActor& actor =
      load("<Animations>" +
           entry("x", "a",
                 "<Events><Event type=\"Began|finished|bogus\"><SoundAction sound=\"3\"/>"
                 "<AnimationAction animation=\"x\" isSpecific=\"1\"/><AnimationAction/></Event></Events>") +
           "</Animations>");
  const auto& events = actor.getAnimationData().at("x").events;
  // Types are split at the bar and matched without regard to case, and "bogus" adds no entry,
  // which leaves Began and Finished.
  ASSERT_EQ(events.size(), 2u);
  const SkeletonActor::ActionList& began = events.at(AET_Began);
  const SkeletonActor::ActionList& finished = events.at(AET_Finished);
  ASSERT_EQ(began.size(), 2u) << "an AnimationAction without animation makes nothing";
  ASSERT_EQ(finished.size(), 2u);
  // Both lists point to the same action objects, so a change made to an action under one event
  // type shows under the other.
  EXPECT_EQ(began[0].get(), finished[0].get());
  EXPECT_EQ(began[1].get(), finished[1].get());
  EXPECT_EQ(began[0]->kind, SkeletonActor::AK_Sound);
  EXPECT_EQ(began[1]->kind, SkeletonActor::AK_Animation);
}

TEST_F(SkeletonActorTest, MarkersAreNumberedInOrderAndRegisteredOnTheSkeletonAnimation) {
  SkeletonActor& actor = placed(
      "<Animations>" +
      entry("x", "long",
            "<Events><Event type=\"marker\" time=\"1.2\"><PropAction propName=\"p\"/></Event>"
            "<Event type=\"looped\"/><Event type=\"marker\" time=\"0.5\"><PropAction propName=\"q\"/></Event>"
            "</Events>") +
      "</Animations>");
  const SkeletonActor::ActionList& markers = actor.getAnimationData().at("x").events.at(AET_Marker);
  ASSERT_EQ(markers.size(), 2u);
  // Numbers follow the order of the text, not of time: the marker at 1.2 s is 0 and the one at 0.5
  // s is 1. The looped event between them takes no number. That number is the value the skeleton's
  // marker event carries, and so how the event finds its actions.
  EXPECT_EQ(markers[0]->markerIndex, 0);
  EXPECT_EQ(markers[1]->markerIndex, 1);
  EXPECT_EQ(static_cast<SkeletonActor::PropActionData*>(markers[0].get())->propName, "p");
  AnimationTest::EventRecorder recorder;
  AnimationManager* manager = actor.getSkeleton()->getAnimationManager();
  manager->registerEventCallback(&recorder, recorder.callback());
  ASSERT_TRUE(actor.playAnimation("x", 0, APM_PlayOnce, 0, false));
  // The first step ends at 0.6 s, past 0.5, and the second at 1.3 s, past 1.2.
  actor.update(0.6f);
  actor.update(0.7f);
  // The manager was given a pointer to this local recorder, so it is unregistered before the
  // recorder goes out of scope.
  manager->unregisterEventCallback(&recorder);
  std::vector<int> values;
  for (const auto& event : recorder.events)
    if (event.event == AET_Marker) values.push_back(event.value);
  EXPECT_EQ(values, (std::vector<int>{1, 0})) << "value 1 at 0.5 s, value 0 at 1.2 s";
}

TEST_F(SkeletonActorTest, PropsAreNamedByTheirNumberAndHungWhereTheListSays) {
  SkeletonActor& actor =
      load(std::string(kScenes) +
           "<Props><Prop name=\"sign\" sprite=\"/n\" type=\"skeleton\" bone=\"arm\" relativePos=\"1 2\""
           " relativeScale=\"2 3\" relativeLayer=\"4\" visible=\"0\"/>"
           "<Prop name=\"no sprite\"/><Prop sprite=\"/n\" type=\"scene\" scenes=\"Level|Attic\"/>"
           "<Prop name=\"beside\" sprite=\"/n\" relativePos=\"5 6\"/>"
           "<Prop name=\"lost\" sprite=\"/n\" type=\"skeleton\" bone=\"tail\"/></Props>");
  std::vector<std::string> names;
  for (const auto& prop : actor.getProps()) names.push_back(prop.first);
  // An unnamed prop is called after its place in the list, counted from 0 with refused props
  // included: "no sprite" is 1, so the next becomes prop2. The map returns names sorted, not in
  // list order.
  EXPECT_EQ(names, (std::vector<std::string>{"beside", "prop2", "sign"}))
      << "a prop on a missing bone is refused";
  const SkeletonActor::Prop& sign = *actor.getProps().at("sign");
  EXPECT_EQ(sign.sprite->getParent(), actor.getSkeleton()->getBone("arm"));
  EXPECT_EQ(sign.sprite->getLocalPosition(), Vector2(1, 2));
  // The list's scale "2 3" arrives with its y negated. The prop beside the skeleton below keeps
  // its position as written.
  EXPECT_EQ(sign.sprite->getLocalScale(), Vector2(2, -3));
  EXPECT_EQ(sign.relativeLayer, 4);
  EXPECT_FALSE(sign.sprite->isVisible());
  EXPECT_EQ(sign.sceneMask, 0u);
  // Level contributes 2 and the unknown Attic nothing. A scene prop also hangs on no node of the
  // skeleton.
  EXPECT_EQ(actor.getProps().at("prop2")->sceneMask, 2u);
  EXPECT_EQ(actor.getProps().at("prop2")->sprite->getParent(), nullptr);
  // Placed once beside the skeleton, which stands at the origin at scale 1.
  EXPECT_EQ(actor.getProps().at("beside")->sprite->getLocalPosition(), Vector2(5, 6));
}

TEST_F(SkeletonActorTest, SceneAndPropActionsDecideWhichPropsAreShown) {
  SkeletonActor& actor = placed(
      std::string(kScenes) + "<Animations>" +
      entry("show", "a",
            "<Events><Event type=\"began\"><PropAction propName=\"held\" relativeLayer=\"6\" visible=\"1\"/>"
            "</Event></Events>") +
      entry("plain", "b") +
      "</Animations><Props><Prop name=\"held\" sprite=\"/n\" type=\"skeleton\" visible=\"0\"/>"
      "<Prop name=\"badge\" sprite=\"/n\" type=\"scene\" scenes=\"Menu\"/></Props>");
  // The prop "held" names no scenes, so its mask is 0 and it does not count as a scene prop until
  // an action shows it.
  EXPECT_EQ(actor.getSceneProps().size(), 1u);
  EXPECT_EQ(actor.getSceneProps().count("badge"), 1u) << "every scene: each prop with a scene mask";
  // The began action runs within this call, so the prop is visible and on layer 6 without an
  // update.
  ASSERT_TRUE(actor.playAnimation("show", 0, APM_PlayOnce, 0, false));
  ASSERT_EQ(actor.getSceneProps().count("held"), 1u) << "shown by the prop action";
  EXPECT_TRUE(actor.getProps().at("held")->sprite->isVisible());
  EXPECT_EQ(actor.getProps().at("held")->relativeLayer, 6);
  ASSERT_TRUE(actor.playAnimation("plain", 0, APM_PlayOnce, 0, false));
  EXPECT_EQ(actor.getSceneProps().count("held"), 0u) << "gone with the next animation";
  EXPECT_EQ(actor.getSceneProps().count("badge"), 1u);

  // An unknown scene makes init fail, and the mask stands at every scene, not at none.
  EXPECT_FALSE(actor.init(Vector2(0, 0), "Attic", Vector2(1, 1), false)) << "no such scene";
  EXPECT_EQ(actor.getSceneMask(), ~0u);
  EXPECT_TRUE(actor.init(Vector2(0, 0), "Level", Vector2(1, 1), false));
  // The badge belongs to Menu alone, so in Level it drops out.
  EXPECT_TRUE(actor.getSceneProps().empty());
}

TEST_F(SkeletonActorTest, APropNameTooLongForANodeIsCutAndItsActionsStillFindIt) {
  const std::string longName(60, 'p');
  SkeletonActor& actor = placed("<Animations>" +
                                entry("show", "a",
                                      "<Events><Event type=\"began\"><PropAction propName=\"" + longName +
                                          "\" relativeLayer=\"3\" visible=\"1\"/></Event></Events>") +
                                "</Animations><Props><Prop name=\"" + longName +
                                "\" sprite=\"/n\" type=\"skeleton\" visible=\"0\"/></Props>");
  // One character of the node's name length is kept for the terminating null. The map key is the
  // cut name as well, so the action's full name has to be cut the same way before the lookup.
  const std::string cut = longName.substr(0, PCSNode::NODE_NAME_LENGTH - 1);
  ASSERT_EQ(actor.getProps().size(), 1u);
  ASSERT_EQ(actor.getProps().count(cut), 1u);
  EXPECT_EQ(std::string(actor.getProps().at(cut)->sprite->getName()), cut);
  ASSERT_TRUE(actor.playAnimation("show", 0, APM_PlayOnce, 0, false));
  EXPECT_EQ(actor.getSceneProps().count(cut), 1u) << "the action names the prop by its full name";
  EXPECT_TRUE(actor.getProps().at(cut)->sprite->isVisible());
  EXPECT_EQ(actor.getProps().at(cut)->relativeLayer, 3);
}

TEST_F(SkeletonActorTest, AnUnknownNameIsRefusedAndAddsNothing) {
  SkeletonActor& actor = placed("<Animations>" + entry("x", "a") + "</Animations>");
  EXPECT_FALSE(actor.playAnimation("nope", 0, APM_PlayOnce, 0, false));
  // Asking twice catches a lookup that inserts what it does not find: the first call would then
  // add "nope", and the second would accept it.
  EXPECT_FALSE(actor.playAnimation("nope", 0, APM_PlayOnce, 0, false)) << "not entered on the first call";
  EXPECT_EQ(actor.getCurrentAnimation(), -1);
  // The refusal must also leave the skeleton's own manager without an animation, not just the
  // actor's index at -1.
  EXPECT_EQ(actor.getSkeleton()->getAnimationManager()->getCurrentAnimation(), nullptr);
  EXPECT_TRUE(actor.playAnimation("x", 0, APM_PlayOnce, 0, false));
  EXPECT_EQ(actor.getCurrentArmatureName(), "a");
}

// A group "Start" whose finished member "s" is followed by "One" (weight 1) or "Three" (weight 3).
const std::string kWeighted =
    "<Groups><Group name=\"Start\"><NextAnimationGroup name=\"One\" probability=\"1\"/>"
    "<NextAnimationGroup name=\"Three\" probability=\"3\"/></Group>"
    "<Group name=\"One\"/><Group name=\"Three\"/>"
    "<Group name=\"Zero\"><NextAnimationGroup name=\"One\" probability=\"0\"/>"
    "<NextAnimationGroup name=\"Three\" probability=\"0\"/></Group></Groups>"
    "<Animations>" +
    entry("s", "a", groups("Start")) + entry("one", "b", groups("One")) +
    entry("three", "c", groups("Three")) + entry("zero", "long", groups("Zero")) + "</Animations>";

// The weights 1 and 3 sum to 4, so a draw modulo 4 picks "One" on 0 and "Three" on 1, 2 or 3.
// Forty seeds are enough for both to turn up, with "Three" ahead.
TEST_F(SkeletonActorTest, AFinishedAnimationPicksItsSuccessorByWeight) {
  SkeletonActor& actor = placed(kWeighted);
  int first = 0, second = 0;
  for (unsigned seed = 1; seed <= 40; ++seed) {
    // Seeding twice with the same value lets the test see the number the actor will draw. This
    // works just as long as playing "s" and updating it make no other draw first.
    std::srand(seed);
    const int d = std::rand() % 4;
    std::srand(seed);
    ASSERT_TRUE(actor.playAnimation("s", 0, APM_PlayOnce, 0, false));
    // The armature "a" lasts 1 s, so 1.5 s takes the animation past its end and triggers the
    // choice.
    actor.update(1.5f);
    EXPECT_EQ(actor.getCurrentAnimationName(), d == 0 ? "one" : "three") << "seed " << seed << " d " << d;
    (d == 0 ? first : second)++;
  }
  EXPECT_GT(first, 0);
  EXPECT_GT(second, first);
}

// Both weights are 0, so their sum cannot serve as a modulus; the choice has to stop before the
// draw.
TEST_F(SkeletonActorTest, SuccessorWeightsOfZeroChooseNothingAndDrawNothing) {
  SkeletonActor& actor = placed(kWeighted);
  ASSERT_TRUE(actor.playAnimation("zero", 0, APM_PlayOnce, 0, false));
  std::srand(7);
  const int next = std::rand();
  // Reseeding puts the generator back to where "next" comes up first. If the update drew a number,
  // the std::rand at the end would return a later one.
  std::srand(7);
  // This entry plays "long", which lasts 2 s, so 2.5 s does reach the finish.
  actor.update(2.5f);
  EXPECT_EQ(actor.getCurrentAnimationName(), "zero");
  EXPECT_EQ(std::rand(), next) << "no random draw was made";
}

// The action starts "chosen" during the finished event. Were the group's successor still started
// afterwards, "next" would replace it at once.
TEST_F(SkeletonActorTest, AFinishedEventEndingInAnAnimationActionStartsNoSuccessor) {
  SkeletonActor& actor = placed(
      "<Groups><Group name=\"Start\"><NextAnimationGroup name=\"Next\"/></Group><Group name=\"Next\"/>"
      "</Groups><Animations>" +
      entry("s", "a",
            groups("Start") + "<Events><Event type=\"finished\"><AnimationAction animation=\"chosen\" "
                              "isSpecific=\"1\"/></Event></Events>") +
      entry("next", "b", groups("Next")) + entry("chosen", "c") + "</Animations>");
  ASSERT_TRUE(actor.playAnimation("s", 0, APM_PlayOnce, 0, false));
  actor.update(1.5f);
  EXPECT_EQ(actor.getCurrentAnimationName(), "chosen");
}

TEST_F(SkeletonActorTest, BeganActionsThatStartEachOtherEndAndAShortChainRunsToItsEnd) {
  // Builds an Events section whose began action plays another entry by name.
  const auto startsOnBegan = [](const char* other) {
    return std::string("<Events><Event type=\"began\"><AnimationAction animation=\"") + other +
           "\" isSpecific=\"1\"/></Event></Events>";
  };
  {
    SCOPED_TRACE("a chain of three");
    SkeletonActor& actor = placed("<Animations>" + entry("a", "a", startsOnBegan("b")) +
                                  entry("b", "b", startsOnBegan("c")) + entry("c", "c") + "</Animations>");
    // Each start fires the next began action inside the same call, so a to b to c is complete when
    // playAnimation returns.
    ASSERT_TRUE(actor.playAnimation("a", 0, APM_PlayOnce, 0, false));
    EXPECT_EQ(actor.getCurrentAnimationName(), "c");
  }
  {
    SCOPED_TRACE("two that start each other, and one that starts itself");
    SkeletonActor& actor = placed("<Animations>" + entry("ping", "a", startsOnBegan("pong")) +
                                  entry("pong", "b", startsOnBegan("ping")) +
                                  entry("self", "c", startsOnBegan("self")) + "</Animations>");
    // With began actions that form a circle, the nesting has to be cut off somewhere. The test
    // leaves open which entry is current when that happens; it asks that the call returns, that a
    // valid entry is current and that the actor can still be updated.
    for (const char* name : {"ping", "self"}) {
      actor.playAnimation(name, 0, APM_PlayOnce, 0, false);
      const std::string current = actor.getCurrentAnimationName();
      EXPECT_TRUE(current == "ping" || current == "pong" || current == "self") << current;
      actor.update(0.3f);
    }
    EXPECT_EQ(actor.getCurrentAnimationName(), "self");
  }
}

// A group start picks a member at random and tries again if that member is not in the current
// scene. Just one of G's three members is in Menu, so an even pick misses eleven times in a row
// with a chance of (2/3)^11, about 1 in 86. Hence 25 hits are asked of 30 runs, not 30.
TEST_F(SkeletonActorTest, AGroupPlaysOnlyMembersOfTheCurrentScene) {
  SkeletonActor& actor = load(
      std::string(kScenes) + "<Groups><Group name=\"G\"/><Group name=\"Elsewhere\"/></Groups><Animations>" +
      entry("base", "a") + entry("m1", "b", "<Scenes><Scene name=\"Level\"/></Scenes>" + groups("G")) +
      entry("m2", "c", "<Scenes><Scene name=\"Menu\"/></Scenes>" + groups("G")) +
      entry("m3", "b", "<Scenes><Scene name=\"Level\"/></Scenes>" + groups("G")) +
      entry("away", "b", "<Scenes><Scene name=\"Level\"/></Scenes>" + groups("Elsewhere")) + "</Animations>");
  ASSERT_TRUE(actor.init(Vector2(0, 0), "Menu", Vector2(1, 1), false));
  int hits = 0;
  for (unsigned seed = 1; seed <= 30; ++seed) {
    std::srand(seed);
    // Starting "base" each time resets the fallback: a run without a fitting member shows as
    // "base" and not as the previous run's "m2".
    ASSERT_TRUE(actor.playAnimation("base", 0, APM_PlayOnce, 0, false));
    EXPECT_TRUE(actor.playAnimationFromGroup("G", APM_PlayOnce, 0, false));
    const std::string name = actor.getCurrentAnimationName();
    EXPECT_TRUE(name == "m2" || name == "base") << name;
    hits += name == "m2";
  }
  EXPECT_GE(hits, 25) << "the scene's member is found within eleven tries nearly always";
  ASSERT_TRUE(actor.playAnimation("base", 0, APM_PlayOnce, 0, false));
  // Giving up on finding a member still returns true, because the current animation is started
  // again. A false return means the group itself is unknown.
  EXPECT_TRUE(actor.playAnimationFromGroup("Elsewhere", APM_PlayOnce, 0, false));
  EXPECT_EQ(actor.getCurrentAnimationName(), "base") << "no member in the scene: the current one again";
  EXPECT_TRUE(actor.isCurrentAnimationMemberOfGroup("Elsewhere") == false);
  EXPECT_FALSE(actor.playAnimationFromGroup("Nobody", APM_PlayOnce, 0, false)) << "bit 0 has no members";
}

TEST_F(SkeletonActorTest, EmitterActionsSwitchAndCountTheEmitter) {
  SkeletonActor& actor = placed(
      "<Animations>" +
      entry(
          "on", "a",
          "<Events><Event type=\"began\"><EmitterAction emitterIndex=\"0\" active=\"1\" numParticles=\"5\"/>"
          "</Event></Events>") +
      entry("keep", "b",
            "<Events><Event type=\"began\"><EmitterAction emitterIndex=\"0\" active=\"1\"/>"
            "<EmitterAction emitterIndex=\"3\" active=\"1\"/></Event></Events>") +
      entry(
          "endless", "c",
          "<Events><Event type=\"began\"><EmitterAction emitterIndex=\"0\" active=\"1\" numParticles=\"-1\"/>"
          "</Event></Events>") +
      "</Animations><Emitters><Emitter path=\"" + SkeletalTest::kEmitterPath +
      "\" baseNode=\"arm\"><EmitterZone position=\"1 2\" ringparticles=\"3\"/><EmitterZone radius=\"4\"/>"
      "</Emitter><Emitter/></Emitters>");
  // The second Emitter has no path and is skipped, so the list holds one and just index 0 is
  // valid. The action in "keep" for index 3 has to be ignored.
  ASSERT_EQ(actor.getEmitters().size(), 1u);
  ParticleEmitter* emitter = actor.getEmitters()[0];
  EXPECT_EQ(emitter->getParent(), actor.getSkeleton()->getBone("arm"));
  ASSERT_EQ(emitter->getZones().size(), 1u) << "a zone without a position is left out";
  EXPECT_EQ(emitter->getZones()[0].ringParticles, 3);
  ASSERT_TRUE(actor.playAnimation("on", 0, APM_PlayOnce, 0, false));
  EXPECT_TRUE(emitter->isActive());
  EXPECT_EQ(emitter->getParticlesLeft(), 5);
  ASSERT_TRUE(actor.playAnimation("keep", 0, APM_PlayOnce, 0, false));
  // An action without numParticles counts as -2, which leaves the 5 set by "on" in place, while -1
  // sets an endless supply.
  EXPECT_EQ(emitter->getParticlesLeft(), 5) << "-2 leaves the count";
  ASSERT_TRUE(actor.playAnimation("endless", 0, APM_PlayOnce, 0, false));
  EXPECT_EQ(emitter->getParticlesLeft(), -1);
  EXPECT_EQ(emitter->getGravityScale(), 1.0f);

  // The last argument switches to screen space. The next emitter action then turns the gravity
  // scale from 1 to -1, and a repeated action must not flip it back to 1.
  ASSERT_TRUE(actor.init(Vector2(0, 0), "", Vector2(1, 1), true));
  ASSERT_TRUE(actor.playAnimation("on", 0, APM_PlayOnce, 0, false));
  EXPECT_EQ(emitter->getGravityScale(), -1.0f) << "gravity turns with screen space";
  EXPECT_TRUE(emitter->usesScreenSpeed());
  ASSERT_TRUE(actor.playAnimation("on", 0, APM_PlayOnce, 0, false));
  EXPECT_EQ(emitter->getGravityScale(), -1.0f) << "only once";
}

TEST_F(SkeletonActorTest, ReloadingTakesPropsAndEmittersOffTheOldSkeletonFirst) {
  const std::string list =
      "<Props><Prop name=\"sign\" sprite=\"/n\" type=\"skeleton\" bone=\"arm\"/></Props>"
      "<Emitters><Emitter path=\"" +
      std::string(SkeletalTest::kEmitterPath) + "\" baseNode=\"arm\"/></Emitters>";
  // Unlike placed, load does not initialise the actor: props and emitters already hang on the
  // skeleton once the list is read.
  SkeletonActor& actor = load(list);
  // The new skeleton may take the old one's address: the old one is told by a colour of its own.
  const Orvane::Color firstColor(1, 2, 3, 4);
  actor.setColor(firstColor);
  // Props and emitters hang on the old skeleton's bones, so they have to come off before that
  // skeleton goes. Counts of 1 afterwards show that the second load replaces them and does not add
  // to them.
  actor.loadSkeletonWithAnimationDescriptions("puppet", SkeletalTest::kSkeletonPath, SkeletalTest::kListPath);
  ASSERT_NE(actor.getSkeleton(), nullptr);
  EXPECT_FALSE(actor.getSkeleton()->getColor() == firstColor) << "a new skeleton";
  EXPECT_EQ(actor.getProps().size(), 1u);
  EXPECT_EQ(actor.getEmitters().size(), 1u);
  // The bone is looked up again, since one from before the reload would belong to the old
  // skeleton.
  Bone* arm = actor.getSkeleton()->getBone("arm");
  int children = 0;
  // The puppet file gives "arm" no children of its own, so whatever is counted came from the list.
  for (PCSNode* child = arm->getFirstChild(); child != nullptr; child = child->getNextSibling()) ++children;
  EXPECT_EQ(children, 2) << "one prop and one emitter, nothing left over";
  EXPECT_EQ(actor.getProps().at("sign")->sprite->getParent(), arm);
  EXPECT_EQ(actor.getEmitters()[0]->getParent(), arm);

  actor.loadSkeleton("puppet", SkeletalTest::kSkeletonPath);
  EXPECT_TRUE(actor.getProps().empty()) << "a skeleton alone brings no props";
  EXPECT_TRUE(actor.getEmitters().empty());
}

TEST_F(SkeletonActorTest, ATakenSkeletonIsPlacedAndPlaysAsALoadedOne) {
  const std::string list =
      "<Animations>" + entry("wave", "long") +
      "</Animations><Props><Prop name=\"sign\" sprite=\"/n\" type=\"skeleton\" bone=\"arm\"/></Props>";
  // The list is stored by hand because load would make an actor that already reads the skeleton
  // from its file.
  mFiles->mFiles[SkeletalTest::kListPath] = "<AnimationList>" + list + "</AnimationList>";
  xmlDoc* skeletonDoc = nullptr;
  xmlDoc* animationsDoc = nullptr;
  // The parser gets a writable pointer into these strings, so they are local copies and the served
  // files stay unchanged.
  std::string skeletonText = mFiles->mFiles[SkeletalTest::kSkeletonPath];
  std::string animationsText = mFiles->mFiles["/Test/Animations/puppet.xml"];
  xmlNode* skeletonRoot = XML::loadDocMemory(&skeletonText[0], skeletonText.size(), "Skeleton", skeletonDoc);
  xmlNode* animationsRoot =
      XML::loadDocMemory(&animationsText[0], animationsText.size(), "Animations", animationsDoc);
  mActor.reset(new SkeletonActor());
  // Set while the actor has no skeleton yet; the one it takes must receive this position, and the
  // name "hero" too.
  mActor->setPosition(Vector2(5, 6));
  Skeleton* first = Skeleton::createFromXmlNodes(skeletonRoot, animationsRoot);
  mActor->takeSkeletonWithAnimationDescriptions("hero", first, SkeletalTest::kListPath);
  ASSERT_EQ(mActor->getSkeleton(), first);
  EXPECT_STREQ(first->getName(), "hero");
  EXPECT_EQ(first->getLocalPosition(), Vector2(5, 6));
  ASSERT_TRUE(mActor->isLoaded());
  ASSERT_TRUE(mActor->init(Vector2(1, 2), "", Vector2(1, 1), false));
  ASSERT_EQ(mActor->getProps().size(), 1u);
  EXPECT_EQ(mActor->getProps().at("sign")->sprite->getParent(), first->getBone("arm"));
  ASSERT_TRUE(mActor->playAnimation("wave", 0, APM_PlayOnce, 0, false));
  mActor->update(1.0f);
  // The angle curve of "long" rises from 0 to 1 over 2 s, so after 1 s it stands at 0.5.
  EXPECT_NEAR(first->getBone("arm")->getLocalAngle(), 0.5f, 1e-5);

  // A second one replaces the first, props and all, and starts from its own rest.
  Skeleton* second = Skeleton::createFromXmlNodes(skeletonRoot, animationsRoot);
  mActor->takeSkeletonWithAnimationDescriptions("hero", second, SkeletalTest::kListPath);
  ASSERT_EQ(mActor->getSkeleton(), second);
  EXPECT_FLOAT_EQ(second->getBone("arm")->getLocalAngle(), 0.0f);
  ASSERT_EQ(mActor->getProps().size(), 1u);
  EXPECT_EQ(mActor->getProps().at("sign")->sprite->getParent(), second->getBone("arm"));
  // The animation that was playing on the first skeleton does not continue on the second.
  EXPECT_EQ(mActor->getCurrentAnimation(), -1);

  // Without a skeleton the list is still read: the actor counts as loaded and its props exist,
  // just without a parent.
  mActor->takeSkeletonWithAnimationDescriptions("hero", nullptr, SkeletalTest::kListPath);
  EXPECT_EQ(mActor->getSkeleton(), nullptr);
  EXPECT_TRUE(mActor->isLoaded());
  for (const auto& prop : mActor->getProps())
    EXPECT_EQ(prop.second->sprite->getParent(), nullptr) << "on no bone";
  xmlFreeDoc(skeletonDoc);
  xmlFreeDoc(animationsDoc);
}

TEST_F(SkeletonActorTest, AnInitBeforeTheListArrivesRunsWhenItDoes) {
  // Switching has to come before load, because the handler in place at the time of the request
  // decides whether files arrive at once or on answerPending. The served files move over to the
  // new handler.
  useHandler(true);
  SkeletonActor& actor = load("<Scenes><Scene name=\"Menu\"/></Scenes>");
  // The false return means not yet: the position, scene and scale are kept and applied when the
  // list arrives, as the checks after answerPending show.
  EXPECT_FALSE(actor.init(Vector2(5, 6), "Menu", Vector2(2, 2), false));
  EXPECT_FALSE(actor.isInitialised());
  mFiles->answerPending();
  ASSERT_TRUE(actor.isLoaded());
  EXPECT_TRUE(actor.isInitialised());
  // Menu is the list's single scene and has bit 1, so the scene name was looked up after loading,
  // when the bits existed.
  EXPECT_EQ(actor.getSceneMask(), 1u);
  ASSERT_NE(actor.getSkeleton(), nullptr);
  EXPECT_EQ(actor.getSkeleton()->getLocalPosition(), Vector2(5, 6));
  EXPECT_EQ(actor.getSkeleton()->getLocalScale(), Vector2(2, 2));
}

// A failed list still ends the loading, so code waiting for isLoaded is not left waiting. The
// actor has no entries, and index 0 is out of range and refused.
TEST_F(SkeletonActorTest, AnUnreadableListLeavesALoadedActorThatPlaysNothing) {
  mActor.reset(new SkeletonActor());
  mActor->loadSkeletonWithAnimationDescriptions("puppet", SkeletalTest::kSkeletonPath, "/Test/none.xml");
  EXPECT_TRUE(mActor->isLoaded());
  EXPECT_TRUE(mActor->getAnimationNames().empty());
  EXPECT_FALSE(mActor->_playAnimation(0, SkeletonActor::ASS_Always, 0, APM_PlayOnce, 0, false));
}

TEST_F(SkeletonActorTest, BrowsingWrapsBothWays) {
  SkeletonActor& actor =
      placed("<Animations>" + entry("x", "a") + entry("y", "b") + entry("z", "c") + "</Animations>");
  // The returned names are those of the armatures, so "c" stands for entry z. Stepping forward
  // from there wraps to x and then goes on to y.
  EXPECT_EQ(actor.playNextAnimation(false, APM_PlayOnce, false), "c") << "from the fresh index: the last";
  EXPECT_EQ(actor.playNextAnimation(true, APM_PlayOnce, false), "a");
  EXPECT_EQ(actor.playNextAnimation(true, APM_PlayOnce, false), "b");
}

TEST_F(SkeletonActorTest, AClearedActorHasNoAnimationNoPropsAndTheGivenSoundState) {
  SkeletonActor& actor =
      placed(std::string(kScenes) + "<Animations>" + entry("x", "a") + entry("y", "b") +
             "</Animations><Props><Prop name=\"held\" sprite=\"/n\" type=\"skeleton\"/>"
             "<Prop name=\"badge\" sprite=\"/n\" type=\"scene\" scenes=\"Menu\"/></Props>");
  ASSERT_TRUE(actor.playAnimation("y", 0, APM_Loop, -1, false));
  ASSERT_EQ(actor.getProps().size(), 2u);
  // The current animation goes back to -1 and both kinds of prop are removed, the one on the
  // skeleton and the one tied to a scene. The sound state is the one passed in.
  actor.clearAnimationAndProps(SkeletonActor::ASS_Muted);
  EXPECT_EQ(actor.getCurrentAnimation(), -1);
  EXPECT_TRUE(actor.getCurrentAnimationName().empty());
  EXPECT_EQ(actor.getSoundState(), SkeletonActor::ASS_Muted);
  EXPECT_TRUE(actor.getProps().empty());
  EXPECT_TRUE(actor.getSceneProps().empty());
  // Browsing still starts where it stood; the next animation plays with its sounds.
  EXPECT_EQ(actor.playNextAnimation(true, APM_PlayOnce, false), "a");
  EXPECT_EQ(actor.getSoundState(), SkeletonActor::ASS_Always);
}

TEST_F(SkeletonActorTest, CueTracksPlayAndPauseTheActor) {
  SkeletonActor& actor = placed("<Animations>" + entry("x", "a") + "</Animations>");
  // Calls go through the base interface, as a cue track makes them, to check that they reach the
  // actor with the sound state intact.
  SkeletonActorCueTarget& target = actor;
  target.playCueAnimation("x", SkeletonActor::ASS_BeganOnly, 0, APM_Loop, -1, false);
  EXPECT_EQ(actor.getCurrentAnimationName(), "x");
  EXPECT_EQ(actor.getSoundState(), SkeletonActor::ASS_BeganOnly);
  target.pauseCueAnimation();
  EXPECT_FALSE(actor.getSkeleton()->getAnimationManager()->isCurrentAnimationPlaying());
}

TEST(CharacterManagerTest, ActorsAreOwnedByTheirIds) {
  // The manager is a single shared instance that outlives each test, so these tests use ids of
  // their own and remove what they create.
  CharacterManager* characters = CharacterManager::getInstancePtr();
  EXPECT_EQ(characters, CharacterManager::getInstancePtr());
  SkeletonActor* actor = characters->createSkeletonActorWithID(4242);
  ASSERT_NE(actor, nullptr);
  // A taken id yields null, not the existing actor, so a caller has to use the getter to reach
  // that one.
  EXPECT_EQ(characters->createSkeletonActorWithID(4242), nullptr) << "the id is taken";
  EXPECT_EQ(characters->getSkeletonActorWithID(4242), actor);
  EXPECT_EQ(characters->getSkeletonActorWithID(4243), nullptr);
  EXPECT_TRUE(characters->removeSkeletonActorWithID(4242));
  EXPECT_FALSE(characters->removeSkeletonActorWithID(4242));
  EXPECT_EQ(characters->getSkeletonActorWithID(4242), nullptr);
}

// Owners sharing an actor each hold it; it goes with the last hold, and a hold its owner never
// took, or one a removal by id has already ended, changes nothing.
TEST(CharacterManagerTest, ASharedActorGoesWithItsLastHolder) {
  CharacterManager* characters = CharacterManager::getInstancePtr();
  // Holders are told apart by address alone; the equal values of these variables play no part.
  const int first = 0, second = 0, stranger = 0;
  EXPECT_FALSE(characters->holdSkeletonActorWithID(4244, &first)) << "no actor to hold";
  SkeletonActor* actor = characters->createSkeletonActorWithID(4244);
  ASSERT_NE(actor, nullptr);
  EXPECT_TRUE(characters->holdSkeletonActorWithID(4244, &first));
  EXPECT_TRUE(characters->holdSkeletonActorWithID(4244, &second));
  // Releasing without a hold has to fail and must not count against the two real holds.
  EXPECT_FALSE(characters->releaseSkeletonActorWithID(4244, &stranger));
  EXPECT_TRUE(characters->releaseSkeletonActorWithID(4244, &first));
  EXPECT_EQ(characters->getSkeletonActorWithID(4244), actor) << "the second still holds it";
  EXPECT_FALSE(characters->releaseSkeletonActorWithID(4244, &first)) << "released once only";
  // This is the last hold, so the release also destroys the actor, and the pointer from above must
  // not be used again.
  EXPECT_TRUE(characters->releaseSkeletonActorWithID(4244, &second));
  EXPECT_EQ(characters->getSkeletonActorWithID(4244), nullptr);

  // A removal by id ends every hold: a new actor under the id is not taken by an old release.
  ASSERT_NE(characters->createSkeletonActorWithID(4244), nullptr);
  EXPECT_TRUE(characters->holdSkeletonActorWithID(4244, &first));
  EXPECT_TRUE(characters->removeSkeletonActorWithID(4244));
  SkeletonActor* later = characters->createSkeletonActorWithID(4244);
  // The hold was taken on the removed actor. If it still counted, this release would destroy the
  // new actor, which nobody has held yet.
  EXPECT_FALSE(characters->releaseSkeletonActorWithID(4244, &first));
  EXPECT_EQ(characters->getSkeletonActorWithID(4244), later);
  EXPECT_TRUE(characters->removeSkeletonActorWithID(4244));
}

}  // namespace
