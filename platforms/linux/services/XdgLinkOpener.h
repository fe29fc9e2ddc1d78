// Opens links with the desktop's own opener: xdg-open for the address, xdg-mime to learn whether
// a scheme has a handler. Both run as child processes with the address as one argument of
// their own, never through a shell, and every child is reaped.
#pragma once

#include "foundation/LinkOpener.h"

namespace ZelvoPlatform {

class XdgLinkOpener : public LinkOpener {
public:
  bool openURL(const std::string& address) override;
  // Needs a display and a default handler for the address's scheme.
  bool canOpenURL(const std::string& address) override;

  // How long openURL waits for xdg-open's verdict before it takes a running opener as success.
  int mOpenWaitMilliseconds = 3000;
};

}  // namespace ZelvoPlatform
