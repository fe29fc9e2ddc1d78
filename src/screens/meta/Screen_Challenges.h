// The challenge list of the second storyline (536): rows of three challenges, each a level played
// under extra requirements, with the row's bonus level unlocked once all three are done, and one
// button for the mining-laser level. Opened only over the in-between screen (525).
//
// The rows are clones of hidden templates in the layout; every widget belongs to the widget
// manager, and the maps below borrow their keys from it.
#pragma once

#include <map>
#include <string>

#include "Containers/SharedPtr.h"
#include "Graphics/Textures/Texture.h"
#include "screens/meta/Screen_ScrollGroup.h"

namespace Orvane {
class Widget_Label;
}  // namespace Orvane

namespace Zelvo {

class Screen_Challenges : public Screen_ScrollGroup {
public:
  enum WidgetId {
    W_Back = 150,
    W_MiningLaser = 8011,
    W_RowPanel = 8100,
    W_RowNumber = 8200,
    W_Title = 8300,
    W_Status = 8400,
    W_Decoration = 8500,
    W_LevelButton = 8600,
    W_BonusButton = 8700,
    W_CompletedLook = 9100,
    W_Badge = 9200,
    W_ContentGroup = 13000,
    W_Scroller = 13001,
    W_ContentTop = 18000,
    W_ContentEnd = 18001,
  };
  static const int kColumns = 3;
  static const int kDecorations = 4;
  static const char* const kLayout;
  static const char* const kMiningLaserLevel;
  static const char* const kBonusPack;

  Screen_Challenges();

  void enter() override;
  void exit() override {}
  // The list reads no keys, not even the base's.
  void loadPropertyList(const Orvane::PropertyList& /*list*/) override {}
  void handleEvent(int widgetId, const Orvane::Widget::WidgetActionRet& ret, Orvane::Widget* widget) override;

  // A label's text wrapped to its width at the list's line height times the language's factor.
  static void fitListText(Orvane::Widget_Label* label, float languageFactor);
  // A texture by its full content path, shared with the galleries.
  static Orvane::SharedPtr<Orvane::Texture> loadTexture(const std::string& path);
  // The factors for the current language.
  static float titleLanguageFactor();
  static float statusLanguageFactor();

  std::string mAltPanelTexture;
  std::map<Orvane::Widget*, int> mChallengeButtons;
  std::map<Orvane::Widget*, std::string> mBonusLevelButtons;

protected:
  void _finishedLoadingWidgets(void* result) override;

private:
  struct Challenge {
    int id;
    std::string desc;
    std::string levelName;
    bool completed;
  };
  struct Templates;

  void _buildRow(const Templates& templates, int row, const Challenge* challenges);
  void _attachBonusLevel(Orvane::Widget_PushButton* button, Orvane::Widget_Label* badge, int row);
  void _assembleContent();
  void _back();
  void _start(Orvane::Widget* widget);
  // Clones a template label for a row: visible, at the template plus offset, no padding.
  Orvane::Widget_Label* _rowLabel(Orvane::Widget_Label* templ, int id, const Orvane::Vector2& offset,
                                  const std::string& text, int hAlign);
  Orvane::Widget_PushButton* _rowButton(Orvane::Widget_PushButton* templ, int id,
                                        const Orvane::Vector2& offset, const std::string& caption,
                                        float paddingV);
};

}  // namespace Zelvo
