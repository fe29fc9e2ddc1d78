/*
 * Converts between the bytes of a binary property list and a PlistValue tree. Reader starts at the
 * trailer in the last 32 bytes, which leads to the offset table, and follows object numbers from
 * the top object down. Writer first numbers the whole tree and then emits objects, offset table
 * and trailer, because the width of a reference depends on how many objects there are. Both stop
 * at maxDepth, and a failure puts its reason in the caller's error string and returns false up
 * through the recursion.
 */
#include "foundation/BinaryPropertyList.h"

#include <cstring>

namespace ZelvoPlatform {

namespace {

const char kMagic[] = "bplist00";
// Leaves out the terminating null that kMagic carries as a string literal.
const size_t kMagicSize = 8;
const size_t kTrailerSize = 32;
// Seconds from 1970 to the binary form's epoch, 2001-01-01.
const double kEpochOffset = 978307200.0;
// Shared objects may be referenced many times; this many values at most come out of one list.
const size_t kMaxValues = 1 << 20;

// The bytes 01 02 give 258. The width may be at most 8, and callers check the bounds beforehand.
uint64_t readBigEndian(const uint8_t* bytes, size_t width) {
  uint64_t value = 0;
  for (size_t i = 0; i < width; ++i) value = (value << 8) | bytes[i];
  return value;
}

void appendBigEndian(std::vector<uint8_t>& out, uint64_t value, size_t width) {
  // Counts down without going below zero in an unsigned index: width 2 writes the bytes for i = 1
  // and then i = 0.
  for (size_t i = width; i-- > 0;) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// The smallest of 1, 2, 4 or 8 bytes that holds maximum: 255 takes 1, 256 takes 2 and 65536 takes
// 4. Integer objects can express only such powers of two.
size_t widthFor(uint64_t maximum) {
  if (maximum < (1u << 8)) return 1;
  if (maximum < (1u << 16)) return 2;
  if (maximum < (1ull << 32)) return 4;
  return 8;
}

// UTF-16BE to UTF-8; unpaired surrogates become U+FFFD.
std::string utf16ToUtf8(const uint8_t* bytes, size_t units) {
  std::string out;
  out.reserve(units);
  for (size_t i = 0; i < units; ++i) {
    uint32_t code = readBigEndian(bytes + 2 * i, 2);
    if (code >= 0xD800 && code <= 0xDBFF && i + 1 < units) {
      uint32_t low = readBigEndian(bytes + 2 * (i + 1), 2);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        // Each half carries 10 bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        // When the second unit is no low surrogate it is not skipped, and the next round decodes
        // it by itself.
        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        ++i;
      }
    }
    if (code >= 0xD800 && code <= 0xDFFF) code = 0xFFFD;
    // The lead byte tells the length and each further byte carries 6 bits: U+00E9 becomes C3 A9.
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      out += static_cast<char>(0xE0 | (code >> 12));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (code >> 18));
      out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }
  return out;
}

// UTF-8 to UTF-16 code units; a malformed sequence becomes U+FFFD.
std::vector<uint16_t> utf8ToUtf16(const std::string& text) {
  std::vector<uint16_t> out;
  size_t i = 0;
  while (i < text.size()) {
    uint8_t lead = static_cast<uint8_t>(text[i]);
    // The number of bytes that follow, taken from the lead byte's high bits. 4 marks a byte that
    // cannot begin a sequence, such as a stray 0x80.
    size_t extra = lead < 0x80 ? 0 : (lead >> 5) == 6 ? 1 : (lead >> 4) == 14 ? 2 : (lead >> 3) == 30 ? 3 : 4;
    uint32_t code = extra == 0 ? lead : extra == 1 ? lead & 0x1F : extra == 2 ? lead & 0x0F : lead & 0x07;
    bool valid = extra < 4 && i + extra < text.size();
    for (size_t k = 1; valid && k <= extra; ++k) {
      uint8_t next = static_cast<uint8_t>(text[i + k]);
      if ((next & 0xC0) != 0x80) valid = false;
      code = (code << 6) | (next & 0x3F);
    }
    // Refuses overlong forms, surrogates and values past U+10FFFF. C0 AF, for instance, decodes to
    // 0x2F, which one byte would hold.
    if (valid && ((extra == 1 && code < 0x80) || (extra == 2 && code < 0x800) ||
                  (extra == 3 && code < 0x10000) || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)))
      valid = false;
    if (!valid) {
      out.push_back(0xFFFD);
      // Only one byte is skipped, so a valid character right after a broken lead byte survives. A
      // text ending in E2 82 gives two U+FFFD.
      ++i;
      continue;
    }
    if (code >= 0x10000) {
      // The reverse of the pairing above: 0x1F600 leaves 0xF600, which splits into D83D and DE00.
      code -= 0x10000;
      out.push_back(static_cast<uint16_t>(0xD800 + (code >> 10)));
      out.push_back(static_cast<uint16_t>(0xDC00 + (code & 0x3FF)));
    } else {
      out.push_back(static_cast<uint16_t>(code));
    }
    i += extra + 1;
  }
  return out;
}

