// The level editor's entry screen: a browser over "/Content/Zelvo/Levels" and its subfolders. It
// asks the shell for the ".png" levels of its folder, shows subfolders and levels as a scrolling list
// of text buttons (or the levels as an icon grid), and opens a picked level in the game or in the
// level editor as the play/edit switch says. Every folder change makes a fresh browser through
// ScreenSettings::goEditorLevelSelect; the folder travels in the keys "Folder" + index and
// "FolderSize". The buttons it adds belong to the widget manager; the two button textures are its own.
#pragma once

#include <string>
#include <vector>

#include "Containers/SharedPtr.h"
#include "Graphics/Textures/Texture.h"
#include "ScreenManagement/MessageReceiver.h"
#include "screens/QSScreen.h"
#include "Utilities/PropertyList.h"

namespace Zelvo {

class Screen_EditorLevelSelect : public QSScreen, public Orvane::MessageReceiver {
public:
  enum WidgetId {
    W_Stripes = 10,
    W_Back = 100,
    W_FolderLabel = 200,
    W_Icons = 210,
    W_ButtonGroup = 220,
    W_PlaySwitch = 300,
    W_ViewSwitch = 310,
    W_Scroller = 400,
    W_FirstButton = 401,
    W_LastButton = 1401,
  };
  static constexpr float kRowStep = 0.075f;

  Screen_EditorLevelSelect();

  void enter() override;
  void exit() override {}
  void update(float elapsedSeconds, bool isTopScreen) override;
  void draw(int pass) override;
  void loadPropertyList(const Orvane::PropertyList& list) override;
  void backKeyPressed() override;
  bool messageRx(const Orvane::Message& message) override;
  void handleEvent(int widgetId, const Orvane::Widget::WidgetActionRet& ret, Orvane::Widget* widget) override;

  // The keys of the first count folders of the stack, with "EditMode" when asked.
  Orvane::PropertyList _folderKeys(size_t count, bool editMode) const;
  // "/Content/Zelvo/Levels" with every stack folder appended.
  std::string _folderPath() const;
  // True when the play/edit switch opens levels in the game.
  bool _playsLevels() const;

  bool mStartLevel;
  std::vector<std::string> mFolderStack;
  std::vector<std::string> mSubfolders;
  bool mEditMode;
  bool mTextView;
  bool mLeaving;
  // Set while the listing this browser asked for has not arrived.
  bool mAwaitingListing;
  // Pixels from the top: the band the rows scroll in.
  float mRowsTop = 0;
  float mRowsBottom = 0;
  Orvane::SharedPtr<Orvane::Texture> mFolderTexture;
  Orvane::SharedPtr<Orvane::Texture> mFileTexture;

protected:
  void _finishedLoadingWidgets(void* result) override;

private:
  void _buildLists(const Orvane::PropertyList& listing);
  void _addButton(int id, float y, const Orvane::SharedPtr<Orvane::Texture>& texture,
                  const std::string& caption, const Orvane::Color* tint);
  // Shows the text list (true) or the icon grid.
  void _showTextView(bool textView);
  void _startLevel();
  void _findRowBand();
  void _clipRows();
  std::string _rowFontFor(const std::string& caption) const;
};

}  // namespace Zelvo
