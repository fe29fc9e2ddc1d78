// Runs the level editor headless: opens a level in it through the screen manager, as the level
// browser does, adds objects from definition files at given places, runs frames, prints the
// editor's objects, saves the meta file (with the editor metafile beside it when there are groups)
// and opens the saved file in a fresh editor to show what it holds.
#include <GLES/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "BuildPaths.h"
#include "GameSetUp.h"
#include "settings/GameSettings.h"
#include "IO/FileManager.h"
#include "world/objects/InteractiveObject.h"
#include "ScreenManagement/ScreenManager.h"
#include "game/ScreenTypes.h"
#include "screens/ScreenLoader.h"
#include "screens/editor/Screen_Editor.h"
#include "ToolOptions.h"
#include "Utilities/Logger.h"
#include "gl/HeadlessContext.h"
#include "gl/Image.h"

namespace {

const char* const kUsage =
    "usage: zelvo_editorrun --level LEVEL [--add DEF.hs X,Y]... [--save FILE] [--frames N]\n"
    "                       [--png OUT] [--size WxH] [--content DIR]\n"
    "\n"
    "Opens the level image LEVEL (a content path, such as /Zelvo/Levels/test.png) in the level\n"
    "editor (screen 508) headless, with its own meta file, and runs N frames (default 10) of the\n"
    "screen stack at 1/60 s each. Each --add adds a new object from the definition DEF.hs (a\n"
    "content path) at the world point X,Y, as the object picker does with the camera there. Then it\n"
    "prints the number of objects and each object's name and position in the editor's order.\n"
    "--save writes the level meta file to FILE (and FILE's .editordata when the editor has\n"
    "groups) and opens FILE in a fresh editor, printing how many objects it loaded. --png writes\n"
    "the last frame. The content tree defaults to the build's.\n"
    "The exit status is 1 when an object was not added or the editor refused it (a missing\n"
    "definition file, a place outside the level), when the save failed, or when the reopened\n"
    "file gives another number of objects than the editor had.\n";

// One --add. The file name is also how run finds the object again among the editor's records.
struct Addition {
  std::string file;
  Orvane::Vector2 at;
};

struct Options {
  std::string level;
  std::vector<Addition> additions;
  std::string save;
  std::string png;
  int frames = 10;
  int width = 320;
  int height = 480;
  std::string content = ZelvoBuild::kContentDir;
};

// 0 to go on, -1 after --help, otherwise the exit status.
int parse(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Cleared by a value that does not parse, by an unknown option and by an option without its
    // value, so one message below serves them all.
    bool ok = true;
    if (arg == "--help") {
      std::printf("%s", kUsage);
      return -1;
    } else if (arg == "--level" && i + 1 < argc) {
      options.level = argv[++i];
    } else if (arg == "--add" && i + 2 < argc) {
      Addition addition;
      addition.file = argv[++i];
      ok = ZelvoTools::readPoint(argv[++i], addition.at.x, addition.at.y);
      options.additions.push_back(addition);
    } else if (arg == "--save" && i + 1 < argc) {
      std::error_code error;
      // Made absolute so that the path has a slash: run cuts the folder out of it after the last
      // one. "out.xml" given in /tmp becomes "/tmp/out.xml", whose folder is "/tmp/".
      options.save = std::filesystem::absolute(argv[++i], error).string();
      ok = !error;
    } else if (arg == "--png" && i + 1 < argc) {
      options.png = argv[++i];
    } else if (arg == "--frames" && i + 1 < argc) {
      ok = ZelvoTools::readWhole(argv[++i], 1, 100000, options.frames);
    } else if (arg == "--size" && i + 1 < argc) {
      ok = ZelvoTools::readSize(argv[++i], 1, 4096, options.width, options.height);
    } else if (arg == "--content" && i + 1 < argc) {
      options.content = argv[++i];
    } else {
      ok = false;
    }
    if (!ok) {
      std::fprintf(stderr, "zelvo_editorrun: bad argument %s\n%s", arg.c_str(), kUsage);
      return 2;
    }
  }
  if (options.level.empty()) {
    std::fprintf(stderr, "zelvo_editorrun: no --level\n%s", kUsage);
    return 2;
  }
  return 0;
}

