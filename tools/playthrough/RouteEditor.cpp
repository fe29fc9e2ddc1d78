// The level editor's walk: the level browser, a level opened, objects picked and placed, the
// level saved, reloaded and played.
#include "Route.h"
#include "RouteShared.h"

#include <cstdio>
#include <fstream>

#include "settings/GameSettings.h"
#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_PushButton.h"
#include "world/objects/InteractiveObject.h"
#include "game/ScreenTypes.h"
#include "screens/editor/Screen_Editor.h"
#include "screens/editor/Screen_EditorLevelSelect.h"
#include "screens/editor/Screen_EditorObjectSelect.h"
#include "Utilities/ScreenCoord.h"
#include "Utilities/StringHelper.h"
#include "world/World.h"
#include "gl/Image.h"

namespace ZelvoTools {

namespace {

// The browser's rows are tried from this id upwards by _tapEditorRow, so it must be the id of the
// first row.
constexpr int kEditorFirstButton = 401;
constexpr int kEditorPlaySwitch = 300;
constexpr int kEditorPlay = 2;
constexpr int kEditorAdd = 10;
constexpr int kEditorSave = 14;
constexpr int kEditorReload = 15;
// One string serves three purposes: the caption of the row to tap, the sole entry expected in the
// browser's folder stack, and the folder in which the saved file is looked for. A new value has to
// fit all three.
constexpr const char* kEditorStoryline = "zelvo";
// Both paths are looked up as keys in the picker's mThumbnails, so they must match its entries
// character for character.
constexpr const char* kEditorPortalFile = "/Zelvo/Objects/portal.hs";
constexpr const char* kEditorSeedFile = "/Zelvo/Objects/star.hs";

}  // namespace

// `zelvo --editor`: the level browser switched from playing to editing, a storyline folder and
// its first level, then the walk of the level editor.
void Route::_buildEditorRoute() {
  _addMenuTap("level browser", Zelvo::ST_EditorLevelSelect, kSettle, kEditorPlaySwitch,
              "the level browser has no play switch");
  mSteps.push_back({"storyline folder",
                    [this](std::string&) { return _reached(Zelvo::ST_EditorLevelSelect, kSettle); },
                    [this]() {
                      // The tap only queues a press for the next frame and a release two frames
                      // later. Whether the folder opened is therefore judged by the next step's
                      // poll.
                      if (!_tapEditorRow(kEditorStoryline))
                        _fault(std::string("the level browser lists no folder ") + kEditorStoryline);
                    },
                    kMenuTimeout});
  mSteps.push_back({"storyline level",
                    [this](std::string& detail) {
                      const Orvane::GameScreen* top = topScreen();
                      // The cast below is made only after this check, because the folder stack
                      // belongs to this one type of screen.
                      if (_reached(Zelvo::ST_EditorLevelSelect, kSettle) != Status::Done) return Status::Wait;
                      const auto* browser = static_cast<const Zelvo::Screen_EditorLevelSelect*>(top);
                      // The whole stack is compared, so a browser still at its root or one folder
                      // too deep fails as well as one in another folder.
                      if (browser->mFolderStack != std::vector<std::string>{kEditorStoryline}) {
                        detail = "the browser did not open the folder " + std::string(kEditorStoryline);
                        return Status::Failed;
                      }
                      // This also protects the leave action, which calls front() on the same list;
                      // on an empty list that would be undefined behaviour.
                      if (Zelvo::GameSettings::mLevelList.empty()) {
                        detail = "the storyline folder lists no level";
                        return Status::Failed;
                      }
                      detail = std::to_string(Zelvo::GameSettings::mLevelList.size()) + " levels, the first " +
                               Zelvo::GameSettings::mLevelList.front();
                      return Status::Done;
                    },
                    [this]() {
                      // The row is found by exact caption, so the list's entry is first cut down
                      // to its bare name: a path ending in /first.xml is looked for as "first".
                      const std::string first = Orvane::StringHelper::removeExtension(
                          Orvane::StringHelper::removePath(Zelvo::GameSettings::mLevelList.front()));
                      if (!_tapEditorRow(first.c_str())) _fault("the first level's row cannot be tapped");
                    },
                    kMenuTimeout});
  _addEditorWalk();
}

// The level editor as a person uses it: a portal and a seed picked and placed, the level saved,
// reloaded (the saved file is what comes back) and played.
void Route::_addEditorWalk() {
  mSteps.push_back({"level editor",
                    [this](std::string& detail) {
                      const Status reached = _reached(Zelvo::ST_Editor, kSettle * 3);
                      const auto* editor = static_cast<const Zelvo::Screen_Editor*>(topScreen());
                      if (reached == Status::Done) {
                        // The count is taken before the first pick, so the step's line gives the
                        // figure against which the later counts can be read.
                        mEditorObjectsAtOpen = editor->mObjects.size();
                        detail = editor->mLevelPath + ", " + std::to_string(mEditorObjectsAtOpen) + " objects";
                      }
                      return reached;
                    },
                    [this]() {
                      if (!_tapWidget(kEditorAdd)) _fault("the level editor shows no Add");
                    },
                    kMenuTimeout});
  // The order of the picks matters. The portal's pick leaves through Add, which opens the picker
  // the seed's pick waits for, and the seed's leaves through Save, which the next step waits for.
  // Swapped, the level would be saved after one object and the second picker would not be opened.
  _addEditorPick("portal", kEditorPortalFile);
  _addEditorPick("seed", kEditorSeedFile);
  mSteps.push_back({"editor saved",
                    [this](std::string& detail) {
                      if (_reached(Zelvo::ST_Editor, kSettle) != Status::Done) return Status::Wait;
                      const auto* editor = static_cast<const Zelvo::Screen_Editor*>(topScreen());
                      // With a start position of 0, rfind tests for a prefix: "saved x" gives 0
                      // and goes on, "not saved x" gives npos and keeps waiting. Any other notice
                      // leaves the step to its timeout.
                      if (editor->mNotice.rfind("saved ", 0) != 0) return Status::Wait;
                      const std::string saved = Zelvo::GameSettings::UserStoreBasePath +
                                                "/CloudFolder/Content/Zelvo/Levels/" + kEditorStoryline + "/" +
                                                Orvane::StringHelper::removePath(Orvane::StringHelper::changeExtension(
                                                    editor->mLevelPath, ".xml"));
                      // Opening the file proves only that it exists; whether the added objects are
                      // in it is left to the step after the reload. A missing file fails at once,
                      // since the editor has already reported the save.
                      std::ifstream file(saved);
                      if (!file) {
                        detail = "the save reached no " + saved;
                        return Status::Failed;
                      }
                      detail = "\"" + editor->mNotice + "\", uploaded to " + saved;
                      return Status::Done;
                    },
                    [this]() {
                      if (!_tapWidget(kEditorReload)) _fault("the level editor shows no Reload");
                    },
                    kMenuTimeout});
  mSteps.push_back({"editor reloaded",
                    [this](std::string& detail) {
                      if (_reached(Zelvo::ST_Editor, kSettle * 3) != Status::Done) return Status::Wait;
                      // The editor before the reload said it saved; the fresh one has told nothing.
                      const auto* editor = static_cast<const Zelvo::Screen_Editor*>(topScreen());
                      // The level must also be loaded before the names are looked up, or objects
                      // still to come would count as lost.
                      if (!editor->mNotice.empty() || !editor->mLevelLoaded) return Status::Wait;
                      // The picture is taken before the names are checked, so a failed reload
                      // leaves one too.
                      _writePNG("editor reloaded");
                      for (const std::string& name : mEditorAdded) {
                        if (const_cast<Zelvo::Screen_Editor*>(editor)->getObjectByName(name) == nullptr) {
                          detail = "the reloaded level lacks " + name + ": the save was not read back";
                          return Status::Failed;
                        }
                      }
                      detail = std::to_string(editor->mObjects.size()) + " objects, with the portal and the seed";
                      return Status::Done;
                    },
                    [this]() {
                      if (!_tapWidget(kEditorPlay)) _fault("the level editor shows no Play");
                    },
                    kMenuTimeout});
  mSteps.push_back({"editor play",
                    [this](std::string& detail) {
                      if (topName() != Zelvo::ST_Game || !levelInPlay()) {
                        // Restarting the settle count here makes the still frames count from the
                        // moment the level is in play, not from when its screen appeared.
                        mSettledSince = -1;
                        return Status::Wait;
                      }
                      if (_reached(Zelvo::ST_Game, kSettle * 3) != Status::Done) return Status::Wait;
                      const Zelvo::Screen_Game* game = gameScreen();
                      const Zelvo::World* world = game != nullptr ? game->mWorld : nullptr;
                      size_t found = 0;
                      // Without a game or a world the loop runs over an empty vector, so found
                      // stays 0 and the step fails with a message instead of dereferencing null.
                      for (const Zelvo::InteractiveObject* object : world ? world->mObjects
                                                                          : std::vector<Zelvo::InteractiveObject*>())
                        for (const std::string& name : mEditorAdded) found += name == object->getName() ? 1 : 0;
                      // With two names added, a world holding each once gives 2 and passes; one
                      // lacking the seed gives 1 and fails.
                      if (found != mEditorAdded.size()) {
                        detail = "the played level holds " + std::to_string(found) + " of the objects added";
                        return Status::Failed;
                      }
                      detail = "the level plays with the portal and the seed";
                      return Status::Done;
                    },
                    nullptr, kMenuTimeout});
}

// The picker opened from the level editor: the object's thumbnail brought into view and tapped,
// then the editor back with the object selected, which names it.
void Route::_addEditorPick(const char* what, const char* file) {
  // The lambdas keep what and file as bare pointers and run long after this call returns, so
  // callers must pass strings that live as long as the walk, such as literals, and not the c_str()
  // of a temporary.
  mSteps.push_back({std::string("object picker for the ") + what,
                    [this](std::string&) { return _reached(Zelvo::ST_EditorObjectSelect, kSettle); },
                    [this, file]() {
                      if (!_tapThumbnail(file)) _fault(std::string("the object picker offers no ") + file);
                    },
                    kMenuTimeout});
  mSteps.push_back({std::string("editor with the ") + what,
                    [this, what](std::string& detail) {
                      if (_reached(Zelvo::ST_Editor, kSettle) != Status::Done) return Status::Wait;
                      auto* editor = static_cast<Zelvo::Screen_Editor*>(topScreen());
                      // The editor is expected to come back with just the new object selected. The
                      // check also makes begin() valid to dereference below.
                      if (editor->mSelection.size() != 1) {
                        detail = std::string("the ") + what + " was not added";
                        return Status::Failed;
                      }
                      const std::string name = editor->mSelection.begin()->first->getName();
                      // The name is the editor's own choice, kept for the reload and play steps.
                      // Past this point the poll always returns Done, so each pick adds its name
                      // once; a repeat would upset the count in the play step.
                      mEditorAdded.push_back(name);
                      detail = name + " added, " + std::to_string(editor->mObjects.size()) + " objects";
                      if (!editor->mNotice.empty()) detail += "; the editor says \"" + editor->mNotice + "\"";
                      _writePNG(std::string("editor with the ") + what);
                      return Status::Done;
                    },
                    [this, what]() {
                      // This compares the text, not the pointer, and ties the step to the caller's
                      // wording: "seed" leads to Save, any other word back to Add.
                      const bool last = std::string(what) == "seed";
                      if (!_tapWidget(last ? kEditorSave : kEditorAdd))
                        _fault(last ? "the level editor shows no Save" : "the level editor shows no Add");
                    },
                    kMenuTimeout});
}

// A row of the level browser by its caption.
bool Route::_tapEditorRow(const char* caption) {
  const Orvane::GameScreen* top = topScreen();
  if (top == nullptr || top->mWidgetMgr == nullptr) return false;
  for (int id = kEditorFirstButton; id <= Zelvo::Screen_EditorLevelSelect::W_LastButton; ++id) {
    const Orvane::Widget* widget = top->mWidgetMgr->getWidget(id);
    // The first unused id ends the search, so the rows must be numbered without gaps.
    if (widget == nullptr) break;
    // The type is tested before the cast, as other widgets may have ids in this range. The first
    // matching caption decides: if that row is hidden or disabled, _tapWidget returns false and no
    // later row is tried.
    if (widget->mWidgetType == Orvane::WT_PUSH_BUTTON &&
        static_cast<const Orvane::Widget_PushButton*>(widget)->mText == caption)
      return _tapWidget(id);
  }
  return false;
}

// Scrolled into view first (the picker's view moves by whole rows), then tapped at a whole pixel.
bool Route::_tapThumbnail(const char* file) {
  // The cast is unchecked, so this may be called only with the object picker on top, which the
  // pick step's poll has established before its leave action runs.
  auto* picker = static_cast<Zelvo::Screen_EditorObjectSelect*>(topScreen());
  const auto thumbnail = picker->mThumbnails.find(file);
  if (thumbnail == picker->mThumbnails.end()) return false;
  const Orvane::AABB box = thumbnail->second->mAABB;
  const Orvane::Vector2 centre = box.getCenter();
  const float halfHeight = picker->mCameraSize.y / 2;
  // Only the middle 80 percent of the view's height counts as in view. With the camera at y 0 and
  // a height of 10, a thumbnail at 3 is tapped where it is, while one at 4.5 lies beyond 4 and is
  // scrolled to.
  if (centre.y > picker->mCameraPosition.y + halfHeight * 0.8f ||
      centre.y < picker->mCameraPosition.y - halfHeight * 0.8f) {
    picker->mCameraPosition.y = centre.y;
    // A glide left over from earlier scrolling would carry the thumbnail away before the press,
    // which comes a frame later.
    picker->mScrollVelocity = Orvane::Vector2(0, 0);
    std::printf("  picker scrolled to %s\n", file);
  }
  const Orvane::Vector2 screen = Orvane::ScreenCoord::sScreenSize;
  const float scale = float(mView->context()->config().scale);
  // The position becomes a fraction of the view, from the left edge and, since world y points up,
  // from the top. With the camera at 0,0, a view of 20 by 10 and a thumbnail at 5,2.5, x is 15/20
  // = 0.75 and y is 2.5/10 = 0.25.
  const float x = (centre.x - (picker->mCameraPosition.x - picker->mCameraSize.x / 2)) / picker->mCameraSize.x;
  const float y = ((picker->mCameraPosition.y + halfHeight) - centre.y) / picker->mCameraSize.y;
  // On a 480 by 320 screen at scale 2, those fractions give pixel 720,160. _clickAt divides by the
  // same scale and _deliverMouse multiplies by it again, so the click arrives on this pixel.
  const int px = int(x * screen.x * scale), py = int(y * screen.y * scale);
  _clickAt(px, py);
  std::printf("  click %s in the picker at pixel %d,%d\n", file, px, py);
  // True means that the click was queued, not that the picker took it; the following step finds
  // that out from the editor's selection.
  return true;
}

}  // namespace ZelvoTools
