/*
 * Shows the level folders as a browser of subfolders and levels, as a text list or as icons. Once
 * the layout has loaded, it sends a request for the current folder's files, and the answer fills
 * the shared level list and builds the rows. Choosing a folder opens this browser anew with a
 * longer folder stack, passed on as properties; choosing a level sets the shared index and a flag,
 * and the next update starts the game or the editor. The rows are clipped again after each widget
 * update, since scrolling moves them.
 */
#include "screens/editor/Screen_EditorLevelSelect.h"

#include <algorithm>
#include <cctype>

#include "game/GameMessages.h"
#include "settings/GameSettings.h"
#include "Graphics/BitmapFont.h"
#include "Graphics/FontManager.h"
#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_Group.h"
#include "Graphics/GUI/Widget_IconList.h"
#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/GUI/Widget_PushButton.h"
#include "Graphics/GUI/Widget_ScrollableGroup.h"
#include "Graphics/GUI/Widget_Toggle.h"
#include "Graphics/Textures/ProgrammaticTexture2D.h"
#include "ScreenManagement/BroadcastManager.h"
#include "ScreenManagement/Message.h"
#include "ScreenManagement/ScreenManager.h"
#include "ScreenManagement/Transition.h"
#include "settings/ScreenSettings.h"
#include "game/ScreenTypes.h"
#include "screens/editor/EditorFileNames.h"
#include "screens/ScreenWidgets.h"
#include "Sound/SoundManager.h"
#include "Utilities/Logger.h"
#include "Utilities/ScreenCoord.h"
#include "Utilities/StringHelper.h"
#include "game/ZC.h"

namespace Zelvo {

namespace {

const char* const kTag = "ZDL";
const char* const kLevelsRoot = "/Content/Zelvo/Levels";
const char* const kLevelsFolder = "/Zelvo/Levels/";
const unsigned int kIrisTransition = 4;
const char* const kIrisTexture = "/Zelvo/Textures/ui_iris.webp";
const int kButtonAddOrder = 2;
// The highest valid offset from the first button id, so the number of buttons available is one
// more than this.
const int kLastButtonIndex = Screen_EditorLevelSelect::W_LastButton - Screen_EditorLevelSelect::W_FirstButton;

// A name with a '.' past its first character names a file.
bool hasExtension(const std::string& name) {
  // Searching from index 1 keeps a leading dot from counting: ".cache" has no extension, while
  // "a.png" does. An empty name gives npos too.
  const size_t dot = name.find('.', 1);
  return dot != std::string::npos;
}

// The code points of a UTF-8 text; a broken sequence gives U+FFFD for its first byte.
std::vector<unsigned int> codePoints(const std::string& text) {
  std::vector<unsigned int> points;
  for (size_t i = 0; i < text.size();) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    // The leading bits tell the length: 0 for one byte, 110 for two, 1110 for three and 11110 for
    // four. A continuation byte in this place matches none of them and gives 0, which marks the
    // sequence as broken.
    const int length = lead < 0x80         ? 1
                       : (lead >> 5) == 6  ? 2
                       : (lead >> 4) == 14 ? 3
                       : (lead >> 3) == 30 ? 4
                                           : 0;
    // Keeps the payload bits of the first byte. For C3 A9 that is 3; the second byte adds 0x29
    // after a shift by six, which makes 0xE9.
    unsigned int point = length == 1   ? lead
                         : length == 2 ? lead & 0x1f
                         : length == 3 ? lead & 0x0f
                                       : lead & 0x07;
    // A sequence cut off by the end of the text is broken, and the loop below then reads nothing
    // past the end.
    bool whole = length > 0 && i + size_t(length) <= text.size();
    for (int k = 1; whole && k < length; ++k) {
      const unsigned char next = static_cast<unsigned char>(text[i + size_t(k)]);
      whole = (next >> 6) == 2;
      point = (point << 6) | (next & 0x3f);
    }
    points.push_back(whole ? point : 0xfffd);
    // Skipping a single byte after a broken sequence lets a valid character right behind it still
    // be read.
    i += whole ? size_t(length) : 1;
  }
  return points;
}

// The fonts a row may use besides the language's own, registered under names of the browser's.
struct RowFont {
  const char* name;
  const char* layout;
};
// Order matters: of several fonts that lack equally many characters, _rowFontFor keeps the
// earliest.
const RowFont kRowFonts[] = {
    {"editor_latin", "/Zelvo/Fonts/Bloc-42.fnt"},
    {"editor_japanese", "/Zelvo/Fonts/HeiSeiGothic-26.fnt"},
    {"editor_korean", "/Zelvo/Fonts/KoreanFont.fnt"},
    {"editor_chinese", "/Zelvo/Fonts/DFPYuanW9-26.fnt"},
    {"editor_chinese_traditional", "/Zelvo/Fonts/DFNYuanXBold-26.fnt"},
};

int missingGlyphs(const Orvane::BitmapFont* font, const std::vector<unsigned int>& points) {
  // A font that is absent or has no glyphs scores one worse than a font that lacks every
  // character, so a loaded font always beats it.
  if (font == nullptr || font->mGlyphs.empty()) return int(points.size()) + 1;
  int missing = 0;
  for (unsigned int point : points) missing += font->mGlyphs.count(point) == 0 ? 1 : 0;
  return missing;
}

void stopMusic() {
  Orvane::SoundManager* sound = Orvane::SoundManager::getInstancePtr();
  if (sound->isMusicPlaying()) sound->stopMusic();
}

}  // namespace

