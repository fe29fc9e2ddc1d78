// The screen the drawing benchmarks draw on: a 320 x 480 point phone in a headless context at 1 or
// more pixels per point, reading the build's content, with the errors of missing pictures kept quiet.
#pragma once

#include "Graphics/GraphicsGL.h"
#include "IO/FH_StandardFileSystem.h"
#include "IO/FileManager.h"
#include "IO/PlatformManager.h"
#include "Utilities/Logger.h"
#include "Utilities/ScreenCoord.h"
#include "gl/HeadlessContext.h"

namespace ZelvoBench {

// False without a GL context.
inline bool openPhoneScreen(ZelvoPlatform::HeadlessContext& context, int scale = 1) {
  Orvane::Logger::mMinimalSeverityToLog = Orvane::Logger::FATAL;
  if (!context.create(320 * scale, 480 * scale)) return false;
  Orvane::GraphicsGL::resetState();
  Orvane::ScreenCoord::setMetrics(Orvane::Vector2(320, 480), 160 / 25.4f);
  Orvane::PlatformManager::getInstancePtr()->mMemoryClass = 512;
  Orvane::PlatformManager::getInstancePtr()->mScreenScale = float(scale);
  Orvane::GraphicsGL::setViewport(0, 0, 320 * scale, 480 * scale);
  Orvane::FileManager::getInstancePtr()->mDefaultHandler->addBasePath(ZELVO_BUILD_CONTENT_DIR, 0);
  return true;
}

}  // namespace ZelvoBench
