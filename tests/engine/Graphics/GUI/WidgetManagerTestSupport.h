// Scenario tables for the widget manager: widgets added in order, then fingers and updates in, and
// the journal out. Each widget type's tests can run its own widgets through the same runner.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Graphics/GUI/WidgetManager.h"
#include "WidgetTestSupport.h"

namespace WidgetTest {

const Orvane::Vector2 kScreen(320, 480);

struct WidgetSpec {
  int id;
  Orvane::Vector2 centre;
  Orvane::Vector2 size;
  int priority;
  Script script;
  bool visible = true;
};

struct Step {
  enum Kind { DOWN, MOVE, UP, UPDATE, CLEAR_FINGERS, DESTROY_WIDGETS };
  Kind kind;
  int finger;
  Orvane::Vector2 at;
};

inline Step down(int finger, float x, float y) {
  return Step{Step::DOWN, finger, Orvane::Vector2(x, y)};
}
inline Step move(int finger, float x, float y) {
  return Step{Step::MOVE, finger, Orvane::Vector2(x, y)};
}
inline Step up(int finger) {
  return Step{Step::UP, finger, Orvane::Vector2()};
}
inline Step update() {
  return Step{Step::UPDATE, 0, Orvane::Vector2()};
}
inline Step clearFingers() {
  return Step{Step::CLEAR_FINGERS, 0, Orvane::Vector2()};
}
inline Step destroyWidgets() {
  return Step{Step::DESTROY_WIDGETS, 0, Orvane::Vector2()};
}

// A manager with a recording handler over one journal; widgets are ScriptedWidgets.
struct Rig {
  Rig() : handler(&journal), manager(&handler, kScreen) {}
  ~Rig() { manager.clearAndDestroyAllWidgets(); }

  ScriptedWidget* add(const WidgetSpec& spec, int layer = 1) {
    ScriptedWidget* widget =
        new ScriptedWidget(&journal, spec.id, spec.centre, spec.size, spec.script, layer);
    widget->mVisible = spec.visible;
    manager.addWidget(widget, spec.priority);
    return widget;
  }
  void run(const Step& step) {
    switch (step.kind) {
      case Step::DOWN:
        manager.touchDown(step.finger, step.at);
        break;
      case Step::MOVE:
        manager.touchMoved(step.finger, step.at, Orvane::Vector2());
        break;
      case Step::UP:
        manager.touchUp(step.finger, Orvane::Vector2());
        break;
      case Step::UPDATE:
        manager.update(1.0f / 60);
        break;
      case Step::CLEAR_FINGERS:
        manager._clearFingers();
        break;
      case Step::DESTROY_WIDGETS:
        manager.clearAndDestroyAllWidgets();
        break;
    }
  }
  void run(const std::vector<Step>& steps) {
    for (const Step& step : steps) run(step);
  }

  Journal journal;
  RecordingHandler handler;
  Orvane::WidgetManager manager;
};

struct Scenario {
  const char* name;
  std::vector<WidgetSpec> widgets;
  std::vector<Step> steps;
  // What the handler heard, in order.
  Journal reports;
  // Every call in order, widgets' answers included; not checked when empty.
  Journal calls;
  bool multiTouch = false;
};

inline void runScenario(const Scenario& scenario) {
  SCOPED_TRACE(scenario.name);
  Rig rig;
  rig.manager.mMultiTouch = scenario.multiTouch;
  for (const WidgetSpec& spec : scenario.widgets) rig.add(spec);
  rig.run(scenario.steps);
  EXPECT_EQ(reportsOnly(rig.journal), scenario.reports);
  if (!scenario.calls.empty()) {
    EXPECT_EQ(rig.journal, scenario.calls);
  }
}

}  // namespace WidgetTest