Screen_EditorLevelSelect::Screen_EditorLevelSelect()
    : QSScreen(ST_EditorLevelSelect),
      MessageReceiver(MSG_CATEGORY_GAME),
      mStartLevel(false),
      mEditMode(false),
      mTextView(false),
      mLeaving(false),
      mAwaitingListing(false) {}

// Reads the keys that _folderKeys writes: FolderSize, then Folder0, Folder1 and so on. A missing
// size means the top folder.
void Screen_EditorLevelSelect::loadPropertyList(const Orvane::PropertyList& list) {
  const Orvane::Property* size = list.getValueForKey("FolderSize");
  const int count = size != nullptr ? size->asInt() : 0;
  for (int i = 0; i < count; ++i) {
    const Orvane::Property* folder = list.getValueForKey("Folder" + std::to_string(i));
    if (folder == nullptr) break;
    // A folder goes into listing and level paths, so it has to stay one component.
    if (!EditorFileNames::isPlainName(folder->asString())) {
      Orvane::Logger::printf(kTag, Orvane::Logger::ERROR, "ignoring folder '%s'\n",
                             folder->asString().c_str());
      // Reading stops here because the folders that follow lie inside the rejected one and would
      // otherwise be attached to the wrong parent.
      break;
    }
    mFolderStack.push_back(folder->asString());
  }
  // The key's presence counts, not its value, which is why _folderKeys leaves it out when edit
  // mode is off.
  mEditMode = list.keyExists("EditMode");
}

void Screen_EditorLevelSelect::enter() {
  _loadLayout(layoutPath("EditorLevelSelect", ""));
}

std::string Screen_EditorLevelSelect::_folderPath() const {
  std::string path = kLevelsRoot;
  for (const std::string& folder : mFolderStack) path += "/" + folder;
  return path;
}

// Once the layout has its switch, the switch decides; until then, or in a layout without one, the
// mode passed to the screen does.
bool Screen_EditorLevelSelect::_playsLevels() const {
  const auto* toggle = widgetAs<Orvane::Widget_Toggle>(mWidgetMgr, W_PlaySwitch, Orvane::WT_TOGGLE);
  return toggle != nullptr ? toggle->mOn : !mEditMode;
}

