/*
 * Turns raw bytes or files into PlistValue trees and back, as XML or binary property lists, and
 * converts JSON text both ways. A read picks the binary or the XML parser by looking at the bytes,
 * and the XML side walks the libxml tree recursively, filling each child in place inside its
 * parent. XML writing runs the same recursion in reverse, appending to one string that becomes the
 * output only when the whole tree succeeded. The recursions count depth against one shared limit.
 * A failed parse resets the output to null, so callers do not see a half-filled tree.
 */
#include "foundation/PropertyListSerialization.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <nlohmann/json.hpp>

#include "Utilities/Logger.h"
#include "foundation/BinaryPropertyList.h"
#include "foundation/Crypto.h"

namespace ZelvoPlatform {

namespace {

// The root is depth 0, so a value at depth 256 is accepted and one at 257 is not. Each level costs
// stack in the recursive functions, which is what the limit bounds.
const int kMaxDepth = 256;
// Checked before memory is reserved for a file; exactly 67108864 bytes still passes. Buffers given
// straight to readPropertyList are not measured against it.
const long kMaxFileBytes = 64L * 1024 * 1024;

// --- XML ------------------------------------------------------------------------------------------

std::string nodeText(xmlNode* node) {
  // libxml returns a fresh copy that the caller must free, so the text is copied into a
  // std::string first. An element without content yields an empty string.
  xmlChar* text = xmlNodeGetContent(node);
  std::string out = text ? reinterpret_cast<const char*>(text) : "";
  xmlFree(text);
  return out;
}

// The node type is tested first because text nodes carry a name too. The comparison is
// case-sensitive: <Dict> is not "dict".
bool isElement(xmlNode* node, const char* name) {
  return node->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

// Returns the node itself when it is already an element, so loops must pass child->next to
// advance. Whitespace text and comments between elements are skipped this way.
xmlNode* nextElement(xmlNode* node) {
  while (node && node->type != XML_ELEMENT_NODE) node = node->next;
  return node;
}

// "2011-04-05T10:30:00Z": seconds since 1970 in UTC.
bool parseIsoDate(const std::string& text, double& out) {
  int year, month, day, hour, minute, second;
  char zone = 0;
  // All seven conversions must succeed, the last being the zone letter: "2011-04-05T10:30:00"
  // gives only six and is refused.
  if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &year, &month, &day, &hour, &minute, &second,
                  &zone) != 7 ||
      zone != 'Z')
    return false;
  // Second 60 is let through for leap seconds and counts as the next minute's first second:
  // 23:59:60 gives the same result as 00:00:00 of the following day.
  if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60 || hour < 0 ||
      minute < 0 || second < 0)
    return false;
  // Days from the civil date, so that no time zone of the process plays a part.
  int y = year - (month <= 2 ? 1 : 0);
  // Integer division rounds towards zero, so a negative year is shifted by 399 to round down
  // instead. January of year 0 gives y = -1, era -1 and yoe 399, keeping yoe within 0 to 399.
  int era = (y >= 0 ? y : y - 399) / 400;
  int yoe = y - era * 400;
  // Months count from March, so mp is 0 for March and 11 for February, and a leap day comes last,
  // where it shifts no other month. April 5 gives mp 1 and doy 31 + 4 = 35.
  int mp = (month + 9) % 12;
  int doy = (153 * mp + 2) / 5 + day - 1;
  int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // For 2011-04-05, era is 5, yoe 11 and doe 4015 + 2 - 0 + 35 = 4052, so days is 730485 + 4052 -
  // 719468 = 15069. With 10:30:00 added, out becomes 1301999400.
  double days = static_cast<double>(era) * 146097 + doe - 719468;
  out = days * 86400 + hour * 3600 + minute * 60 + second;
  return true;
}

std::string formatIsoDate(double seconds) {
  // Rounds down, not towards zero, so times before 1970 land in the right second: -0.5 becomes
  // 1969-12-31T23:59:59Z. Fractions of a second are lost in the text form.
  time_t whole = static_cast<time_t>(std::floor(seconds));
  struct tm parts;
  if (!gmtime_r(&whole, &parts)) return "1970-01-01T00:00:00Z";
  char text[40];
  std::strftime(text, sizeof(text), "%Y-%m-%dT%H:%M:%SZ", &parts);
  return text;
}

bool readXmlValue(xmlNode* node, int depth, PlistValue& out, std::string& error);

