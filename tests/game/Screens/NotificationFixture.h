// The overlay's bench: the screen bench with fonts of known metrics ("normal" lines 21 high,
// "outlined" 40), the shipped texts in every language of the table, the texture pack, a linear
// test curve, and a fresh overlay for each test, released before the context goes. A stand-in for
// the shell answers the ad-height query as the bridge does.
#pragma once

#include <memory>
#include <string>

#include "Animation/Curve.h"
#include "Animation/LinearCurve.h"
#include "game/GameMessages.h"
#include "IO/FH_ZipFileSystem.h"
#include "IO/FileManager.h"
#include "ScreenManagement/BroadcastManager.h"
#include "ScreenManagement/Message.h"
#include "ScreenManagement/MessageReceiver.h"
#include "screens/Notification.h"
#include "screens/NotificationSingleton.h"
#include "Text/TextManager.h"
#include "TextFitFixture.h"
#include "Utilities/ScreenCoord.h"

namespace ZelvoTest {

// Answers 1116 with 1117 at once, as the shell does; counts the questions.
class AdHeightBridge : public Orvane::MessageReceiver {
public:
  AdHeightBridge() : MessageReceiver(Zelvo::MSG_CATEGORY_GAME) {}
  bool messageRx(const Orvane::Message& message) override {
    if (message.mId != Zelvo::MSG_QUERY_AD_HEIGHT) return false;
    ++mQueries;
    Orvane::PropertyList answer;
    answer.setValueForKey(Zelvo::KEY_HEIGHT, Orvane::Property(mHeight));
    Orvane::BroadcastManager::getInstancePtr()->messageTx(
        Orvane::Message(Zelvo::MSG_CATEGORY_GAME, Zelvo::MSG_AD_HEIGHT, answer));
    return true;
  }
  int mHeight = 0;
  int mQueries = 0;
};

class NotificationTest : public TextFitTest {
protected:
  void SetUp() override {
    TextFitTest::SetUp();
    // Another fixture's screens may have made the overlay, laid out for that test's screen size
    // (none at all outside the screen fixtures): each test here starts from one made for its own.
    Zelvo::NotificationSingleton::releaseInstance();
    mLanguage = Orvane::TextManager::mCurrentLanguage;
    Orvane::TextManager::mCurrentLanguage = Orvane::ENGLISH_NTSC;
    std::vector<Orvane::Language> all;
    Orvane::TextManager::loadScriptFromTSV("/Zelvo/Script/QS.txt", all);
    mPack.reset(new Orvane::FileManager::FH_ZipFileSystem(
        std::string(ZELVO_BUILD_CONTENT_DIR) + "/Zelvo/orvtex.bin", "/Zelvo/Textures/"));
    Orvane::FileManager::getInstancePtr()->addFileHandler(Orvane::FileManager::DEFAULT_HANDLER_PRIORITY + 1,
                                                          mPack.get());
    addOutlinedFont(40);
  }
  void TearDown() override {
    Zelvo::NotificationSingleton::releaseInstance();
    Orvane::FileManager::getInstancePtr()->removeFileHandler(mPack.get());
    Orvane::TextManager::mCurrentLanguage = mLanguage;
    Orvane::TextManager::mSubtitles.clear();
    TextFitTest::TearDown();
  }

  void addOutlinedFont(int lineHeight) {
    const std::string path = "/Test/outlined" + std::to_string(lineHeight) + ".fnt";
    serveLayout(path,
                "<font><info face=\"Outline\"/><common lineHeight=\"" + std::to_string(lineHeight) +
                    "\" base=\"30\" scaleW=\"64\" scaleH=\"64\"/><chars>"
                    "<char id=\"97\" x=\"0\" y=\"0\" width=\"10\" height=\"20\" xoffset=\"0\" yoffset=\"0\""
                    " xadvance=\"10\" page=\"0\"/></chars></font>");
    Orvane::FontManager::getInstancePtr()->addFont("outlined", path);
  }

  static Zelvo::NotificationSingleton* overlay() { return Zelvo::NotificationSingleton::getInstancePtr(); }

  // The overlay's frame, as the screen stack's post-update slot runs it.
  static void overlayFrame(float seconds) { overlay()->update(&seconds); }
  static void overlayFrames(float total, float step = 1.0f / 60.0f) {
    for (float t = 0; t < total - 1e-5f; t += step) overlayFrame(step);
  }

  static void broadcast(int id, const Orvane::PropertyList& props = Orvane::PropertyList()) {
    Orvane::BroadcastManager::getInstancePtr()->messageTx(
        Orvane::Message(Zelvo::MSG_CATEGORY_GAME, id, props));
  }

  // A straight line through the points.
  static Orvane::SharedPtr<Orvane::Curve> line(std::initializer_list<std::pair<float, float>> points) {
    Orvane::LinearCurve* curve = new Orvane::LinearCurve();
    for (const auto& p : points) curve->addCurveKey(Orvane::CurveKey{p.first, p.second, 0, 0, 0, 0});
    curve->computeTangents();
    return Orvane::SharedPtr<Orvane::Curve>(curve);
  }

  void screenSize(float width, float height) {
    Orvane::ScreenCoord::sScreenSize = Orvane::Vector2(width, height);
  }

private:
  std::unique_ptr<Orvane::FileManager::FH_ZipFileSystem> mPack;
  Orvane::Language mLanguage = Orvane::ENGLISH_NTSC;
};

}  // namespace ZelvoTest
