/*
 * Turns the text of a tile layer into 32-bit ids, refusing input that does not give exactly the
 * wanted number. CSV is parsed straight into ids. Base64 goes through three steps: symbols to
 * bytes, bytes through an optional inflate to a fixed size, and groups of four bytes to ids. Each
 * step stops at the first fault, puts a reason in the error string and returns false, so the
 * output counts only after a true result.
 */
#include "runtime/tilemap/TileData.h"

#include <zlib.h>

namespace rt::tiledata {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

int base64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

// Returns false so that a reader can set the reason and leave in one statement.
bool fail(std::string& error, const std::string& why) {
  error = why;
  return false;
}

}  // namespace

bool readCsv(std::string_view text, size_t cells, std::vector<uint32_t>& out, std::string& error) {
  out.clear();
  out.reserve(cells);
  size_t i = 0;
  const size_t n = text.size();
  while (true) {
    while (i < n && isSpace(text[i])) ++i;
    if (i == n) break;
    // Tested before the next number is parsed, so the vector does not outgrow its reservation.
    if (out.size() == cells) return fail(error, "more tile ids than cells");
    // Digits only: ids are unsigned and carry their flip bits in the top of 32 bits.
    uint64_t value = 0;
    size_t digits = 0;
    while (i < n && text[i] >= '0' && text[i] <= '9') {
      value = value * 10 + uint64_t(text[i] - '0');
      // Tested after each digit, so the value is at most 32 bits wide before the next
      // multiplication and the 64-bit sum cannot wrap. 4294967295 passes, 4294967296 does not.
      if (value > 0xFFFFFFFFull) return fail(error, "tile id out of range");
      ++i;
      ++digits;
    }
    // This also refuses a sign and an empty entry, as in "1,,2".
    if (digits == 0) return fail(error, "bad character in CSV tile data");
    out.push_back(static_cast<uint32_t>(value));
    while (i < n && isSpace(text[i])) ++i;
    if (i == n) break;
    if (text[i] != ',') return fail(error, "bad character in CSV tile data");
    ++i;
    // A trailing comma after the last id (as some editors write between rows) is allowed.
  }
  if (out.size() != cells) return fail(error, "fewer tile ids than cells");
  return true;
}

bool decodeBase64(std::string_view text, std::vector<unsigned char>& out, std::string& error) {
  out.clear();
  out.reserve(text.size() / 4 * 3);
  uint32_t bits = 0;
  int held = 0, padding = 0;
  size_t symbols = 0;
  for (char c : text) {
    if (isSpace(c)) continue;
    if (c == '=') {
      ++padding;
      ++symbols;
      continue;
    }
    if (padding) return fail(error, "base64 data after its padding");
    int v = base64Value(c);
    if (v < 0) return fail(error, "bad character in base64 tile data");
    ++symbols;
    // Old bits drift off the top; only the lowest `held` ones still count. For "TW" the values 19
    // and 22 give 0x4D6 with 12 bits held, so the byte 0x4D goes out and 4 bits wait.
    bits = (bits << 6) | uint32_t(v);
    held += 6;
    if (held >= 8) {
      held -= 8;
      out.push_back(static_cast<unsigned char>((bits >> held) & 0xFF));
    }
  }
  // Padding counts as symbols: "TQ==" makes four and yields one byte, while a bare "TQ" is
  // refused.
  if (symbols % 4 != 0 || padding > 2) return fail(error, "base64 tile data of a broken length");
  return true;
}

bool inflateExactly(const std::vector<unsigned char>& in, Compression compression, size_t expected,
                    std::vector<unsigned char>& out, std::string& error) {
  if (compression == Compression::None) {
    if (in.size() != expected) return fail(error, "tile data does not match the layer size");
    out = in;
    return true;
  }
  z_stream stream{};
  // 15 window bits: a zlib wrapper; +16: a gzip one.
  int windowBits = compression == Compression::Gzip ? 15 + 16 : 15;
  if (inflateInit2(&stream, windowBits) != Z_OK) return fail(error, "cannot start inflating");
  // One byte of room beyond the layer: a stream that fills it holds too many ids.
  out.assign(expected + 1, 0);
  stream.next_in = const_cast<Bytef*>(in.data());
  stream.avail_in = static_cast<uInt>(in.size());
  stream.next_out = out.data();
  stream.avail_out = static_cast<uInt>(out.size());
  // Z_FINISH asks for the whole stream in one call, so anything but Z_STREAM_END means it did not
  // end within the input and the room given.
  int status = inflate(&stream, Z_FINISH);
  size_t produced = out.size() - stream.avail_out;
  inflateEnd(&stream);
  if (status != Z_STREAM_END) {
    out.clear();
    // Asked before the status, because a full output buffer also ends in Z_BUF_ERROR and would
    // otherwise be reported as a stream cut short.
    if (produced > expected) return fail(error, "compressed tile data holds more than the layer");
    if (status == Z_BUF_ERROR || status == Z_OK)
      return fail(error, "compressed tile data is cut short");
    return fail(error, "compressed tile data is damaged");
  }
  if (produced != expected) {
    out.clear();
    if (produced > expected) return fail(error, "compressed tile data holds more than the layer");
    return fail(error, "tile data does not match the layer size");
  }
  out.resize(expected);
  return true;
}

bool readBase64(std::string_view text, Compression compression, size_t cells,
                std::vector<uint32_t>& out, std::string& error) {
  out.clear();
  std::vector<unsigned char> packed, bytes;
  if (!decodeBase64(text, packed, error)) return false;
  if (!inflateExactly(packed, compression, cells * 4, bytes, error)) return false;
  out.resize(cells);
  for (size_t i = 0; i < cells; ++i) {
    const unsigned char* p = &bytes[i * 4];
    // Built from the low byte up, so the result does not depend on the machine's byte order: 01 00
    // 00 80 gives 0x80000001.
    out[i] = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
  }
  return true;
}

}  // namespace rt::tiledata