bool readXmlDictionary(xmlNode* node, int depth, PlistValue& out, std::string& error) {
  // Makes out a dictionary before the loop, so that an empty <dict/> still yields a dictionary and
  // not null.
  PlistValue::Dictionary& dictionary = out.dictionary();
  for (xmlNode* child = nextElement(node->children); child; child = nextElement(child->next)) {
    if (!isElement(child, "key")) {
      error = "dictionary entry without a key";
      return false;
    }
    std::string key = nodeText(child);
    // Whatever element follows the key is taken as its value. Two keys in a row therefore fail in
    // readXmlValue as "unknown element <key>", while a key at the very end fails just below.
    xmlNode* valueNode = nextElement(child->next);
    if (!valueNode) {
      error = "key \"" + key + "\" without a value";
      return false;
    }
    if (!readXmlValue(valueNode, depth + 1, dictionary[key], error)) return false;
    // Steps over the value, so the loop goes on at the next key. Without this the value itself
    // would be checked as a key and refused.
    child = valueNode;
  }
  return true;
}

bool readXmlValue(xmlNode* node, int depth, PlistValue& out, std::string& error) {
  if (depth > kMaxDepth) {
    error = "nested too deeply";
    return false;
  }
  if (isElement(node, "dict")) return readXmlDictionary(node, depth, out, error);
  if (isElement(node, "array")) {
    PlistValue::Array& array = out.array();
    for (xmlNode* child = nextElement(node->children); child; child = nextElement(child->next)) {
      // The slot is added first and then filled in place, which saves copying nested trees. A
      // failure leaves it half built, and readPropertyList clears the result.
      array.emplace_back();
      if (!readXmlValue(child, depth + 1, array.back(), error)) return false;
    }
    return true;
  }
  if (isElement(node, "string")) {
    out = PlistValue(nodeText(node));
    return true;
  }
  if (isElement(node, "true") || isElement(node, "false")) {
    out = PlistValue(isElement(node, "true"));
    return true;
  }
  // The kinds from here on are parsed from their text, which is not trimmed here: an integer
  // written as " 12" is refused by parseDecimalInteger.
  std::string text = nodeText(node);
  if (isElement(node, "integer")) {
    int64_t value = 0;
    if (!PlistValue::parseDecimalInteger(text, value)) {
      error = "integer \"" + text + "\" is not a number";
      return false;
    }
    out = PlistValue(value);
    return true;
  }
  if (isElement(node, "real")) {
    double value = 0;
    if (!PlistValue::parseDecimal(text, value)) {
      error = "real \"" + text + "\" is not a number";
      return false;
    }
    out = PlistValue(value);
    return true;
  }
  if (isElement(node, "date")) {
    double seconds = 0;
    if (!parseIsoDate(text, seconds)) {
      error = "date \"" + text + "\" is not an ISO 8601 UTC time";
      return false;
    }
    out = PlistValue::date(seconds);
    return true;
  }
  if (isElement(node, "data")) {
    std::vector<uint8_t> bytes;
    if (!base64Decode(text, bytes)) {
      error = "data is not base64";
      return false;
    }
    out = PlistValue::data(std::move(bytes));
    return true;
  }
  error = std::string("unknown element <") + reinterpret_cast<const char*>(node->name) + ">";
  return false;
}

bool readXml(const uint8_t* data, size_t size, PlistValue& out, std::string& error) {
  // xmlReadMemory takes the length as an int, so a larger size would be cut by the cast below.
  if (size > static_cast<size_t>(INT32_MAX)) {
    error = "too large";
    return false;
  }
  // No network, no external entities: the document is all there is.
  xmlDoc* document = xmlReadMemory(reinterpret_cast<const char*>(data), static_cast<int>(size), "plist.xml",
                                   nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (!document) {
    error = "not a well-formed XML document";
    return false;
  }
  xmlNode* root = xmlDocGetRootElement(document);
  // The <plist> wrapper is optional: a bare <dict> root is read as the value itself. Inside the
  // wrapper only the first element is read.
  xmlNode* valueNode = root && isElement(root, "plist") ? nextElement(root->children) : root;
  bool ok = false;
  if (!valueNode)
    error = "no value in the property list";
  else
    ok = readXmlValue(valueNode, 0, out, error);
  // The tree can go now because the values hold their own copies of its text; error was built from
  // copies as well.
  xmlFreeDoc(document);
  return ok;
}

// XML 1.0 carries no control characters but tab and line breaks: such text fails the write
// instead of making a document no reader takes.
bool escapeXml(const std::string& text, std::string& out, std::string& error) {
  for (char c : text) {
    // The cast matters where char is signed: bytes of 0x80 and above would be negative, and all
    // non-ASCII UTF-8 text would be refused as control characters.
    if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r') {
      error = "text holds a control character XML cannot carry";
      return false;
    }
    switch (c) {
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '&':
        out += "&amp;";
        break;
      default:
        out += c;
    }
  }
  return true;
}

