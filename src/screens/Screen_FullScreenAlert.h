// One short text over the screen below: label 100 swings and grows in on the ease-in-out curve,
// stays until the close button (200) or the back key, swings and shrinks out, and the screen pops
// itself. Every label of the layout fades with it. It answers nothing to its opener. The screen
// below keeps updating but gets no touches.
#pragma once

#include <string>
#include <vector>

#include "Animation/Curve.h"
#include "Containers/SharedPtr.h"
#include "Graphics/Color.h"
#include "screens/QSScreen.h"

namespace Orvane {
class Widget_Label;
}  // namespace Orvane

namespace Zelvo {

class Screen_FullScreenAlert : public QSScreen {
public:
  enum WidgetId { W_Text = 100, W_Close = 200 };
  static constexpr float kAnimLength = 0.5f;
  // Radians the text turns through on its way in and out.
  static constexpr float kSwing = 0.3f;

  Screen_FullScreenAlert();
  ~Screen_FullScreenAlert() override;

  void loadPropertyList(const Orvane::PropertyList& list) override;
  void enter() override;
  void exit() override {}
  void regainedTop() override {}
  void update(float elapsedSeconds, bool isTopScreen) override;
  void draw(int layer) override;
  void handleEvent(int widgetId, const Orvane::Widget::WidgetActionRet& ret, Orvane::Widget* widget) override;
  void backKeyPressed() override;

  Orvane::Widget_Label* mLabel;
  std::string mText;
  float mTimer;
  bool mHiding;
  Orvane::Color mLabelColor;
  float mLabelAngle;
  Orvane::SharedPtr<Orvane::Curve> mCurve;
  float mLabelTextScale;
  bool mBackPressed;

protected:
  void _finishedLoadingWidgets(void* result) override;

private:
  void _curveLoadCallback(void* params);
  void _buildUI();
  // The curve at x; a straight line when the curve could not be read.
  float _ease(float x) const;
  void _animate();

  // Collected once when the layout arrives, faded every frame of the animation.
  std::vector<Orvane::Widget_Label*> mLabels;
  bool mCurveUsable;
};

}  // namespace Zelvo