// Describes the first count folders of the stack, so a smaller count names a parent folder. With
// the stack A, B and a count of 1, the keys are Folder0 = A and FolderSize = 1. A count beyond the
// stack is cut to its size.
Orvane::PropertyList Screen_EditorLevelSelect::_folderKeys(size_t count, bool editMode) const {
  Orvane::PropertyList keys;
  for (size_t i = 0; i < count && i < mFolderStack.size(); ++i)
    keys.setValueForKey("Folder" + std::to_string(i), Orvane::Property(mFolderStack[i]));
  keys.setValueForKey("FolderSize", Orvane::Property(static_cast<int>(std::min(count, mFolderStack.size()))));
  if (editMode) keys.setValueForKey("EditMode", Orvane::Property(1));
  return keys;
}

// The listing is requested only now because _buildLists needs the group and the icon list from the
// layout.
void Screen_EditorLevelSelect::_finishedLoadingWidgets(void* result) {
  if (!_layoutLoaded(result)) return;
  if (auto* stripes = widgetAs<Orvane::Widget_Label>(mWidgetMgr, W_Stripes, Orvane::WT_LABEL))
    stripes->setTileAnimation(ZC::LINES_TILE_SPEED);
  mFolderTexture = Orvane::createProgrammaticSolidColorTexture2D(
      "FOLDER_TEX", 8, 8, Orvane::Color(86, 255, 245, 255), Orvane::TICS_R8G8B8A8);
  mFileTexture = Orvane::createProgrammaticSolidColorTexture2D(
      "FILE_TEX", 8, 8, Orvane::Color(67, 255, 169, 255), Orvane::TICS_R8G8B8A8);
  Orvane::PropertyList request;
  request.setValueForKey(KEY_DIR, Orvane::Property(_folderPath()));
  request.setValueForKey(KEY_EXTENSION, Orvane::Property(std::string("png")));
  // Set before the request goes out: messageRx turns away a listing while this is false, even one
  // that arrived during the call below.
  mAwaitingListing = true;
  Orvane::BroadcastManager::getInstancePtr()->messageTx(
      Orvane::Message(MSG_CATEGORY_GAME, MSG_DEV_LIST_FILES, request));
  if (mEditMode) {
    // Brings the switch in line with the mode passed in, since _playsLevels trusts the switch from
    // here on.
    if (auto* toggle = widgetAs<Orvane::Widget_Toggle>(mWidgetMgr, W_PlaySwitch, Orvane::WT_TOGGLE))
      toggle->mOn = false;
  }
  std::string label;
  for (const std::string& folder : mFolderStack) label += folder + "/";
  auto* folderLabel = widgetAs<Orvane::Widget_Label>(mWidgetMgr, W_FolderLabel, Orvane::WT_LABEL);
  // In the top folder the label is empty, and the layout's own text stays.
  if (!label.empty() && folderLabel != nullptr) folderLabel->setText(label);
}

// Only the answer to this browser's own request builds the lists: a listing someone else asked for
// is left to its asker.
bool Screen_EditorLevelSelect::messageRx(const Orvane::Message& message) {
  if (message.mId != MSG_DEV_FILES_LISTED || !mAwaitingListing) return false;
  // One request accepts one answer; a further listing is ignored until the next request.
  mAwaitingListing = false;
  _buildLists(message.mProperties);
  return true;
}

