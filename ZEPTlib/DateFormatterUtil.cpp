/*
 * Splits a date pattern once into a list of letter fields and literal texts, then walks that list
 * either to read a date or to write one. Reading moves a single position through the text, and
 * each helper advances it past what it took; the fields collect in a broken-down time that is
 * turned into seconds at the end. Split patterns are kept in a table by pattern text, guarded by
 * one mutex that also covers their use.
 */
#include "DateFormatterUtil.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>

#include <strings.h>

namespace {

// Indexed by tm_mon, 0 for January. The names do not follow the device's language, which dates in
// HTTP headers rely on.
const char* const kShortMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const kLongMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};
// Indexed by tm_wday, so Sunday has to come first.
const char* const kShortDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const kLongDays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                 "Thursday", "Friday", "Saturday"};

// The zone names RFC 822 dates carry, with their offsets in minutes.
struct NamedZone {
  const char* name;
  int minutes;
};
const NamedZone kNamedZones[] = {{"GMT", 0},       {"UTC", 0},       {"UT", 0},        {"Z", 0},
                                 {"EST", -5 * 60}, {"EDT", -4 * 60}, {"CST", -6 * 60}, {"CDT", -5 * 60},
                                 {"MST", -7 * 60}, {"MDT", -6 * 60}, {"PST", -8 * 60}, {"PDT", -7 * 60}};

// The fields that are a plain number of the broken-down time, with their ranges.
struct NumberField {
  // One table serves both directions: parse checks the range and stores through the member
  // pointer, and format reads through the same pointer.
  char letter;
  int low;
  int high;
  int tm::*member;
};
// Seconds go up to 60 to admit a leap second.
const NumberField kNumberFields[] = {{'d', 1, 31, &tm::tm_mday},
                                     {'H', 0, 23, &tm::tm_hour},
                                     {'m', 0, 59, &tm::tm_min},
                                     {'s', 0, 60, &tm::tm_sec}};

const NumberField* numberField(char letter) {
  for (const NumberField& field : kNumberFields)
    if (field.letter == letter) return &field;
  return nullptr;
}

// Letters outside this set are not fields; they become literal text that must appear in the date
// as they stand.
bool isFieldLetter(char c) {
  return strchr("yMdHmsEzZ", c) != nullptr;
}

// The longest name of the table that starts the text, case ignored; its index or -1.
int matchName(const std::string& text, size_t& at, const char* const* names, int count) {
  // Advances the position by the length of the match, or by nothing when no name fits. The
  // position must not lie beyond the end of the text, because the remaining length is an unsigned
  // difference.
  int best = -1;
  size_t bestLength = 0;
  for (int i = 0; i < count; ++i) {
    const size_t length = strlen(names[i]);
    if (length > bestLength && text.size() - at >= length &&
        strncasecmp(text.c_str() + at, names[i], length) == 0) {
      best = i;
      bestLength = length;
    }
  }
  at += bestLength;
  return best;
}

// Stops at the digit limit even when more digits follow, which lets "yyyyMMdd" split "20240131"
// into 2024, 01 and 31. Fewer digits are accepted, but at least one is needed; signs and spaces
// are not skipped.
bool readNumber(const std::string& text, size_t& at, size_t maxDigits, int& value) {
  size_t digits = 0;
  value = 0;
  while (at < text.size() && digits < maxDigits && isdigit(static_cast<unsigned char>(text[at]))) {
    value = value * 10 + (text[at++] - '0');
    ++digits;
  }
  return digits > 0;
}

// "+hh", "+hhmm" or "+hh:mm".
bool readOffset(const std::string& text, size_t& at, int& minutes) {
  if (at >= text.size() || (text[at] != '+' && text[at] != '-')) return false;
  const int sign = text[at++] == '-' ? -1 : 1;
  int hours = 0;
  int mins = 0;
  const size_t start = at;
  if (!readNumber(text, at, 2, hours)) return false;
  // Minutes are looked for only after two hour digits, and they are optional: "+0530" and "+05:30"
  // give 330, "+05" gives 300.
  if (at - start == 2) {
    if (at < text.size() && text[at] == ':') ++at;
    readNumber(text, at, 2, mins);
  }
  if (hours > 23 || mins > 59) return false;
  // The sign applies to the whole offset, so "-03:30" is -210 and not -180 plus 30.
  minutes = sign * (hours * 60 + mins);
  return true;
}

