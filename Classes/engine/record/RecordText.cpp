/*
 * Brings the raw bytes of a record file into UTF-8 text and hands that text out in lines, and
 * takes text back to bytes for writing. On the way in, bytes go from ReadRecordFile to
 * DecodeRecordText, which tries a declared encoding, then UTF-8, then weighs Shift_JIS against
 * EUC-JP, and SplitRecordLines cuts the result. On the way out, EncodeShiftJis is needed only for
 * Shift_JIS files before WriteRecordFile. The functions share no state, so the one order to keep
 * is that of the data. Split lines are views, so the decoded text must outlive them.
 */
#include "engine/record/RecordText.h"

#include <iconv.h>

#include <cerrno>
#include <cstdio>
#include <algorithm>
#include <cstring>

// On failure `badOffset`, which may be null, gets the start of the faulty character, not the byte
// inside it that broke the rule. DecodeRecordText relies on this to recognise a character cut off
// at the end of the file.
bool IsValidUtf8(std::string_view s, size_t* badOffset) {
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    size_t n;
    unsigned min;
    unsigned cp;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      // `n` is the length of the character and `min` the smallest code point that needs that
      // length. `min` exposes overlong forms: C0 80 decodes to 0, which is below 0x80.
      n = 2, min = 0x80, cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      n = 3, min = 0x800, cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      n = 4, min = 0x10000, cp = c & 0x07;
    } else {
      if (badOffset) *badOffset = i;
      return false;
    }
    if (i + n > s.size()) {
      if (badOffset) *badOffset = i;
      return false;
    }
    for (size_t k = 1; k < n; ++k) {
      unsigned char t = static_cast<unsigned char>(s[i + k]);
      if ((t & 0xC0) != 0x80) {
        if (badOffset) *badOffset = i;
        return false;
      }
      // Each following byte adds six bits: E3 81 82 goes from 0x3 to 0xC1 to 0x3042.
      cp = (cp << 6) | (t & 0x3F);
    }
    // Refuses overlong forms, values above the Unicode limit and the surrogate range, none of
    // which UTF-8 allows.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      if (badOffset) *badOffset = i;
      return false;
    }
    i += n;
  }
  return true;
}

// The result is 1-based, and an offset beyond the end stops at the last line.
static int LineOfOffset(std::string_view s, size_t offset) {
  int line = 1;
  for (size_t i = 0; i < offset && i < s.size(); ++i) {
    if (s[i] == '\n') ++line;
  }
  return line;
}

// iconv with a bounded output; false on any invalid or incomplete input sequence.
static bool Convert(const char* to, const char* from, std::string_view in, std::string* out,
                    size_t* badOffset) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  // A first guess, not a limit. Half-width katakana take one byte in CP932 and three in UTF-8, so
  // 100 of them need 300 bytes against the 216 set aside here; the E2BIG branch then doubles the
  // buffer to 432.
  out->assign(in.size() * 2 + 16, '\0');
  char* src = const_cast<char*>(in.data());
  size_t srcLeft = in.size();
  char* dst = out->data();
  size_t dstLeft = out->size();
  bool ok = true;
  while (srcLeft > 0) {
    size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    if (r != static_cast<size_t>(-1)) continue;
    if (errno == E2BIG) {
      // Resizing may move the storage, so the write position is worked out again from the count of
      // bytes already written.
      size_t used = out->size() - dstLeft;
      out->resize(out->size() * 2);
      dst = out->data() + used;
      dstLeft = out->size() - used;
      continue;
    }
    ok = false;
    // iconv leaves `src` at the sequence it could not convert, which gives the offset. `out` keeps
    // its padded length after a failure, so callers must not use it then.
    if (badOffset) *badOffset = static_cast<size_t>(src - in.data());
    break;
  }
  if (ok) out->resize(out->size() - dstLeft);
  iconv_close(cd);
  return ok;
}

