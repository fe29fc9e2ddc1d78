// The dialogue from the opener's side: pushed with its keys over a probe screen, answered by
// broadcast; the layouts are the game's own.
#include "screens/Screen_Dialogue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Animation/CurveManager.h"
#include "game/GameMessages.h"
#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/GUI/Widget_PushButton.h"
#include "game/ScreenTypes.h"
#include "Text/TextManager.h"
#include "TextFitFixture.h"

namespace ZelvoTest {
namespace {

using Zelvo::Screen_Dialogue;

// Serves both as the key in the curve manager's cache and as the path under which a broken curve
// file is served.
const char* const kCurve = "/Zelvo/Curves/ease_in_out.xml";

// Every game message, with its "ID" and whether the dialogue was still on the stack.
class Replies : public Orvane::MessageReceiver {
public:
  Replies() : MessageReceiver(Zelvo::MSG_CATEGORY_GAME) {}
  bool messageRx(const Orvane::Message& message) override {
    const Orvane::Property* id = message.mProperties.getValueForKey(Zelvo::KEY_DIALOGUE_ID);
    // A message without an id is stored as -100, which differs from the -1 the dialogue itself
    // sends when it was opened without one. Whether the dialogue is on the stack must be noted
    // now, because it may be gone when the test looks.
    mSeen.push_back({message.mId, id != nullptr ? id->asInt() : -100,
                     Orvane::ScreenManager::getScreenWithName(Zelvo::ST_Dialogue) != nullptr,
                     message.mProperties});
    // Listening must not count as handling, so each message is reported as not taken.
    return false;
  }
  struct Seen {
    int message;
    int id;
    bool dialogueOnStack;
    Orvane::PropertyList list;
  };
  int count(int message) const {
    int n = 0;
    for (const Seen& seen : mSeen) n += seen.message == message ? 1 : 0;
    return n;
  }
  // The dialogue's answers only.
  std::vector<Seen> replies() const {
    std::vector<Seen> out;
    // Relies on the reply ids lying between the yes and the third button message. A new reply
    // outside that range would not be collected here.
    for (const Seen& seen : mSeen)
      if (seen.message >= Zelvo::MSG_DIALOGUE_YES && seen.message <= Zelvo::MSG_DIALOGUE_THIRD_BUTTON)
        out.push_back(seen);
    return out;
  }
  std::vector<Seen> mSeen;
};

// Pushes the dialogue over a probe screen with the keys an opener would give, runs frames by hand
// and reads the answers that mReplies has collected. A press only starts the closing; the reply
// follows when the closing animation ends, so most tests run about 0.6 seconds after opening and
// again after a press.
class DialogueTest : public TextFitTest {
protected:
  void TearDown() override {
    // A curve read that failed on purpose must not stay cached for later tests.
    Orvane::CurveManager::getManager()->mCurves.erase(kCurve);
    TextFitTest::TearDown();
  }

  Screen_Dialogue* open(int type, Orvane::PropertyList props = Orvane::PropertyList()) {
    // The probe is pushed only when absent, so a test can open several dialogues one after
    // another. The list is taken by value, so adding the type does not change the caller's copy.
    if (probe(kProbe) == nullptr) push({kProbe});
    props.setValueForKey("DialogueType", Orvane::Property(type));
    Orvane::ScreenManager::pushScreen(Zelvo::ST_Dialogue, props);
    Orvane::ScreenManager::commitScreenChanges();
    frame();
    return dialogue();
  }
  static Screen_Dialogue* dialogue() { return screen<Screen_Dialogue>(Zelvo::ST_Dialogue); }
  static void run(float seconds) {
    for (float t = 0; t < seconds; t += 1.0f / 60) frame();
  }
  static void press(int widgetId) {
    const Orvane::Widget::WidgetActionRet ret = {true, 0, 0, 0, 0};
    // Calls the handler directly with the widget looked up by id, so the dialogue must be on the
    // stack.
    dialogue()->handleEvent(widgetId, ret, dialogue()->mWidgetMgr->getWidget(widgetId));
  }
  static void backKey() {
    // Sets the flag that the screen manager reads, then runs one frame so that it is acted on.
    Orvane::ScreenManager::mBackKeyPressed = true;
    frame();
  }
  static Orvane::PropertyList withId(int id) {
    Orvane::PropertyList props;
    props.setValueForKey("ID", Orvane::Property(id));
    return props;
  }
  template <typename W>
  static W* widget(int id) {
    // The cast is not checked, so the caller must name the type that the layout really gives this
    // id.
    return static_cast<W*>(dialogue()->mWidgetMgr->getWidget(id));
  }
  void closeAll() {
    Orvane::ScreenManager::popAllScreens();
    Orvane::ScreenManager::commitScreenChanges();
    settle();
  }