// Takes a bare offset, a name from the table in exactly its upper-case form, or a name followed by
// an offset. "GMT+02:00" gives 0 + 120 minutes.
bool readZone(const std::string& text, size_t& at, int& minutes) {
  if (readOffset(text, at, minutes)) return true;
  for (const NamedZone& zone : kNamedZones) {
    const size_t length = strlen(zone.name);
    // "UTC" comes before "UT" in the table, so the longer name wins.
    if (text.compare(at, length, zone.name) != 0) continue;
    at += length;
    int extra = 0;
    minutes = zone.minutes + (readOffset(text, at, extra) ? extra : 0);
    return true;
  }
  return false;
}

}  // namespace

// "dd MMM" becomes a field d of count 2, the literal " " and a field M of count 3. The count later
// decides between digits, short names and long names.
DateFormatterUtil::Formatter::Formatter(const std::string& format) {
  for (size_t at = 0; at < format.size();) {
    Field field;
    const char c = format[at];
    if (isFieldLetter(c)) {
      field.letter = c;
      while (at < format.size() && format[at] == c) {
        ++field.count;
        ++at;
      }
    } else if (c == '\'') {
      // Quoted text; two quotes are one quote.
      ++at;
      if (at < format.size() && format[at] == '\'') {
        field.literal = "'";
        ++at;
      } else {
        while (at < format.size() && format[at] != '\'') field.literal += format[at++];
        // Steps over the closing quote; a pattern that ends inside a quote takes the rest as
        // literal text.
        if (at < format.size()) ++at;
      }
    } else {
      field.literal = std::string(1, c);
      ++at;
    }
    // Neighbouring literal pieces are joined, so parse compares them in one step.
    if (field.letter == 0 && !mFields.empty() && mFields.back().letter == 0)
      mFields.back().literal += field.literal;
    else
      mFields.push_back(field);
  }
}

// The result is written only on success. Fields the pattern lacks keep their starting values: 1
// January 1970, midnight.
bool DateFormatterUtil::Formatter::parse(const std::string& text, double& secondsSince1970) const {
  struct tm parts = {};
  parts.tm_mday = 1;
  parts.tm_year = 70;
  bool hasZone = false;
  int zoneMinutes = 0;
  size_t at = 0;
  for (const Field& field : mFields) {
    int value = 0;
    switch (field.letter) {
      case 0:
        if (text.compare(at, field.literal.size(), field.literal) != 0) return false;
        at += field.literal.size();
        continue;
      case 'y':
        if (!readNumber(text, at, field.count == 2 ? 2 : 4, value)) return false;
        // Two-digit years below 70 belong to the 2000s: "69" is 2069 and "70" is 1970. tm_year
        // counts from 1900, hence the subtraction.
        parts.tm_year = (field.count == 2 ? value + (value < 70 ? 2000 : 1900) : value) - 1900;
        continue;
      case 'M':
        if (field.count >= 3) {
          // matchName gives -1 when nothing fits, which becomes 0 here and is refused by the range
          // check below.
          value = matchName(text, at, field.count == 3 ? kShortMonths : kLongMonths, 12) + 1;
        } else if (!readNumber(text, at, 2, value)) {
          return false;
        }
        if (value < 1 || value > 12) return false;
        parts.tm_mon = value - 1;
        continue;
      case 'd':
      case 'H':
      case 'm':
      case 's': {
        const NumberField* number = numberField(field.letter);
        if (!readNumber(text, at, 2, value) || value < number->low || value > number->high) return false;
        parts.*(number->member) = value;
        continue;
      }
      case 'E':
        // The weekday follows from the date; it is only read past.
        if (matchName(text, at, field.count >= 4 ? kLongDays : kShortDays, 7) < 0) return false;
        continue;
      default:
        if (!readZone(text, at, zoneMinutes)) return false;
        hasZone = true;
        continue;
    }
  }
  // Text left over after the last field makes the whole date invalid, not just its tail.
  if (at != text.size()) return false;
  if (hasZone) {
    // timegm reads the fields as UTC, so an offset east of it is taken away: 12:00 with +0200 is
    // 10:00 UTC. The device's own time zone plays no part on this path.
    secondsSince1970 = static_cast<double>(timegm(&parts)) - zoneMinutes * 60.0;
    return true;
  }
  // Lets mktime work out whether daylight saving time applies on that date; the zero from the
  // initialiser would state that it does not.
  parts.tm_isdst = -1;
  const time_t local = mktime(&parts);
  if (local == static_cast<time_t>(-1)) return false;
  secondsSince1970 = static_cast<double>(local);
  return true;
}