namespace {

// The encoding a record names on one of its first lines, as iconv knows it; nullptr when it
// names none or one that is not a record encoding.
const char* DeclaredEncoding(std::string_view bytes) {
  // Runs on undecoded bytes, which works because the marks looked for are ASCII and read the same
  // in UTF-8, Shift_JIS and EUC-JP. Only four lines within the first 1024 bytes are searched, so a
  // similar phrase deep in the comments is not taken for a declaration.
  std::string_view head = bytes.substr(0, 1024);
  for (int line = 0; line < 4 && !head.empty(); ++line) {
    size_t end = head.find('\n');
    std::string_view l = head.substr(0, end);
    head = end == std::string_view::npos ? std::string_view() : head.substr(end + 1);
    if (l.substr(0, 3) == "\xEF\xBB\xBF") l.remove_prefix(3);
    if (l.substr(0, 4) != "#KIF" && l.substr(0, 4) != "'CSA") continue;
    size_t at = l.find("encoding=");
    if (at == std::string_view::npos) continue;
    std::string name;
    for (char c : l.substr(at + 9)) {
      if (c == ' ' || c == '\r' || c == '\t') break;
      name += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    }
    if (name == "UTF-8" || name == "UTF8") return "UTF-8";
    if (name == "SHIFT_JIS" || name == "SHIFT-JIS" || name == "SJIS" || name == "CP932" ||
        name == "WINDOWS-31J" || name == "MS932") {
      // CP932 is the Windows superset of Shift_JIS, so characters outside the plain standard
      // convert too.
      return "CP932";
    }
    if (name == "EUC-JP" || name == "EUCJP" || name == "EUC_JP") return "EUC-JP-MS";
    // A name that is not known ends the search, and the caller goes on as if nothing had been
    // declared.
    return nullptr;
  }
  return nullptr;
}

// How much of decoded text looks like ordinary Japanese: kana, common kanji, full-width
// forms count for it; half-width katakana and private-use or rare characters against it.
long JapaneseScore(std::string_view utf8) {
  long score = 0;
  size_t i = 0;
  while (i < utf8.size()) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    size_t n = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : 4;
    if (i + n > utf8.size()) break;
    unsigned cp = n == 1 ? c : n == 2 ? c & 0x1F : n == 3 ? c & 0x0F : c & 0x07;
    for (size_t k = 1; k < n; ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    i += n;
    // ASCII reads alike in both candidate encodings and would only blur the comparison.
    if (cp < 0x80) continue;
    if ((cp >= 0x3040 && cp <= 0x30FF) || (cp >= 0x3000 && cp <= 0x303F) ||
        (cp >= 0xFF01 && cp <= 0xFF5E)) {
      score += 2;
    } else if (cp >= 0x4E00 && cp <= 0x9FFF) {
      score += 1;
    } else {
      // The EUC-JP bytes A4 A2 score 2 when read as the hiragana U+3042, but -4 when CP932 turns
      // them into two half-width characters.
      score -= 2;  // half-width katakana, symbols, private use: what a wrong reading makes
    }
  }
  return score;
}

}  // namespace