// Reads one list per instance. It borrows the data and the error string, so both must outlive it.
// Object contents are bounded by the offset table's start, not by the end of the data.
class Reader {
public:
  Reader(const uint8_t* data, size_t size, int maxDepth, std::string& error)
      : mData(data), mSize(size), mMaxDepth(maxDepth), mError(error) {}

  bool read(PlistValue& out) {
    // At least 40 bytes, which keeps the subtraction below from wrapping. The magic is left to
    // isBinaryPropertyList.
    if (mSize < kMagicSize + kTrailerSize) return fail("too short for a binary property list");
    const uint8_t* trailer = mData + mSize - kTrailerSize;
    // The trailer's first six bytes are not used. Then come the two widths, one byte each, and
    // three 8-byte numbers: object count, top object and table offset.
    mOffsetWidth = trailer[6];
    mRefWidth = trailer[7];
    mObjectCount = readBigEndian(trailer + 8, 8);
    uint64_t top = readBigEndian(trailer + 16, 8);
    mTableOffset = readBigEndian(trailer + 24, 8);
    uint64_t objectsEnd = mSize - kTrailerSize;
    if (mOffsetWidth < 1 || mOffsetWidth > 8 || mRefWidth < 1 || mRefWidth > 8)
      return fail("bad trailer widths");
    if (mObjectCount == 0 || top >= mObjectCount) return fail("bad object count or top object");
    // Dividing avoids the overflow that a huge count times the width could cause. With objects
    // ending at 68, the table at 60 and width 1, at most 8 objects pass. This also bounds the
    // allocation below by the size of the data.
    if (mTableOffset < kMagicSize || mTableOffset > objectsEnd ||
        mObjectCount > (objectsEnd - mTableOffset) / mOffsetWidth)
      return fail("offset table outside the data");
    mInProgress.assign(static_cast<size_t>(mObjectCount), false);
    return readObject(top, 0, out);
  }

private:
  bool fail(const char* reason) {
    mError = reason;
    return false;
  }

  // Where an object starts; offsets must lie among the objects, before the offset table.
  bool objectOffset(uint64_t index, uint64_t& offset) {
    if (index >= mObjectCount) return fail("object reference out of range");
    offset = readBigEndian(mData + mTableOffset + index * mOffsetWidth, mOffsetWidth);
    if (offset < kMagicSize || offset >= mTableOffset) return fail("object offset outside the data");
    return true;
  }

  // Tells whether length bytes from offset end before the table, without an addition that could
  // wrap. The length is tested first to keep the subtraction from wrapping. With the table at 100,
  // offset 90 allows 10 bytes but not 11.
  bool have(uint64_t offset, uint64_t length) {
    return length <= mTableOffset && offset <= mTableOffset - length;
  }

  // The count in the marker's low nibble, or an integer object after it when the nibble is 15.
  bool readCount(uint64_t& offset, uint8_t marker, uint64_t& count) {
    count = marker & 0x0F;
    ++offset;
    if (count != 0x0F) return true;
    if (!have(offset, 1)) return fail("truncated count");
    uint8_t intMarker = mData[offset];
    if ((intMarker & 0xF0) != 0x10 || (intMarker & 0x0F) > 3) return fail("bad count");
    size_t width = size_t(1) << (intMarker & 0x0F);
    if (!have(offset + 1, width)) return fail("truncated count");
    count = readBigEndian(mData + offset + 1, width);
    offset += 1 + width;
    return true;
  }

  uint64_t readRef(uint64_t offset, uint64_t index) {
    return readBigEndian(mData + offset + index * mRefWidth, mRefWidth);
  }

  bool readObject(uint64_t index, int depth, PlistValue& out) {
    if (depth > mMaxDepth) return fail("nested too deeply");
    // Counts values produced, not distinct objects: small lists whose arrays share children
    // repeatedly can expand enormously.
    if (++mValues > kMaxValues) return fail("too many values");
    uint64_t offset = 0;
    if (!objectOffset(index, offset)) return false;
    // Marks only the objects on the path from the top to here. An object shared by siblings is
    // therefore read again without complaint, while one reached from inside itself is refused.
    if (mInProgress[index]) return fail("an object contains itself");
    mInProgress[index] = true;
    bool ok = readAt(offset, depth, out);
    mInProgress[index] = false;
    return ok;
  }

