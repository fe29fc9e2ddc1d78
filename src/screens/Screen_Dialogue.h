// The game's one modal dialogue: a panel with a header, a body, an optional picture and up to
// three buttons, pushed over the screen that asks. The property list picks one of eleven layouts
// and gives the texts and the opener's id; the panel grows in, waits for a button or the back
// key, shrinks away, pops itself and broadcasts which button closed it with that id. The opener
// keeps no pointer to the dialogue: the reply is the only way back.
#pragma once

#include <string>
#include <vector>

#include "Animation/Curve.h"
#include "Containers/SharedPtr.h"
#include "Graphics/Color.h"
#include "Graphics/Textures/Texture.h"
#include "Math/Vector2.h"
#include "screens/QSScreen.h"

namespace Orvane {
class Widget_Label;
class Widget_PushButton;
}  // namespace Orvane

namespace Zelvo {

enum DialogueType {
  DT_YesNo = 0,
  DT_Ok = 1,
  DT_Collectible = 2,
  DT_Rate = 3,
  DT_NoMoney = 4,
  DT_Plain = 5,
  DT_PowerupInfo = 6,
  DT_UseHints = 7,
  DT_UsePowerup = 8,
  DT_AchDes = 9,
  DT_OutApp = 10,
};

class Screen_Dialogue : public QSScreen {
public:
  enum WidgetId {
    W_Panel = 20,
    W_Header = 100,
    W_Body = 110,
    W_Picture = 120,
    W_Yes = 300,
    W_No = 310,
    W_Ok = 320
  };
  static constexpr float kAnimLength = 0.5f;

  Screen_Dialogue();
  ~Screen_Dialogue() override;

  void enter() override;
  void exit() override {}
  void update(float elapsedSeconds, bool isTopScreen) override;
  void draw(int layer) override;
  void loadPropertyList(const Orvane::PropertyList& list) override;
  void backKeyPressed() override;
  void handleEvent(int widgetId, const Orvane::Widget::WidgetActionRet& ret, Orvane::Widget* widget) override;

  // The layout file of a type; unknown types take the plain one.
  static std::string layoutFor(int type);

  Orvane::Color mHeaderColour;
  Orvane::Color mOkColour;
  Orvane::Color mYesColour;
  int mDialogueType;
  int mReplyMessage;
  std::string mHeader;
  std::string mBody;
  int mID;
  float mAnimTime;
  bool mClosing;
  bool mHasImage;
  Orvane::Vector2 mPanelSize;
  Orvane::SharedPtr<Orvane::Curve> mCurve;
  Orvane::SharedPtr<Orvane::Texture> mImage;
  std::string mYesText;
  std::string mNoText;
  bool mChangeTexture;
  // Set by the first back key, so that a second one during the shrink does nothing.
  bool mLeaving;

protected:
  void _finishedLoadingWidgets(void* result) override;

private:
  void _curveLoadCallback(void* params);
  void _buildUI();
  void _setUpWidgets();
  void _close(int reply);
  // Pops now and answers the opener.
  void _finishClosing();
  // The ease curve at x; a straight line when the curve could not be read.
  float _ease(float x) const;
  void _animate();
  // Null (and logged once, here) when the widget is absent or of another type.
  Orvane::Widget_Label* _findLabel(int id);
  Orvane::Widget_PushButton* _findButton(int id);

  Orvane::Widget* mPanel;
  Orvane::Widget_Label* mHeaderLabel;
  Orvane::Widget_Label* mBodyLabel;
  Orvane::Widget_Label* mPictureLabel;
  Orvane::Widget_PushButton* mYesButton;
  Orvane::Widget_PushButton* mNoButton;
  Orvane::Widget_PushButton* mOkButton;
  // Faded every frame of the animation; collected once when the layout arrives.
  std::vector<Orvane::Widget_Label*> mFadedLabels;
  std::vector<Orvane::Widget_PushButton*> mFadedButtons;
  bool mCurveUsable;
  // The layout failed: the next update on top closes the dialogue.
  bool mCloseAtOnce;
};

}  // namespace Zelvo