// Sorts the listing into folders and levels, then lays out one row per entry, folders first. That
// order is what handleEvent relies on to turn a button id back into a folder or a level.
void Screen_EditorLevelSelect::_buildLists(const Orvane::PropertyList& listing) {
  GameSettings::mLevelList.clear();
  mSubfolders.clear();
  const Orvane::Property* countKey = listing.getValueForKey(KEY_COUNT);
  const int count = countKey != nullptr ? countKey->asInt() : 0;
  std::string levelFolder = kLevelsFolder;
  for (const std::string& folder : mFolderStack) levelFolder += folder + "/";
  for (int i = 0; i < count; ++i) {
    const Orvane::Property* entry = listing.getValueForKey(std::to_string(i));
    if (entry == nullptr) continue;
    const std::string name = Orvane::StringHelper::removePath(entry->asString());
    // Hidden files and folders are no levels of anyone's.
    if (!EditorFileNames::isPlainName(name) || name[0] == '.') continue;
    if (hasExtension(name)) {
      GameSettings::mLevelList.push_back(levelFolder + name);
      continue;
    }
    // Leaves out the root folder, the folders already on the path and repeats. As the comparison
    // is by name alone, a subfolder that shares its name with one of its ancestors does not show
    // either.
    bool known = name == "Levels";
    for (const std::string& folder : mFolderStack) known = known || folder == name;
    known = known || std::find(mSubfolders.begin(), mSubfolders.end(), name) != mSubfolders.end();
    if (!known) mSubfolders.push_back(name);
  }
  std::sort(mSubfolders.begin(), mSubfolders.end(), Orvane::StringHelper::lessIgnoringCase);
  std::sort(GameSettings::mLevelList.begin(), GameSettings::mLevelList.end(),
            Orvane::StringHelper::lessIgnoringCase);
  // std::unique drops only neighbouring repeats, so it has to follow the sort. Level indexes refer
  // to the list as it stands after this step.
  GameSettings::mLevelList.erase(
      std::unique(GameSettings::mLevelList.begin(), GameSettings::mLevelList.end()),
      GameSettings::mLevelList.end());

  const Orvane::Vector2 screen = Orvane::ScreenCoord::sScreenSize;
  const int folders = static_cast<int>(mSubfolders.size());
  const int levels = static_cast<int>(GameSettings::mLevelList.size());
  const float rows = static_cast<float>(folders + levels);
  auto* group = widgetAs<Orvane::Widget_Group>(mWidgetMgr, W_ButtonGroup, Orvane::WT_GROUP);
  auto* icons = widgetAs<Orvane::Widget_IconList>(mWidgetMgr, W_Icons, Orvane::WT_ICON_LIST);
  if (group == nullptr || icons == nullptr) {
    Orvane::Logger::printf(kTag, Orvane::Logger::ERROR, "the browser layout lacks its group or icon list\n");
    return;
  }
  // Rows start at y = 0 and lie kRowStep screen heights apart. Centre and height together make the
  // group reach from 0.2 screen heights above the first row's centre to 0.1 below the place where
  // one more row would come.
  group->setLocalPosition(Orvane::Vector2(screen.x / 2, screen.y * (kRowStep * rows - 0.1f) / 2));
  group->setBaseSize(Orvane::Vector2(group->mBaseSize.x, screen.y * (kRowStep * rows + 0.3f)));

  const Orvane::Color folderTint(173, 212, 243, 255);
  const Orvane::Color currentTint(243, 219, 173, 255);
  // Entries past the last button id get no row, as their ids would run out of the range
  // handleEvent treats as rows.
  for (int i = 0; i < folders && i <= kLastButtonIndex; ++i)
    _addButton(W_FirstButton + i, kRowStep * screen.y * i, mFolderTexture, mSubfolders[i], &folderTint);
  for (int j = 0; j < levels; ++j) {
    const std::string& level = GameSettings::mLevelList[j];
    // Icons are added before the button limit is checked, so a level without a row can still be
    // chosen in the icon view.
    icons->addIcon(level, j);
    if (folders + j > kLastButtonIndex) continue;
    const std::string caption =
        Orvane::StringHelper::removeExtension(Orvane::StringHelper::removePath(level));
    _addButton(W_FirstButton + folders + j, kRowStep * screen.y * (folders + j), mFileTexture, caption,
               j == GameSettings::currentLevelIndex ? &currentTint : nullptr);
  }
  if (folders + levels > kLastButtonIndex + 1)
    Orvane::Logger::printf(kTag, Orvane::Logger::ERROR, "only the first %d of %d entries get a button\n",
                           kLastButtonIndex + 1, folders + levels);

  // Must come before the scroller is made, whose centre and height are taken from the band.
  _findRowBand();
  auto* scroller = new Orvane::Widget_ScrollableGroup(
      W_Scroller, Orvane::Vector2(screen.x / 2, (mRowsTop + mRowsBottom) / 2),
      Orvane::Vector2(screen.x, mRowsBottom - mRowsTop));
  scroller->setGroup(group);
  scroller->setDirectionMask(Orvane::Vector2(0, 1));
  mWidgetMgr->addWidget(scroller, kButtonAddOrder);
  // Scroll to one end first; if the current level has a row, the next step scrolls to that row
  // instead. An index without a button is caught by the widget lookup.
  scroller->snapTo(Orvane::Vector2(0, -1));
  scroller->mVisible = false;
  if (GameSettings::currentLevelIndex != -1 &&
      mWidgetMgr->getWidget(W_FirstButton + folders + GameSettings::currentLevelIndex) != nullptr)
    scroller->snapTo(W_FirstButton + folders + GameSettings::currentLevelIndex);
  if (Orvane::Widget* viewSwitch = mWidgetMgr->getWidget(W_ViewSwitch)) viewSwitch->setEnabled(true);
  // Comes last because the scroller and the rows were created hidden; this shows them and clips
  // them to the band.
  _showTextView(true);
}