// Advances the screen stack by a fixed step, so a run does not depend on the machine's speed: the
// default 10 frames make a sixth of a second of game time. Each frame is cleared and drawn in
// full, and the last one stays in the framebuffer for writeFrame.
void runFrames(const Options& options, int frames) {
  for (int frame = 0; frame < frames; ++frame) {
    Orvane::ScreenManager::update(1.0f / 60.0f);
    glViewport(0, 0, options.width, options.height);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    Orvane::ScreenManager::draw(Orvane::DM_All);
  }
}

// A fresh editor on the level, loaded; null when the stack made none.
Zelvo::Screen_Editor* openEditor(const Options& options, const std::string& metaFile) {
  // Empties the stack first, so a second call replaces the editor of the first. Do not use a
  // pointer from an earlier call after this.
  Orvane::ScreenManager::popAllScreens();
  Orvane::PropertyList list;
  list.setValueForKey("Level", Orvane::Property(options.level));
  // Left out when empty: the first opening gives the editor no meta file, and the reopening names
  // the saved one.
  if (!metaFile.empty()) list.setValueForKey("MetaFile", Orvane::Property(metaFile));
  Orvane::ScreenManager::pushScreen(Zelvo::ST_Editor, list);
  Orvane::ScreenManager::commitScreenChanges();
  // One frame runs before the editor is handed out, and run checks mLevelLoaded only after it.
  runFrames(options, 1);
  return static_cast<Zelvo::Screen_Editor*>(Orvane::ScreenManager::getScreenWithName(Zelvo::ST_Editor));
}

// False when some object was not added.
bool addObjects(const Options& options, Zelvo::Screen_Editor& editor) {
  // addObject takes no position; the new object goes where the camera is. The camera is therefore
  // moved to each place in turn and put back at the end, so that the later frames show the
  // editor's own view.
  const Orvane::Vector2 camera = editor.mCameraPosition;
  bool all = true;
  for (const Addition& addition : options.additions) {
    editor.mCameraPosition = addition.at;
    // The list's growth is the only sign of success used here. A failed addition is reported and
    // the rest are still tried.
    const size_t before = editor.mObjects.size();
    editor.addObject(addition.file);
    if (editor.mObjects.size() == before) {
      std::printf("not added: %s\n", addition.file.c_str());
      all = false;
    }
  }
  editor.mCameraPosition = camera;
  return all;
}

void printObjects(const Zelvo::Screen_Editor& editor) {
  std::printf("objects: %zu\n", editor.mObjects.size());
  for (const Zelvo::Screen_Editor::ObjectData& record : editor.mObjects) {
    const Orvane::Vector2 p = record.object->getWorldPosition();
    std::printf("%s at %.2f,%.2f (%s)\n", record.object->getName(), double(p.x), double(p.y),
                record.filename.c_str());
  }
}

// 0, or 1 when the PNG could not be written.
int writeFrame(const Options& options) {
  if (options.png.empty()) return 0;
  // Reads the same rectangle that runFrames drew to. It has to happen before the level is
  // reopened, or the picture would show the fresh editor.
  const ZelvoPlatform::Image frame = ZelvoPlatform::readFramebuffer(0, 0, options.width, options.height);
  if (ZelvoPlatform::writePNG(options.png, frame)) return 0;
  std::fprintf(stderr, "zelvo_editorrun: cannot write %s\n", options.png.c_str());
  return 1;
}

