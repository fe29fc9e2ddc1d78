// Loads one level object definition (".hs") the way a level does, with no window, and prints
// the load result, the polygons with their winding, the boxes, the sprites and the merged
// properties. --check turns what the game would get wrong into a failing exit code: a polygon
// listed counter-clockwise (its edge normals would point inward), a sprite without frames, a
// file that does not load, and for a soft body (a definition with UVs or vertex indices) UVs that
// do not match its outline or a vertex or spring index out of range. --set gives level
// properties and --steps runs the object's fixed steps on its own, printing where it is, its
// motor and its vacuum twice a second.
#include <sys/stat.h>
#include <climits>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "BuildPaths.h"
#include "Graphics/GraphicsGL.h"
#include "IO/FileManager.h"
#include "IO/PlatformManager.h"
#include "IO/XML.h"
#include "world/objects/Floater.h"
#include "world/objects/InteractiveObject.h"
#include "ToolOptions.h"
#include "Utilities/Logger.h"
#include "gl/HeadlessContext.h"

namespace {

using Orvane::Vector2;
using Zelvo::InteractiveObject;

// The defaults stand for options that are not given. file has none: it stays empty until
// parseArguments finds it, and an empty file is how a missing FILE is recognised at the end of
// parsing.
struct Options {
  std::string file;
  Vector2 at;
  float scale = 1;
  bool check = false;
  std::string content = ZelvoBuild::kContentDir;
  Orvane::PropertyList level;
  int steps = 0;
};

void usage(FILE* out) {
  std::fprintf(out,
               "usage: zelvo_hsinfo FILE [--at X,Y] [--scale S] [--check] [--content DIR]\n"
               "                    [--set KEY=VALUE]... [--steps N]\n"
               "  FILE       a content path (/Zelvo/Objects/x.hs) or a file on disk\n"
               "  --at X,Y   place the object there (default 0,0)\n"
               "  --scale S  give it this scale (default 1)\n"
               "  --check    exit 1 on a counter-clockwise polygon, a sprite without frames, a\n"
               "             file that does not load, or a soft body (a file with UVs or\n"
               "             VertIndices) whose UVs do not match its outline or whose vertex or\n"
               "             spring index is out of range\n"
               "  --content  the content folder (default: the build's)\n"
               "  --set      a level property, as the level's meta file would give it\n"
               "  --steps N  then run N fixed steps of 1/60 s and print the object every 30\n");
}

// An option that takes a value reads it with ++i, so the loop does not see the value again as an
// argument. Returns false at the first argument it cannot use; options may then be partly filled,
// and main stops with the usage text.
bool parseArguments(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // An option that needs a value but stands last fails its own branch, is no FILE because it
    // starts with a dash, and so ends in the final else as an error.
    const bool hasValue = i + 1 < argc;
    if (arg == "--check") {
      options.check = true;
    } else if (arg == "--at" && hasValue) {
      if (!ZelvoTools::readPoint(argv[++i], options.at.x, options.at.y)) return false;
    } else if (arg == "--scale" && hasValue) {
      double scale = 0;
      if (!ZelvoTools::readNumber(argv[++i], scale)) return false;
      options.scale = static_cast<float>(scale);
    } else if (arg == "--content" && hasValue) {
      options.content = argv[++i];
    } else if (arg == "--set" && hasValue) {
      const std::string pair = argv[++i];
      // The pair is split at the first equals sign: a=b=c sets a to "b=c", and a= sets a to an
      // empty value. A pair without a sign, or with nothing before it, is refused.
      const size_t equals = pair.find('=');
      if (equals == std::string::npos || equals == 0) return false;
      options.level[pair.substr(0, equals)] = Orvane::Property(pair.substr(equals + 1));
    } else if (arg == "--steps" && hasValue) {
      if (!ZelvoTools::readWhole(argv[++i], 0, INT_MAX, options.steps)) return false;
    } else if (!arg.empty() && arg[0] != '-' && options.file.empty()) {
      // Only the first plain argument gets here. Once file is set, a second one falls through to
      // the error branch.
      options.file = arg;
    } else {
      return false;
    }
  }
  return !options.file.empty();
}

