// What a microblog post carries and earns. Its prefilled text is "WEIBO_CONTENT" with the level's
// title; text tables can come with a download, so the text is never used as a printf format. The
// pause menu, the victory screen and the shell's post dialog all take it from here.
#pragma once

#include <string>

namespace Zelvo {

class ShareText {
public:
  // The first "%s" of text replaced by title; every other character, "%" signs too, stays.
  static std::string fillTitle(const std::string& text, const std::string& title);
  // "WEIBO_CONTENT" in the current language, filled with the current level's title.
  static std::string weiboContent();
  // A post sent, or a share done, earns the sharing achievement, announced.
  static void reportShared();
};

}  // namespace Zelvo
