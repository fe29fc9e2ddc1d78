// The level editor's object palette: one live thumbnail per object definition (".hs") the shell
// lists in the object folder, laid out in rows over a scrolling world view. A tap hands the picked
// definition to the level editor below (Screen_Editor::addObject) and closes the palette, unless the
// editor cleared the close-after-pick flag because it replaced the palette itself. The thumbnails
// are owned here and deleted on exit.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "Graphics/Color.h"
#include "Math/Vector2.h"
#include "ScreenManagement/MessageReceiver.h"
#include "screens/QSScreen.h"
#include "Utilities/PropertyList.h"

namespace Zelvo {

class InteractiveObject;

class Screen_EditorObjectSelect : public QSScreen, public Orvane::MessageReceiver {
public:
  enum WidgetId { W_Canvas = 0, W_Back = 1 };
  static constexpr float kViewWidth = 64.0f;
  static constexpr float kGap = 4.0f;
  static constexpr float kScrollDamping = 0.95f;

  // A definition that shows a picture of its own in the palette: a sprite file, or, with none, a
  // one-texture sprite of the texture, stretched to the extent.
  struct Preview {
    const char* definition;
    const char* spriteName;
    const char* spriteFile;
    const char* texture;
    Orvane::Vector2 extent;
    Orvane::Color tint;
  };
  static std::vector<Preview> previews();

  Screen_EditorObjectSelect();
  ~Screen_EditorObjectSelect() override;

  void enter() override;
  void exit() override;
  void update(float elapsedSeconds, bool isTopScreen) override;
  void draw(int pass) override;
  void loadPropertyList(const Orvane::PropertyList& /*list*/) override {}
  void touchDown(int fingerId, Orvane::Vector2 position) override;
  void backKeyPressed() override;
  void handleEvent(int widgetId, const Orvane::Widget::WidgetActionRet& ret, Orvane::Widget* widget) override;
  bool messageRx(const Orvane::Message& message) override;

  // The world point under a pixel of the screen.
  Orvane::Vector2 _worldPoint(const Orvane::Vector2& pixel) const;
  // The first thumbnail in path order whose box holds the point, or the end of the map.
  std::map<std::string, InteractiveObject*>::const_iterator _thumbnailAt(const Orvane::Vector2& point) const;

  std::map<std::string, InteractiveObject*> mThumbnails;
  Orvane::Vector2 mScrollVelocity;
  Orvane::Vector2 mCameraPosition;
  Orvane::Vector2 mCameraSize;
  // The level editor clears it when it replaces the palette itself.
  bool mCloseAfterPick;
  bool mLeaving;

private:
  void _buildThumbnails(const Orvane::PropertyList& listing);
  // A new thumbnail of the definition, or null when it is hidden from the palette or has no box.
  InteractiveObject* _makeThumbnail(const std::string& path);
  void _addPreviewSprite(InteractiveObject* object, const std::string& path);
  void _layOutRows();
  void _pick(const Orvane::Vector2& pixel);
  void _drawWorldView();
  void _close();
  void _deleteThumbnails();
};

}  // namespace Zelvo