// The button group must exist, which _buildLists checks before it calls this. The button is
// registered with the manager, where it can be looked up by its id, and with the group that
// scrolls it.
void Screen_EditorLevelSelect::_addButton(int id, float y, const Orvane::SharedPtr<Orvane::Texture>& texture,
                                          const std::string& caption, const Orvane::Color* tint) {
  auto* group = widgetAs<Orvane::Widget_Group>(mWidgetMgr, W_ButtonGroup, Orvane::WT_GROUP);
  const Orvane::Vector2 screen = Orvane::ScreenCoord::sScreenSize;
  auto* button =
      new Orvane::Widget_PushButton(id, Orvane::Vector2(screen.x / 2, y),
                                    Orvane::Vector2(0.8f * screen.x, 0.05f * screen.y), texture, false);
  if (tint != nullptr) button->mColor = *tint;
  // The font depends on the caption, and both have to be set before the text is fitted to the
  // button.
  button->setFont(_rowFontFor(caption));
  button->mText = caption;
  button->_resizeFont();
  button->setLayer(group->getLayer());
  button->mVisible = false;
  mWidgetMgr->addWidget(button, kButtonAddOrder);
  group->addWidget(button);
}

// The rows scroll between the folder label and the play switch; they never pass under either.
void Screen_EditorLevelSelect::_findRowBand() {
  const Orvane::Vector2 screen = Orvane::ScreenCoord::sScreenSize;
  // Fallback limits, each replaced when the layout has the matching widget.
  mRowsTop = 0.1f * screen.y;
  mRowsBottom = 0.75f * screen.y;
  if (const Orvane::Widget* label = mWidgetMgr->getWidget(W_FolderLabel))
    mRowsTop = label->getWorldPosition().y + label->getSize().y / 2;
  if (const Orvane::Widget* toggle = mWidgetMgr->getWidget(W_PlaySwitch))
    mRowsBottom = toggle->getWorldPosition().y - toggle->getSize().y / 2;
  // These controls may sit higher than the switch, so the band ends at whichever top edge comes
  // first.
  for (int id : {static_cast<int>(W_Back), static_cast<int>(W_ViewSwitch)}) {
    if (const Orvane::Widget* control = mWidgetMgr->getWidget(id))
      mRowsBottom = std::min(mRowsBottom, control->getWorldPosition().y - control->getSize().y / 2);
  }
  // If the widgets leave no room between them, the fallback band is used, so the scroller always
  // gets a positive height. Written this way, the test also catches NaN.
  if (!(mRowsBottom > mRowsTop)) {
    mRowsTop = 0.1f * screen.y;
    mRowsBottom = 0.75f * screen.y;
  }
}

