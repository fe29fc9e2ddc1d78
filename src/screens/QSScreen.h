// The base of every game screen. A screen owns one widget manager (its touches go there, its
// focus changes and widget events come back to the screen) and one sprite batch it draws with;
// the widgets belong to the manager, which the destructor empties before deleting it. The base
// plays the push buttons' focus sounds, answers whether a dated event is running, and holds the
// steps every screen shares: loading its layout and drawing its widgets in its one draw layer.
#pragma once

#include <string>

#include "Containers/SharedPtr.h"
#include "Graphics/GUI/FocusEvent.h"
#include "Graphics/GUI/Widget.h"
#include "Graphics/GUI/WidgetManagerEventHandler.h"
#include "Graphics/SpriteBatch.h"
#include "Math/Vector2.h"
#include "ScreenManagement/GameScreen.h"

namespace Zelvo {

class QSScreen : public Orvane::GameScreen, public Orvane::WidgetManagerEventHandler {
public:
  // The two draw layers of the stack: the menu background beneath, every other screen above.
  enum DrawLayer { DL_Background = 0, DL_Widgets = 1 };

  static const int kFocusDownSoundGroup = 140;
  static const int kFocusUpSoundGroup = 141;

  explicit QSScreen(unsigned int screenId);
  ~QSScreen() override;
  QSScreen(const QSScreen&) = delete;
  QSScreen& operator=(const QSScreen&) = delete;

  void recreateGraphicsContext() override {}
  // No button stays pressed under a screen pushed on top.
  void beingStacked() override;
  void loadPropertyList(const Orvane::PropertyList& /*list*/) override {}
  void touchDown(int fingerId, Orvane::Vector2 position) override;
  void touchMoved(int fingerId, Orvane::Vector2 position, Orvane::Vector2 previousPosition) override;
  void touchUp(int fingerId, Orvane::Vector2 position) override;

  void handleFocus(Orvane::Widget* widget, Orvane::FocusEvent event) override;
  // True while the named row of TimebasedEventInfo covers the local time, both ends included.
  virtual bool isTimebasedEvent(std::string eventName);

  // "/Zelvo/Data/SN_" + name + variant + ".xml".
  static std::string layoutPath(const std::string& name, const std::string& variant);
  // The layout of name, or its "_vroon" variant in the second storyline.
  static std::string storylineLayoutPath(const std::string& name);

protected:
  // Builds the layout into the widget manager; _finishedLoadingWidgets gets the loader's result.
  void _loadLayout(const std::string& path);
  // Receives a pointer to the loader's int result; anything but 1 leaves the screen without widgets.
  virtual void _finishedLoadingWidgets(void* /*result*/) {}
  // True for the loader's "built" result.
  static bool _layoutLoaded(void* result);
  // For a CurveManager answer: false when it is not for path; otherwise usable says whether the
  // curve has keys, and an unusable one is logged under tag with what the screen does instead.
  static bool _curveAnswered(void* params, const char* path, const char* tag, const char* instead,
                             bool& usable);
  // The standard widget draw: batch in layered mode, pixel projection, every widget, flush.
  void _drawWidgets();

  Orvane::SpriteBatch mSpriteBatch;

private:
  // Cleared by the destructor, so a layout answer arriving later reaches no screen.
  Orvane::SharedPtr<QSScreen*> mSelf;
};

}  // namespace Zelvo
