// Shared by the widget tests: a widget whose answers to the finger contract come from a script, an
// event handler that records what the manager reports, and one journal both write to in call order,
// so a test reads the whole conversation ("7.acceptDown", "FE_DOWN 7", "event 7") as one list.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Graphics/GUI/FingerInfo.h"
#include "Graphics/GUI/Widget.h"
#include "Graphics/GUI/WidgetManagerEventHandler.h"

namespace WidgetTest {

typedef std::vector<std::string> Journal;

inline const char* focusName(Orvane::FocusEvent event) {
  static const char* const names[] = {
      "FE_DOWN", "FE_ENTERED", "FE_LEFT", "FE_RELEASED_MOVED", "FE_RELEASED_STAYED", "FE_UP", "FE_LOST"};
  return event >= 0 && event <= Orvane::FE_LOST ? names[event] : "FE_?";
}

// The answers a scripted widget gives; the defaults are the base widget's.
struct Script {
  bool acceptDown = false;
  bool acceptEntered = false;
  bool releaseMoved = true;
  bool releaseStayed = true;
  bool releaseLeft = true;
  // Report an event (flag true) in the update after a finger was lifted from it.
  bool reportAfterUp = false;
};

// Takes a finger put down on it and keeps it while it moves or stays, lets go when it leaves.
inline Script button() {
  Script s;
  s.acceptDown = true;
  s.releaseMoved = false;
  s.releaseStayed = false;
  s.reportAfterUp = true;
  return s;
}

// Takes only moving fingers (fingers dragged in, or handed over) and keeps them wherever they go.
inline Script scroller() {
  Script s;
  s.acceptEntered = true;
  s.releaseMoved = false;
  s.releaseStayed = false;
  s.releaseLeft = false;
  return s;
}

inline Script buttonAlsoEntered() {
  Script s = button();
  s.acceptEntered = true;
  return s;
}

class ScriptedWidget : public Orvane::Widget {
public:
  ScriptedWidget(Journal* journal, int id, Orvane::Vector2 position, Orvane::Vector2 size,
                 const Script& script = Script(), int layer = 1)
      : Widget(id, Orvane::WT_PUSH_BUTTON, position, size, Orvane::WO_PORTRAIT, layer),
        mScript(script),
        mJournal(journal) {}
  ~ScriptedWidget() override { _note("deleted"); }

  void draw(Orvane::SpriteBatch* /*batch*/) override { _note("draw"); }
  void reset() override { _note("reset"); }
  bool update(float /*elapsed*/, WidgetActionRet& ret) override {
    if (mOnUpdate) return mOnUpdate(ret);
    if (!mPendingEvent) return false;
    mPendingEvent = false;
    ret.flag = true;
    return true;
  }
  bool acceptNewFingerDown(int, Orvane::FingerInfo*) override {
    return _answer("acceptDown", mScript.acceptDown);
  }
  bool acceptNewFingerEntered(int, Orvane::FingerInfo*) override {
    return _answer("acceptEntered", mScript.acceptEntered);
  }
  bool releaseFingerMoved(int, Orvane::FingerInfo*) override {
    return _answer("releaseMoved", mScript.releaseMoved);
  }
  bool releaseFingerStayed(int, Orvane::FingerInfo*) override {
    return _answer("releaseStayed", mScript.releaseStayed);
  }
  bool releaseFingerLeft(int, Orvane::FingerInfo*) override {
    return _answer("releaseLeft", mScript.releaseLeft);
  }
  void releaseFingerUp(int, Orvane::FingerInfo*) override {
    _note("releaseUp");
    mPendingEvent = mScript.reportAfterUp;
  }
  void notifyFingerLost(int, Orvane::FingerInfo*) override { _note("lost"); }

  Script mScript;
  // Replaces the scripted report when set.
  std::function<bool(WidgetActionRet&)> mOnUpdate;

private:
  bool _answer(const char* operation, bool answer) {
    _note(operation);
    return answer;
  }
  void _note(const char* what) { mJournal->push_back(std::string(getName()) + "." + what); }

  Journal* mJournal;
  bool mPendingEvent = false;
};

class RecordingHandler : public Orvane::WidgetManagerEventHandler {
public:
  explicit RecordingHandler(Journal* journal) : mJournal(journal) {}

  void handleEvent(int widgetId, const Orvane::Widget::WidgetActionRet& ret, Orvane::Widget*) override {
    mJournal->push_back("event " + std::to_string(widgetId));
    mEvents.push_back(ret);
  }
  void handleFocus(Orvane::Widget* widget, Orvane::FocusEvent event) override {
    mJournal->push_back(std::string(focusName(event)) + " " + widget->getName());
  }

  std::vector<Orvane::Widget::WidgetActionRet> mEvents;

private:
  Journal* mJournal;
};

// Only what the manager told the handler: focus changes and events.
inline Journal reportsOnly(const Journal& journal) {
  Journal out;
  for (const std::string& line : journal)
    if (line.compare(0, 3, "FE_") == 0 || line.compare(0, 6, "event ") == 0) out.push_back(line);
  return out;
}

}  // namespace WidgetTest
