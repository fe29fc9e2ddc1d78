// The hub's storyline cards: one card per HubInfo row, cloned from the layout's hidden templates,
// stacked by a row step and wrapped in a vertical scrollable group.
#include <algorithm>
#include <cstdlib>

#include "settings/GameSettings.h"
#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_Group.h"
#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/GUI/Widget_PushButton.h"
#include "Graphics/GUI/Widget_ScrollableGroup.h"
#include "IO/DatabaseIterator.h"
#include "settings/ScreenSettings.h"
#include "screens/menus/Screen_Hub.h"
#include "game/SharedConstants.h"
#include "Text/TextManager.h"
#include "Utilities/Logger.h"
#include "Utilities/ScreenCoord.h"
#include "Utilities/StringHelper.h"
#include "game/ZC.h"

namespace Zelvo {

namespace {
const char* const kScreenHubCardsTag = "Screen_Hub";
// Card templates; a clone's id is the template's plus the row's ID.
enum CardTemplate {
  // Row 7 gets its picture button at 1007, its title at 1907 and its play button at 2007. CT_Main,
  // CT_Play and CT_Alert must keep the same numbers as the HubAction bases, or handleEvent would
  // not recognise the clones.
  CT_Main = 1000,
  CT_Plain = 1100,
  CT_Line1 = 1200,
  CT_Line2 = 1300,
  CT_StarCount = 1400,
  CT_StarMark = 1500,
  CT_ItemCount = 1600,
  CT_ItemMark = 1700,
  CT_Frame = 1800,
  CT_Title = 1900,
  CT_Play = 2000,
  CT_Alert = 2300,
  CT_UpperButton = 2800,
  CT_UpperFrame = 2900,
  CT_UpperTitle = 3000,
  CT_UpperPlay = 3100,
  CT_LowerButton = 3200,
  CT_LowerFrame = 3300,
  CT_LowerTitle = 3400,
  CT_LowerPlay = 3500,
};
// A row of another type gets an entry in mButtonInfos but no card and no place in the stack.
enum CardType { CK_Storyline = 1, CK_Double = 2 };
const int kHiddenTemplates[] = {CT_Title,     CT_Main,     CT_Frame,     CT_Plain,    CT_Line1, CT_Line2,
                                CT_StarCount, CT_StarMark, CT_ItemCount, CT_ItemMark, CT_Play,  CT_Alert};
// _buildList gathers the ids in this range. It takes in the storyline card clones, from 1001 up to
// 2399 for an alert button of row 99, and ends below the torch anchors at 2612.
const int kListFirstId = 999;
const int kListLastId = 2500;
// Columns 0 to 22 are read by position in _finishedLoadingWidgets, so this count, the order of
// HubInfoColumns and those reads must change together.
const int kListedColumns = 23;
const int kCardPriority = 5;
const int kButtonPriority = 1;
const float kRowStepFactor = 0.9f;
const float kShadeFactor = 0.7f;

Orvane::Vector2 templatePosition(Orvane::WidgetManager* manager, int id) {
  const Orvane::Widget* widget = manager->getWidget(id);
  return widget != nullptr ? widget->getLocalPosition() : Orvane::Vector2(0, 0);
}

// The integer a stored count query gives; -1 when it gives no row or an empty value.
int storedCount(const std::string& sql) {
  std::string value;
  if (!GameSettings::storedQueryValue(sql, value) || value.empty()) return -1;
  // atoi gives 0 for text that does not begin with a number, which the item count treats like
  // having no items.
  return std::atoi(value.c_str());
}

// Two labels shown side by side get one text size: scales of 0.8 and 0.6 both become 0.6. The text
// origin is worked out again afterwards because it was set for the old scale. If either label is
// missing, the other keeps its own scale.
void takeSmallerTextScale(Orvane::Widget_Label* a, Orvane::Widget_Label* b) {
  if (a == nullptr || b == nullptr) return;
  const float scale = std::min(a->mTextScale, b->mTextScale);
  for (Orvane::Widget_Label* label : {a, b}) {
    label->mTextScale = scale;
    label->mBaseTextScale = scale;
    label->_setTextTopLeft();
  }
}

void hide(Orvane::Widget* widget) {
  if (widget != nullptr) widget->mVisible = false;
}

void move(Orvane::Widget* widget, const Orvane::Vector2& offset) {
  if (widget != nullptr) widget->applyPositionOffset(offset);
}

// The picture keeps its width-to-height ratio at the label's height.
void keepTitleAspect(Orvane::Widget_Label* title) {
  if (title == nullptr || !title->mBGTexture) return;
  const Orvane::Vector2 texture = title->mBGTexture->mSize;
  const Orvane::Vector2 shown = title->getSize();
  if (!(texture.y > 0) || !(shown.x > 0)) return;
  Orvane::Vector2 scale = title->getLocalScale();
  // A 400 by 100 picture in a label shown at 200 by 100 gives 4 times 0.5, so the horizontal scale
  // doubles and the label becomes 400 by 100. Multiplying keeps the scale that the clone already
  // had.
  scale.x *= (texture.x / texture.y) * (shown.y / shown.x);
  title->setLocalScale(scale);
}

// The card picture carries its storyline's name in the player's language.
std::string localizedMainTexture(int storyline, const std::string& texture) {
  if (storyline != ZC::SL_ZELVO && storyline != ZC::SL_VROON) return texture;
  std::string iso = Orvane::TextManager::getISOCodeForCurrentLanguage();
  // For this language the picture named in the database is used as it is. Other codes go into the
  // file name, so "de" on the first storyline gives UI_Character_frame_brellow_de.png.
  if (iso == "zh-Hans") return texture;
  if (iso == "es-sp") iso = "es";
  return std::string(storyline == ZC::SL_ZELVO ? "UI_Character_frame_brellow_"
                                               : "UI_Character_frame_grimbo_") +
         iso + ".png";
}
}  // namespace

// One HubInfo row as read from the database. In the picture arrays index 0 serves a storyline
// card, while 1 and 2 serve the upper and lower half of a double card.
struct Screen_Hub::CardRow {
  int id = 0;
  int storyline = -1;
  int hubType = 0;
  std::string title[3];
  std::string main[3];
  std::string frame[3];
  Orvane::Color textColor;
  std::string line1;
  std::string line2;
  std::string starCharacter;
  std::string itemCharacter;
  // Where these two queries are filled in, their values replace the star count and total that
  // GameSettings works out.
  std::string starSql1;
  std::string starSql2;
  std::string itemSql1;
  std::string itemSql2;
  std::string textButton;
  std::string alertText;
};

// Builds the cards once the layout is there. The order matters: the row step is measured on the
// templates, then the rows are cloned, then the templates are hidden, and only then does
// _buildList gather the clones and measure how far down they reach.
void Screen_Hub::_finishedLoadingWidgets(void* result) {
  const int firstStars = GameSettings::getStarCount(ZC::SL_ZELVO);
  if (!_layoutLoaded(result)) {
    // Without its layout the hub has no card to go on with: only the back key leads out.
    Orvane::Logger::printf(kScreenHubCardsTag, Orvane::Logger::ERROR,
                           "the hub's layout %s cannot be read: no cards\n",
                           _layoutFile().c_str());
    return;
  }
  if (Orvane::Widget* shade = mWidgetMgr->getWidget(W_Shade)) shade->mFade = kShadeFactor;
  hide(mWidgetMgr->getWidget(W_DebugMenu));
  updateCoins();

  // The step is 0.9 of the height from the title's top edge to the play button's bottom edge. With
  // the title centred at 100 and 40 high, and the play button centred at 400 and 60 high, that is
  // 0.9 times (300 + 50), or 315. If either template is missing the step stays zero and the cards
  // are not spread out.
  Orvane::Vector2 step(0, 0);
  const Orvane::Widget* play = mWidgetMgr->getWidget(CT_Play);
  const Orvane::Widget* title = mWidgetMgr->getWidget(CT_Title);
  if (play != nullptr && title != nullptr)
    step.y = kRowStepFactor * ((play->getWorldPosition().y - title->getWorldPosition().y) +
                               (play->getSize().y + title->getSize().y) / 2);

  std::string columns = ZC::HubInfoColumns[0];
  for (int i = 1; i < kListedColumns; ++i) columns += std::string(", ") + ZC::HubInfoColumns[i];
  // No sort order is given, so the cards are stacked in the order in which the database returns
  // the rows.
  Orvane::DatabaseIterator rows(ZC::GAME_DB_ID, columns, "HubInfo");
  // The layout can be loaded again on a later enter, so rows and positions from the last load are
  // dropped first.
  mButtonInfos.clear();
  mCardCount = 0;
  while (rows.next()) {
    CardRow row;
    row.id = rows.getIntAtIndex(0);
    // An ID of 100 would put the picture clone at 1100, which is the CT_Plain template. A skipped
    // row does not raise mCardCount, so it leaves no gap in the stack.
    if (row.id < 1 || row.id > kMaxRowId) {
      Orvane::Logger::printf(kScreenHubCardsTag, Orvane::Logger::ERROR,
                             "HubInfo row %d: IDs run 1 to %d; no card\n", row.id, kMaxRowId);
      continue;
    }
    row.storyline = rows.getIntAtIndex(1);
    row.hubType = rows.getIntAtIndex(2);
    // The pictures lie in threes: columns 3 to 5 for the storyline card, 6 to 8 for the upper half
    // and 9 to 11 for the lower half.
    for (int k = 0; k < 3; ++k) {
      row.title[k] = rows.getStringAtIndex(3 + 3 * k);
      row.main[k] = rows.getStringAtIndex(4 + 3 * k);
      row.frame[k] = rows.getStringAtIndex(5 + 3 * k);
    }
    row.textColor = rows.getColorAtIndex(12);
    row.line1 = rows.getStringAtIndex(13);
    row.line2 = rows.getStringAtIndex(14);
    row.starCharacter = rows.getStringAtIndex(15);
    row.itemCharacter = rows.getStringAtIndex(16);
    row.starSql1 = rows.getStringAtIndex(17);
    row.starSql2 = rows.getStringAtIndex(18);
    row.itemSql1 = rows.getStringAtIndex(19);
    row.itemSql2 = rows.getStringAtIndex(20);
    row.textButton = rows.getStringAtIndex(21);
    row.alertText = rows.getStringAtIndex(22);
    // Only the storyline card's picture is localized; the double card's halves keep their names
    // from the database.
    row.main[0] = localizedMainTexture(row.storyline, row.main[0]);
    _buildCard(row, mCardCount, step, firstStars);
  }
  for (int id : kHiddenTemplates) hide(mWidgetMgr->getWidget(id));
  if (mWidgetMgr->getWidget(CT_UpperButton) != nullptr)
    for (int id : {CT_UpperTitle, CT_UpperButton, CT_UpperFrame}) hide(mWidgetMgr->getWidget(id));
  _buildList();
  ScreenSettings::wrapTextInLabel(_label(W_Countdown), 1.0f);
  _buildLOW(ZC::LOW_BRELLOW, ZC::LOW_GRIMBO);
}

void Screen_Hub::_buildCard(const CardRow& row, int index, const Orvane::Vector2& step, int firstStars) {
  ButtonInfo info;
  info.storyline = row.storyline;
  info.alertText = row.alertText;
  // The entry is keyed by the row's ID and not by its position in the stack, because the ID is
  // what handleEvent gets back from a widget id.
  mButtonInfos[row.id] = info;
  if (row.hubType == CK_Double) {
    _buildDoubleCard(row, index, step, firstStars);
    ++mCardCount;
  } else if (row.hubType == CK_Storyline) {
    _buildStorylineCard(row, index, step, firstStars);
    ++mCardCount;
  }
}

Orvane::Widget_Label* Screen_Hub::_cloneLabel(int templ, const CardRow& row, int index,
                                              const Orvane::Vector2& step, const std::string& text,
                                              const std::string& texture, bool needText, bool needTexture,
                                              bool localize, int priority) {
  Orvane::Widget_Label* clone = ScreenSettings::copyAndFormatLabel(
      _label(templ), templ + row.id, index, step, text, texture, needText, needTexture, localize);
  // With a negative priority the clone is not handed to the widget manager, and the caller has to
  // add it.
  if (clone != nullptr && priority >= 0) mWidgetMgr->addWidget(clone, priority);
  return clone;
}

Orvane::Widget_PushButton* Screen_Hub::_cloneButton(int templ, const CardRow& row, int index,
                                                    const Orvane::Vector2& step, const std::string& caption,
                                                    const std::string& texture, const std::string& pressed,
                                                    int priority) {
  Orvane::Widget_PushButton* clone = ScreenSettings::copyAndFormatButton(
      _button(templ), templ + row.id, index, step, caption, texture, pressed, false, true);
  if (clone != nullptr) mWidgetMgr->addWidget(clone, priority);
  return clone;
}

namespace {
// Locked: the first storyline has no star and the button opens another real storyline. The second
// storyline's card never reacts (it is reached through the challenges): its play button shows so.
void applyLock(Orvane::Widget_PushButton* button, int storyline, int firstStars) {
  if (button == nullptr) return;
  // _selectCard applies the same conditions to taps, so the two must change together. Cards
  // without a storyline (-1) stay enabled even when the player has no star.
  if (storyline == ZC::SL_VROON || (firstStars == 0 && storyline != ZC::SL_ZELVO && storyline >= 0))
    button->setEnabled(false);
}
}  // namespace

// Builds two half cards from one row. The halves have their own pictures but share the row's
// storyline, caption and lock, so both play buttons are enabled or disabled together.
void Screen_Hub::_buildDoubleCard(const CardRow& row, int index, const Orvane::Vector2& step,
                                  int firstStars) {
  const int halves[2][3] = {{CT_UpperTitle, CT_UpperButton, CT_UpperFrame},
                            {CT_LowerTitle, CT_LowerButton, CT_LowerFrame}};
  for (int half = 0; half < 2; ++half) {
    // The half number is raised by one because index 0 of the picture arrays belongs to the
    // storyline card.
    _cloneLabel(halves[half][0], row, index, step, "", row.title[half + 1], false, true, false,
                kCardPriority);
    _cloneButton(halves[half][1], row, index, step, "", row.main[half + 1], row.main[half + 1],
                 kCardPriority);
    _cloneLabel(halves[half][2], row, index, step, "", row.frame[half + 1], false, false, false,
                kCardPriority);
  }
  for (int templ : {CT_UpperPlay, CT_LowerPlay})
    applyLock(_cloneButton(templ, row, index, step, row.textButton, "", "", kButtonPriority), row.storyline,
              firstStars);
}

// Clones the parts first, then arranges the text panel according to which labels came out: lines
// and counts may each be missing, and the remaining ones move to fill the room. The texts are set
// after that, and the scales are evened out last.
void Screen_Hub::_buildStorylineCard(const CardRow& row, int index, const Orvane::Vector2& step,
                                     int firstStars) {
  const int notAdded = -1;
  keepTitleAspect(
      _cloneLabel(CT_Title, row, index, step, "", row.title[0], false, true, false, kCardPriority));
  _cloneButton(CT_Main, row, index, step, "", row.main[0], row.main[0], kCardPriority);
  _cloneLabel(CT_Frame, row, index, step, "", row.frame[0], false, false, false, kCardPriority);
  _cloneLabel(CT_Plain, row, index, step, "", "", false, false, false, kCardPriority);

  Orvane::Widget_Label* line1 =
      _cloneLabel(CT_Line1, row, index, step, row.line1, "", true, false, true, notAdded);
  Orvane::Widget_Label* line2 =
      _cloneLabel(CT_Line2, row, index, step, row.line2, "", true, false, true, notAdded);

  int items = -1;
  int itemTotal = -1;
  std::string itemCharacter = row.itemCharacter;
  if (!itemCharacter.empty()) {
    items = storedCount(row.itemSql1);
    itemTotal = storedCount(row.itemSql2);
    // This covers both a failed or empty query, which gives -1, and a real count of zero. The
    // emptied character is then passed on to both item labels, so a player without items is shown
    // none.
    if (items <= 0) itemCharacter.clear();
  }
  const std::string& star = row.starCharacter;
  // The character is only the count label's first text and is replaced by the numbers below, while
  // the mark label keeps it.
  Orvane::Widget_Label* starCount =
      _cloneLabel(CT_StarCount, row, index, step, star, "", true, false, true, notAdded);
  Orvane::Widget_Label* starMark =
      _cloneLabel(CT_StarMark, row, index, step, star, "", true, false, false, notAdded);
  Orvane::Widget_Label* itemCount =
      _cloneLabel(CT_ItemCount, row, index, step, itemCharacter, "", true, false, true, notAdded);
  Orvane::Widget_Label* itemMark =
      _cloneLabel(CT_ItemMark, row, index, step, itemCharacter, "", true, false, false, notAdded);
  if (starCount != nullptr) starCount->mTextColor = row.textColor;
  // The six text labels were cloned with notAdded, so this is where the widget manager gets them.
  for (Orvane::Widget_Label* label : {line1, line2, starCount, starMark, itemCount, itemMark})
    if (label != nullptr) mWidgetMgr->addWidget(label, kCardPriority);

  // The offsets are taken between templates, not clones, so they are the same for each row however
  // far down its card lies. The numbers in the names are the template ids.
  const Orvane::Vector2 t1200 = templatePosition(mWidgetMgr, CT_Line1);
  const Orvane::Vector2 t1300 = templatePosition(mWidgetMgr, CT_Line2);
  const Orvane::Vector2 t1400 = templatePosition(mWidgetMgr, CT_StarCount);
  const Orvane::Vector2 t1600 = templatePosition(mWidgetMgr, CT_ItemCount);
  const bool counts = starCount != nullptr || itemCount != nullptr;
  if (line1 == nullptr && line2 != nullptr && !counts) {
    line2->applyScaleOffset(Orvane::Vector2(0, 1.5f));
  } else if (line1 == nullptr && line2 != nullptr) {
    // The single line moves halfway towards the first line's place: with the templates at 100 and
    // 140 it shifts by -20 and sits at 120.
    line2->applyPositionOffset((t1200 - t1300) / 2);
    line2->applyScaleOffset(Orvane::Vector2(0, 0.675f));
  } else if (line1 != nullptr && line2 != nullptr && !counts) {
    // With no counts below, the second line moves down into their room. With the templates at 140,
    // 180 and 200 the offset is 200 - 160, or 40, which puts the line at 180.
    line2->applyPositionOffset(Orvane::Vector2(0, t1600.y - (t1300.y + t1400.y) / 2));
    line2->applyScaleOffset(Orvane::Vector2(0, 0.675f));
  }

  // The storyline's level total is handed to both lines under the key "d", so either text can
  // quote it.
  Orvane::PropertyList levels;
  levels.setValueForKey("d", Orvane::Property(GameSettings::getTotalLevelCount(
                                 static_cast<ZC::StorylineType>(row.storyline), false)));
  for (Orvane::Widget_Label* line : {line1, line2}) {
    if (line == nullptr) continue;
    line->setText(Orvane::StringHelper::formatString(line->mText, levels));
    ScreenSettings::wrapTextInLabel(line, 1.0f);
  }
  // This must follow the loop, because new text and wrapping can change the scale that a line
  // needs.
  takeSmallerTextScale(line1, line2);

  // True when exactly one of the two counts exists. It moves with its mark to the middle between
  // both places: with templates at x 300 and 500, a lone star count shifts by 100 to 400, and a
  // lone item count by -100 to the same spot.
  if ((starCount != nullptr) != (itemCount != nullptr)) {
    if (starCount != nullptr) {
      move(starCount, (t1600 - t1400) / 2);
      move(starMark, (t1600 - t1400) / 2);
    } else {
      move(itemCount, (t1400 - t1600) / 2);
      move(itemMark, (t1400 - t1600) / 2);
    }
  }
  if (starCount != nullptr) {
    const auto storyline = static_cast<ZC::StorylineType>(row.storyline);
    std::string stars = Orvane::StringHelper::intToStr(GameSettings::getStarCount(storyline));
    std::string total = Orvane::StringHelper::intToStr(GameSettings::getTotalStarCount(storyline));
    // When a query is given but fails, its side is left blank instead of showing the computed
    // number; a failed first query with a total of 45 shows "/45".
    if (!row.starSql1.empty() && !GameSettings::storedQueryValue(row.starSql1, stars)) stars.clear();
    if (!row.starSql2.empty() && !GameSettings::storedQueryValue(row.starSql2, total)) total.clear();
    starCount->setText(stars + "/" + total);
  }
  if (itemCount != nullptr)
    itemCount->setText(Orvane::StringHelper::intToStr(items) + "/" +
                       Orvane::StringHelper::intToStr(itemTotal));
  // Done only now, since the scales are compared for the final numbers and not for the placeholder
  // characters.
  takeSmallerTextScale(starCount, itemCount);
  // The second storyline's card keeps its two lines, which say what it is and how it is reached:
  // with them hidden too its panel stood empty beside the picture.
  if (row.storyline == ZC::SL_VROON)
    for (Orvane::Widget_Label* label : {starCount, starMark, itemCount, itemMark}) hide(label);

  applyLock(_cloneButton(CT_Play, row, index, step, row.textButton, "UI_Movies_btn_play_normal.png",
                         "UI_Movies_btn_play_pressed.png", kButtonPriority),
            row.storyline, firstStars);
  // The alert button exists only while the row still has an alert text; _selectCard empties it in
  // the database when the card is opened.
  if (!row.alertText.empty()) _cloneButton(CT_Alert, row, index, step, "", "", "", kButtonPriority);
  // The gift card is recognised by its button's text key, so renaming the key in the database
  // would leave _selectCard without a gift row. If several rows carry it, the last one counts.
  if (row.textButton == "GIFT") mGiftRowId = row.id;
}

// Moves the finished cards into the layout's list group, sizes that group around them and wraps it
// in a scroller that covers the screen. It has to run after the last clone, since it finds the
// cards by walking the id range.
void Screen_Hub::_buildList() {
  auto* list = static_cast<Orvane::Widget_Group*>(mWidgetMgr->getWidget(W_List));
  if (list == nullptr || list->mWidgetType != Orvane::WT_GROUP) {
    Orvane::Logger::printf(kScreenHubCardsTag, Orvane::Logger::ERROR,
                           "no list group %d: the cards do not scroll\n", W_List);
    return;
  }
  Orvane::Widget* top = mWidgetMgr->getWidget(W_ListTop);
  const float topY = top != nullptr ? top->getWorldPosition().y : 0;
  float bottom = 0;
  for (int id = kListFirstId; id <= kListLastId; ++id) {
    Orvane::Widget* widget = mWidgetMgr->getWidget(id);
    if (widget == nullptr) continue;
    list->addWidget(widget);
    // A widget's position is its centre, so half the height is added: a centre at 900 and a height
    // of 200 reach down to 1000.
    bottom = std::max(bottom, widget->getWorldPosition().y + widget->getSize().y / 2);
  }
  // The space below the last card is half the distance from the list's top to the picture
  // template: with those at 100 and 300 it is 100.
  const float margin =
      (templatePosition(mWidgetMgr, CT_Main).y - templatePosition(mWidgetMgr, W_ListTop).y) / 2;
  const Orvane::Vector2 screen = Orvane::ScreenCoord::sScreenSize;
  // The group alone is centred on its cards: they stay where the layout and the row step put them.
  static_cast<Orvane::Widget*>(list)->setLocalPosition(
      Orvane::Vector2(screen.x / 2, (topY + bottom + margin) / 2));
  // With the top at 100, the lowest edge at 1000 and a margin of 100, the group is 1000 high and
  // centred at 600, so it spans 100 to 1100.
  list->setBaseSize(Orvane::Vector2(list->mBaseSize.x, bottom + margin - topY));
  // The top marker joins the group only after the group has been placed and sized from it.
  if (top != nullptr) list->addWidget(top);

  auto* scroll = new Orvane::Widget_ScrollableGroup(W_Scroll, screen / 2, screen);
  scroll->setGroup(list);
  // The mask leaves only the vertical direction open.
  scroll->setDirectionMask(Orvane::Vector2(0, 1));
  scroll->snapTo(Orvane::Vector2(0.5f, -1));
  mWidgetMgr->addWidget(scroll, 0);
  if (GameSettings::currentStoryline != ZC::SL_ZELVO) {
    for (const auto& entry : mButtonInfos) {
      if (entry.second.storyline != GameSettings::currentStoryline) continue;
      // This replaces the starting position set above. The map runs in rising ID order, so the
      // lowest row of the current storyline wins; row 3 is found through its picture button, 1003.
      scroll->snapTo(CT_Main + entry.first);
      break;
    }
  }
  // With one card or none there is nothing to scroll to.
  if (mCardCount < 2) scroll->setEnabled(false);
}

}  // namespace Zelvo
