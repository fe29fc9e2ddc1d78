// Any bytes as a definition opened in the object definition editor: the shapes, sprite elements and
// defaults it keeps are edited through its buttons and written back, and the written file must
// read back as an object definition with as many shapes as the editor held.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "FuzzMemoryFiles.h"
#include "Interactive/InteractiveObject.h"
#include "Screens/Screen_EditorObjectEditor.h"

namespace {

const char* const kDefinition = "/Fuzz/object.hs";
const char* const kCopy = "/Fuzz/copy.hs";

// The editor writes to disk, so each process gets a folder of its own (made once, mode 0700) and
// rewrites one file in it: no name in the shared temporary folder another user could claim first.
char gFolder[] = "/tmp/zelvo_fuzz_XXXXXX";

const std::string& writtenPath() {
  static const std::string path = [] {
    if (mkdtemp(gFolder) == nullptr) __builtin_trap();
    std::atexit([] {
      std::remove((std::string(gFolder) + "/definition.hs").c_str());
      rmdir(gFolder);
    });
    return std::string(gFolder) + "/definition.hs";
  }();
  return path;
}

void press(Zelvo::Screen_EditorObjectEditor& editor, int id) {
  Orvane::Widget::WidgetActionRet ret = {};
  editor.handleEvent(id, ret, nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzSupport::MemoryFiles& files = FuzzSupport::MemoryFiles::install();
  FuzzSupport::InputScope scope;
  const std::string& written = writtenPath();
  files.mFiles[kDefinition].assign(reinterpret_cast<const char*>(data), size);
  size_t shapes = 0;
  {
    Zelvo::Screen_EditorObjectEditor editor;
    Orvane::PropertyList keys;
    keys.setValueForKey("Object", Orvane::Property(std::string(kDefinition)));
    editor.loadPropertyList(keys);
    editor.mSelection.insert(0);
    for (const int id :
         {Zelvo::Screen_EditorObjectEditor::W_AddPoint, Zelvo::Screen_EditorObjectEditor::W_NextShape,
          Zelvo::Screen_EditorObjectEditor::W_AddShape, Zelvo::Screen_EditorObjectEditor::W_SelectAll,
          Zelvo::Screen_EditorObjectEditor::W_DeleteShape})
      press(editor, id);
    if (!editor._save(written)) return 0;
    shapes = editor.mObject->mShapes.size();
    editor.exit();
  }
  std::ifstream in(written);
  std::stringstream text;
  text << in.rdbuf();
  files.mFiles[kCopy] = text.str();
  Zelvo::InteractiveObject copy(Orvane::Vector2(0, 0), 0, Orvane::Vector2(1, 1), true, false);
  copy.init(kCopy, Orvane::PropertyList(), Orvane::SharedPtr<Orvane::Callback>());
  if (copy.mShapes.size() != shapes) __builtin_trap();
  Zelvo::InteractiveObject::mPropertiesCallbacks.clear();
  return 0;
}
