// What the social-network manager tells its delegate. Every method is optional: the defaults do
// nothing. rows is always a list (a single map arrives as a list of one).
#pragma once

#include <nlohmann/json.hpp>

namespace ZelvoPlatform {

class FacebookManagerDelegateProtocol {
public:
  virtual ~FacebookManagerDelegateProtocol() = default;

  virtual void loginSuccess() {}
  virtual void loginFailed(bool /*cancelled*/) {}
  virtual void logoutSuccess() {}
  virtual void requestSuccessful(int /*kind*/, const nlohmann::json& /*rows*/) {}
};

}  // namespace ZelvoPlatform
