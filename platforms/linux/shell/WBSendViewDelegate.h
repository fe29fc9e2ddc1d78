// What the post dialog tells whoever opened it: its appearing and disappearing and how the post
// went. Every method is optional: the defaults do nothing.
#pragma once

#include <string>

namespace ZelvoPlatform {

class WBSendView;

class WBSendViewDelegate {
public:
  virtual ~WBSendViewDelegate() = default;

  virtual void sendViewWillAppear(WBSendView& /*view*/) {}
  virtual void sendViewDidAppear(WBSendView& /*view*/) {}
  virtual void sendViewWillDisappear(WBSendView& /*view*/) {}
  virtual void sendViewDidDisappear(WBSendView& /*view*/) {}
  virtual void sendViewDidFinishSending(WBSendView& /*view*/) {}
  virtual void sendViewDidFailWithError(WBSendView& /*view*/, const std::string& /*error*/) {}
  virtual void sendViewNotAuthorized(WBSendView& /*view*/) {}
  virtual void sendViewAuthorizeExpired(WBSendView& /*view*/) {}
};

}  // namespace ZelvoPlatform
