/*
 * Builds the text of a post by plain substitution and reports the achievement that sharing earns.
 */
#include "screens/ShareText.h"

#include "settings/GameSettings.h"
#include "Text/TextManager.h"
#include "Utilities/AchievementManager.h"

namespace Zelvo {

std::string ShareText::fillTitle(const std::string& text, const std::string& title) {
  const std::size_t at = text.find("%s");
  if (at == std::string::npos) return text;
  // Skips the two characters of the placeholder: "On %s!" with "Ice" gives "On Ice!". A "%s"
  // inside the title is not filled again.
  return text.substr(0, at) + title + text.substr(at + 2);
}

std::string ShareText::weiboContent() {
  return fillTitle(Orvane::TextManager::getString("WEIBO_CONTENT"),
                   Orvane::TextManager::getString(GameSettings::currentLevelName));
}

void ShareText::reportShared() {
  Orvane::AchievementManager::getInstancePtr()->reportAchievement("ACH_SHARE_WEIBO_CHINA", 100, true);
}

}  // namespace Zelvo
