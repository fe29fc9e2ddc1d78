/*
 * Keeps the hub screen running from entry to exit and turns widget taps into screen changes. enter
 * loads the layout and starts the torches; update then keeps the torches on their anchor widgets,
 * and draw lays them over the widgets. A tap reaches handleEvent, which splits a card button's id
 * into action and row and looks the row up in mButtonInfos, filled once the layout has loaded. A
 * chosen card goes through _selectCard, which stores its storyline in GameSettings, and
 * _nextScreen reads it from there to pick the destination.
 */
#include "screens/menus/Screen_Hub.h"

#include "Containers/MemberCallback.h"
#include "game/GameMessages.h"
#include "settings/GameSettings.h"
#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/GUI/Widget_PushButton.h"
#include "Graphics/Sprite.h"
#include "Graphics/Textures/TextureManager.h"
#include "IO/DatabaseManager.h"
#include "ScreenManagement/BroadcastManager.h"
#include "ScreenManagement/Message.h"
#include "settings/ScreenSettings.h"
#include "game/ScreenTypes.h"
#include "screens/ScreenProjection.h"
#include "game/SharedConstants.h"
#include "Sound/SoundManager.h"
#include "Text/TextManager.h"
#include "Utilities/ScreenCoord.h"
#include "Utilities/StringHelper.h"
#include "game/ZC.h"

