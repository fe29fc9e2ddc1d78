// The base of the tabbed list screens, and the in-between screen (525) they open over.
//
// A list screen lays out its frame around the scroll area, one tab button and one group per tab
// wrapped in a vertical scrollable group, fades its widgets in, squashes pressed rows and fades
// away on the back key. Subclasses fill in the rows and call the helpers from their own
// _finishedLoadingWidgets and handleEvent. Built with 525, the screen instead shows its own frame
// and on its first update pushes "NextScreen", staying beneath it until the list is left.
//
// Every widget belongs to the widget manager; the pointers kept here are borrowed from it.
#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Animation/Curve.h"
#include "Containers/SharedPtr.h"
#include "Graphics/Color.h"
#include "Math/Vector2.h"
#include "screens/QSScreen.h"

namespace Orvane {
class Widget_Group;
class Widget_Label;
class Widget_PushButton;
class Widget_ScrollableGroup;
}  // namespace Orvane

namespace Zelvo {

class Screen_ScrollGroup : public QSScreen {
public:
  // One row of a subclass's list; the subclass gives the fields their meaning.
  struct ButtonInfo {
    ButtonInfo();
    ButtonInfo(int index, bool flag1, bool flag2, const std::string& text1, const std::string& text2,
               const std::string& text3, const std::string& text4);
    int mIndex;
    bool mFlag1;
    bool mFlag2;
    std::string mText1;
    std::string mText2;
    std::string mText3;
    std::string mText4;
  };

  enum WidgetId {
    W_ScrollArea = 200,
    W_TopBar = 210,
    W_LeftBar = 211,
    W_BottomBar = 212,
    W_RightBar = 213,
    W_Header = 220,
    W_Footer = 221,
    W_SelectedTab = 300,
    W_UnselectedTab = 301,
    W_TabButton = 700,
    W_TabLabel = 750,
    W_TabGroup = 900,
    W_RowFirst = 1000,
    W_RowTop = 1500,
    W_RowBottom = 5000,
    W_ScrollFirst = 7000,
    W_TabColour = 7100,
  };
  static constexpr float kFadeLength = 0.125f;
  static const char* const kCurvePath;

  explicit Screen_ScrollGroup(int screenId);
  ~Screen_ScrollGroup() override;

  void enter() override;
  void exit() override {}
  void update(float elapsedSeconds, bool isTopScreen) override;
  void draw(int layer) override;
  // "NextScreen", "BonusLevelType" and "IsChallengeScreen".
  void loadPropertyList(const Orvane::PropertyList& list) override;
  void backKeyPressed() override;

  // Frame, header, footer and the tabs' buttons, labels and groups; rowStep gets the distance
  // between consecutive rows. A layout without a scroll area gets no tabs.
  void _setupWidgets(int tabCount, Orvane::Vector2& rowStep);
  // Takes each row widget (mapped to its tab) into its tab's group and the manager, which owns it
  // from then on, and wraps every tab's group in a scrollable group.
  void _finalizeWidgets(int tabCount, const std::map<Orvane::Widget*, int>& rows);
  // Starts the fade-in from transparent.
  void _readyTransition();
  // Shows the current tab and makes its button look selected.
  void _updateTabs();

  std::map<int, ButtonInfo> mRows;
  int mCurrentTab;
  // -1: no tabs.
  int mTabCount;
  // Each faded widget's two colours before the fade-in.
  std::map<Orvane::Widget*, std::pair<Orvane::Color, Orvane::Color> > mRememberedColours;
  // Seconds left of the fade; 0 when idle.
  float mFadeTimer;
  Orvane::Color mFadeColour;
  bool mClosing;
  bool mIsTransitionScreen;
  int mNextScreen;
  // Text ids of the tab captions, set before _setupWidgets.
  std::vector<std::string> mTabNames;
  Orvane::Color mTabColour;
  Orvane::SharedPtr<Orvane::Curve> mCurve;
  bool mCurveLoaded;
  // Seconds left of each pressed row's squash, by widget id.
  std::map<int, float> mJiggles;
  // Seconds since enter.
  float mClock;
  bool mIsChallengeScreen;
  // Set by the first back key, so that a second one while leaving does nothing.
  bool mLeaving;

protected:
  void _finishedLoadingWidgets(void* result) override;

  // Null (and logged once per id) when the widget is absent or of another type.
  Orvane::Widget* _findWidget(int id);
  Orvane::Widget_Label* _findLabel(int id);
  Orvane::Widget_PushButton* _findButton(int id);
  Orvane::Widget_Group* _findGroup(int id);
  Orvane::Widget_ScrollableGroup* _findScrollable(int id);

private:
  void _curveLoadCallback(void* params);
  void _buildUI();
  void _layOutFrame(Orvane::Widget* area);
  void _createTabs(int tabCount, Orvane::Widget* area);
  void _finalizeTab(int tab, Orvane::Widget* area, const std::map<Orvane::Widget*, int>& rows);
  void _updateFade(float elapsedSeconds);
  // The in-between screen's step of the fade: pushes the list screen, or closes without one.
  void _openNextScreen();
  void _setLevelDrawPause(bool paused);
  void _applyFade(float fraction);
  // Null (and logged once per id) when the widget is absent or of the wanted type.
  Orvane::Widget* _findTyped(int id, unsigned int type);
  void _reportOnce(int id, const char* what);

  // Ids already reported missing or of another type.
  std::set<int> mReportedIds;
  // Set once the in-between screen has asked for its next screen.
  bool mPushedNext;
};

}  // namespace Zelvo
