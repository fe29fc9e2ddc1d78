// Any bytes as a definition opened in the object definition editor: the shapes, sprite elements and
// defaults it keeps are edited through its buttons and saved, and the saved text must read back
// (from memory) as an object definition with as many shapes as the editor held.
#include <cstdint>
#include <string>

#include "FuzzMemoryFiles.h"
#include "world/objects/InteractiveObject.h"
#include "screens/editor/Screen_EditorObjectEditor.h"

namespace {

const char* const kDefinition = "/Fuzz/object.hs";
const char* const kCopy = "/Fuzz/copy.hs";

void press(Zelvo::Screen_EditorObjectEditor& editor, int id) {
  Orvane::Widget::WidgetActionRet ret = {};
  editor.handleEvent(id, ret, nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzSupport::MemoryFiles& files = FuzzSupport::MemoryFiles::install();
  FuzzSupport::InputScope scope;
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
    // The text _save writes, read back from memory.
    files.mFiles[kCopy] = editor._definitionText();
    if (files.mFiles[kCopy].empty()) return 0;
    shapes = editor.mObject->mShapes.size();
    editor.exit();
  }
  Zelvo::InteractiveObject copy(Orvane::Vector2(0, 0), 0, Orvane::Vector2(1, 1), true, false);
  copy.init(kCopy, Orvane::PropertyList(), Orvane::SharedPtr<Orvane::Callback>());
  if (copy.mShapes.size() != shapes) __builtin_trap();
  Zelvo::InteractiveObject::mPropertiesCallbacks.clear();
  return 0;
}