bool writeXmlValue(const PlistValue& value, int depth, std::string& out, std::string& error) {
  if (depth > kMaxDepth) {
    error = "nested too deeply";
    return false;
  }
  // One tab per level; containers use it again for their closing tag. Text is appended as it goes,
  // so after a failure out holds an unfinished document that the caller must drop.
  std::string indent(static_cast<size_t>(depth), '\t');
  out += indent;
  char number[40];
  switch (value.type()) {
    case PlistValue::PV_Bool:
      out += value.asBool() ? "<true/>\n" : "<false/>\n";
      return true;
    case PlistValue::PV_Integer:
      std::snprintf(number, sizeof(number), "%lld", static_cast<long long>(value.asInteger()));
      out += std::string("<integer>") + number + "</integer>\n";
      return true;
    case PlistValue::PV_Real:
      if (!std::isfinite(value.asReal())) {
        error = "XML has no form for an infinite or undefined real";
        return false;
      }
      // Seventeen significant digits are enough to read the same double back: 0.1 is written as
      // 0.10000000000000001. A whole value such as 2.0 becomes "2" and stays a real through its
      // element.
      std::snprintf(number, sizeof(number), "%.17g", value.asReal());
      out += std::string("<real>") + number + "</real>\n";
      return true;
    case PlistValue::PV_Date:
      out += "<date>" + formatIsoDate(value.asReal()) + "</date>\n";
      return true;
    case PlistValue::PV_String:
      out += "<string>";
      if (!escapeXml(value.asString(), out, error)) return false;
      out += "</string>\n";
      return true;
    case PlistValue::PV_Data:
      out += "<data>" + base64Encode(value.asData().data(), value.asData().size()) + "</data>\n";
      return true;
    case PlistValue::PV_Array:
      out += "<array>\n";
      for (const PlistValue& item : value.asArray())
        if (!writeXmlValue(item, depth + 1, out, error)) return false;
      out += indent + "</array>\n";
      return true;
    case PlistValue::PV_Dictionary:
      out += "<dict>\n";
      for (const auto& entry : value.asDictionary()) {
        // The key needs the extra tab written here, while the value gets its own from the call
        // with depth + 1.
        out += indent + "\t<key>";
        if (!escapeXml(entry.first, out, error)) return false;
        out += "</key>\n";
        if (!writeXmlValue(entry.second, depth + 1, out, error)) return false;
      }
      out += indent + "</dict>\n";
      return true;
    case PlistValue::PV_Null:
    case PlistValue::PV_Object:
      break;
  }
  error = value.isNull() ? "null has no property-list form" : "objects are never serialised";
  return false;
}

// --- JSON -----------------------------------------------------------------------------------------

bool fromJson(const nlohmann::json& json, int depth, PlistValue& out, std::string& error) {
  if (depth > kMaxDepth) {
    error = "nested too deeply";
    return false;
  }
  switch (json.type()) {
    case nlohmann::json::value_t::null:
    case nlohmann::json::value_t::discarded:
      out = PlistValue();
      return true;
    case nlohmann::json::value_t::boolean:
      out = PlistValue(json.get<bool>());
      return true;
    case nlohmann::json::value_t::number_integer:
      out = PlistValue(json.get<int64_t>());
      return true;
    case nlohmann::json::value_t::number_unsigned: {
      // The JSON library stores non-negative whole numbers as unsigned, so a plain 5 comes through
      // here. Values above INT64_MAX, such as 9223372036854775808, become reals and may lose low
      // digits.
      uint64_t value = json.get<uint64_t>();
      out = value <= static_cast<uint64_t>(INT64_MAX) ? PlistValue(static_cast<int64_t>(value))
                                                      : PlistValue(static_cast<double>(value));
      return true;
    }
    case nlohmann::json::value_t::number_float:
      out = PlistValue(json.get<double>());
      return true;
    case nlohmann::json::value_t::string:
      out = PlistValue(json.get<std::string>());
      return true;
    case nlohmann::json::value_t::binary:
      out = PlistValue::data(json.get_binary());
      return true;
    case nlohmann::json::value_t::array: {
      PlistValue::Array& array = out.array();
      // Sized before the loop, so references to the elements stay valid while the recursion fills
      // them.
      array.resize(json.size());
      for (size_t i = 0; i < json.size(); ++i)
        if (!fromJson(json[i], depth + 1, array[i], error)) return false;
      return true;
    }
    case nlohmann::json::value_t::object: {
      PlistValue::Dictionary& dictionary = out.dictionary();
      for (auto it = json.begin(); it != json.end(); ++it)
        if (!fromJson(it.value(), depth + 1, dictionary[it.key()], error)) return false;
      return true;
    }
  }
  return false;
}

