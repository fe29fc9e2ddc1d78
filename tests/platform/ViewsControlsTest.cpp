// The controls: a button's events and states, the text view's editing and keyboard focus, and the
// window's observers.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "shell/GLView.h"
#include "views/Button.h"
#include "views/TextView.h"
#include "views/ViewWindow.h"

namespace {

using namespace ZelvoPlatform;

// Both coordinate pairs take the same point; a drag is made of separate calls with different
// points.
TouchPoint finger(float x, float y) {
  return {0, 1, x, y, x, y};
}

// A window with a full-screen root, so that fingers off the controls are still the views'.
struct ControlsRig {
  // What the window told; before the window, which tells its text input hook as it goes.
  std::string heard;
  ViewWindow window{{0, 0, 320, 480}};
  std::shared_ptr<View> root = std::make_shared<View>(ViewRect{0, 0, 320, 480});
  ControlsRig() { window.addSubview(root); }
};

// One finger's path over a button. The highlight is recorded before the last event because that
// event ends the touch, after which the button is not highlighted in any of the cases.
struct ButtonCase {
  const char* name;
  bool enabled;
  std::vector<std::pair<View::TouchPhase, ViewPoint>> fingers;
  std::string expectedEvents;
  bool highlightedBeforeLast;
};

class ViewsButtonEvents : public ::testing::TestWithParam<ButtonCase> {};

TEST_P(ViewsButtonEvents, FollowTheFinger) {
  const ButtonCase& c = GetParam();
  ControlsRig rig;
  auto button = std::make_shared<Button>();
  button->setFrame({100, 100, 60, 40});
  button->setEnabled(c.enabled);
  std::string events;
  // Both actions write to one string, so their order is checked along with their number.
  button->addTarget(Button::E_TouchDown, [&events](Button&) { events += "down "; });
  button->addTarget(Button::E_TouchUpInside, [&events](Button&) { events += "up "; });
  rig.root->addSubview(button);

  bool highlighted = false;
  for (size_t i = 0; i < c.fingers.size(); ++i) {
    // With only one touch per case, the state before the last event shows what the finger's path
    // so far has done to the look.
    if (i + 1 == c.fingers.size()) {
      highlighted = button->highlighted();
    }
    const TouchPoint t = finger(c.fingers[i].second.x, c.fingers[i].second.y);
    switch (c.fingers[i].first) {
      case View::TP_Began:
        // The window reports the touch as taken even for a disabled button or a finger beside it,
        // since the root fills the window.
        EXPECT_TRUE(rig.window.touchesBegan(&t, 1));
        break;
      case View::TP_Moved:
        EXPECT_TRUE(rig.window.touchesMoved(&t, 1));
        break;
      case View::TP_Ended:
        EXPECT_TRUE(rig.window.touchesEnded(&t, 1));
        break;
      case View::TP_Cancelled:
        EXPECT_TRUE(rig.window.touchesCancelled(&t, 1));
        break;
    }
  }
  EXPECT_EQ(events, c.expectedEvents);
  EXPECT_EQ(highlighted, c.highlightedBeforeLast);
  EXPECT_FALSE(button->highlighted());
}

// The button covers x from 100 to 160 and y from 100 to 140, so (120, 120) is on it and (10, 10)
// is off it.
const ViewPoint kIn{120, 120};
const ViewPoint kOut{10, 10};

// Where the finger lifts decides whether "up" is sent, and where it began decides whose touch it
// is: starting outside and lifting on the button sends nothing. In upOutside no move is reported
// before the lift, so the highlight is still on until then; in draggedOff the move has already put
// it out. A cancelled touch clears the highlight without an "up".
const ButtonCase kButtonCases[] = {
    {"upInside", true, {{View::TP_Began, kIn}, {View::TP_Ended, kIn}}, "down up ", true},
    {"upOutside", true, {{View::TP_Began, kIn}, {View::TP_Ended, kOut}}, "down ", true},
    {"outAndBackIn",
     true,
     {{View::TP_Began, kIn}, {View::TP_Moved, kOut}, {View::TP_Moved, kIn}, {View::TP_Ended, kIn}},
     "down up ",
     true},
    {"draggedOff",
     true,
     {{View::TP_Began, kIn}, {View::TP_Moved, kOut}, {View::TP_Ended, kOut}},
     "down ",
     false},
    {"cancelled", true, {{View::TP_Began, kIn}, {View::TP_Cancelled, kIn}}, "down ", true},
    {"beganOutside", true, {{View::TP_Began, kOut}, {View::TP_Ended, kIn}}, "", false},
    {"disabled", false, {{View::TP_Began, kIn}, {View::TP_Ended, kIn}}, "", false},
};

INSTANTIATE_TEST_SUITE_P(Cases, ViewsButtonEvents, ::testing::ValuesIn(kButtonCases),
                         [](const ::testing::TestParamInfo<ButtonCase>& info) { return info.param.name; });

TEST(ViewsButton, StatesWithoutTheirOwnLookShowTheNormalOne) {
  Button button;
  button.setTitle(Button::S_Normal, "Send");
  button.setBackgroundImage(Button::S_Normal, ViewImage::named("weibo_send_normal.png"));
  button.setBackgroundImage(Button::S_Highlighted, ViewImage::named("weibo_send_pressed.png"));
  button.setTitleColor(Button::S_Disabled, {0.5f, 0.5f, 0.5f, 1});

  EXPECT_EQ(button.state(), Button::S_Normal);
  EXPECT_FLOAT_EQ(button.currentTitleColor().r, 1);  // white unless told
  EXPECT_EQ(button.currentBackgroundImage().name, "weibo_send_normal.png");

  // The touch goes straight to the button, without a window to route it.
  button.touch(View::TP_Began, {0, 0});
  EXPECT_EQ(button.state(), Button::S_Highlighted);
  // The highlighted state was given a background but no title, so the title comes from the normal
  // state. No state has an image, so that stays empty.
  EXPECT_EQ(button.currentTitle(), "Send");
  EXPECT_EQ(button.currentBackgroundImage().name, "weibo_send_pressed.png");
  EXPECT_TRUE(button.currentImage().empty());

  // Disabling in the middle of a press also ends the highlight. The disabled state has its own
  // title colour but no background, which falls back to the normal picture and not to the pressed
  // one.
  button.setEnabled(false);
  EXPECT_FALSE(button.highlighted());
  EXPECT_EQ(button.state(), Button::S_Disabled);
  EXPECT_FLOAT_EQ(button.currentTitleColor().r, 0.5f);
  EXPECT_EQ(button.currentBackgroundImage().name, "weibo_send_normal.png");
}

TEST(ViewsButton, ActionsAddedByAnActionRunFromTheNextPress) {
  Button button;
  int first = 0;
  int second = 0;
  button.addTarget(Button::E_TouchUpInside, [&](Button& b) {
    // The guard adds the second action once only. The list grows while it is being run, and the
    // new entry must wait for the next press.
    if (++first == 1) {
      b.addTarget(Button::E_TouchUpInside, [&second](Button&) { ++second; });
    }
  });
  button.sendActions(Button::E_TouchUpInside);
  // A different event, which must run neither action. The two presses around it leave first at 2
  // and second at 1.
  button.sendActions(Button::E_TouchDown);
  button.sendActions(Button::E_TouchUpInside);
  EXPECT_EQ(first, 2);
  EXPECT_EQ(second, 1);
}

// Pieces typed one after the other, then a number of backspaces, each of which takes one whole
// character however many bytes it has.
struct EditCase {
  const char* name;
  std::vector<std::string> typed;
  int backspaces;
  std::string expected;
};

class ViewsTextEditing : public ::testing::TestWithParam<EditCase> {};

TEST_P(ViewsTextEditing, KeepsWholeCharacters) {
  const EditCase& c = GetParam();
  TextView view;
  std::vector<std::string> told;
  // Keeps the text seen at each call, so the last entry shows that the view had already changed
  // when it told.
  view.textViewDidChange = [&told](TextView& v) { told.push_back(v.text()); };
  for (const std::string& s : c.typed) {
    view.insertText(s);
  }
  for (int i = 0; i < c.backspaces; ++i) {
    view.deleteBackward();
  }
  EXPECT_EQ(view.text(), c.expected);
  // Stops here if nothing was told, since back() on an empty vector is undefined.
  ASSERT_FALSE(told.empty());
  EXPECT_EQ(told.back(), c.expected);
}

// The strings are UTF-8: \xE6\xB1\x89 is one character of three bytes, and the emoji has four. In
// "mixed", two backspaces remove the two-byte and then the four-byte character. Some literals are
// split because a hex escape takes in every hex digit after it, so "\xFFb" would be one escape.
// Bytes that are not valid UTF-8 are dropped and the rest is kept; this covers overlong forms such
// as \xC0\xAF and the surrogate \xED\xA0\x80.
const EditCase kEditCases[] = {
    {"latin", {"ab", "c"}, 1, "ab"},
    {"twoByte", {"caf\xC3\xA9"}, 1, "caf"},
    {"chinese", {"\xE6\xB1\x89\xE5\xAD\x97"}, 1, "\xE6\xB1\x89"},
    {"emoji", {"a\xF0\x9F\x98\x80"}, 1, "a"},
    {"mixed", {"\xE6\xB1\x89", "x", "\xF0\x9F\x98\x80", "\xC3\xA9"}, 2, "\xE6\xB1\x89x"},
    {"pastTheStart", {"\xE6\xB1\x89"}, 3, ""},
    {"strayBytesDropped",
     {"a\xFF"
      "b\x80"},
     0,
     "ab"},
    {"cutSequenceDropped", {"a\xE6\xB1"}, 0, "a"},
    {"overlongDropped",
     {"a\xC0\xAF"
      "b"},
     0,
     "ab"},
    {"surrogateDropped", {"a\xED\xA0\x80"}, 0, "a"},
};

INSTANTIATE_TEST_SUITE_P(Cases, ViewsTextEditing, ::testing::ValuesIn(kEditCases),
                         [](const ::testing::TestParamInfo<EditCase>& info) { return info.param.name; });

TEST(ViewsTextView, TellsTheDelegateOfChangesOnly) {
  TextView view;
  int told = 0;
  view.textViewDidChange = [&told](TextView&) { ++told; };
  view.deleteBackward();  // nothing to remove
  view.insertText("");
  // The stray byte is dropped, which leaves nothing to insert and so no change to tell.
  view.insertText("\xFF");
  EXPECT_EQ(told, 0);
  // Setting the text from code is told as well, so this and the two edits below make three.
  view.setText("hi");
  view.insertText("!");
  view.deleteBackward();
  EXPECT_EQ(told, 3);
}

// Adds a text view and records what the window says about the keyboard. The lambdas hold this, so
// a rig must stay where it was made and not be copied.
struct KeyboardRig : ControlsRig {
  std::shared_ptr<TextView> text = std::make_shared<TextView>();
  KeyboardRig() {
    text->setFrame({10, 10, 200, 100});
    root->addSubview(text);
    // The hook and the observers share one string, which shows that the hook is told before the
    // observers.
    window.textInputHook = [this](bool on) { heard += on ? "input-on " : "input-off "; };
    window.addObserver(ViewWindow::N_KeyboardWillShow, [this] { heard += "show "; });
    window.addObserver(ViewWindow::N_KeyboardWillHide, [this] { heard += "hide "; });
  }
};

TEST(ViewsTextView, FocusIsTheKeyboard) {
  KeyboardRig rig;
  TextView loose;
  EXPECT_FALSE(loose.becomeFirstResponder());  // in no window
  EXPECT_FALSE(loose.resignFirstResponder());

  EXPECT_TRUE(rig.text->becomeFirstResponder());
  // It still answers true, but the record at the end holds one "input-on show" for both calls.
  EXPECT_TRUE(rig.text->becomeFirstResponder());  // already up: nothing new
  EXPECT_TRUE(rig.window.isKeyboardShown());
  EXPECT_TRUE(rig.text->isFirstResponder());
  // Split so that the "a" is not read as part of the hex escape. The backspace then removes this
  // "a" and leaves the three-byte character whole.
  rig.window.textInput(
      "\xE6\xB1\x89"
      "a");
  rig.window.backspace();
  EXPECT_EQ(rig.text->text(), "\xE6\xB1\x89");
  EXPECT_TRUE(rig.text->resignFirstResponder());
  EXPECT_FALSE(rig.window.isKeyboardShown());
  // Nobody has the focus any more, so the typed text must go nowhere.
  rig.window.textInput("b");
  EXPECT_EQ(rig.text->text(), "\xE6\xB1\x89");
  EXPECT_EQ(rig.heard, "input-on show input-off hide ");
}

TEST(ViewsTextView, ATapOnAnEditableTextTakesTheKeyboard) {
  for (bool editable : {true, false}) {
    KeyboardRig rig;
    rig.text->editable = editable;
    const TouchPoint t = finger(50, 50);
    // The whole tap is sent before anything is checked, as it may be the lift that takes the
    // focus.
    rig.window.touchesBegan(&t, 1);
    rig.window.touchesEnded(&t, 1);
    EXPECT_EQ(rig.text->isFirstResponder(), editable);
    EXPECT_EQ(rig.heard, editable ? "input-on show " : "");
  }
}

TEST(ViewsTextView, LeavingTheWindowPutsTheKeyboardAway) {
  KeyboardRig rig;
  rig.text->becomeFirstResponder();
  // The rig still holds its share in the text view, so the focus is lost by leaving the window and
  // not by the view's destruction.
  rig.root->removeFromSuperview();  // the text view goes with its ancestor
  EXPECT_EQ(rig.window.firstResponder(), nullptr);
  EXPECT_FALSE(rig.text->isFirstResponder());
  EXPECT_EQ(rig.heard, "input-on show input-off hide ");
}

TEST(ViewsWindow, ObserversHearTheirNotificationUntilRemoved) {
  ViewWindow window({0, 0, 320, 480});
  std::string heard;
  // The lambda below refers to both ids and reads them when it runs, by which time they have been
  // assigned.
  ViewWindow::ObserverId first = 0;
  ViewWindow::ObserverId second = 0;
  first = window.addObserver(ViewWindow::N_DeviceOrientationDidChange, [&] {
    heard += "a";
    window.removeObserver(first);   // an observer may leave while it is told
    window.removeObserver(second);  // and take a later one with it
  });
  second = window.addObserver(ViewWindow::N_DeviceOrientationDidChange, [&] { heard += "b"; });
  window.addObserver(ViewWindow::N_DeviceOrientationDidChange, [&] { heard += "c"; });
  window.addObserver(ViewWindow::N_KeyboardWillShow, [&] { heard += "k"; });

  // The first round gives "a", skips b because it was removed before its turn, and goes on to "c".
  // The second finds just c, which makes "acc".
  window.post(ViewWindow::N_DeviceOrientationDidChange);
  window.post(ViewWindow::N_DeviceOrientationDidChange);
  EXPECT_EQ(heard, "acc");
  window.post(ViewWindow::N_KeyboardWillShow);
  EXPECT_EQ(heard, "acck");
}

}  // namespace