bool DecodeRecordText(std::string_view bytes, std::string* text, RecordEncoding* encoding,
                      KIFU_ERROR* error) {
  auto fail = [&](int line, const char* reason) {
    if (error) *error = KIFU_ERROR{line, reason};
    return false;
  };
  // Tested before the NUL search, because UTF-16 text usually contains NUL bytes and would
  // otherwise be reported as binary data.
  if (bytes.size() >= 2 &&
      ((bytes[0] == '\xFF' && bytes[1] == '\xFE') || (bytes[0] == '\xFE' && bytes[1] == '\xFF'))) {
    return fail(1, "UTF-16 text is not a record encoding (UTF-8 or Shift_JIS)");
  }
  size_t nul = bytes.find('\0');
  if (nul != std::string_view::npos) {
    return fail(LineOfOffset(bytes, nul), "binary data (NUL byte) in a text record");
  }
  size_t bad = 0;
  if (const char* declared = DeclaredEncoding(bytes)) {
    size_t where = 0;
    std::string_view body = bytes;
    // Declared UTF-8 is only checked and copied, while the other encodings go through iconv. A
    // failure in either branch falls through to the tests below instead of ending the read.
    if (std::strcmp(declared, "UTF-8") == 0) {
      if (body.substr(0, 3) == "\xEF\xBB\xBF") body.remove_prefix(3);
      if (IsValidUtf8(body, &where)) {
        text->assign(body);
        if (encoding)
          *encoding = body.size() < bytes.size() ? RecordEncoding::Utf8Bom : RecordEncoding::Utf8;
        return true;
      }
    } else if (Convert("UTF-8", declared, body, text, &where)) {
      if (encoding) {
        *encoding =
            std::strcmp(declared, "CP932") == 0 ? RecordEncoding::ShiftJis : RecordEncoding::EucJp;
      }
      return true;
    }
    // The declaration is wrong: the bytes decide, as for a file that declares nothing.
  }
  // A byte-order mark settles the encoding, so a bad byte after it is a fault and Shift_JIS is not
  // tried. The mark holds no line feed, so lines counted in `body` match those of the file.
  if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") {
    std::string_view body = bytes.substr(3);
    if (!IsValidUtf8(body, &bad)) {
      return fail(LineOfOffset(body, bad), "invalid UTF-8 after a UTF-8 byte-order mark");
    }
    text->assign(body);
    if (encoding) *encoding = RecordEncoding::Utf8Bom;
    return true;
  }
  // UTF-8 comes before the older encodings because its strict byte pattern seldom fits them by
  // chance. Pure ASCII ends here as well.
  if (IsValidUtf8(bytes, &bad)) {
    text->assign(bytes);
    if (encoding) *encoding = RecordEncoding::Utf8;
    return true;
  }
  // UTF-8 that is sound up to a lead byte in its last three bytes was cut while being written.
  if (bad + 4 > bytes.size() && bad > 0 && IsValidUtf8(bytes.substr(0, bad), nullptr)) {
    unsigned char lead = static_cast<unsigned char>(bytes[bad]);
    size_t need = (lead & 0xE0) == 0xC0   ? 2
                  : (lead & 0xF0) == 0xE0 ? 3
                  : (lead & 0xF8) == 0xF0 ? 4
                                          : 0;
    // A 100-byte file ending in E3 81 has `bad` at 98 and needs 3 bytes; 98 + 3 is past 100, so it
    // is reported as truncated and not tried in other encodings.
    if (need && bad + need > bytes.size()) {
      return fail(LineOfOffset(bytes, bad),
                  "the file ends in the middle of a character (truncated)");
    }
  }
  size_t sjisBad = 0, eucBad = 0;
  std::string euc;
  bool sjisOk = Convert("UTF-8", "CP932", bytes, text, &sjisBad);
  bool eucOk = Convert("UTF-8", "EUC-JP-MS", bytes, &euc, &eucBad);
  // Most byte strings of Japanese text decode both ways; EUC-JP read as Shift_JIS turns into
  // half-width katakana and rare kanji, so the reading with more ordinary text wins.
  if (eucOk && (!sjisOk || JapaneseScore(euc) > JapaneseScore(*text))) {
    // `text` holds the Shift_JIS reading up to here. An equal score keeps that reading, since
    // EUC-JP must score strictly higher.
    text->swap(euc);
    if (encoding) *encoding = RecordEncoding::EucJp;
    return true;
  }
  if (sjisOk) {
    if (encoding) *encoding = RecordEncoding::ShiftJis;
    return true;
  }
  text->clear();
  // The furthest offset belongs to the reading that got deepest into the file, so its line is the
  // most useful one to report.
  size_t where = std::max(std::max(sjisBad, eucBad), bad);
  return fail(LineOfOffset(bytes, where), "text is neither UTF-8 nor Shift_JIS nor EUC-JP");
}

