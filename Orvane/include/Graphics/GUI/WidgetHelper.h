// Reads XML layout files into a widget manager. A file may name a base layout, which is built into
// the same manager first (deepest base first); widget prototypes live from the first file built to
// the end of the chain; a widget whose id an earlier file created is updated instead of created.
// Completion is reported once per accepted request with a pointer to an int: 1 built, 3 the file
// could not be read, 4 it is no layout.
//
// A static class. Each pending request carries its own chain (files to build, prototypes), so loads
// in flight at once never build into each other's managers. Widgets belong to the manager; the
// prototypes belong to their request and are deleted when it completes.
#pragma once

#include <libxml/tree.h>

#include <map>
#include <string>
#include <vector>

#include "Containers/Callback.h"
#include "Containers/SharedPtr.h"
#include "Graphics/Color.h"
#include "Graphics/Textures/Texture.h"
#include "Math/Vector2.h"
#include "Utilities/PropertyList.h"

namespace Orvane {

class Widget;
class WidgetManager;

class WidgetHelper {
public:
  typedef std::map<std::string, Widget*> PrototypeMap;

  struct LoadPassThroughParams {
    // Not owned.
    WidgetManager* manager;
    // May be empty.
    SharedPtr<Callback> callback;
    // The chain's files still to be built, the requested one at the bottom.
    std::vector<std::string> mFilesToRead;
    // Owned; deleted when the request completes.
    PrototypeMap mPrototypes;
    // Handed to every read of the chain, so that each completion finds its request.
    PropertyList userData;
  };

  enum Result { LR_BUILT = 1, LR_UNREADABLE = 3, LR_NOT_A_LAYOUT = 4 };

  // A chain longer than this, or one that names a file already in it, is cut there.
  static const int MAX_CHAIN_FILES = 16;

  // A second request for a file name still pending is refused and its callback never called.
  static void loadWidgetsXML(const std::string& fileName, WidgetManager* manager,
                             SharedPtr<Callback> callback);

  // File-read completions: discovery of the chain, then the build of each file.
  static void _recurseFileReadCallback(void* data);
  static void _fileReadCallback(void* data);

  // One file into the request's manager.
  static void _buildFile(xmlNode* root, LoadPassThroughParams& load);
  static void _createAndUpdateWidgetPrototypes(xmlNode* root, PrototypeMap& prototypes);
  static Widget* _extractParent(xmlNode* element, WidgetManager* manager);
  // The new widget to add, or null when the element updated one or was skipped.
  static Widget* _createBaseWidget(xmlNode* element, Widget* parent, int type, WidgetManager* manager,
                                   const PrototypeMap& prototypes);
  static Widget* _createAndUpdateWidget(xmlNode* element, Widget* parent, int type, int id, Vector2 position,
                                        Vector2 size, Widget* existing, const PrototypeMap& prototypes);
  // Null for a type without a class.
  static Widget* _constructWidget(int type, int id, Vector2 position, Vector2 size);
  static void _copyFromPrototype(xmlNode* element, Widget* widget, Widget* prototype, Widget* parent,
                                 int type);
  static Vector2 _parseSizeToScreen(xmlNode* element, Widget* existing);
  static Vector2 _parsePositionToScreen(xmlNode* element, Widget* parent, Vector2 ownSize);
  static void _updateBaseWidget(xmlNode* element, Widget* widget);
  static void _updateWidgetOfType(xmlNode* element, Widget* widget, int type, Widget* parent);
  static void _clearPrototypes(PrototypeMap& prototypes);

  static void _updateWidgetLabel(xmlNode* element, Widget* widget);
  static void _updateWidgetPushButton(xmlNode* element, Widget* widget);
  static void _updateWidgetProgressBar(xmlNode* element, Widget* widget);
  static void _updateWidgetCanvas(xmlNode* element, Widget* widget);
  // The gesture controls, ticker, picker and icon list.
  static void _updateWidgetSpinner(xmlNode* element, Widget* widget);
  static void _updateWidgetSlideWheel(xmlNode* element, Widget* widget);
  static void _updateWidgetColorPicker(xmlNode* element, Widget* widget);
  static void _updateWidgetIconList(xmlNode* element, Widget* widget, Widget* parent);
  static void _updateWidgetMovingTextBox(xmlNode* element, Widget* widget);
  // Switch-like controls; a timed button's maxTime also arms its countdown.
  static void _updateWidgetToggle(xmlNode* element, Widget* widget);
  static void _updateWidgetTimedButton(xmlNode* element, Widget* widget);
  static void _updateWidgetSlider(xmlNode* element, Widget* widget);

  // Value readers: an absent int is -1, an absent float 0; text that is no finite number reads 0.
  static bool _hasAttribute(xmlNode* element, const char* attribute);
  // Left, right, top, bottom from stem alone (every side) or from stem + "L", "R", "T" and "B";
  // a half-given set is a layout error and leaves every side 0.
  static void _parsePaddings(xmlNode* element, const std::string& stem, float sides[4]);
  static int _parseInt(xmlNode* element, const char* attribute);
  static float _parseFloat(xmlNode* element, const char* attribute);
  static bool _parseBool(xmlNode* element, const char* attribute);
  static std::string _parseString(xmlNode* element, const char* attribute);
  static Vector2 _parseVector(xmlNode* element, const char* attribute);
  // False, and out untouched, when the attribute is absent. Channels are clamped to 0..255.
  static bool _parseColor(xmlNode* element, const char* attribute, bool withAlpha, Color& out);
  static Vector2 _parseScreenCoordToScreen(xmlNode* element, const char* attribute);
  static Vector2 _parseRealWorldToScreen(xmlNode* element, const char* attribute);
  // texturePath + name through the texture manager; an empty name gives an empty pointer.
  static SharedPtr<Texture> _getTexture(const std::string& name);
  // format holds one %d; the names up to the first one absent or empty.
  static std::vector<std::string> _getTextureNames(xmlNode* element, const char* format);

  static std::map<std::string, LoadPassThroughParams> mCallbackMap;
  // The texturePath of the file being built.
  static std::string texturePath;

private:
  WidgetHelper() = delete;

  static std::map<std::string, LoadPassThroughParams>::iterator _findLoad(const PropertyList* userData);
  static void _readNext(const std::string& name, LoadPassThroughParams& load, Callback::Function completion,
                        int policy);
  static bool _chainEndsAt(const std::string& base, const LoadPassThroughParams& load);
  static void _complete(std::map<std::string, LoadPassThroughParams>::iterator load, int result);
};

}  // namespace Orvane
