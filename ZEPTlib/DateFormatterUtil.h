// Dates to and from text by a pattern of the platform's date-format letters ("EEE, dd MMM yyyy
// HH:mm:ss zzz"): one process-wide table of formatters made on first use of a pattern. Used from
// the transfer workers too, so the table and every use of a formatter are serialised.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class DateFormatterUtil {
public:
  // One pattern, split into fields and literal text. Month and day names are English, zones
  // without a zone field are the process's local time zone.
  class Formatter {
  public:
    explicit Formatter(const std::string& format);
    bool parse(const std::string& text, double& secondsSince1970) const;
    std::string format(double secondsSince1970) const;

  private:
    struct Field {
      char letter = 0;  // 0: literal text
      int count = 0;
      std::string literal;
    };
    std::vector<Field> mFields;
  };

  // Created once, even when first asked from two threads at once.
  static DateFormatterUtil* sharedFormatter();

  const Formatter* formatterForFormat(const std::string& format);
  // False when the text does not follow the pattern.
  bool dateFromString(const std::string& text, const std::string& format, double& secondsSince1970);
  std::string stringFromDate(double secondsSince1970, const std::string& format);

private:
  DateFormatterUtil() = default;

  std::mutex mMutex;
  std::map<std::string, std::unique_ptr<Formatter>> mFormatters;
};