// A row shows only while the whole of it lies inside the band.
void Screen_EditorLevelSelect::_clipRows() {
  for (int id = W_FirstButton; id <= W_LastButton; ++id) {
    Orvane::Widget* row = mWidgetMgr->getWidget(id);
    // Row ids are handed out without gaps, so the first missing one ends the list.
    if (row == nullptr) break;
    const float y = row->getWorldPosition().y, half = row->getSize().y / 2;
    row->mVisible = mTextView && y - half >= mRowsTop && y + half <= mRowsBottom;
  }
}

// The language's font when it draws every character of the caption, else the first of the
// browser's fonts that does.
std::string Screen_EditorLevelSelect::_rowFontFor(const std::string& caption) const {
  const std::vector<unsigned int> points = codePoints(caption);
  Orvane::FontManager* fonts = Orvane::FontManager::getInstancePtr();
  // Starts from the language's font and changes only for a strictly better one. If "normal" lacks
  // three characters, a candidate lacking three is passed over and one lacking none ends the
  // search. If no font is complete, the one with the fewest gaps is used and an error is logged.
  std::string best = "normal";
  int fewest = missingGlyphs(fonts->getFont(best), points);
  for (const RowFont& candidate : kRowFonts) {
    if (fewest == 0) break;
    // Fonts are loaded on first need, so captions that an earlier font covers do not cause the
    // later ones to be loaded.
    if (fonts->getFont(candidate.name) == nullptr) fonts->addFont(candidate.name, candidate.layout);
    const int missing = missingGlyphs(fonts->getFont(candidate.name), points);
    if (missing < fewest) {
      best = candidate.name;
      fewest = missing;
    }
  }
  if (fewest > 0)
    Orvane::Logger::printf(kTag, Orvane::Logger::ERROR, "no font draws every character of '%s'\n",
                           caption.c_str());
  return best;
}

void Screen_EditorLevelSelect::_showTextView(bool textView) {
  for (const int id : {static_cast<int>(W_ButtonGroup), static_cast<int>(W_Scroller)}) {
    if (Orvane::Widget* widget = mWidgetMgr->getWidget(id)) widget->mVisible = textView;
  }
  // Makes all rows visible or hidden at once; in the text view _clipRows then hides those outside
  // the band. mTextView has to be set before that call, which reads it.
  for (int id = W_FirstButton; id <= W_LastButton; ++id) {
    if (Orvane::Widget* button = mWidgetMgr->getWidget(id)) button->mVisible = textView;
  }
  if (Orvane::Widget* icons = mWidgetMgr->getWidget(W_Icons)) icons->mVisible = !textView;
  if (auto* viewSwitch =
          widgetAs<Orvane::Widget_PushButton>(mWidgetMgr, W_ViewSwitch, Orvane::WT_PUSH_BUTTON)) {
    viewSwitch->mText = textView ? "ICONS" : "TEXT";
    viewSwitch->_resizeFont();
  }
  mTextView = textView;
  if (textView) _clipRows();
}