  // The marker's high nibble gives the kind and the low nibble its size or variant. The caller has
  // checked that the marker byte itself lies among the objects.
  bool readAt(uint64_t offset, int depth, PlistValue& out) {
    uint8_t marker = mData[offset];
    uint8_t low = marker & 0x0F;
    switch (marker >> 4) {
      case 0x0:
        if (marker == 0x00) {
          out = PlistValue();
          return true;
        }
        if (marker == 0x08 || marker == 0x09) {
          out = PlistValue(marker == 0x09);
          return true;
        }
        return fail("unknown marker");
      case 0x1: {
        if (low > 3) return fail("integer wider than 8 bytes");
        size_t width = size_t(1) << low;
        if (!have(offset + 1, width)) return fail("truncated integer");
        // Widths below 8 are zero-extended and so unsigned: a single FF is 255, while eight of
        // them are -1.
        out = PlistValue(static_cast<int64_t>(readBigEndian(mData + offset + 1, width)));
        return true;
      }
      case 0x2:
      case 0x3:
        return readReal(offset, marker, out);
      case 0x4:
      case 0x5:
      case 0x6:
        return readBytes(offset, marker, out);
      case 0x8: {
        // Archive identifiers, as the usual converters show them.
        size_t width = static_cast<size_t>(low) + 1;
        if (width > 8 || !have(offset + 1, width)) return fail("truncated identifier");
        PlistValue::Dictionary uid;
        uid["CF$UID"] = PlistValue(static_cast<int64_t>(readBigEndian(mData + offset + 1, width)));
        out = PlistValue(std::move(uid));
        return true;
      }
      case 0xA:
      case 0xD:
        return readCollection(offset, marker, depth, out);
      default:
        return fail("unknown marker");
    }
  }

  bool readReal(uint64_t offset, uint8_t marker, PlistValue& out) {
    bool isDate = marker == 0x33;
    uint8_t low = marker & 0x0F;
    if (!isDate && low != 2 && low != 3) return fail("bad real width");
    size_t width = isDate ? 8 : size_t(1) << low;
    if (!have(offset + 1, width)) return fail("truncated real");
    uint64_t bits = readBigEndian(mData + offset + 1, width);
    double value;
    // The bits are copied, not converted. A 4-byte real must pass through float first, as its
    // layout differs from that of a double.
    if (width == 4) {
      uint32_t narrow = static_cast<uint32_t>(bits);
      float single;
      std::memcpy(&single, &narrow, sizeof(single));
      value = single;
    } else {
      std::memcpy(&value, &bits, sizeof(value));
    }
    // A stored date of 0 is the start of 2001 and becomes 978307200.
    out = isDate ? PlistValue::date(value + kEpochOffset) : PlistValue(value);
    return true;
  }

  bool readBytes(uint64_t offset, uint8_t marker, PlistValue& out) {
    uint64_t count = 0;
    if (!readCount(offset, marker, count)) return false;
    bool utf16 = (marker >> 4) == 0x6;
    // For UTF-16 the count is in 2-byte units. Bounding it first keeps count * 2 from overflowing.
    if (count > mTableOffset || !have(offset, utf16 ? count * 2 : count))
      return fail("truncated data or string");
    const uint8_t* bytes = mData + offset;
    switch (marker >> 4) {
      case 0x4:
        out = PlistValue::data(std::vector<uint8_t>(bytes, bytes + count));
        return true;
      case 0x5:
        out = PlistValue(std::string(reinterpret_cast<const char*>(bytes), static_cast<size_t>(count)));
        return true;
      default:
        out = PlistValue(utf16ToUtf8(bytes, static_cast<size_t>(count)));
        return true;
    }
  }

