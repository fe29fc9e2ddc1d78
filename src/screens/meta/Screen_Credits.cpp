/*
 * Shows the credits and exchanges game messages with the rest of the program. Entering reports the
 * page view and loads the layout. Once the widgets exist, the version is requested by broadcast,
 * and the answer returns through messageRx, which writes it into the version label. Link buttons
 * also end in a broadcast, while both ways back share backKeyPressed.
 */
#include "screens/meta/Screen_Credits.h"

#include "game/GameMessages.h"
#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_Label.h"
#include "ScreenManagement/BroadcastManager.h"
#include "ScreenManagement/Message.h"
#include "settings/ScreenSettings.h"
#include "game/ScreenTypes.h"
#include "screens/ScreenWidgets.h"
#include "Utilities/AchievementManager.h"

namespace Zelvo {

namespace {
const char* const kLayout = "/Zelvo/Data/SN_Credits.xml";
const char* const kAchievement = "ACH_DEDODO_CHINA";
const int kAnyWidgetType = -1;

// The pages the shell opens for the link buttons.
enum NamedUrl { NU_TermsOfUse = 5, NU_PrivacyPolicy = 6, NU_Support = 7, NU_Home = 8 };

void broadcast(int id, const Orvane::PropertyList& list = Orvane::PropertyList()) {
  Orvane::BroadcastManager::getInstancePtr()->messageTx(Orvane::Message(MSG_CATEGORY_GAME, id, list));
}

// Only the number travels in the message, so the NamedUrl values are an agreement with the
// receiver and cannot be renumbered here alone.
void openNamedUrl(int name) {
  Orvane::PropertyList keys;
  keys.setValueForKey(KEY_URL_NAME, Orvane::Property(name));
  broadcast(MSG_OPEN_NAMED_URL, keys);
}

// In UTF-8 the bytes after the first one of a character have the form 10xxxxxx. For the pair C3
// A9, C3 masks to C0 and is a start, while A9 masks to 80 and is a continuation.
bool continuesCharacter(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}
}  // namespace

Screen_Credits::Screen_Credits()
    : QSScreen(ST_Credits),
      MessageReceiver(MSG_CATEGORY_GAME),
      mAchievementReported(false),
      mLeaving(false) {}

void Screen_Credits::enter() {
  Orvane::PropertyList pageView;
  pageView.setValueForKey(KEY_METHOD, Orvane::Property(std::string(ANALYTICS_PAGE_VIEW)));
  pageView.setValueForKey(KEY_LOCATION, Orvane::Property(std::string("screen_credits")));
  broadcast(MSG_ANALYTICS_EVENT, pageView);
  broadcast(MSG_QUERY_SIBLING_APP);
  _buildUI();
  broadcast(MSG_HIDE_ADS);
}

void Screen_Credits::_buildUI() {
  _loadLayout(kLayout);
}

void Screen_Credits::_finishedLoadingWidgets(void* result) {
  if (!_layoutLoaded(result)) return;
  // Asked here and not in enter, because messageRx drops an answer that arrives before the label
  // exists.
  broadcast(MSG_QUERY_VERSION);
  ScreenSettings::setTextToSmallestScale(mWidgetMgr, W_FittedFirst, W_FittedLast, kAnyWidgetType);
}

std::string Screen_Credits::versionLine(const std::string& line, const std::string& version) {
  std::string text = line;
  const size_t placeholder = text.find("%s");
  if (placeholder != std::string::npos) text.replace(placeholder, 2, version);
  const size_t limit = kVersionBufferSize - 1;
  if (text.size() <= limit) return text;
  // text[end] is the first byte to be cut off. If it continues a character, the cut moves back to
  // that character's start. With a two-byte character at 126 and 127, end goes from 127 to 126 and
  // the whole character is dropped.
  size_t end = limit;
  while (end > 0 && continuesCharacter(static_cast<unsigned char>(text[end]))) --end;
  return text.substr(0, end);
}

bool Screen_Credits::messageRx(const Orvane::Message& message) {
  if (message.mId != MSG_VERSION_TEXT) return false;
  auto* label = widgetAs<Orvane::Widget_Label>(mWidgetMgr, W_Version, Orvane::WT_LABEL);
  if (label == nullptr) return false;
  const Orvane::Property* version = message.mProperties.getValueForKey(KEY_VERSION);
  // The label's current text is the template, so after one answer the placeholder is normally gone
  // and a later answer changes nothing. An answer without a version puts an empty string in its
  // place.
  label->setText(versionLine(label->mText, version != nullptr ? version->asString() : std::string()));
  return false;
}

void Screen_Credits::update(float elapsedSeconds, bool) {
  mWidgetMgr->update(elapsedSeconds);
  if (mAchievementReported) return;
  // Set before the report and not cleared in this code, so later frames stop at the check above.
  mAchievementReported = true;
  Orvane::AchievementManager::getInstancePtr()->reportAchievement(kAchievement, 100.0f, true);
}

void Screen_Credits::handleEvent(int widgetId, const Orvane::Widget::WidgetActionRet&, Orvane::Widget*) {
  switch (widgetId) {
    case W_Back:
      backKeyPressed();
      break;
    case W_Terms:
      openNamedUrl(NU_TermsOfUse);
      break;
    case W_Privacy:
      openNamedUrl(NU_PrivacyPolicy);
      break;
    case W_Support:
      openNamedUrl(NU_Support);
      break;
    case W_Home:
      openNamedUrl(NU_Home);
      break;
    default:
      break;
  }
}

// Serves both the back key and the back button, so the flag stops a second request whichever of
// them comes first.
void Screen_Credits::backKeyPressed() {
  if (mLeaving) return;
  mLeaving = true;
  ScreenSettings::goSettings(false, Orvane::PropertyList());
}

void Screen_Credits::draw(int layer) {
  if (layer == DL_Widgets) _drawWidgets();
}

}  // namespace Zelvo