// A chosen level is merely noted here. Starting it pops all screens, so that waits for the next
// update instead of happening while this screen's widget event is still being handled.
void Screen_EditorLevelSelect::handleEvent(int widgetId, const Orvane::Widget::WidgetActionRet& ret,
                                           Orvane::Widget* /*widget*/) {
  if (widgetId == W_ViewSwitch) {
    _showTextView(!mTextView);
  } else if (widgetId == W_Icons) {
    stopMusic();
    GameSettings::currentLevelIndex = ret.int1;
    mStartLevel = true;
  } else if (widgetId == W_Back) {
    backKeyPressed();
  } else if (widgetId >= W_FirstButton && widgetId <= W_LastButton) {
    // Ids count folders first, then levels. With three folders, offset 2 opens the last folder and
    // offset 5 starts level 2.
    const int k = widgetId - W_FirstButton;
    const int folders = static_cast<int>(mSubfolders.size());
    if (k < folders) {
      // The index belongs to the list of the folder being left and would mark an unrelated level
      // in the next one.
      GameSettings::currentLevelIndex = -1;
      mFolderStack.push_back(mSubfolders[k]);
      ScreenSettings::goEditorLevelSelect(_folderKeys(mFolderStack.size(), !_playsLevels()));
      return;
    }
    stopMusic();
    GameSettings::currentLevelIndex = k - folders;
    mStartLevel = true;
  }
}

void Screen_EditorLevelSelect::update(float elapsedSeconds, bool /*isTopScreen*/) {
  if (mStartLevel) {
    // Cleared before the start, so a failed attempt is not repeated in each frame.
    mStartLevel = false;
    _startLevel();
  }
  mWidgetMgr->update(elapsedSeconds);
  // Widget updates may have scrolled the rows, so clipping has to follow them.
  if (mTextView) _clipRows();
}

void Screen_EditorLevelSelect::_startLevel() {
  const int index = GameSettings::currentLevelIndex;
  // The index is shared state and may be -1 or lie past the end of the list; in either case the
  // browser simply stays open.
  if (index < 0 || index >= static_cast<int>(GameSettings::mLevelList.size())) {
    Orvane::Logger::printf(kTag, Orvane::Logger::ERROR, "no level %d in the list\n", index);
    return;
  }
  // The folder stack goes along with the level, but edit mode is left out: the choice between game
  // and editor is made by the screen type pushed below.
  Orvane::PropertyList keys = _folderKeys(mFolderStack.size(), false);
  keys.setValueForKey("Level", Orvane::Property(GameSettings::mLevelList[index]));
  keys.setValueForKey("CameraSize", Orvane::Property(Orvane::Vector2(64, 96)));
  keys.setValueForKey("CameraPos", Orvane::Property(Orvane::Vector2(0, 0)));
  GameSettings::currentLevelIsBonus = false;
  GameSettings::currentLevelIsSecret = false;
  GameSettings::currentLevelName = "NULL";
  Orvane::ScreenManager::popAllScreens();
  Orvane::ScreenManager::pushScreen(_playsLevels() ? ST_Game : ST_Editor, keys);
  Orvane::PropertyList transition;
  transition.setValueForKey(Orvane::Transition::tk_pauseLength,
                            Orvane::Property(ZC::DEFAULT_TRANSITION_FADE_PAUSE_LENGTH));
  transition.setValueForKey(Orvane::Transition::tk_irisTextureName,
                            Orvane::Property(std::string(kIrisTexture)));
  Orvane::ScreenManager::commitScreenChanges(kIrisTransition, ZC::DEFAULT_TRANSITION_FADE_LENGTH, transition);
}

void Screen_EditorLevelSelect::draw(int pass) {
  if (pass != 0) _drawWidgets();
}

void Screen_EditorLevelSelect::backKeyPressed() {
  // Further presses are ignored once leaving has begun, so a double press cannot request two
  // screen changes.
  if (mLeaving) return;
  mLeaving = true;
  GameSettings::currentLevelIndex = -1;
  if (mFolderStack.empty()) {
    ScreenSettings::goChapterSelect(false, Orvane::PropertyList());
    return;
  }
  // Reopens the browser one folder up and keeps the current play or edit choice. From the stack A,
  // B it returns to A; from the top folder, handled above, it goes to the chapter selection.
  ScreenSettings::goEditorLevelSelect(_folderKeys(mFolderStack.size() - 1, !_playsLevels()));
}

}  // namespace Zelvo