  bool readCollection(uint64_t offset, uint8_t marker, int depth, PlistValue& out) {
    uint64_t count = 0;
    if (!readCount(offset, marker, count)) return false;
    bool isDictionary = (marker >> 4) == 0xD;
    uint64_t refs = isDictionary ? 2 : 1;
    // Dividing by both factors first keeps the product from overflowing. Passing this check also
    // bounds the resize below by the size of the data.
    if (count > mTableOffset / mRefWidth / refs || !have(offset, count * refs * mRefWidth))
      return fail("truncated array or dictionary");
    if (!isDictionary) {
      PlistValue::Array& array = out.array();
      array.resize(static_cast<size_t>(count));
      for (uint64_t i = 0; i < count; ++i) {
        if (!readObject(readRef(offset, i), depth + 1, array[i])) return false;
      }
      return true;
    }
    PlistValue::Dictionary& dictionary = out.dictionary();
    for (uint64_t i = 0; i < count; ++i) {
      PlistValue key;
      if (!readObject(readRef(offset, i), depth + 1, key)) return false;
      if (!key.isString()) return fail("dictionary key is not a string");
      // All key references come first and then all value references: with two entries, keys are at
      // 0 and 1 and their values at 2 and 3.
      if (!readObject(readRef(offset, count + i), depth + 1, dictionary[key.asString()])) return false;
    }
    return true;
  }

  const uint8_t* mData;
  uint64_t mSize;
  int mMaxDepth;
  std::string& mError;
  // Bytes per offset table entry and per object reference, each from 1 to 8 once read has checked
  // them.
  size_t mOffsetWidth = 0;
  size_t mRefWidth = 0;
  uint64_t mObjectCount = 0;
  // Start of the offset table and thus the end of the area where objects may lie.
  uint64_t mTableOffset = 0;
  size_t mValues = 0;
  std::vector<bool> mInProgress;
};

// Every value and every dictionary key becomes an object of its own (no sharing): numbered
// depth-first first, so that the reference width is known, then written.
class Writer {
public:
  // Writes one tree per instance, since the entries are not cleared. They point into the tree,
  // which must stay unchanged until write returns.
  Writer(int maxDepth, std::string& error) : mMaxDepth(maxDepth), mError(error) {}

  bool write(const PlistValue& root, std::vector<uint8_t>& out) {
    if (!add(root, nullptr, 0)) return false;
    // The highest reference is one less than the entry count, so this width holds them all.
    size_t refWidth = widthFor(mEntries.size());
    out.assign(kMagic, kMagic + kMagicSize);
    std::vector<uint64_t> offsets;
    offsets.reserve(mEntries.size());
    for (const Entry& entry : mEntries) {
      // Taken before the object is written. Entry i lands at position i of the table, which is
      // what makes the numbers given by add valid references.
      offsets.push_back(out.size());
      if (entry.key) {
        writeString(out, *entry.key);
        continue;
      }
      writeObject(*entry.value, out);
      for (uint64_t ref : entry.refs) appendBigEndian(out, ref, refWidth);
    }
    uint64_t tableOffset = out.size();
    // The table lies after every object, so a width that holds its offset holds theirs too.
    size_t offsetWidth = widthFor(tableOffset);
    for (uint64_t offset : offsets) appendBigEndian(out, offset, offsetWidth);
    // Six zero bytes, two widths and three 8-byte numbers make up the 32 bytes Reader expects. The
    // top object is 0 because add numbers the root first.
    out.insert(out.end(), 6, 0);
    out.push_back(static_cast<uint8_t>(offsetWidth));
    out.push_back(static_cast<uint8_t>(refWidth));
    appendBigEndian(out, mEntries.size(), 8);
    appendBigEndian(out, 0, 8);
    appendBigEndian(out, tableOffset, 8);
    return true;
  }

private:
  // One numbered object: either value or key is set, the other is null. Keys have no references.
  struct Entry {
    const PlistValue* value;
    const std::string* key;
    std::vector<uint64_t> refs;
  };

  bool fail(const char* reason) {
    mError = reason;
    return false;
  }

  bool add(const PlistValue& value, uint64_t* index, int depth) {
    if (depth > mMaxDepth) return fail("nested too deeply");
    if (value.isNull()) return fail("null has no property-list form");
    if (value.isObject()) return fail("objects are never serialised");
    // Kept as an index, since the recursion grows mEntries and may move its elements.
    size_t mine = mEntries.size();
    if (index) *index = mine;
    mEntries.push_back(Entry{&value, nullptr, {}});
    std::vector<uint64_t> refs;
    for (const PlistValue& item : value.asArray()) {
      refs.emplace_back();
      // The callee stores its number through this pointer; refs does not grow until the call
      // returns, so the pointer stays valid.
      if (!add(item, &refs.back(), depth + 1)) return false;
    }
    const PlistValue::Dictionary& dictionary = value.asDictionary();
    // Keys are numbered before any value, matching the order of references in the file. With a
    // root of {a: 1, b: 2} as object 0, the keys are 1 and 2 and the values 3 and 4.
    for (const auto& entry : dictionary) {
      refs.push_back(mEntries.size());
      mEntries.push_back(Entry{nullptr, &entry.first, {}});
    }
    for (const auto& entry : dictionary) {
      refs.emplace_back();
      if (!add(entry.second, &refs.back(), depth + 1)) return false;
    }
    mEntries[mine].refs.swap(refs);
    return true;
  }