// Goes from opening through adding, frames, printing and picture to the save and the reopening. A
// failed addition or picture sets the status to 1 but does not stop the later steps; an editor
// that did not load or a failed save ends the run at once.
int run(const Options& options) {
  Zelvo::Screen_Editor* editor = openEditor(options, std::string());
  if (editor == nullptr || !editor->mLevelLoaded) {
    std::fprintf(stderr, "zelvo_editorrun: the editor did not load %s\n", options.level.c_str());
    return 1;
  }
  const bool added = addObjects(options, *editor);
  runFrames(options, options.frames);
  // An object whose own file failed is gone after the frames.
  for (const Addition& addition : options.additions) {
    // Compares by definition file, not by object: if two additions share a file and one is still
    // there, neither is reported as dropped. The message leaves the status alone, which follows
    // mRefusals below.
    const bool kept = std::any_of(editor->mObjects.begin(), editor->mObjects.end(),
                                  [&](const Zelvo::Screen_Editor::ObjectData& record) {
                                    return record.filename == addition.file;
                                  });
    if (added && !kept) std::printf("dropped: %s\n", addition.file.c_str());
  }
  printObjects(*editor);
  // Taken now because the reopening replaces this editor, and the count is what the reloaded file
  // is compared with.
  const size_t objects = editor->mObjects.size();
  int status = writeFrame(options);
  if (!added || editor->mRefusals > 0) status = 1;
  if (options.save.empty()) return status;
  bool wroteMetafile = false;
  editor->saveLevel(options.save, wroteMetafile);
  // saveLevel's success is read from this member; wroteMetafile tells only whether the metafile
  // was written beside it.
  if (!editor->mLastSaveWritten) {
    std::fprintf(stderr, "zelvo_editorrun: not saved: %s cannot be written\n", options.save.c_str());
    return 1;
  }
  std::printf("saved %s%s\n", options.save.c_str(), wroteMetafile ? " with its editor metafile" : "");
  // The file manager reads only below its roots: the saved file's folder becomes one.
  Orvane::FileManager::getInstancePtr()->mDefaultHandler->addUserStore(
      options.save.substr(0, options.save.find_last_of('/') + 1));
  Zelvo::Screen_Editor* reloaded = openEditor(options, options.save);
  // An editor that could not be made counts as 0 objects, which fails the comparison below unless
  // the first one was empty too.
  const size_t read = reloaded ? reloaded->mObjects.size() : size_t(0);
  std::printf("reloaded: %zu objects\n", read);
  if (read != objects) {
    std::fprintf(stderr, "zelvo_editorrun: the saved file gave %zu objects, not %zu\n", read, objects);
    return 1;
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  const int parsed = parse(argc, argv, options);
  // After --help parse gives -1, which becomes status 0; a bad argument passes its 2 through.
  if (parsed != 0) return parsed < 0 ? 0 : parsed;
  Orvane::Logger::mMinimalSeverityToLog = Orvane::Logger::ERROR;
  ZelvoPlatform::HeadlessContext context;
  if (!ZelvoTools::openHeadlessScreen(context, options.width, options.height, "zelvo_editorrun")) return 1;
  // Declared out here, before run, so that the pack and the loader live as long as the screens
  // that are made with them.
  std::unique_ptr<Orvane::FileManager::FH_ZipFileSystem> pack;
  Zelvo::ScreenLoader loader;
  ZelvoTools::setUpGame(options.content, pack, loader);
  ZelvoTools::RunDataFolder data("zelvo_editorrun");
  if (!data.made()) return 1;
  const int status = run(options);
  // The order of the teardown matters: the screens go first, while the file handlers and the GL
  // context still exist. The two updates pass no game time.
  Orvane::ScreenManager::popAllScreens();
  Orvane::ScreenManager::commitScreenChanges();
  for (int i = 0; i < 2; ++i) Orvane::ScreenManager::update(0);
  // Must come before main returns, as pack deletes the handler then and the file manager would be
  // left with a dangling pointer.
  Orvane::FileManager::getInstancePtr()->removeFileHandler(pack.get());
  context.release();
  return status;
}