bool isFileOnDisk(const std::string& path) {
  // A folder or a device does not count as a file here, so contentPathFor hands such a path on
  // unchanged.
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// A file on disk is served from its own folder; a content path from the content folder.
std::string contentPathFor(const Options& options) {
  // The base paths have to be registered before definesSoftBody and init look the definition up,
  // so main calls this function first.
  Orvane::FileManager::FH_StandardFileSystem* files = Orvane::FileManager::getInstancePtr()->mDefaultHandler;
  files->addBasePath(options.content, 0);
  // rfind with position 0 can match only at the start, which makes it a prefix test. A path that
  // is neither a content path nor a regular file is returned as given, so that the loader reports
  // the failure.
  if (options.file.rfind("/Zelvo/", 0) == 0 || !isFileOnDisk(options.file)) return options.file;
  const std::string::size_type slash = options.file.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : options.file.substr(0, slash);
  // objects/x.hs registers "objects" and x.hs registers ".", and both return /x.hs. For /x.hs the
  // part before the slash is empty, so the root folder is registered instead.
  files->addBasePath(folder.empty() ? "/" : folder, 1);
  return "/" + options.file.substr(slash == std::string::npos ? 0 : slash + 1);
}

// A definition with UVs or vertex indices describes a soft body, loaded as a floater.
class SoftBodyPeek : public Orvane::Callback {
public:
  void invoke(void* data) override {
    const auto* read = static_cast<Orvane::FileManager::ReadFileCallbackParameters*>(data);
    // The buffer belongs to this callback, so both the failed and the successful path have to
    // delete it.
    if (read->result != 1) {
      delete[] read->buffer;
      return;
    }
    xmlDoc* doc = nullptr;
    xmlNode* root = Orvane::XML::loadDocMemory(read->buffer, read->length, "InteractiveObject", doc, read->path);
    delete[] read->buffer;
    // Only direct children of the root are examined, and one match is enough because the flag is
    // or-ed. A document without a usable root skips the loop and leaves the flag false.
    for (xmlNode* child = root ? root->children : nullptr; child; child = child->next)
      mSoftBody |= child->type == XML_ELEMENT_NODE && (xmlStrcmp(child->name, BAD_CAST "UVs") == 0 ||
                                                       xmlStrcmp(child->name, BAD_CAST "VertIndices") == 0);
    // The nodes belong to the document, so it can be freed only after the walk over them.
    if (doc) xmlFreeDoc(doc);
  }
  bool mSoftBody = false;
};

bool definesSoftBody(const std::string& path) {
  auto* peek = new SoftBodyPeek();
  // The handle owns the callback. The raw pointer is good for reading the answer as long as the
  // handle is in scope. If the read fails, the flag keeps its initial false and the object is
  // loaded as an ordinary one.
  const Orvane::SharedPtr<Orvane::Callback> handle(peek);
  Orvane::PropertyList none;
  Orvane::FileManager::getInstancePtr()->readFile(path, handle, none,
                                                  Orvane::FileManager::PP_TryPlatformTags);
  return peek->mSoftBody;
}

// Returns the number of faults --check refuses.
int printSoftBody(const Zelvo::Floater& body) {
  // The first polygon is the outline, and the check wants one UV for each of its points. Without a
  // polygon the expected count is 0.
  const size_t outline = body.mShapes.empty() ? 0 : body.mShapes[0].size();
  std::printf("soft body: %d point masses, %zu springs, %zu UVs, %zu vertex indices\n",
              body.hasBody() ? body.mPointMasses->mLiveCount : 0, body.mSprings.size(), body.mUVs.size(),
              body.mVertIndices.size());
  int bad = 0;
  if (body.mUVs.size() != outline) {
    std::printf("check: %zu UVs for an outline of %zu points\n", body.mUVs.size(), outline);
    ++bad;
  }
  // Dropped entries add one fault together, however many there are: three dropped entries and a
  // wrong UV count give 2.
  if (body.mDroppedEntries > 0) {
    std::printf("check: %d spring or vertex index(es) out of range\n", body.mDroppedEntries);
    ++bad;
  }
  return bad;
}

// Keeps the answer for main to read after init. mAnswered is separate from mResult because a
// result still at 0 could not tell a load that failed from one that has not called back.
class LoadResult : public Orvane::Callback {
public:
  void invoke(void* data) override {
    mResult = static_cast<InteractiveObject::LoadedCallbackData*>(data)->result;
    mAnswered = true;
  }
  bool mAnswered = false;
  int mResult = 0;
};

// Twice the signed area: negative when the points run clockwise with y up.
float signedArea(const std::vector<Vector2>& polygon) {
  // Sums the cross products of neighbouring points. The unit square (0,0), (0,1), (1,1), (1,0)
  // gives 0 - 1 - 1 + 0 = -2: clockwise, with an area of 1.
  float area = 0;
  for (size_t i = 0; i < polygon.size(); ++i) {
    const Vector2& a = polygon[i];
    // The modulo joins the last point to the first. An empty polygon never enters the loop, so
    // there is no division by zero.
    const Vector2& b = polygon[(i + 1) % polygon.size()];
    area += a.x * b.y - b.x * a.y;
  }
  return area;
}

const char* windingName(float area) {
  if (area < 0) return "clockwise";
  if (area > 0) return "counter-clockwise";
  // Reached when the sum is exactly zero, as for a polygon of one or two points. printPolygons
  // names such a polygon but does not count it as bad.
  return "no area";
}

void printBox(const char* name, const Orvane::AABB& box) {
  if (!box.valid) {
    std::printf("%s: none\n", name);
    return;
  }
  std::printf("%s: (%g, %g) - (%g, %g)\n", name, box.min.x, box.min.y, box.max.x, box.max.y);
}

// Returns the number of polygons --check refuses.
int printPolygons(const InteractiveObject& object) {
  int bad = 0;
  for (size_t k = 0; k < object.mShapes.size(); ++k) {
    const float area = signedArea(object.mShapes[k]);
    bad += area > 0 ? 1 : 0;
    std::printf("polygon %zu: %zu points, %s\n", k, object.mShapes[k].size(), windingName(area));
    for (size_t i = 0; i < object.mShapes[k].size(); ++i) {
      const Vector2& local = object.mShapes[k][i];
      // The same indices are used for both lists, so mGlobalShapes must hold as many polygons and
      // points as mShapes.
      const Vector2& world = object.mGlobalShapes[k][i];
      std::printf("  (%g, %g) -> (%g, %g)\n", local.x, local.y, world.x, world.y);
    }
  }
  return bad;
}

const char* layerName(InteractiveObject::DrawLayer layer) {
  // The layer is used directly as an index, so the order and number of names must follow the
  // values of DrawLayer.
  static const char* const kNames[] = {"back", "mid", "front"};
  return kNames[layer];
}

// Returns the number of sprites without frames.
int printSprites(const std::vector<InteractiveObject::SpriteInfo>& sprites, const char* list) {
  int frameless = 0;
  for (size_t i = 0; i < sprites.size(); ++i) {
    const Orvane::Sprite* sprite = sprites[i].sprite;
    const Vector2 frame = sprite->getCurrentSize();
    const Vector2 size = frame * sprite->getWorldScale();
    // Both sides must be positive: a frame of 64x0 counts as no frames.
    const bool framed = frame.x > 0 && frame.y > 0;
    frameless += framed ? 0 : 1;
    std::printf("%s sprite %zu: layer %s, %s, frame %gx%g, world size %gx%g at (%g, %g)%s\n", list, i,
                layerName(sprites[i].layer), sprites[i].loaded ? "loaded" : "not loaded", frame.x, frame.y,
                size.x, size.y, sprite->getWorldPosition().x, sprite->getWorldPosition().y,
                framed ? "" : ", NO FRAMES");
  }
  return frameless;
}

int report(const InteractiveObject& object, const LoadResult& load, const Options& options, bool softBody) {
  std::printf("file: %s\n", options.file.c_str());
  // Must come before the result is looked at, since mResult is still 0 here and would be printed
  // as a failed load.
  if (!load.mAnswered) {
    std::printf("load: still waiting for a file\n");
    return 1;
  }
  std::printf("load: %s (result %d)\n", load.mResult == 1 ? "ok" : "failed", load.mResult);
  if (load.mResult != 1) return 1;
  std::printf("placed at (%g, %g), scale %g\n", options.at.x, options.at.y, options.scale);
  const int badPolygons = printPolygons(object);
  printBox("box", object.mAABB);
  if (object.mKeepsExpandedShapes) printBox("expanded box", object.mExpandedAABB);
  const int frameless =
      printSprites(object.mBackSprites, "background") + printSprites(object.mSprites, "foreground");
  std::printf("properties:%s\n", object.mProperties.empty() ? " none" : "");
  for (const auto& pair : object.mProperties)
    std::printf("  %s = %s\n", pair.first.c_str(), pair.second.asString().c_str());
  if (badPolygons) std::printf("check: %d polygon(s) counter-clockwise\n", badPolygons);
  if (frameless) std::printf("check: %d sprite(s) without frames\n", frameless);
  // The cast is valid only because softBody is the same flag by which main chose to construct a
  // Floater.
  const int badBody = softBody ? printSoftBody(static_cast<const Zelvo::Floater&>(object)) : 0;
  // The three counts are added before the comparison, so one fault of any kind gives 1.
  return badPolygons + frameless + badBody > 0 ? 1 : 0;
}

void printStep(int step, InteractiveObject& object) {
  const Vector2 p = object.getWorldPosition();
  std::printf("step %d: position (%g, %g) angle %g motor %s command %d t %g", step, p.x, p.y,
              object.getLocalAngle(), object.mMotorRunning ? "running" : "idle", object.mMotorCommand,
              object.mMotorT);
  // An index outside the world polygons means there is no vacuum area to describe, and the line
  // then ends after the motor values.
  const int vacuum = object.mVacuumShapeIndex;
  if (vacuum >= 0 && size_t(vacuum) < object.mGlobalShapes.size())
    std::printf(" vacuum %s over %zu points", object.mVacuumOn ? "on" : "off",
                object.mGlobalShapes[size_t(vacuum)].size());
  std::printf("\n");
}

void run(InteractiveObject& object, int steps) {
  for (int i = 1; i <= steps; ++i) {
    object.update(1.0f / 60.0f);
    // Steps are counted from 1, and the last one is printed even off the half-second beat: 45
    // steps print at 30 and 45. With 0 steps nothing runs.
    if (i % 30 == 0 || i == steps) printStep(i, object);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    usage(stdout);
    return 0;
  }
  Options options;
  if (!parseArguments(argc, argv, options)) {
    usage(stderr);
    return 2;
  }
  // Only errors: an object without its sound manager would warn about every sound it asks for.
  Orvane::Logger::mMinimalSeverityToLog = Orvane::Logger::ERROR;
  ZelvoPlatform::HeadlessContext context;
  // The context has to exist before the GL state is reset and the object is built. Failure exits
  // with 2, with or without --check, which keeps it apart from a fault in the definition.
  if (!context.create(16, 16)) {
    std::fprintf(stderr, "zelvo_hsinfo: no headless GL context: %s\n", context.error().c_str());
    return 2;
  }
  Orvane::GraphicsGL::resetState();
  const std::string path = contentPathFor(options);
  int status = 0;
  {
    // A soft body builds its point masses as on a device that has them.
    Orvane::PlatformManager::getInstancePtr()->mMemoryClass = 512;
    const bool softBody = definesSoftBody(path);
    const Vector2 scale(options.scale, options.scale);
    std::unique_ptr<InteractiveObject> object(softBody
                                                  ? new Zelvo::Floater(options.at, 0, scale)
                                                  : new InteractiveObject(options.at, 0, scale, false, true));
    auto* load = new LoadResult();
    const Orvane::SharedPtr<Orvane::Callback> handle(load);
    // The level properties go in with the load, and report reads the answer directly afterwards.
    object->init(path, options.level, handle);
    status = report(*object, *load, options, softBody);
    // The report comes first, so it shows the object as placed and not as moved by the steps. A
    // failed or unanswered load runs no steps.
    if (load->mResult == 1) run(*object, options.steps);
  }
  // The object and its callback handle went out of scope with the block above, so they are
  // destroyed while the context still exists.
  context.release();
  // Without --check, faults and even a failed load still exit with 0.
  return options.check ? status : 0;
}