  // A nibble of 15 announces a separate count, so 15 itself already needs the long form. A string
  // of 3 gets the marker 53, one of 20 gets 5F 10 14.
  void writeMarker(std::vector<uint8_t>& out, uint8_t kind, uint64_t count) {
    if (count < 15) {
      out.push_back(static_cast<uint8_t>((kind << 4) | count));
      return;
    }
    out.push_back(static_cast<uint8_t>((kind << 4) | 0x0F));
    writeInteger(out, count);
  }

  void writeInteger(std::vector<uint8_t>& out, uint64_t bits) {
    // Negative numbers take the full 8 bytes; the shorter widths are unsigned.
    size_t width = static_cast<int64_t>(bits) < 0 ? 8 : widthFor(bits);
    // The low nibble is the power of two of the width: 300 takes 2 bytes and is written 11 01 2C.
    out.push_back(static_cast<uint8_t>(0x10 | (width == 1 ? 0 : width == 2 ? 1 : width == 4 ? 2 : 3)));
    appendBigEndian(out, bits, width);
  }

  void writeReal(std::vector<uint8_t>& out, uint8_t marker, double value) {
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    out.push_back(marker);
    appendBigEndian(out, bits, 8);
  }

  // Plain ASCII is stored byte for byte, the empty string included; a single other character
  // switches the whole string to UTF-16.
  void writeString(std::vector<uint8_t>& out, const std::string& text) {
    bool ascii = true;
    for (char c : text) ascii = ascii && static_cast<uint8_t>(c) < 0x80;
    if (ascii) {
      writeMarker(out, 0x5, text.size());
      out.insert(out.end(), text.begin(), text.end());
      return;
    }
    std::vector<uint16_t> units = utf8ToUtf16(text);
    // Counts UTF-16 units, not bytes: U+00E9 alone is written 61 00 E9.
    writeMarker(out, 0x6, units.size());
    for (uint16_t unit : units) appendBigEndian(out, unit, 2);
  }

  // The marker and payload; a collection's references follow, written by the caller.
  void writeObject(const PlistValue& value, std::vector<uint8_t>& out) {
    switch (value.type()) {
      case PlistValue::PV_Bool:
        out.push_back(value.asBool() ? 0x09 : 0x08);
        return;
      case PlistValue::PV_Integer:
        writeInteger(out, static_cast<uint64_t>(value.asInteger()));
        return;
      case PlistValue::PV_Real:
        writeReal(out, 0x23, value.asReal());
        return;
      case PlistValue::PV_Date:
        // The inverse of readReal's shift, from seconds since 1970 to seconds since 2001.
        writeReal(out, 0x33, value.asReal() - kEpochOffset);
        return;
      case PlistValue::PV_String:
        writeString(out, value.asString());
        return;
      case PlistValue::PV_Data:
        writeMarker(out, 0x4, value.asData().size());
        out.insert(out.end(), value.asData().begin(), value.asData().end());
        return;
      case PlistValue::PV_Array:
        writeMarker(out, 0xA, value.asArray().size());
        return;
      case PlistValue::PV_Dictionary:
        writeMarker(out, 0xD, value.asDictionary().size());
        return;
      // add refuses both kinds before anything is written, so these cases only complete the
      // switch.
      case PlistValue::PV_Null:
      case PlistValue::PV_Object:
        return;
    }
  }

  int mMaxDepth;
  std::string& mError;
  // An entry's position is its object number and also its place in the writing order.
  std::vector<Entry> mEntries;
};

}  // namespace

bool isBinaryPropertyList(const uint8_t* data, size_t size) {
  // The size is tested first so that memcmp does not read past a shorter buffer.
  return size >= kMagicSize && std::memcmp(data, kMagic, kMagicSize) == 0;
}

// Collections are filled in place, so after a failure out may hold part of the tree; use it only
// when true is returned.
bool readBinaryPropertyList(const uint8_t* data, size_t size, int maxDepth, PlistValue& out,
                            std::string& error) {
  Reader reader(data, size, maxDepth, error);
  return reader.read(out);
}

// A refused value leaves out untouched, because numbering finishes before the first byte is
// stored.
bool writeBinaryPropertyList(const PlistValue& value, int maxDepth, std::vector<uint8_t>& out,
                             std::string& error) {
  Writer writer(maxDepth, error);
  return writer.write(value, out);
}

}  // namespace ZelvoPlatform
