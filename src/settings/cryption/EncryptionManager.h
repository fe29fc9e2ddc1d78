// Buffer-level Base64 and XXTEA with the size queries callers use to reserve their buffers, and
// the built-in XXTEA key. Static functions only; the caller owns every buffer.
#pragma once

class CEncryptionManager {
public:
  // The key used whenever a caller passes none. Its value comes from the build (ZELVO_COIN_KEY)
  // and must never change: balances written under one key do not decode under another.
  static const unsigned int DefaultEncryptKey[4];

  // Characters written to `out`; with `data` or `out` null, the size to reserve for `out`.
  static unsigned long Base64Encode(const unsigned char* data, unsigned char* out, unsigned long length);
  // Bytes written to `out` (a zero byte follows them); with `out` null, the size to reserve.
  static unsigned long Base64Decode(const unsigned char* text, unsigned char* out);
  // Encrypts `length` bytes, zero-padded to whole 8-byte blocks, into `dst` and returns the
  // padded size (also returned, without encrypting, when a buffer is null). A null key means
  // DefaultEncryptKey.
  static unsigned long XXTEAEncode(const unsigned char* src, unsigned char* dst, unsigned long length,
                                   const unsigned int* key);
  // Decrypts `length` bytes (a multiple of 4) into `dst`: 1 on success, 0 when refused.
  static unsigned long XXTEADecode(const unsigned char* src, unsigned char* dst, unsigned long length,
                                   const unsigned int* key);

  // XXTEA works on little-endian words whatever the host's byte order.
  static void bytesToWords(const unsigned char* bytes, unsigned int* words, unsigned long wordCount);
  static void wordsToBytes(const unsigned int* words, unsigned char* bytes, unsigned long wordCount);
};
