// FileKeyValueStore: our stand-in for the phone's cloud key-value store, kept in one file. Every
// instance over the same file stands for one device on the same account: synchronize writes
// this instance's changes into the file (the last writer of a key wins) and takes in what the
// others wrote; poll, called by the shell on the main thread, reports their changes to the
// observer. The file is replaced whole and atomically, so a crash leaves the old or the new one.
#pragma once

#include <sys/types.h>

#include <ctime>
#include <map>
#include <set>
#include <string>

#include "player/CloudKeyValueStore.h"

namespace ZelvoPlatform {

class FileKeyValueStore : public Zelvo::CloudKeyValueStore {
public:
  typedef std::map<std::string, std::string> Values;

  explicit FileKeyValueStore(const std::string& path);

  bool storeClassExists() const override { return true; }
  // The folder that holds the file exists.
  bool hasDefaultStore() const override;
  bool stringForKey(const std::string& key, std::string& value) const override;
  void setStringForKey(const std::string& value, const std::string& key) override;
  bool synchronize() override;
  void addChangeObserver(Orvane::SharedPtr<Orvane::Callback> observer) override;
  void removeChangeObserver() override;

  // Takes in what other instances wrote since the last look and tells the observer once.
  void poll();

  // The file: "ZKV 1\n", then per entry "<key bytes> <value bytes>\n<key><value>\n".
  static std::string encode(const Values& values);
  // False for anything but a whole, well-formed file within the caps (1 MiB, 1024 entries, keys of
  // 256 bytes); values is then left empty.
  static bool decode(const std::string& bytes, Values& values);

private:
  struct Stamp {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified = {0, 0};
    bool operator==(const Stamp& other) const;
  };

  Stamp currentStamp() const;
  bool readFile(Values& values) const;
  bool writeFile(const Values& values) const;
  void takeIn(const Values& stored);

  std::string mPath;
  Values mValues;
  std::set<std::string> mUnsaved;  // set here and not yet in the file
  Stamp mSeen;                     // the file as last read or written
  bool mChangePending = false;
  Orvane::SharedPtr<Orvane::Callback> mObserver;
};

}  // namespace ZelvoPlatform