// False when iconv reports a character that CP932 cannot express; `bytes` is then no usable
// output.
bool EncodeShiftJis(std::string_view text, std::string* bytes) {
  return Convert("CP932", "UTF-8", text, bytes, nullptr);
}

bool ReadRecordFile(const char* path, std::string* bytes, KIFU_ERROR* error) {
  FILE* f = path ? std::fopen(path, "rb") : nullptr;
  if (!f) {
    if (error) *error = KIFU_ERROR{0, std::string("cannot open ") + (path ? path : "(none)")};
    return false;
  }
  bytes->clear();
  char buf[65536];
  size_t n;
  bool tooLarge = false;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
    // Checked before appending, so `bytes` never grows past KIFU_FILE_MAX, and a file of exactly
    // that size is still accepted. Binary mode keeps CR bytes and offsets as they are on disk.
    if (bytes->size() + n > KIFU_FILE_MAX) {
      tooLarge = true;
      break;
    }
    bytes->append(buf, n);
  }
  bool readError = std::ferror(f) != 0;
  std::fclose(f);
  if (tooLarge) {
    if (error) *error = KIFU_ERROR{0, "file too large for a game record"};
    return false;
  }
  if (readError) {
    if (error) *error = KIFU_ERROR{0, std::string("cannot read ") + path};
    return false;
  }
  return true;
}

bool WriteRecordFile(const char* path, std::string_view bytes, KIFU_ERROR* error) {
  FILE* f = path ? std::fopen(path, "wb") : nullptr;
  if (!f) {
    if (error)
      *error =
          KIFU_ERROR{0, std::string("cannot open ") + (path ? path : "(none)") + " for writing"};
    return false;
  }
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // Buffered data may reach the disk only at fclose, so its result counts as well. It stands on
  // the left of && so that the file is closed even after a short write.
  ok = (std::fclose(f) == 0) && ok;
  if (!ok && error) *error = KIFU_ERROR{0, std::string("cannot write ") + path};
  return ok;
}

// Blank lines are kept, so numbers match the file, but a line end at the very end adds no empty
// line: "a\r\nb\n" gives 1 "a" and 2 "b".
std::vector<RECORD_LINE> SplitRecordLines(std::string_view text) {
  std::vector<RECORD_LINE> lines;
  int number = 1;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\n' && text[i] != '\r') continue;
    lines.push_back(RECORD_LINE{number++, text.substr(start, i - start)});
    // Steps over the LF of a CRLF pair, which would otherwise count as a second, empty line.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.push_back(RECORD_LINE{number, text.substr(start)});
  return lines;
}

std::string_view TrimRecordSpace(std::string_view s) {
  static const std::string_view kWide = "\xE3\x80\x80";  // U+3000
  // Both kinds of space are tried in turn until neither fits, so mixed runs go too.
  for (;;) {
    if (!s.empty() && (s.front() == ' ' || s.front() == '\t')) {
      s.remove_prefix(1);
    } else if (s.substr(0, 3) == kWide) {
      s.remove_prefix(3);
    } else {
      break;
    }
  }
  for (;;) {
    if (!s.empty() && (s.back() == ' ' || s.back() == '\t')) {
      s.remove_suffix(1);
    } else if (s.size() >= 3 && s.substr(s.size() - 3) == kWide) {
      s.remove_suffix(3);
    } else {
      break;
    }
  }
  return s;
}

// Gives 0 only for an empty view and otherwise between 1 and s.size(), so a loop that advances by
// it moves on and stays inside the text. The lead byte and the remaining size decide.
size_t Utf8CharLength(std::string_view s) {
  if (s.empty()) return 0;
  unsigned char c = static_cast<unsigned char>(s[0]);
  size_t n = c < 0x80             ? 1
             : (c & 0xE0) == 0xC0 ? 2
             : (c & 0xF0) == 0xE0 ? 3
             : (c & 0xF8) == 0xF0 ? 4
                                  : 1;
  return n <= s.size() ? n : 1;
}
