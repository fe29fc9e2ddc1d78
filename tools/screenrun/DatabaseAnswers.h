// What the shell answers the main menu's first load when the game database is the one made from
// the content's SQL: that database is the shipped version, so no upgrade step is due.
#pragma once

#include "ScreenManagement/MessageReceiver.h"

namespace ZelvoTools {

class DatabaseAnswers : public Orvane::MessageReceiver {
public:
  DatabaseAnswers();
  bool messageRx(const Orvane::Message& message) override;
};

}  // namespace ZelvoTools