nlohmann::json toJson(const PlistValue& value, int depth) {
  // There is no error channel here, so anything nested below the limit is replaced by null and the
  // rest is still written.
  if (depth > kMaxDepth) return nullptr;
  switch (value.type()) {
    case PlistValue::PV_Bool:
      return value.asBool();
    case PlistValue::PV_Integer:
      return value.asInteger();
    case PlistValue::PV_Real:
    case PlistValue::PV_Date:
      // A date becomes a bare number, so reading the JSON back gives a number and not a date. The
      // library writes infinite and undefined reals as null.
      return value.asReal();
    case PlistValue::PV_String:
      return value.asString();
    case PlistValue::PV_Data:
      return base64Encode(value.asData().data(), value.asData().size());
    case PlistValue::PV_Array: {
      nlohmann::json array = nlohmann::json::array();
      for (const PlistValue& item : value.asArray()) array.push_back(toJson(item, depth + 1));
      return array;
    }
    case PlistValue::PV_Dictionary: {
      nlohmann::json object = nlohmann::json::object();
      for (const auto& entry : value.asDictionary()) object[entry.first] = toJson(entry.second, depth + 1);
      return object;
    }
    case PlistValue::PV_Null:
    case PlistValue::PV_Object:
      break;
  }
  return nullptr;
}

bool readWholeFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    error = "cannot open " + path;
    return false;
  }
  bool ok = std::fseek(file, 0, SEEK_END) == 0;
  long size = ok ? std::ftell(file) : -1;
  // The chain stops at the first failure, and the size limit is tested before the buffer grows. An
  // empty file passes and gives zero bytes.
  ok = ok && size >= 0 && size <= kMaxFileBytes && std::fseek(file, 0, SEEK_SET) == 0;
  if (ok) {
    bytes.resize(static_cast<size_t>(size));
    ok = std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
  }
  std::fclose(file);
  if (!ok) error = "cannot read " + path;
  return ok;
}

}  // namespace

bool readPropertyList(const uint8_t* data, size_t size, PlistValue& out, std::string& error) {
  // Cleared up front so that nothing of the caller's earlier value mixes with the new one, since
  // the readers fill existing containers in place.
  out = PlistValue();
  bool ok = isBinaryPropertyList(data, size) ? readBinaryPropertyList(data, size, kMaxDepth, out, error)
                                             : readXml(data, size, out, error);
  if (!ok) out = PlistValue();
  return ok;
}

bool writePropertyList(const PlistValue& value, PlistFormat format, std::vector<uint8_t>& out,
                       std::string& error) {
  out.clear();
  if (format == PF_Binary) return writeBinaryPropertyList(value, kMaxDepth, out, error);
  std::string text =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<plist version=\"1.0\">\n";
  // out was cleared above and is filled only after this succeeds, so a failed XML write leaves it
  // empty.
  if (!writeXmlValue(value, 0, text, error)) return false;
  text += "</plist>\n";
  out.assign(text.begin(), text.end());
  return true;
}

bool readPropertyListFile(const std::string& path, PlistValue& out, std::string& error) {
  std::vector<uint8_t> bytes;
  if (!readWholeFile(path, bytes, error)) return false;
  if (readPropertyList(bytes.data(), bytes.size(), out, error)) return true;
  // readWholeFile already names the path in its errors; only the parser's reasons need it put in
  // front.
  error = path + ": " + error;
  return false;
}

bool writePropertyListFile(const std::string& path, const PlistValue& value, PlistFormat format,
                           std::string& error) {
  std::vector<uint8_t> bytes;
  // The value is serialised before a file is opened, so one that has no property-list form leaves
  // the disk untouched.
  if (!writePropertyList(value, format, bytes, error)) return false;
  std::string temporary = path + ".writing";
  FILE* file = std::fopen(temporary.c_str(), "wb");
  if (!file) {
    error = "cannot write " + temporary;
    return false;
  }
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // The call stands before "&& ok" so that it runs even after an earlier failure; for fclose
  // below, this is what releases the handle. Buffered write errors may show up only in these two
  // steps, hence the rename waits for both.
  ok = std::fflush(file) == 0 && ok;
  ok = std::fclose(file) == 0 && ok;
  if (ok) ok = std::rename(temporary.c_str(), path.c_str()) == 0;
  if (!ok) {
    std::remove(temporary.c_str());
    error = "cannot write " + path;
    Orvane::Logger::printf("PropertyList", Orvane::Logger::ERROR, "%s\n", error.c_str());
  }
  return ok;
}

bool readJSON(const std::string& text, PlistValue& out, std::string& error) {
  out = PlistValue();
  // With exceptions switched off, bad text comes back as a discarded value instead of a throw.
  nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded()) {
    error = "not valid JSON";
    return false;
  }
  if (fromJson(json, 0, out, error)) return true;
  out = PlistValue();
  return false;
}

std::string writeJSON(const PlistValue& value) {
  // Text that is not UTF-8 is replaced, never thrown about.
  return toJson(value, 0).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace ZelvoPlatform