  Replies mReplies;
};

TEST_F(DialogueTest, BackKeyAnswersPerTypeOnce) {
  const int none = 0;
  // Indexed by dialogue type, so the order must follow the type values from DT_YesNo to DT_OutApp.
  // A new type needs an entry here; none means that the back key neither answers nor closes.
  const int expected[] = {Zelvo::MSG_DIALOGUE_BACK,
                          Zelvo::MSG_DIALOGUE_BACK,
                          none,
                          Zelvo::MSG_DIALOGUE_BACK,
                          Zelvo::MSG_DIALOGUE_NO,
                          none,
                          none,
                          none,
                          none,
                          none,
                          none};
  for (int type = Zelvo::DT_YesNo; type <= Zelvo::DT_OutApp; ++type) {
    SCOPED_TRACE(type);
    mReplies.mSeen.clear();
    // The ok dialogue is opened without an id.
    ASSERT_NE(open(type, type == Zelvo::DT_Ok ? Orvane::PropertyList() : withId(40 + type)), nullptr);
    // Lets the dialogue finish growing before the key is pressed.
    run(0.6f);
    backKey();
    run(0.1f);
    // The second press comes while the dialogue is already closing and must not produce another
    // answer.
    backKey();
    run(0.6f);
    const std::vector<Replies::Seen> replies = mReplies.replies();
    if (expected[type] == none) {
      EXPECT_TRUE(replies.empty());
      EXPECT_NE(dialogue(), nullptr);
    } else {
      ASSERT_EQ(replies.size(), 1u);
      EXPECT_EQ(replies[0].message, expected[type]);
      // Without an id from the opener the reply carries -1. The others get 40 plus their type, so
      // a mixed up id would show.
      EXPECT_EQ(replies[0].id, type == Zelvo::DT_Ok ? -1 : 40 + type);
      EXPECT_EQ(dialogue(), nullptr);
    }
    // The back key is no rating answer, so it must not be reported to analytics for any type.
    EXPECT_EQ(mReplies.count(Zelvo::MSG_ANALYTICS_EVENT), 0);
    closeAll();
  }
}

TEST_F(DialogueTest, RatingAnswersSendOneAnalyticsEventBeforeClosing) {
  const struct {
    int button;
    int reply;
    const char* message;
  } cases[] = {{Screen_Dialogue::W_Yes, Zelvo::MSG_DIALOGUE_YES, "yes"},
               {Screen_Dialogue::W_No, Zelvo::MSG_DIALOGUE_NO, "no"},
               {Screen_Dialogue::W_Ok, Zelvo::MSG_DIALOGUE_THIRD_BUTTON, nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    mReplies.mSeen.clear();
    open(Zelvo::DT_Rate, withId(9));
    run(0.6f);
    EXPECT_EQ(widget<Orvane::Widget_PushButton>(Screen_Dialogue::W_Ok)->mText,
              Orvane::TextManager::getString("RATE_LATER"));
    press(c.button);
    // Yes and no are reported during the press itself, before any frame has run. Choosing later
    // reports nothing.
    EXPECT_EQ(mReplies.count(Zelvo::MSG_ANALYTICS_EVENT), c.message != nullptr ? 1 : 0);
    if (c.message != nullptr) {
      // The list was cleared before opening, so the first entry also shows that the dialogue sent
      // no other game message before this one.
      const Orvane::PropertyList& event = mReplies.mSeen[0].list;
      EXPECT_EQ(event[Zelvo::KEY_MESSAGE].asString(), c.message);
      EXPECT_EQ(event[Zelvo::KEY_ACTION].asString(), "rate_me");
      EXPECT_EQ(event[Zelvo::KEY_METHOD].asString(), Zelvo::ANALYTICS_GAME_ACTION);
    }
    // The opener hears nothing yet; its reply waits until the closing animation is over.
    EXPECT_TRUE(mReplies.replies().empty());
    run(0.6f);
    ASSERT_EQ(mReplies.replies().size(), 1u);
    EXPECT_EQ(mReplies.replies()[0].message, c.reply);
    EXPECT_EQ(mReplies.replies()[0].id, 9);
    EXPECT_EQ(mReplies.count(Zelvo::MSG_ANALYTICS_EVENT), c.message != nullptr ? 1 : 0);
    closeAll();
  }
}

TEST_F(DialogueTest, EmptyCaptionsKeepTheLayoutsOwn) {
  open(Zelvo::DT_YesNo);
  run(0.1f);
  // Copied as strings, because the widgets are gone after closeAll().
  const std::string yes = widget<Orvane::Widget_PushButton>(Screen_Dialogue::W_Yes)->mText;
  const std::string no = widget<Orvane::Widget_PushButton>(Screen_Dialogue::W_No)->mText;
  EXPECT_FALSE(yes.empty());
  closeAll();

  Orvane::PropertyList empty;
  // An empty caption must be treated like a missing one, or the button would be left blank.
  empty.setValueForKey("YesText", Orvane::Property(std::string()));
  empty.setValueForKey("NoText", Orvane::Property(std::string()));
  open(Zelvo::DT_YesNo, empty);
  run(0.1f);
  EXPECT_EQ(widget<Orvane::Widget_PushButton>(Screen_Dialogue::W_Yes)->mText, yes);
  EXPECT_EQ(widget<Orvane::Widget_PushButton>(Screen_Dialogue::W_No)->mText, no);
  EXPECT_TRUE(widget<Orvane::Widget_PushButton>(Screen_Dialogue::W_Yes)->mVisible);
  EXPECT_FALSE(widget<Orvane::Widget_PushButton>(Screen_Dialogue::W_Ok)->mVisible);
  closeAll();

  Orvane::PropertyList given;
  given.setValueForKey("YesText", Orvane::Property(std::string("Sure")));
  given.setValueForKey("Header", Orvane::Property(std::string("Title")));
  open(Zelvo::DT_YesNo, given);
  run(0.1f);
  // Given captions replace the layout's, and the header text is taken as well.
  EXPECT_EQ(widget<Orvane::Widget_PushButton>(Screen_Dialogue::W_Yes)->mText, "Sure");
  EXPECT_EQ(widget<Orvane::Widget_Label>(Screen_Dialogue::W_Header)->mText, "Title");
}

// The overlays open it with a header and a body that this type leaves as laid out: the layout must
// carry the reason itself, or the player meets two buttons on an empty card.
TEST_F(DialogueTest, NoMoneySaysWhy) {
  Orvane::PropertyList props;
  props.setValueForKey("Header", Orvane::Property(Orvane::TextManager::getString("Test_Header")));
  props.setValueForKey("Body", Orvane::Property(Orvane::TextManager::getString("Test_Body")));
  open(Zelvo::DT_NoMoney, props);
  run(0.6f);
  for (int id : {Screen_Dialogue::W_Header, Screen_Dialogue::W_Body}) {
    const Orvane::Widget_Label* label = widget<Orvane::Widget_Label>(id);
    ASSERT_NE(label, nullptr) << id;
    EXPECT_TRUE(label->mVisible) << id;
    EXPECT_FALSE(label->mText.empty()) << id;
  }
  // The opener's header has to match the text the card shows.
  EXPECT_EQ(widget<Orvane::Widget_Label>(Screen_Dialogue::W_Header)->mText,
            Orvane::TextManager::getString("Test_Header"));
  EXPECT_TRUE(widget<Orvane::Widget_PushButton>(Screen_Dialogue::W_Yes)->mVisible);
  EXPECT_TRUE(widget<Orvane::Widget_PushButton>(Screen_Dialogue::W_Ok)->mVisible);
}

TEST_F(DialogueTest, ChangeTextureAnswersAtOnceAndTheButtonHalfASecondLater) {
  Orvane::PropertyList props = withId(3);
  props.setValueForKey("ChangeTexture", Orvane::Property(1));
  open(Zelvo::DT_Ok, props);
  run(0.6f);
  press(Screen_Dialogue::W_Ok);
  // The extra action is sent within the press, so the opener can act while the dialogue is still
  // visible. The button's own reply has to wait for the closing.
  EXPECT_EQ(mReplies.count(Zelvo::MSG_DIALOGUE_EXTRA_ACTION), 1);
  EXPECT_EQ(mReplies.count(Zelvo::MSG_DIALOGUE_THIRD_BUTTON), 0);
  run(0.4f);
  EXPECT_EQ(mReplies.count(Zelvo::MSG_DIALOGUE_THIRD_BUTTON), 0);
  // The reply is still missing after 0.4 seconds and must be there after 0.55, which puts the end
  // of the closing between the two.
  run(0.15f);
  EXPECT_EQ(mReplies.count(Zelvo::MSG_DIALOGUE_THIRD_BUTTON), 1);
  // The end of the closing must not send the extra action a second time.
  EXPECT_EQ(mReplies.count(Zelvo::MSG_DIALOGUE_EXTRA_ACTION), 1);
}

// The opener hears the answer with the pop committed: the next update takes the dialogue off.
TEST_F(DialogueTest, ReplyArrivesWithThePopQueued) {
  open(Zelvo::DT_YesNo, withId(5));
  run(0.6f);
  press(Screen_Dialogue::W_Yes);
  while (mReplies.replies().empty() && dialogue() != nullptr) frame();
  // The loop stops on the very frame that brought the reply, so the next frame is the one that
  // must remove the dialogue.
  ASSERT_EQ(mReplies.replies().size(), 1u);
  EXPECT_EQ(mReplies.replies()[0].message, Zelvo::MSG_DIALOGUE_YES);
  EXPECT_TRUE(mReplies.replies()[0].dialogueOnStack);
  frame();
  EXPECT_EQ(dialogue(), nullptr);
  EXPECT_EQ(stackNames(), std::vector<unsigned int>{kProbe});
}

// Covered by another screen the dialogue neither animates nor answers.
TEST_F(DialogueTest, CoveredDialogueWaits) {
  open(Zelvo::DT_Ok, withId(1));
  run(0.1f);
  // Taken while the dialogue is still growing, so a timer that kept running under the other screen
  // would show a different value.
  const float left = dialogue()->mAnimTime;
  push({kSecondProbe});
  // The key press belongs to the covering screen; the dialogue below must not answer it.
  backKey();
  run(0.6f);
  EXPECT_FLOAT_EQ(dialogue()->mAnimTime, left);
  EXPECT_TRUE(mReplies.replies().empty());
}

// Without its widgets nothing could close the dialogue while it takes every touch.
TEST_F(DialogueTest, LayoutThatFailsClosesAtOnceWithTheBackReply) {
  // The reply must be the one the type gives to a back press: no for the money dialogue, back for
  // the other two.
  const struct {
    int type;
    int reply;
  } cases[] = {{Zelvo::DT_NoMoney, Zelvo::MSG_DIALOGUE_NO},
               {Zelvo::DT_AchDes, Zelvo::MSG_DIALOGUE_BACK},
               {Zelvo::DT_YesNo, Zelvo::MSG_DIALOGUE_BACK}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    mReplies.mSeen.clear();
    // Must be in place before open(), which is when the layout is read.
    serveLayout(Screen_Dialogue::layoutFor(c.type), "no layout");
    open(c.type, withId(12));
    frame();
    // With the frame inside open() these make three, far fewer than a closing animation needs, so
    // the dialogue must close without one.
    frame();
    ASSERT_EQ(mReplies.replies().size(), 1u);
    EXPECT_EQ(mReplies.replies()[0].message, c.reply);
    EXPECT_EQ(mReplies.replies()[0].id, 12);
    EXPECT_EQ(dialogue(), nullptr);
    closeAll();
  }
}

TEST_F(DialogueTest, GrowsToFullSizeAndOpaque) {
  for (bool curveMissing : {false, true}) {
    SCOPED_TRACE(curveMissing);
    // Drops the cached curve, so that each round reads the file again and the second round meets
    // the broken one.
    Orvane::CurveManager::getManager()->mCurves.erase(kCurve);
    if (curveMissing) serveLayout(kCurve, "<NotACurve/>");
    // Capturing starts before opening, because the complaint about the curve is expected when the
    // dialogue loads it.
    testing::internal::CaptureStderr();
    open(Zelvo::DT_Ok, withId(2));
    run(0.25f);
    const Orvane::Vector2 full = dialogue()->mPanelSize;
    ASSERT_GT(full.x, 0);
    const Orvane::Vector2 growing = widget<Orvane::Widget_Label>(Screen_Dialogue::W_Panel)->mBaseSize;
    // At a quarter of a second the panel must be between half and full size in both rounds, so a
    // missing curve changes the motion but does not stop the growing.
    EXPECT_GT(growing.x, full.x / 2);
    EXPECT_LT(growing.x, full.x);
    run(0.4f);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log.find("no curve in") != std::string::npos, curveMissing);
    EXPECT_EQ(widget<Orvane::Widget_Label>(Screen_Dialogue::W_Panel)->mBaseSize, full);
    const auto* header = widget<Orvane::Widget_Label>(Screen_Dialogue::W_Header);
    // The fade ends at the header colour's own alpha, not at a fixed value.
    EXPECT_EQ(header->mTextColor.a, dialogue()->mHeaderColour.a);
    EXPECT_EQ(header->mTextColor.r, dialogue()->mHeaderColour.r);
    const auto* ok = widget<Orvane::Widget_PushButton>(Screen_Dialogue::W_Ok);
    EXPECT_EQ(ok->mTextColor.a, 255);
    // The face of a button with a texture fades to 255; without a texture it ends at the alpha of
    // Color::White.
    EXPECT_EQ(ok->mColor.a, ok->mTexture ? 255 : Orvane::Color::White.a);
    closeAll();
    // Takes the broken file away again, so that later reads get the game's own curve.
    mFiles->mFiles.erase(kCurve);
  }
}

// A label where the dialogue expects its yes button is left alone, and said so once.
TEST_F(DialogueTest, WidgetOfAnotherTypeCountsAsAbsent) {
  // Id 300 is where the yes button belongs, but here it is a label. The panel and the no button
  // have their proper types, so only one widget is wrong.
  serveLayout(
      Screen_Dialogue::layoutFor(Zelvo::DT_YesNo),
      "<Widgets><Widget type=\"WT_LABEL\" id=\"20\" pos=\"0.5 0.5\" size=\"0.8 0.5\"/>"
      "<Widget type=\"WT_LABEL\" id=\"300\" pos=\"0.5 0.5\" size=\"0.3 0.1\" text=\"keep\"/>"
      "<Widget type=\"WT_PUSH_BUTTON\" id=\"310\" pos=\"0.5 0.8\" size=\"0.3 0.1\" text=\"NO\"/></Widgets>");
  Orvane::PropertyList props = withId(4);
  props.setValueForKey("YesText", Orvane::Property(std::string("Sure")));
  props.setValueForKey("NoText", Orvane::Property(std::string("Nope")));
  testing::internal::CaptureStderr();
  open(Zelvo::DT_YesNo, props);
  run(0.7f);
  const std::string log = testing::internal::GetCapturedStderr();
  // The caption "Sure" must not reach the label, while the no button below still takes its own
  // caption.
  EXPECT_EQ(widget<Orvane::Widget_Label>(300)->mText, Orvane::TextManager::getString("keep"));
  EXPECT_EQ(widget<Orvane::Widget_PushButton>(Screen_Dialogue::W_No)->mText, "Nope");
  const size_t first = log.find("widget 300");
  ASSERT_NE(first, std::string::npos) << log;
  // Searching on from just behind the first hit shows that the message is not repeated on each
  // frame.
  EXPECT_EQ(log.find("widget 300", first + 1), std::string::npos) << log;
  // The remaining button must still answer and close the dialogue.
  press(Screen_Dialogue::W_No);
  run(0.6f);
  ASSERT_EQ(mReplies.replies().size(), 1u);
  EXPECT_EQ(mReplies.replies()[0].message, Zelvo::MSG_DIALOGUE_NO);
}

}  // namespace
}  // namespace ZelvoTest
