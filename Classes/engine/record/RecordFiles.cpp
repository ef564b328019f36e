// Whole record files: bytes from disk, decoded, read into a game on scratch boards, and only
// then applied to the caller's board and the game record.

#include <cstring>
#include <memory>
#include <string>

#include "engine/record/GameGlobals.h"
#include "engine/record/KifuGame.h"
#include "engine/record/SyoSysLink.h"

namespace {

bool EndsWith(const std::string& s, const char* suffix) {
  size_t n = std::strlen(suffix);
  if (s.size() < n) return false;
  for (size_t i = 0; i < n; ++i) {
    char c = s[s.size() - n + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != suffix[i]) return false;
  }
  return true;
}

// A CSA record has lines that begin with a CSA statement; a KIF record never does.
RecordFormat SniffFormat(const std::string& text) {
  for (const RECORD_LINE& l : SplitRecordLines(text)) {
    std::string_view s = l.text;
    if (s.empty()) continue;
    if (s.substr(0, 2) == "V2" || s.substr(0, 2) == "PI" || s.substr(0, 2) == "P1" ||
        s.substr(0, 2) == "N+" || s.substr(0, 2) == "N-" ||
        ((s[0] == '+' || s[0] == '-') && s.size() >= 7 && s[1] >= '0' && s[1] <= '9')) {
      return RecordFormat::Csa;
    }
    if (s.find("手合割") != std::string_view::npos || s.find("手数----") != std::string_view::npos ||
        s.find("指手") != std::string_view::npos) {
      return RecordFormat::Kif;
    }
  }
  return RecordFormat::Unknown;
}

int Report(const char* what, const char* path, const KIFU_ERROR& e) {
  SetKifuLastError(e);
  if (e.line > 0) {
    LogLine("record: %s %s: line %d: %s", what, path ? path : "(none)", e.line, e.reason.c_str());
  } else {
    LogLine("record: %s %s: %s", what, path ? path : "(none)", e.reason.c_str());
  }
  return 0;
}

int ReadDecoded(const char* path, std::string* text, KIFU_ERROR* error) {
  std::string bytes;
  if (!ReadRecordFile(path, &bytes, error)) return 0;
  return DecodeRecordText(bytes, text, nullptr, error) ? 1 : 0;
}

int ReadAs(const char* path, RecordFormat format, KIFU_GAME* game, KIFU_ERROR* error) {
  std::string text;
  if (!ReadDecoded(path, &text, error)) return 0;
  if (format == RecordFormat::Unknown) format = SniffFormat(text);
  if (format == RecordFormat::Unknown) {
    *error = KIFU_ERROR{0, "neither a KIF nor a CSA record"};
    return 0;
  }
  return format == RecordFormat::Csa ? ReadCsaText(text, game, error) : ReadKifText(text, game, error);
}

int LoadIntoRecord(const char* path, RecordFormat format, SyoBan* ban) {
  KIFU_GAME game;
  KIFU_ERROR e;
  if (!ban) return Report("cannot read", path, KIFU_ERROR{0, "no board given"});
  if (!ReadAs(path, format, &game, &e)) return Report("cannot read", path, e);
  if (!ApplyKifuGame(game, ban, &e)) return Report("cannot read", path, e);
  SetKifuLastError(KIFU_ERROR{});
  return 1;
}

}  // namespace

RecordFormat RecordFormatOfPath(const char* path) {
  std::string p = path ? path : "";
  if (EndsWith(p, ".csa")) return RecordFormat::Csa;
  if (EndsWith(p, ".kif") || EndsWith(p, ".kifu") || EndsWith(p, ".kfu")) return RecordFormat::Kif;
  return RecordFormat::Unknown;
}

int ReadRecordGameFile(const char* path, KIFU_GAME* game, KIFU_ERROR* error) {
  KIFU_ERROR e;
  KIFU_GAME g;
  if (!ReadAs(path, RecordFormatOfPath(path), &g, &e)) {
    if (error) *error = e;
    return 0;
  }
  *game = std::move(g);
  return 1;
}

int WriteRecordGameFile(const char* path, const KIFU_GAME& game, KIFU_ERROR* error) {
  std::string p = path ? path : "";
  RecordFormat format = RecordFormatOfPath(path);
  std::string text;
  if (format == RecordFormat::Csa) {
    WriteCsaText(game, &text);
    return WriteRecordFile(path, text, error) ? 1 : 0;
  }
  if (format != RecordFormat::Kif) {
    if (error) *error = KIFU_ERROR{0, "unknown record extension (use .kif, .kifu or .csa)"};
    return 0;
  }
  WriteKifText(game, &text);
  if (EndsWith(p, ".kifu")) return WriteRecordFile(path, text, error) ? 1 : 0;
  // .kif is Shift_JIS for the Windows tools that read it; CRLF as they write it.
  std::string crlf;
  for (char c : text) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  std::string bytes;
  if (!EncodeShiftJis(crlf, &bytes)) {
    if (error) *error = KIFU_ERROR{0, "the game holds text that Shift_JIS cannot carry"};
    return 0;
  }
  return WriteRecordFile(path, bytes, error) ? 1 : 0;
}

int CKifu::CsaFile2Kifu(const char* path, SyoBan* ban) { return LoadIntoRecord(path, RecordFormat::Csa, ban); }

int CKifu::KifFile2Kifu(const char* path, SyoBan* ban) { return LoadIntoRecord(path, RecordFormat::Kif, ban); }

int CKifu::Kifu2CsaFile(const char* path) {
  const SyoBan* board = GameBoardOfController();
  KIFU_ERROR e;
  if (!board) return Report("cannot write", path, KIFU_ERROR{0, "no game board"});
  KIFU_GAME game;
  if (!KifuGameFromRecord(*board, &game, &e)) return Report("cannot write", path, e);
  std::string text;
  WriteCsaText(game, &text);
  if (!WriteRecordFile(path, text, &e)) return Report("cannot write", path, e);
  return 1;
}

const char* CKifu::PrintBan() {
  const SyoBan* board = GameBoardOfController();
  return PrintBan(board ? board->ban : nullptr);
}