namespace Zelvo {

namespace {
const char* const kCharacterAtlas = "/Zelvo/Textures/character_christmas.imagelist";
const char* const kTorchAtlas = "/Zelvo/Textures/torch_character.imagelist";
const char* const kTorchSprite = "/Zelvo/Sprites/torch_character.sprite";
const char* const kTorchAnimation = "torch_HUB";
// enter starts group 0 unless group 0 or 1 is already current, so a menu tune that is playing goes
// on unbroken.
const int kMenuMusicGroup = 0;
const int kFirstMenuMusicGroup = 1;

std::map<Screen_Hub::HubAction, Screen_Hub::WidgetNameHub> buildActionMap() {
  std::map<Screen_Hub::HubAction, Screen_Hub::WidgetNameHub> map;
  // An action maps to the widget base of the same number, so 2100 gives 2100; handleEvent
  // subtracts that base from the tapped id.
  for (Screen_Hub::HubAction action :
       {Screen_Hub::HA_SelectMain, Screen_Hub::HA_SelectPlay, Screen_Hub::HA_Select, Screen_Hub::HA_Alert})
    map[action] = static_cast<Screen_Hub::WidgetNameHub>(action);
  return map;
}

// update calls this on each pass, so a torch follows its anchor when the anchor moves.
void placeOnAnchor(Orvane::Sprite* torch, const Orvane::Widget* anchor) {
  if (torch != nullptr && anchor != nullptr) torch->setLocalPosition(anchor->getWorldPosition());
}

// The sprite covers its anchor; a frame without size leaves the scale alone.
void fitToAnchor(Orvane::Sprite* torch, const Orvane::Widget* anchor) {
  if (torch == nullptr || anchor == nullptr) return;
  const Orvane::Vector2 frame = torch->getCurrentSize();
  // The negated tests turn away a NaN size as well as zero, before the division below.
  if (!(frame.x > 0) || !(frame.y > 0)) return;
  torch->setLocalScale(anchor->getSize() / frame);
}

// The pointer is taken by reference and nulled, so exit and the destructor can both call this for
// the same torch without a double delete.
void deleteTorch(Orvane::Sprite*& torch) {
  if (torch == nullptr) return;
  torch->removeAnimation(kTorchAnimation);
  delete torch;
  torch = nullptr;
}
}  // namespace

const char* const Screen_Hub::kFirstPack = "LP_ONE";

const std::map<Screen_Hub::HubAction, Screen_Hub::WidgetNameHub> Screen_Hub::HUB_ACTION_TO_WIDGET_REF_MAP =
    buildActionMap();

Screen_Hub::Screen_Hub()
    : QSScreen(ST_Hub),
      MessageReceiver(MSG_CATEGORY_GAME),
      mLeftTorch(nullptr),
      mRightTorch(nullptr),
      mGiftRowId(-1),
      mNetworkQuerySent(false),
      mGiftPending(false),
      mTimeUntilNextLOW(0),
      mLOWQuerySent(false),
      mLeaving(false),
      mCardCount(0) {
  Orvane::TextureManager* textures = Orvane::TextureManager::getManager();
  textures->loadTextureAtlas(kCharacterAtlas, Orvane::SharedPtr<Orvane::Callback>());
  textures->loadTextureAtlas(kTorchAtlas, Orvane::SharedPtr<Orvane::Callback>());
}

Screen_Hub::~Screen_Hub() {
  // The torches go before the atlases are unloaded, so no live sprite is left with pictures from
  // an unloaded atlas.
  deleteTorch(mLeftTorch);
  deleteTorch(mRightTorch);
  Orvane::TextureManager* textures = Orvane::TextureManager::getManager();
  textures->unloadTextureAtlas(kCharacterAtlas);
  textures->unloadTextureAtlas(kTorchAtlas);
  mButtonInfos.clear();
}

void Screen_Hub::loadPropertyList(const Orvane::PropertyList& list) {
  if (list.keyExists("ReloadFonts")) GameSettings::reloadGameFonts();
}

void Screen_Hub::enter() {
  _buildUI();
  Orvane::BroadcastManager::getInstancePtr()->messageTx(
      Orvane::Message(MSG_CATEGORY_GAME, MSG_QUERY_DOWNLOAD_AVAILABLE, Orvane::PropertyList()));
  Orvane::SoundManager* sound = Orvane::SoundManager::getInstancePtr();
  const int group = sound->getCurrentMusicGroup();
  if (group != kMenuMusicGroup && group != kFirstMenuMusicGroup && GameSettings::musicOn)
    sound->playMusicFromGroup(kMenuMusicGroup, false);
  // -1 and an empty name stand for no current level pack while the player is in the hub.
  GameSettings::currentLevelPackIndex = -1;
  GameSettings::currentLevelPackName = "";
}

std::string Screen_Hub::_layoutFile() {
  return layoutPath("Hub", "_christmas");
}

void Screen_Hub::_buildUI() {
  // The layout comes first because the torches look up their anchors among its widgets. If an
  // anchor is not there yet, placing is skipped and update does it later.
  _loadLayout(_layoutFile());
  _torchAction();
}

void Screen_Hub::_torchAction() {
  Orvane::Sprite** torches[] = {&mLeftTorch, &mRightTorch};
  const char* const names[] = {"torch_hub_left", "torch_hub_right"};
  const int anchors[] = {W_LeftTorch, W_RightTorch};
  for (int i = 0; i < 2; ++i) {
    // Without this, entering again with no exit in between would leak the earlier torch.
    deleteTorch(*torches[i]);
    // The member is set before loadFromXML: _torchLoaded compares the sprite with mLeftTorch to
    // find its side, and this holds even if the callback comes during the call.
    Orvane::Sprite* torch = new Orvane::Sprite(names[i], Orvane::Vector2(0, 0), 0, Orvane::Vector2(1, 1), 0);
    *torches[i] = torch;
    torch->loadFromXML(kTorchSprite,
                       Orvane::SharedPtr<Orvane::Callback>(
                           new Orvane::MemberCallback<Screen_Hub>(this, &Screen_Hub::_torchLoaded)));
    placeOnAnchor(torch, mWidgetMgr->getWidget(anchors[i]));
    // This works only if the frame size is already known; otherwise the fitting is left to
    // _torchLoaded.
    fitToAnchor(torch, mWidgetMgr->getWidget(anchors[i]));
    torch->setVisible(true);
    torch->playAnimation(kTorchAnimation);
  }
}

// The sprite's frames may arrive after _torchAction: its size is only known then. The torches die
// before the screen, and their answers with them.
void Screen_Hub::_torchLoaded(void* params) {
  const auto* loaded = static_cast<Orvane::Sprite::SpriteLoadedCallbackParameters*>(params);
  if (loaded == nullptr || loaded->sprite == nullptr) return;
  // Any sprite other than the left torch is taken for the right one.
  const int anchor = loaded->sprite == mLeftTorch ? W_LeftTorch : W_RightTorch;
  fitToAnchor(loaded->sprite, mWidgetMgr->getWidget(anchor));
  loaded->sprite->playAnimation(kTorchAnimation);
}

void Screen_Hub::update(float elapsedSeconds, bool /*isTopScreen*/) {
  mWidgetMgr->update(elapsedSeconds);
  if (!mNetworkQuerySent) {
    // The flag is not reset in enter, so the query goes out once for this screen object, on its
    // first update.
    mNetworkQuerySent = true;
    Orvane::BroadcastManager::getInstancePtr()->messageTx(
        Orvane::Message(MSG_CATEGORY_GAME, MSG_QUERY_NETWORK, Orvane::PropertyList()));
  }
  // The torches are null between exit and the next enter.
  if (mLeftTorch != nullptr) {
    mLeftTorch->update(elapsedSeconds);
    placeOnAnchor(mLeftTorch, mWidgetMgr->getWidget(W_LeftTorch));
  }
  if (mRightTorch != nullptr) {
    mRightTorch->update(elapsedSeconds);
    placeOnAnchor(mRightTorch, mWidgetMgr->getWidget(W_RightTorch));
  }
}

void Screen_Hub::draw(int layer) {
  if (layer == DL_Background) return;
  ScreenProjection::apply(Orvane::ScreenCoord::sScreenSize.x, Orvane::ScreenCoord::sScreenSize.y);
  // The bands meet without a gap, 5 to 6 and 15 to 16, with -1 at the two outer ends. Each is
  // flushed before the next starts, so a higher band is drawn over a lower one.
  const int bands[][2] = {{-1, 5}, {6, 15}, {16, -1}};
  for (const auto& band : bands) {
    mSpriteBatch.start(Orvane::SpriteBatch::BM_OPTIMAL_LAYERED);
    mWidgetMgr->drawLayerRange(mSpriteBatch, band[0], band[1]);
    mSpriteBatch.flush();
  }
  for (Orvane::Sprite* torch : {mLeftTorch, mRightTorch}) {
    if (torch == nullptr) continue;
    mSpriteBatch.start();
    torch->draw(&mSpriteBatch);
    mSpriteBatch.flush();
  }
}

void Screen_Hub::exit() {
  deleteTorch(mLeftTorch);
  deleteTorch(mRightTorch);
}

void Screen_Hub::backKeyPressed() {
  // The latch is set before the change of screen, so a second back key or a tap on W_Back during
  // the change does nothing.
  if (mLeaving) return;
  mLeaving = true;
  ScreenSettings::goMainMenu(false);
}

// The result is true with or without a coin button, so it does not tell whether a text was
// changed.
bool Screen_Hub::updateCoins() {
  Orvane::Widget_PushButton* coins = _button(W_Coins);
  if (coins == nullptr) return true;
  coins->mText = Orvane::StringHelper::intToStr(GameSettings::getCoins());
  coins->_resizeFont();
  return true;
}

void Screen_Hub::handleEvent(int widgetId, const Orvane::Widget::WidgetActionRet& /*ret*/,
                             Orvane::Widget* /*widget*/) {
  switch (widgetId) {
    case W_Back:
      backKeyPressed();
      return;
    case W_DebugMenu:
      ScreenSettings::goDebugMenu(false);
      return;
    case W_WeeklyFirst:
      GameSettings::updateLOTWParameters(ZC::LOW_BRELLOW);
      GameSettings::goPlayLOTWLevel(ZC::LOW_BRELLOW);
      return;
    case W_WeeklySecond:
      GameSettings::updateLOTWParameters(ZC::LOW_GRIMBO);
      GameSettings::goPlayLOTWLevel(ZC::LOW_GRIMBO);
      return;
    default:
      break;
  }
  for (const auto& entry : HUB_ACTION_TO_WIDGET_REF_MAP) {
    // Row IDs stay below 100 and the bases lie at least 100 apart, so one base at most yields a
    // known row. Widget 2305 gives 1305, 305 and 205 for the first three bases, none of them a
    // row, and then 5 for HA_Alert.
    const int index = widgetId - entry.second;
    const auto info = mButtonInfos.find(index);
    if (info == mButtonInfos.end()) continue;
    if (entry.first == HA_Alert) {
      GameSettings::currentStoryline = ZC::SL_ZELVO;
      Orvane::PropertyList dialogue;
      dialogue.setValueForKey("ID", Orvane::Property(static_cast<int>(HD_WhatsNew)));
      dialogue.setValueForKey("DialogueType", Orvane::Property(1));
      dialogue.setValueForKey("Header", Orvane::Property(Orvane::TextManager::getString("WHATS_NEW")));
      dialogue.setValueForKey("Body",
                              Orvane::Property(Orvane::TextManager::getString(info->second.alertText)));
      ScreenSettings::goDialogue(dialogue);
    } else {
      _selectCard(index, info->second);
    }
    return;
  }
}

void Screen_Hub::_selectCard(int index, const ButtonInfo& info) {
  const int storyline = info.storyline;
  // The second storyline cannot be opened from its card; applyLock disables its play button to
  // match.
  if (storyline == ZC::SL_VROON) return;
  // Among the cards without a storyline only the demo and gift rows react. mGiftRowId starts at
  // -1, which no row ID equals, so the gift branch stays shut until a gift card has been built.
  if (storyline == -1) {
    if (index == kDemoRow) {
      Orvane::BroadcastManager::getInstancePtr()->messageTx(
          Orvane::Message(MSG_CATEGORY_GAME, MSG_QUERY_DEMO_DOWNLOADED, Orvane::PropertyList()));
    } else if (index == mGiftRowId) {
      Orvane::PropertyList dialogue;
      dialogue.setValueForKey("ID", Orvane::Property(static_cast<int>(HD_Gift)));
      dialogue.setValueForKey("DialogueType", Orvane::Property(0));
      dialogue.setValueForKey("Header", Orvane::Property(Orvane::TextManager::getString("GIFT_APP")));
      dialogue.setValueForKey("Body", Orvane::Property(Orvane::TextManager::getString("GIFT_BODY")));
      ScreenSettings::goDialogue(dialogue);
    }
    return;
  }
  // The other storylines stay shut until the first one has a star.
  if (GameSettings::getStarCount(ZC::SL_ZELVO) == 0 && storyline != ZC::SL_ZELVO && storyline >= 0) return;
  // Column 22 is the alert text: emptying it for this row means the next layout load builds no
  // alert button on the card. The bindings follow the order of the question marks, first the new
  // value, then the row ID.
  Orvane::DatabaseManager::updateEntry(ZC::GAME_DB_ID, "HubInfo", std::string(ZC::HubInfoColumns[22]) + "=?",
                                       std::string(ZC::HubInfoColumns[0]) + "=?",
                                       Orvane::SQLBindings{std::string(), index});
  GameSettings::currentStoryline = storyline;
  if (storyline != ZC::SL_ZELVO) GameSettings::changeStoryline = true;
  _nextScreen();
}

void Screen_Hub::_nextScreen() {
  // Only a player in the first storyline without a star skips the chapter select and goes straight
  // into the first pack.
  if (GameSettings::currentStoryline != ZC::SL_ZELVO || GameSettings::getStarCount(ZC::SL_ZELVO) != 0) {
    ScreenSettings::goChapterSelect(true, Orvane::PropertyList());
    return;
  }
  // goPlayPack needs this variable for its answer; the hub does not use it.
  bool wentToLevelSelect = false;
  GameSettings::goPlayPack(kFirstPack, 0, wentToLevelSelect);
}

// The widget's type is checked before the cast, so an id that belongs to another kind of widget
// gives null, just like a missing one.
Orvane::Widget_Label* Screen_Hub::_label(int id) const {
  Orvane::Widget* widget = mWidgetMgr->getWidget(id);
  return widget != nullptr && widget->mWidgetType == Orvane::WT_LABEL
             ? static_cast<Orvane::Widget_Label*>(widget)
             : nullptr;
}

Orvane::Widget_PushButton* Screen_Hub::_button(int id) const {
  Orvane::Widget* widget = mWidgetMgr->getWidget(id);
  return widget != nullptr && widget->mWidgetType == Orvane::WT_PUSH_BUTTON
             ? static_cast<Orvane::Widget_PushButton*>(widget)
             : nullptr;
}

}  // namespace Zelvo
