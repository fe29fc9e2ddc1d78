// curvetool: packs curve XML files into a binary curve collection, lists what a collection holds,
// and evaluates a curve file at given positions. The build uses "pack" to make the game's
// "/Zelvo/Curves/curves.bin" from the curve files of the content tree.
#include <libxml/parser.h>
#include <climits>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "Animation/Curve.h"
#include "Animation/CurveCollectionWriter.h"
#include "Animation/CurveManager.h"
#include "ToolOptions.h"
#include "Utilities/Logger.h"
#include "Utilities/StringHelper.h"

using namespace Orvane;

namespace {

void usage(FILE* out) {
  std::fprintf(out,
               "usage: zelvo_curvetool pack [--v1 | --flags N] [--prefix P] OUT FILE...\n"
               "       zelvo_curvetool dump COLLECTION\n"
               "       zelvo_curvetool eval FILE X...\n"
               "\n"
               "pack  writes the curve XML files into the collection OUT, each named P plus its file\n"
               "      name (P defaults to \"/Zelvo/Curves/\"); version 2 unless --v1, with the layout\n"
               "      flags N (1 8-bit, 2 16-bit, 4 positions and values only; default 0, exact).\n"
               "dump  reads a collection and prints each curve's keys and values at five positions.\n"
               "eval  loads one curve XML file and prints its value at each position X.\n");
}

// Reads the whole file unchanged. An empty file counts as read and gives no bytes, so callers that
// need content must check the size.
bool readFile(const std::string& path, std::vector<char>& bytes) {
  std::ifstream in(path.c_str(), std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

// The curve of an XML file and the collection kind that stores it; null when unreadable.
Curve* loadCurve(const std::string& path, CurveManager::CurveType& type) {
  std::vector<char> bytes;
  if (!readFile(path, bytes)) return nullptr;
  xmlDoc* doc =
      xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr, XML_PARSE_NONET);
  xmlNode* root = doc ? xmlDocGetRootElement(doc) : nullptr;
  Curve* curve = Curve::loadFromXml(root);
  // A root element not named "Curve" keeps this kind. For a "Curve" root the type attribute
  // decides, whatever its case: "Bezier" becomes "bezier" and selects CT_Bezier, and a word other
  // than "bezier" or "linear" selects CT_TweenedLinear.
  type = CurveManager::CT_Hermite;
  if (curve != nullptr && std::strcmp(reinterpret_cast<const char*>(root->name), "Curve") == 0) {
    xmlChar* kind = xmlGetProp(root, reinterpret_cast<const xmlChar*>("type"));
    const std::string lower = StringHelper::toLower(reinterpret_cast<const char*>(kind));
    // xmlGetProp returns a copy that the caller owns, so it is freed here apart from the document.
    xmlFree(kind);
    type = lower == "bezier" ? CurveManager::CT_Bezier
                             : (lower == "linear" ? CurveManager::CT_Linear : CurveManager::CT_TweenedLinear);
  }
  // root belongs to the document, so the document is freed only after the root's name and
  // attribute have been read. The curve is returned as a raw pointer that the caller must own.
  if (doc) xmlFreeDoc(doc);
  return curve;
}

// Gets the arguments after the command word. Status 2 means a wrong call and 1 a file that could
// not be loaded or written. The output is opened only after every curve has loaded, so a bad input
// leaves an existing collection untouched.
int pack(int argc, char** argv) {
  bool v1 = false;
  unsigned flags = 0;
  std::string prefix = "/Zelvo/Curves/";
  int i = 0;
  // Two dashes are needed to count as an option, so an output name may begin with a single one.
  for (; i < argc && argv[i][0] == '-' && argv[i][1] == '-'; ++i) {
    if (std::strcmp(argv[i], "--v1") == 0) {
      v1 = true;
    } else if (std::strcmp(argv[i], "--flags") == 0 && i + 1 < argc) {
      long value = 0;
      if (!ZelvoTools::readWhole(argv[++i], 0L, LONG_MAX, value)) {
        std::fprintf(stderr, "curvetool: --flags takes a whole number\n");
        return 2;
      }
      // Keeps the three lowest bits, the layout flags the usage text lists: 9 becomes 1, and 8
      // becomes 0.
      flags = static_cast<unsigned>(value) & 7;
    } else if (std::strcmp(argv[i], "--prefix") == 0 && i + 1 < argc) {
      prefix = argv[++i];
    } else {
      std::fprintf(stderr, "curvetool: unknown option %s\n", argv[i]);
      return 2;
    }
  }
  // At least OUT and one curve file must be left.
  if (argc - i < 2) {
    usage(stderr);
    return 2;
  }
  const std::string out = argv[i++];
  // Owns the loaded curves until pack returns. The writer is handed plain pointers, so the curves
  // have to outlive its write call.
  std::vector<std::unique_ptr<Curve> > curves;
  CurveCollectionWriter writer;
  for (; i < argc; ++i) {
    CurveManager::CurveType type;
    Curve* curve = loadCurve(argv[i], type);
    if (curve == nullptr) {
      std::fprintf(stderr, "curvetool: %s is not a curve file\n", argv[i]);
      return 1;
    }
    curves.emplace_back(curve);
    // Only the file's own name is joined to the prefix: "ui/pop.xml" is stored as
    // "/Zelvo/Curves/pop.xml" by default. Files of the same name from different folders therefore
    // get the same entry name.
    writer.addCurve(prefix + StringHelper::removePath(argv[i]), type, curve);
  }
  const std::vector<char> bytes = v1 ? writer.writeV1() : writer.writeV2(flags);
  std::ofstream file(out.c_str(), std::ios::binary);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // One test covers both steps, since a stream that failed to open also fails the write.
  if (!file) {
    std::fprintf(stderr, "curvetool: cannot write %s\n", out.c_str());
    return 1;
  }
  std::printf("%s: %zu curves, %zu bytes\n", out.c_str(), curves.size(), bytes.size());
  return 0;
}

// Samples at quarters of the way from the first key to the last time: a curve from 0 to 2 is
// printed at 0, 0.5, 1, 1.5 and 2. Without keys the range starts at 0.
void printValues(const Curve& curve) {
  const float first = curve.getKeyCount() ? curve.getKey(0).position : 0.0f;
  const float last = curve.getLastTime();
  for (int k = 0; k <= 4; ++k) {
    const float x = first + (last - first) * static_cast<float>(k) / 4.0f;
    std::printf("  %g -> %g", x, curve.evaluate(x));
  }
  std::printf("\n");
}

int dump(const std::string& path) {
  std::vector<char> bytes;
  if (!readFile(path, bytes) || bytes.size() < 4) {
    std::fprintf(stderr, "curvetool: cannot read %s\n", path.c_str());
    return 1;
  }
  CurveManager* manager = CurveManager::getManager();
  const unsigned size = static_cast<unsigned>(bytes.size());
  // Version 2 is tried first, and the version 1 reader runs only when that one refuses the bytes.
  const bool ok = manager->_loadV2Collection(path, bytes.data(), size) ||
                  manager->_loadV1Collection(path, bytes.data(), size);
  // Prints what the manager holds even when both readers refused, so curves stored before a fault
  // still show; the status is 1 all the same.
  for (const auto& entry : manager->mCurves) {
    if (!entry.second.curve) continue;
    const Curve& curve = *entry.second.curve;
    std::printf("%s: %u keys, %g .. %g\n", entry.first.c_str(), curve.getKeyCount(),
                curve.getKeyCount() ? curve.getKey(0).position : 0.0f, curve.getLastTime());
    printValues(curve);
  }
  if (!ok) std::fprintf(stderr, "curvetool: %s is not a well-formed collection\n", path.c_str());
  return ok ? 0 : 1;
}

// The first argument is the curve file and the rest are positions. With a file alone it prints
// nothing and returns 0, which still tells that the curve loads.
int eval(int argc, char** argv) {
  if (argc < 1) {
    usage(stderr);
    return 2;
  }
  CurveManager::CurveType type;
  std::unique_ptr<Curve> curve(loadCurve(argv[0], type));
  if (!curve) {
    std::fprintf(stderr, "curvetool: %s is not a curve file\n", argv[0]);
    return 1;
  }
  for (int i = 1; i < argc; ++i) {
    const float x = std::strtof(argv[i], nullptr);
    std::printf("%g %g\n", x, curve->evaluate(x));
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Logger::mMinimalSeverityToLog = Logger::ERROR;
  if (argc < 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
    usage(argc < 2 ? stderr : stdout);
    return argc < 2 ? 2 : 0;
  }
  const std::string command = argv[1];
  if (command == "pack") return pack(argc - 2, argv + 2);
  // dump takes exactly one collection. Any other count falls through to the usage text and status
  // 2.
  if (command == "dump" && argc == 3) return dump(argv[2]);
  if (command == "eval") return eval(argc - 2, argv + 2);
  usage(stderr);
  return 2;
}
