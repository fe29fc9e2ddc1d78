// A screen of 50 widgets as a menu would have them, shared by the batching test and the widget
// benchmark: 20 labels (on atlas art, on a plain colour, or bare), 20 captioned buttons and 10
// progress bars, all art from one atlas texture and every text in one font. Header-only so that
// the benchmark can use it without the test libraries.
#pragma once

#include <GLES/gl.h>

#include <string>
#include <vector>

#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/GUI/Widget_ProgressBar.h"
#include "Graphics/GUI/Widget_PushButton.h"
#include "Graphics/GraphicsGL.h"
#include "Graphics/SpriteBatch.h"
#include "Graphics/Textures/Texture.h"

namespace ZelvoTest {

class WidgetScreen {
public:
  static constexpr int kWidgets = 50;
  static constexpr int kColumns = 5;

  // A 2 x 2 atlas: button, highlight, bar background and fill / label background, one texel each.
  static GLuint makeAtlas() {
    const unsigned char texels[16] = {200, 120, 40, 255, 250, 200, 90, 255,
                                      30,  30,  60, 255, 90,  220, 90, 255};
    GLuint name = 0;
    glGenTextures(1, &name);
    Orvane::GraphicsGL::bindTexture(name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    return name;
  }

  // Widgets in a 5-column grid over 320 x 480; the manager owns them.
  static void build(Orvane::WidgetManager& manager, GLuint atlas, const std::string& fontName) {
    const Orvane::SharedPtr<Orvane::Texture> button = region(atlas, 0, 0);
    const Orvane::SharedPtr<Orvane::Texture> hilight = region(atlas, 1, 0);
    const Orvane::SharedPtr<Orvane::Texture> barBack = region(atlas, 0, 1);
    const Orvane::SharedPtr<Orvane::Texture> fill = region(atlas, 1, 1);
    for (int i = 0; i < kWidgets; ++i) {
      const Orvane::Vector2 centre(32.0f + 64 * (i % kColumns), 24.0f + 48 * (i / kColumns));
      const Orvane::Vector2 size(60, 40);
      const int column = i % kColumns;
      if (column < 2) {
        manager.addWidget(label(i, centre, size, fill, fontName), 1);
      } else if (column < 4) {
        Orvane::Widget_PushButton* widget = new Orvane::Widget_PushButton(
            i, centre, size, button, false, "Play " + std::to_string(i), fontName);
        widget->mHilightTexture = hilight;
        widget->_applyTile();
        manager.addWidget(widget, 1);
      } else {
        Orvane::Widget_ProgressBar* widget = new Orvane::Widget_ProgressBar(
            i, centre, Orvane::Vector2(60, 16), barBack, fill, 0.1f, Orvane::Widget_ProgressBar::FM_CUT);
        widget->updateValue(float(i) / kWidgets);
        manager.addWidget(widget, 1);
      }
    }
  }

  // One frame of the screen: the manager's update, then its widgets drawn and flushed.
  static void frame(Orvane::WidgetManager& manager, Orvane::SpriteBatch& batch) {
    manager.update(1.0f / 60);
    batch.start(Orvane::SpriteBatch::BM_OPTIMAL_LAYERED);
    manager.drawAll(batch);
    batch.flush();
  }

private:
  static Orvane::SharedPtr<Orvane::Texture> region(GLuint atlas, int x, int y) {
    Orvane::SharedPtr<Orvane::Texture> texture(new Orvane::Texture("atlas region", Orvane::TT_SUBTEXTURE));
    texture->mName = atlas;
    texture->mMinUV = Orvane::Vector2(0.5f * x, 0.5f * y);
    texture->mMaxUV = texture->mMinUV + Orvane::Vector2(0.5f, 0.5f);
    return texture;
  }

  // Every third label on atlas art, every third on a shade, the rest bare.
  static Orvane::Widget_Label* label(int id, const Orvane::Vector2& centre, const Orvane::Vector2& size,
                                     const Orvane::SharedPtr<Orvane::Texture>& art,
                                     const std::string& fontName) {
    const bool onArt = id % 3 == 0;
    Orvane::Widget_Label* widget = new Orvane::Widget_Label(
        id, centre, size, onArt ? art : Orvane::SharedPtr<Orvane::Texture>(), "Level " + std::to_string(id),
        fontName, 0.1f, Orvane::Widget_Label::VA_CENTRE, Orvane::Widget_Label::HA_CENTRE);
    if (id % 3 == 1) widget->mBGColor = Orvane::Color(0, 0, 0, 128);
    return widget;
  }
};

}  // namespace ZelvoTest
