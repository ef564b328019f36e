#pragma once
// Outside record files arrive as raw bytes in whatever encoding the program that wrote them
// chose: KIF files from Windows tools are Shift_JIS, phone and newer tools write UTF-8, with
// or without a byte-order mark, and the extension says nothing reliable. Everything here
// works on bytes that may be hostile: sizes are bounded and every fault is reported with the
// line it was found on, never by reading past a buffer.

#include <string>
#include <string_view>
#include <vector>

// Longest line a record reader accepts as a move or board line. Longer comment lines are
// skipped whole; any other long line is a fault, so the tail of a cut line is never read.
constexpr size_t KIFU_LINE_MAX = 511;
// A real game record is a few tens of kilobytes; anything this large is not one.
constexpr size_t KIFU_FILE_MAX = 4 * 1024 * 1024;

// Why a reader or writer stopped. `line` is 1-based, 0 when the fault concerns no line.
struct KIFU_ERROR {
  int line = 0;
  std::string reason;
};

enum class RecordEncoding { Utf8, Utf8Bom, ShiftJis, EucJp };

// Turns the bytes of a record file into UTF-8 text. An encoding the file declares on one of
// its first lines ("#KIF version=2.0 encoding=...", "'CSA encoding=...") is tried first; else
// UTF-8, Shift_JIS (CP932) and EUC-JP (old CSA and KIF files) are told apart by the bytes.
// Returns false (and fills `error`) for bytes that are none of them, for NUL bytes and for
// UTF-16.
bool DecodeRecordText(std::string_view bytes, std::string* text, RecordEncoding* encoding,
                      KIFU_ERROR* error);

// Converts UTF-8 text to CP932 for writers that must produce Shift_JIS files.
bool EncodeShiftJis(std::string_view text, std::string* bytes);

// Whole-file read, bounded by KIFU_FILE_MAX.
bool ReadRecordFile(const char* path, std::string* bytes, KIFU_ERROR* error);
bool WriteRecordFile(const char* path, std::string_view bytes, KIFU_ERROR* error);

bool IsValidUtf8(std::string_view bytes, size_t* badOffset);

struct RECORD_LINE {
  int number;             // 1-based line number in the file
  std::string_view text;  // without its line end (LF, CRLF or CR)
};

// Splits decoded text into lines; the views point into `text`.
std::vector<RECORD_LINE> SplitRecordLines(std::string_view text);

inline bool StartsWith(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

// Drops ASCII spaces, tabs and full-width spaces at both ends.
std::string_view TrimRecordSpace(std::string_view s);

// Length in bytes of the UTF-8 character starting at s[0] (1 for anything malformed).
size_t Utf8CharLength(std::string_view s);
