// Screens with a "normal" font of known metrics served from memory: lines 21 high, "a" 10 wide
// and a space 5 wide, so that wrap results can be worked out by hand.
#pragma once

#include <string>

#include "Graphics/BitmapFont.h"
#include "Graphics/FontManager.h"
#include "ScreenFixture.h"

namespace ZelvoTest {

class TextFitTest : public ScreenTest {
protected:
  void SetUp() override {
    ScreenTest::SetUp();
    addNormalFont(21);
  }
  void TearDown() override {
    Orvane::FontManager::getInstancePtr()->removeAllFonts();
    ScreenTest::TearDown();
  }

  Orvane::BitmapFont* addNormalFont(int lineHeight) {
    Orvane::FontManager* fonts = Orvane::FontManager::getInstancePtr();
    fonts->removeAllFonts();
    const std::string path = "/Test/normal" + std::to_string(lineHeight) + ".fnt";
    serveLayout(path,
                "<font><info face=\"Fit\"/><common lineHeight=\"" + std::to_string(lineHeight) +
                    "\" base=\"16\" scaleW=\"64\" scaleH=\"64\"/><chars>"
                    "<char id=\"97\" x=\"0\" y=\"0\" width=\"10\" height=\"20\" xoffset=\"0\" yoffset=\"0\""
                    " xadvance=\"10\" page=\"0\"/>"
                    "<char id=\"32\" x=\"0\" y=\"0\" width=\"0\" height=\"0\" xoffset=\"0\" yoffset=\"0\""
                    " xadvance=\"5\" page=\"0\"/></chars></font>");
    fonts->addFont("normal", path);
    return fonts->getFont("normal");
  }
};

}  // namespace ZelvoTest
