/*
 * Passes a screen's touches straight to its widget manager and turns the focus changes that come
 * back into button sounds. _loadLayout only starts a layout; the outcome arrives in
 * _finishedLoadingWidgets, where a derived screen can put it through _layoutLoaded before relying
 * on its widgets. _curveAnswered does the same sorting for curve answers. The mSelf cell ties the
 * layout callback to the screen's lifetime, and the database is read only to decide whether a
 * dated event is running.
 */
#include "screens/QSScreen.h"

#include <cerrno>
#include <cstdlib>

#include "Animation/CurveManager.h"
#include "Containers/GuardedMemberCallback.h"
#include "settings/GameSettings.h"
#include "Graphics/GUI/WidgetHelper.h"
#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_PushButton.h"
#include "IO/DatabaseIterator.h"
#include "screens/ScreenProjection.h"
#include "game/SharedConstants.h"
#include "Sound/SoundManager.h"
#include "Utilities/DateTime.h"
#include "Utilities/Logger.h"
#include "Utilities/ScreenCoord.h"
#include "game/ZC.h"

namespace Zelvo {

namespace {
const char* const kTimebasedEventTable = "TimebasedEventInfo";
// Positions in ZC::TimebasedEventInfoColumns, used to build the query. The result row has its own
// numbering: the start is at 0 and the end at 1.
enum TimebasedEventColumn { TE_EventName = 1, TE_StartDate = 2, TE_EndDate = 3 };

// A stored date the database could not turn into seconds reads as absent.
bool secondsAt(const Orvane::DatabaseIterator& row, int index, long long& seconds) {
  if (row.isNullAtIndex(index)) return false;
  const std::string text = row.getStringAtIndex(index);
  if (text.empty()) return false;
  char* end = nullptr;
  // strtoll sets errno on overflow but does not reset it on success, so an old error would
  // otherwise reject a good number.
  errno = 0;
  seconds = std::strtoll(text.c_str(), &end, 10);
  // The whole text must be a number: "1200" passes, while "12x" leaves end at the x and fails.
  return errno == 0 && end != nullptr && *end == '\0';
}
}  // namespace

QSScreen::QSScreen(unsigned int screenId) : GameScreen(screenId), mSelf(new QSScreen*(this)) {
  mWidgetMgr = new Orvane::WidgetManager(this, Orvane::ScreenCoord::sScreenSize);
}

QSScreen::~QSScreen() {
  *mSelf = nullptr;
  mWidgetMgr->clearAndDestroyAllWidgets();
  delete mWidgetMgr;
  // mWidgetMgr is inherited, so the base class destructors, which run after this body, find null
  // and not a freed manager.
  mWidgetMgr = nullptr;
}

void QSScreen::beingStacked() {
  mWidgetMgr->_clearFingers();
}

void QSScreen::touchDown(int fingerId, Orvane::Vector2 position) {
  mWidgetMgr->touchDown(fingerId, position);
}

void QSScreen::touchMoved(int fingerId, Orvane::Vector2 position, Orvane::Vector2 previousPosition) {
  mWidgetMgr->touchMoved(fingerId, position, previousPosition);
}

void QSScreen::touchUp(int fingerId, Orvane::Vector2 position) {
  mWidgetMgr->touchUp(fingerId, position);
}

void QSScreen::handleFocus(Orvane::Widget* widget, Orvane::FocusEvent event) {
  if (widget == nullptr || widget->mWidgetType != Orvane::WT_PUSH_BUTTON || !widget->mEnabled) return;
  if (static_cast<Orvane::Widget_PushButton*>(widget)->mReactOnDown) return;
  // -1 means silence and stays for other focus events. Sliding off a button sounds the same as
  // releasing it.
  int group = -1;
  if (event == Orvane::FE_DOWN) group = kFocusDownSoundGroup;
  if (event == Orvane::FE_UP || event == Orvane::FE_LEFT) group = kFocusUpSoundGroup;
  if (group >= 0) Orvane::SoundManager::getInstancePtr()->playSoundFromGroup(group, 1.0f, 1.0f);
}

bool QSScreen::isTimebasedEvent(std::string eventName) {
  const std::string columns = std::string("strftime('%s', ") + ZC::TimebasedEventInfoColumns[TE_StartDate] +
                              "), strftime('%s', " + ZC::TimebasedEventInfoColumns[TE_EndDate] + ")";
  const std::string where = std::string(ZC::TimebasedEventInfoColumns[TE_EventName]) + " = ?";
  Orvane::DatabaseIterator row(ZC::GAME_DB_ID, columns, kTimebasedEventTable, where, "",
                               Orvane::SQLBindings{eventName});
  // With several rows of one name only the first returned is judged; no row means not running.
  if (!row.next()) return false;
  long long start = 0;
  long long end = 0;
  if (!secondsAt(row, 0, start) || !secondsAt(row, 1, end)) return false;
  const long long now = static_cast<long long>(Orvane::DateTime::getCurrentUnixLocalTime());
  return start <= now && now <= end;
}

std::string QSScreen::layoutPath(const std::string& name, const std::string& variant) {
  return "/Zelvo/Data/SN_" + name + variant + ".xml";
}

std::string QSScreen::storylineLayoutPath(const std::string& name) {
  return layoutPath(name, GameSettings::currentStoryline == ZC::SL_VROON ? "_vroon" : "");
}

void QSScreen::_loadLayout(const std::string& path) {
  // The callback names a virtual method, so the answer reaches the derived screen's override.
  Orvane::WidgetHelper::loadWidgetsXML(
      path, mWidgetMgr,
      Orvane::GuardedMemberCallback<QSScreen>::create(mSelf, &QSScreen::_finishedLoadingWidgets));
}

bool QSScreen::_layoutLoaded(void* result) {
  return result != nullptr && *static_cast<int*>(result) == Orvane::WidgetHelper::LR_BUILT;
}

bool QSScreen::_curveAnswered(void* params, const char* path, const char* tag, const char* instead,
                              bool& usable) {
  const auto* loaded = static_cast<Orvane::CurveManager::CurveLoadedCallbackParameters*>(params);
  if (loaded == nullptr || loaded->name != path) return false;
  // usable is written only past the path test, so a caller must look at the return value first. A
  // missing or empty curve still counts as answered.
  usable = loaded->curve && loaded->curve->getKeyCount() > 0;
  if (!usable) Orvane::Logger::printf(tag, Orvane::Logger::ERROR, "no curve in %s: %s\n", path, instead);
  return true;
}

void QSScreen::_drawWidgets() {
  mSpriteBatch.start(Orvane::SpriteBatch::BM_OPTIMAL_LAYERED);
  ScreenProjection::apply(Orvane::ScreenCoord::sScreenSize.x, Orvane::ScreenCoord::sScreenSize.y);
  mWidgetMgr->drawAll(mSpriteBatch);
  mSpriteBatch.flush();
}

}  // namespace Zelvo
