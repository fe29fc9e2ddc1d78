// The primitives under the coin-balance encoding: Base64 over byte buffers (RFC 4648 alphabet,
// "=" padding, no line breaks written) and the XXTEA block routine. Stateless free functions.
#pragma once

// Writes the Base64 text of `length` bytes at `data` to `out`, followed by a zero byte, and
// returns the number of characters (terminator not counted). `out` must hold
// 4 * ceil(length / 3) + 1 characters.
unsigned long EnBase64(unsigned char* out, const unsigned char* data, unsigned long length);

// Decodes at most `length` characters of `text` (stopping early at a zero byte) into `out` and
// returns the number of bytes written; a zero byte follows them. Decoding runs in groups of
// four: an unknown first character counts as 0; an unknown or missing second, third or fourth
// character ends decoding after 1, 1 or 2 bytes of that group. Line breaks between groups are
// skipped. `out` must hold 3 * (length / 4 + 2) bytes.
unsigned long UnBase64(unsigned char* out, const unsigned char* text, unsigned long length);

// Corrected Block TEA: n > 1 encrypts n words in place, n < -1 decrypts -n words, and -1, 0
// and 1 do nothing. `key` is four words.
void btea(unsigned int* words, int n, const unsigned int* key);