std::string DateFormatterUtil::Formatter::format(double secondsSince1970) const {
  // Rounds down rather than towards zero, so half a second before 1970 falls in second -1 and not
  // in second 0.
  const time_t seconds = static_cast<time_t>(std::floor(secondsSince1970));
  struct tm parts = {};
  localtime_r(&seconds, &parts);
  std::string text;
  char number[48];
  for (const Field& field : mFields) {
    const int width = field.count;
    switch (field.letter) {
      case 0:
        text += field.literal;
        continue;
      case 'y':
        // A width of 2 keeps the last two digits (2024 gives "24"); other widths print the full
        // year, padded with zeros up to the width.
        snprintf(number, sizeof number, "%0*d", width == 2 ? 2 : width,
                 width == 2 ? (parts.tm_year + 1900) % 100 : parts.tm_year + 1900);
        break;
      case 'M':
        if (width >= 3) {
          text += (width == 3 ? kShortMonths : kLongMonths)[parts.tm_mon];
          continue;
        }
        snprintf(number, sizeof number, "%0*d", width, parts.tm_mon + 1);
        break;
      case 'd':
      case 'H':
      case 'm':
      case 's':
        snprintf(number, sizeof number, "%0*d", width, parts.*(numberField(field.letter)->member));
        break;
      case 'E':
        text += (width >= 4 ? kLongDays : kShortDays)[parts.tm_wday];
        continue;
      case 'z':
        text += parts.tm_zone ? parts.tm_zone : "GMT";
        continue;
      default: {
        const long minutes = parts.tm_gmtoff / 60;
        // The sign is printed apart from the digits: an offset of -12600 seconds is -210 minutes
        // and gives "-0330".
        snprintf(number, sizeof number, "%c%02ld%02ld", minutes < 0 ? '-' : '+', std::labs(minutes) / 60,
                 std::labs(minutes) % 60);
        break;
      }
    }
    text += number;
  }
  return text;
}

DateFormatterUtil* DateFormatterUtil::sharedFormatter() {
  // A function-local static is made once even when two threads ask first at the same time.
  static DateFormatterUtil shared;
  return &shared;
}

// The pointer stays valid after the lock is released: entries are never removed, and the table
// holds pointers, so its growth does not move a formatter.
const DateFormatterUtil::Formatter* DateFormatterUtil::formatterForFormat(const std::string& format) {
  std::lock_guard<std::mutex> lock(mMutex);
  std::unique_ptr<Formatter>& formatter = mFormatters[format];
  if (!formatter) formatter.reset(new Formatter(format));
  return formatter.get();
}

bool DateFormatterUtil::dateFromString(const std::string& text, const std::string& format,
                                       double& secondsSince1970) {
  // The lookup takes and releases the mutex by itself. It has to finish before the lock below,
  // because a std::mutex must not be locked twice by one thread.
  const Formatter* formatter = formatterForFormat(format);
  std::lock_guard<std::mutex> lock(mMutex);
  return formatter->parse(text, secondsSince1970);
}

std::string DateFormatterUtil::stringFromDate(double secondsSince1970, const std::string& format) {
  const Formatter* formatter = formatterForFormat(format);
  std::lock_guard<std::mutex> lock(mMutex);
  return formatter->format(secondsSince1970);
}
