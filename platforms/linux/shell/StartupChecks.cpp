/*
 * Proves at start-up that the content can be read and the data folder can be written, stopping at
 * the first failure with one line of text. checkContent first tests that the required files open,
 * then parses the database, text table, fonts, XML tables and layouts. Most helpers fill in only a
 * reason, and the caller puts the file's kind and path before it. openDataFolder makes the folder,
 * takes the lock and then tries a real write in each user folder.
 */
#include "shell/StartupChecks.h"

#include <libxml/parser.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "shell/GameDatabaseOperations.h"
#include "shell/StartupFiles.h"

namespace ZelvoPlatform {
namespace {

// The data folder itself (the user store) and the user folders the file manager reads from.
constexpr const char* kUserFolders[] = {"", "/ZEPT", "/ZEPT/Content"};

// The type is tested first because fopen would open a folder for reading without complaint and
// would wait on a pipe with no writer. Links are followed, so a link to a regular file passes.
bool isReadableFile(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return false;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  std::fclose(file);
  return true;
}

// A folder that already exists is a success, so this can run on every start. Missing parents are
// made too.
bool makeFolder(const std::string& path, std::string& error) {
  std::error_code ec;
  // A link whose target is gone: "File exists" would say nothing of it.
  if (std::filesystem::is_symlink(path, ec) && !std::filesystem::exists(path, ec)) {
    error = "cannot create the data folder " + path + ": it is a link to " +
            std::filesystem::read_symlink(path, ec).string() + ", which does not exist";
    return false;
  }
  // This call resets ec, so what the link test left in it does not count. The second test catches
  // a path that exists but is no folder.
  std::filesystem::create_directories(path, ec);
  if (!ec && std::filesystem::is_directory(path, ec)) return true;
  error = "cannot create the data folder " + path + ": " + (ec ? ec.message() : "it is not a folder");
  return false;
}

// A file made and removed again: permissions alone do not tell (read-only mounts, root).
bool canWriteTo(const std::string& folder, std::string& error) {
  // mkstemp replaces the X's in place, so the string must be writable, and afterwards path holds
  // the real name that unlink needs. The name is new each time, so no existing file is
  // overwritten.
  std::string path = folder + "/.zelvo-write-test-XXXXXX";
  const int file = mkstemp(path.data());
  // One byte is written because a full disk may still allow an empty file to be made.
  const bool written = file >= 0 && write(file, "z", 1) == 1;
  // Saved before close and unlink, which may overwrite errno.
  const int reason = errno;
  if (file >= 0) {
    close(file);
    unlink(path.c_str());
  }
  if (!written) error = "cannot write to the data folder " + folder + ": " + std::strerror(reason);
  return written;
}

// Opens under the shipped passphrase and holds a whole-number version. Quiet: the reason is the
// caller's one line.
bool decodesAsShippedDatabase(const std::string& path, std::string& reason) {
  sqlite3* db = nullptr;
  sqlite3_stmt* stmt = nullptr;
  const std::string key = GameDatabaseOperations::getBundleSqliteKey();
  // Read-only, so a missing file is an error instead of being created, and the shipped file stays
  // unchanged.
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  // Setting the key does not test it: a wrong one shows only when a page is first read, in the
  // prepare or the step below. Each step runs only while rc is still SQLITE_OK.
  if (rc == SQLITE_OK) rc = sqlite3_key(db, key.data(), static_cast<int>(key.size()));
  if (rc == SQLITE_OK)
    rc = sqlite3_prepare_v2(db, "SELECT Value FROM Settings WHERE Name = 'DatabaseVersion'", -1, &stmt,
                            nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
  // The type is that of the value as stored, so a version held as the text "12" does not pass.
  const bool decoded = rc == SQLITE_ROW && sqlite3_column_type(stmt, 0) == SQLITE_INTEGER;
  // The message belongs to the connection, so it is copied into reason before the close.
  if (!decoded)
    reason = rc == SQLITE_ROW || rc == SQLITE_DONE ? "it has no database version" : sqlite3_errmsg(db);
  // The statement goes first: sqlite3_close refuses a connection that still has one. Both calls
  // accept null, so a failure at any step above can end here.
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return decoded;
}

// Tab-separated rows under a header row, each with the header's columns and ended by a line
// break: a table cut short ends inside a row, and its keys would show in place of their text.
bool textTableIsWhole(const std::string& path, std::string& reason) {
  std::ifstream in(path, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A file that could not be opened gives an empty text and is refused here too. The line break at
  // the end also means that the find in the loop below always succeeds.
  if (text.empty() || text.back() != '\n') {
    reason = "it does not end with a line break (cut short?)";
    return false;
  }
  size_t columns = 0;
  int line = 0;
  for (size_t start = 0; start < text.size();) {
    const size_t end = text.find('\n', start);
    std::string row = text.substr(start, end - start);
    start = end + 1;
    ++line;
    // Takes off the carriage return of a file with Windows line ends.
    if (!row.empty() && row.back() == '\r') row.pop_back();
    // Blank lines are skipped but already counted, so the line number in the reason matches a text
    // editor's.
    if (row.empty()) continue;
    // One more than the tabs: a row with two tabs has three columns.
    const size_t count = static_cast<size_t>(std::count(row.begin(), row.end(), '\t')) + 1;
    // Zero means that no header has been seen yet, so the first row that is not blank sets the
    // count.
    if (columns == 0) {
      columns = count;
      if (columns < 2) {
        reason = "its header names no language";
        return false;
      }
    } else if (count < columns) {
      reason = "line " + std::to_string(line) + " has " + std::to_string(count) + " of the header's " +
               std::to_string(columns) + " columns";
      return false;
    }
  }
  if (line < 2) {
    reason = "it holds no text";
    return false;
  }
  return true;
}

// Parsed as the engine parses content, quietly: null with the reason when the file is no XML
// or its root is another element.
xmlDoc* parseXML(const std::string& path, const char* root, std::string& reason) {
  // Without this, an error left by an earlier parse could be reported for this file.
  xmlResetLastError();
  xmlDoc* doc = xmlReadFile(path.c_str(), nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  xmlNode* top = doc != nullptr ? xmlDocGetRootElement(doc) : nullptr;
  if (top == nullptr) {
    const xmlError* error = xmlGetLastError();
    // libxml2 ends its messages with a line break, which the loop below takes off to keep the
    // reason on one line.
    reason = error != nullptr && error->message != nullptr
                 ? "line " + std::to_string(error->line) + ": " + error->message
                 : std::string("it holds no XML element");
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == ' ')) reason.pop_back();
  } else if (std::strcmp(reinterpret_cast<const char*>(top->name), root) != 0) {
    // The name belongs to the document, so it is copied into reason before the document is freed
    // below.
    reason = std::string("its root element is <") + reinterpret_cast<const char*>(top->name) + ">, not <" +
             root + ">";
    top = nullptr;
  }
  // Both kinds of failure free the document here. A caller owns only a result that is not null,
  // and must free it with xmlFreeDoc.
  if (top == nullptr && doc != nullptr) {
    xmlFreeDoc(doc);
    doc = nullptr;
  }
  return doc;
}

// Looks at direct children only and skips the text nodes between elements. A null parent gives
// null, so a missing <chars> can be passed straight in.
const xmlNode* childElement(const xmlNode* parent, const char* name) {
  for (const xmlNode* node = parent != nullptr ? parent->children : nullptr; node != nullptr; node = node->next)
    if (node->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0)
      return node;
  return nullptr;
}

// A missing attribute and an empty one both give an empty string. xmlGetProp returns its own copy,
// which is freed here.
std::string attribute(const xmlNode* node, const char* name) {
  xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
  const std::string text = value != nullptr ? reinterpret_cast<const char*>(value) : "";
  xmlFree(value);
  return text;
}

// The number must fill the whole text: "42" passes, while "42px", "0", "-1" and an empty text
// fail.
bool positiveNumber(const std::string& text) {
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  return !text.empty() && end != nullptr && *end == '\0' && value > 0;
}

// A font layout with its metrics, at least one glyph and its page pictures beside it: a font cut
// short or of garbage draws every label blank.
bool fontIsWhole(const std::string& path, std::string& reason) {
  // reason must be empty on entry, since the page loop runs only while it is empty and the result
  // is read from it.
  xmlDoc* doc = parseXML(path, "font", reason);
  if (doc == nullptr) return false;
  const xmlNode* font = xmlDocGetRootElement(doc);
  const xmlNode* common = childElement(font, "common");
  const xmlNode* pages = childElement(font, "pages");
  const xmlNode* chars = childElement(font, "chars");
  if (common == nullptr || !positiveNumber(attribute(common, "scaleW")) ||
      !positiveNumber(attribute(common, "scaleH")) || !positiveNumber(attribute(common, "lineHeight")))
    reason = "it has no <common> with a page size and a line height";
  else if (childElement(chars, "char") == nullptr)
    reason = "it has no glyphs";
  else if (childElement(pages, "page") == nullptr)
    reason = "it names no page picture";
  for (const xmlNode* page = pages != nullptr ? pages->children : nullptr; page != nullptr && reason.empty();
       page = page->next) {
    if (page->type != XML_ELEMENT_NODE) continue;
    const std::string file = attribute(page, "file");
    // Page names are relative to the font: "a.png" named in "/c/Fonts/a.fnt" is looked for as
    // "/c/Fonts/a.png".
    const std::string picture = std::filesystem::path(path).parent_path() / file;
    if (file.empty() || !isReadableFile(picture)) reason = "its page picture " + picture + " cannot be read";
  }
  // The nodes used above point into the document, so it is freed only after the last of them is
  // read.
  xmlFreeDoc(doc);
  return reason.empty();
}

// A widget layout, and the base layout it builds on, parse.
bool layoutIsWhole(const std::string& contentDir, const std::string& file, std::string& error, int depth = 0) {
  const std::string path = contentDir + file;
  std::error_code ec;
  if (!isReadableFile(path)) {
    error = "the layout " + path + (std::filesystem::exists(path, ec) ? " cannot be read" : " is missing");
    return false;
  }
  std::string reason;
  xmlDoc* doc = parseXML(path, "Widgets", reason);
  if (doc == nullptr) {
    error = "the layout " + path + " is broken: " + reason;
    return false;
  }
  // Copied out before the tree is freed; empty when the layout names no base, which ends the
  // chain.
  const std::string base = attribute(xmlDocGetRootElement(doc), "baseLayoutFile");
  xmlFreeDoc(doc);
  // Only a base inside the content folder is followed; the engine refuses any other itself.
  if (base.rfind("/Zelvo/", 0) != 0 || base.find("..") != std::string::npos || base == file || depth > 8)
    return true;
  // A layout that names itself has ended above. A longer circle, such as A on B on A, is ended by
  // the depth: the file read at depth 9, the tenth, is the last.
  return layoutIsWhole(contentDir, base, error, depth + 1);
}

}  // namespace

bool checkContent(const std::string& contentDir, std::string& error) {
  std::error_code ec;
  if (!std::filesystem::is_directory(contentDir + "/Zelvo", ec)) {
    error = "no content under " + contentDir + ": it has no Zelvo/ folder";
    return false;
  }
  for (const char* file : kRequiredStartupFiles) {
    const std::string path = contentDir + file;
    if (isReadableFile(path)) continue;
    error =
        "the start-up file " + path + (std::filesystem::exists(path, ec) ? " cannot be read" : " is missing");
    return false;
  }
  const std::string database = contentDir + kShippedDatabaseFile;
  // Shared by the checks below. It is still empty when fontIsWhole needs it so, because a check
  // that fails returns at once.
  std::string reason;
  if (!decodesAsShippedDatabase(database, reason)) {
    error = "the shipped database " + database + " cannot be decoded: " + reason;
    return false;
  }
  const std::string table = contentDir + kTextTableFile;
  if (!textTableIsWhole(table, reason)) {
    error = "the text table " + table + " is broken: " + reason;
    return false;
  }
  for (const char* file : kDefaultFontFiles) {
    const std::string path = contentDir + file;
    if (!isReadableFile(path)) {
      error = "the font file " + path + (std::filesystem::exists(path, ec) ? " cannot be read" : " is missing");
      return false;
    }
    if (!fontIsWhole(path, reason)) {
      error = "the font file " + path + " is broken: " + reason;
      return false;
    }
  }
  // For these two only the XML and the name of the root element are checked, not the entries.
  const struct {
    const char* file;
    const char* root;
    const char* what;
  } tables[] = {{kTextureSettingsFile, "TextureSettings", "texture settings"},
                {kSoundListFile, "SoundList", "sound list"}};
  for (const auto& table : tables) {
    const std::string path = contentDir + table.file;
    xmlDoc* doc = parseXML(path, table.root, reason);
    if (doc == nullptr) {
      error = std::string("the ") + table.what + " " + path + " is broken: " + reason;
      return false;
    }
    xmlFreeDoc(doc);
  }
  // layoutIsWhole writes the whole error line itself, because the broken file may be a base and
  // not the layout named here.
  for (const char* file : kFirstScreenLayouts)
    if (!layoutIsWhole(contentDir, file, error)) return false;
  return true;
}

bool openDataFolder(const std::string& dataDir, DataFolderLock& lock, std::string& error) {
  // The folder must exist before the lock is taken in it. The lock belongs to the caller and is
  // not released here when a later folder fails.
  if (!makeFolder(dataDir, error) || !lock.acquire(dataDir, error)) return false;
  // The first entry is the data folder itself: making it again changes nothing, but its write test
  // runs here, under the lock.
  for (const char* folder : kUserFolders)
    if (!makeFolder(dataDir + folder, error) || !canWriteTo(dataDir + folder, error)) return false;
  return true;
}

}  // namespace ZelvoPlatform
