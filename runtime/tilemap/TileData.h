#pragma once
// Unpacking a tile layer's <data>: comma-separated ids, or base64 of little-endian 32-bit ids,
// possibly deflated in a zlib or gzip wrapper. Each form must give exactly `cells` ids: a
// layer with ids missing or to spare is broken, and a compressed stream is never inflated
// past what the layer can hold (a small file that unpacks to gigabytes is refused early).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rt::tiledata {

enum class Compression { None, Zlib, Gzip };

// "1,2,0,\n3,..." with optional white space around each number.
bool readCsv(std::string_view text, size_t cells, std::vector<uint32_t>& out, std::string& error);

// Standard base64 with '=' padding; white space between groups is skipped.
bool decodeBase64(std::string_view text, std::vector<unsigned char>& out, std::string& error);

// Inflates `in` into exactly `expected` bytes: less, more, or a damaged stream is an error.
bool inflateExactly(const std::vector<unsigned char>& in, Compression compression, size_t expected,
                    std::vector<unsigned char>& out, std::string& error);

// base64 (and compression) to `cells` ids.
bool readBase64(std::string_view text, Compression compression, size_t cells,
                std::vector<uint32_t>& out, std::string& error);

}  // namespace rt::tiledata
