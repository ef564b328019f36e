// Whole record files: bytes from disk, decoded, read into a game on scratch boards, and only
// then applied to the caller's board and the game record.

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "engine/record/GameGlobals.h"
#include "engine/record/Ki2Move.h"
#include "engine/record/KifuGame.h"
#include "engine/record/RecordFormats.h"
#include "engine/record/SyoSysLink.h"

namespace {

// Only `s` is folded to lower case, and only for ASCII letters, so `suffix` must be given in lower
// case: "GAME.KIF" matches ".kif". A string shorter than the suffix never matches.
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
  // The KIF and KI2 kinds both end in Kif, because one reader takes both. USI text comes back as
  // Unknown since RecordFormat has no value for it.
  switch (RecordKindOfText(text)) {
    case RecordKind::Csa: return RecordFormat::Csa;
    case RecordKind::Unknown:
    case RecordKind::Usi: return RecordFormat::Unknown;
    default: return RecordFormat::Kif;
  }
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

// A format given by the caller is taken as it is; only Unknown makes the text decide. The text is
// decoded first because the format test looks for UTF-8 words.
int ReadAs(const char* path, RecordFormat format, KIFU_GAME* game, KIFU_ERROR* error) {
  std::string text;
  if (!ReadDecoded(path, &text, error)) return 0;
  if (format == RecordFormat::Unknown) format = SniffFormat(text);
  if (format == RecordFormat::Unknown) {
    *error = KIFU_ERROR{0, "neither a KIF nor a CSA record"};
    return 0;
  }
  return format == RecordFormat::Csa ? ReadCsaText(text, game, error)
                                     : ReadKifText(text, game, error);
}

// The file is read completely into the local `game`, and `ban` is handed over only after that has
// worked. Success clears the last fault, so KifuLastError does not go on showing one from an
// earlier file.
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
  switch (RecordKindOfPath(path)) {
    case RecordKind::Csa: return RecordFormat::Csa;
    case RecordKind::Kif:
    case RecordKind::Kifu:
    case RecordKind::Ki2:
    case RecordKind::Ki2u: return RecordFormat::Kif;
    default: return RecordFormat::Unknown;
  }
}

// A null path counts as an empty one and gives Unknown. The order of the tests does not matter, as
// each suffix includes its dot: "a.kifu" does not end in ".kif".
RecordKind RecordKindOfPath(const char* path) {
  std::string p = path ? path : "";
  if (EndsWith(p, ".csa")) return RecordKind::Csa;
  if (EndsWith(p, ".kif")) return RecordKind::Kif;
  if (EndsWith(p, ".kifu") || EndsWith(p, ".kfu")) return RecordKind::Kifu;
  if (EndsWith(p, ".ki2")) return RecordKind::Ki2;
  if (EndsWith(p, ".ki2u")) return RecordKind::Ki2u;
  if (EndsWith(p, ".usi") || EndsWith(p, ".sfen")) return RecordKind::Usi;
  return RecordKind::Unknown;
}

// The first line that shows a format decides, and lines that show none are passed over. The tests
// run from the firmest sign to the weakest. A signed line needs a digit after the sign and at
// least seven bytes to count as a CSA move: "+7776FU" is exactly seven, while a row of dashes
// fails the digit test.
RecordKind RecordKindOfText(const std::string& text) {
  for (const RECORD_LINE& l : SplitRecordLines(text)) {
    std::string_view s = TrimRecordSpace(l.text);
    if (s.empty()) continue;
    if (StartsWith(s, "position ") || StartsWith(s, "sfen ") || StartsWith(s, "startpos")) {
      return RecordKind::Usi;
    }
    if (s[0] == '#' || s[0] == '*') return RecordKind::Kif;
    // A comment line that starts with an apostrophe is CSA's alone.
    if (s[0] == '\'' || s.substr(0, 2) == "V2" || s.substr(0, 2) == "V3" ||
        s.substr(0, 2) == "PI" || s.substr(0, 2) == "P1" || s.substr(0, 2) == "N+" ||
        s.substr(0, 2) == "N-" || s[0] == '$' ||
        ((s[0] == '+' || s[0] == '-') && s.size() >= 7 && s[1] >= '0' && s[1] <= '9')) {
      return RecordKind::Csa;
    }
    // These words may stand anywhere in the line, unlike the CSA marks, which must open it. The
    // full-width colon catches header lines of the form name：value.
    if (StartsWith(s, "#KIF") || s.find("手合割") != std::string_view::npos ||
        s.find("手数----") != std::string_view::npos || s.find("指手") != std::string_view::npos ||
        s.find("：") != std::string_view::npos) {
      return RecordKind::Kif;
    }
    size_t n = 0;
    if (Ki2MarkAt(s, &n) >= 0) return RecordKind::Ki2;
    // A bare SFEN: nine rows of the board in its first word.
    size_t space = s.find(' ');
    // Without a space `space` is npos and the whole line is the first word. Nine rows are parted
    // by eight slashes, hence the 8.
    std::string_view first = s.substr(0, space);
    if (std::count(first.begin(), first.end(), '/') == 8) return RecordKind::Usi;
  }
  return RecordKind::Unknown;
}

// Works on a local record and a local error: `error` may be null, and `*record` is replaced only
// after a reader succeeds, so a failed load leaves the caller's record as it was.
int LoadGameRecord(const char* path, GAME_RECORD* record, KIFU_ERROR* error) {
  std::string text;
  KIFU_ERROR e;
  if (!ReadDecoded(path, &text, &e)) {
    if (error) *error = e;
    return 0;
  }
  RecordKind kind = RecordKindOfPath(path);
  // What the text shows wins over the name for the KIF family, CSA and USI alike: a file
  // saved with the wrong extension still reads.
  RecordKind shown = RecordKindOfText(text);
  // The extension counts only when the text shows nothing. CSA text in "game.kif" goes to the CSA
  // reader, while a .kif file with no telling line is still tried as KIF.
  if (shown != RecordKind::Unknown) kind = shown;
  GAME_RECORD r;
  int ok = 0;
  switch (kind) {
    case RecordKind::Csa: ok = ReadCsaRecord(text, &r, &e); break;
    case RecordKind::Usi: ok = ReadUsiRecord(text, &r, &e); break;
    case RecordKind::Unknown: e = KIFU_ERROR{0, "not a game record (KIF, KI2, CSA or USI)"}; break;
    default: ok = ReadKifRecord(text, &r, &e); break;
  }
  if (!ok) {
    if (error) *error = e;
    return 0;
  }
  *record = std::move(r);
  return 1;
}

namespace {

// Puts a CR before each LF, so `text` must come with bare LF line ends; a CRLF in it would turn
// into CR CR LF. The conversion is finished before the file is opened, so text that cannot be
// encoded leaves an existing file at `path` untouched.
bool WriteShiftJisCrlf(const char* path, const std::string& text, KIFU_ERROR* error) {
  std::string crlf;
  crlf.reserve(text.size() + text.size() / 16);
  for (char c : text) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  std::string bytes;
  if (!EncodeShiftJis(crlf, &bytes)) {
    if (error) {
      *error =
          KIFU_ERROR{0, "the record holds text that Shift_JIS cannot carry (write .kifu or .ki2u)"};
    }
    return false;
  }
  return WriteRecordFile(path, bytes, error);
}

// Counts the known times in a branch and, by recursion, in the variations at each move and at the
// ending. Zero seconds is a known time and counts; a negative value does not. Three timed moves, a
// timed ending and a variation with two timed moves give 6.
int KiTimes(const RECORD_BRANCH& b) {
  int n = b.endingSeconds >= 0;
  for (const RECORD_MOVE& m : b.moves) {
    n += m.seconds >= 0;
    for (const RECORD_BRANCH& v : m.variations) n += KiTimes(v);
  }
  for (const RECORD_BRANCH& v : b.endingVariations) n += KiTimes(v);
  return n;
}

}  // namespace

// The extension alone picks the writer and the encoding. `loss` may be null and is filled only
// when the file was written, so after a failure it still holds what the caller had there.
int SaveGameRecord(const char* path, const GAME_RECORD& record, RECORD_LOSS* loss,
                   KIFU_ERROR* error) {
  RECORD_LOSS lost;
  std::string text;
  bool ok = false;
  switch (RecordKindOfPath(path)) {
    case RecordKind::Csa:
      WriteCsaRecord(record, &text, &lost);
      ok = WriteRecordFile(path, text, error);
      break;
    case RecordKind::Usi:
      WriteUsiRecord(record, &text, &lost);
      ok = WriteRecordFile(path, text, error);
      break;
    case RecordKind::Kif:
      WriteKifRecord(record, false, "Shift_JIS", &text);
      ok = WriteShiftJisCrlf(path, text, error);
      break;
    case RecordKind::Kifu:
      WriteKifRecord(record, false, "UTF-8", &text);
      ok = WriteRecordFile(path, text, error);
      break;
    case RecordKind::Ki2:
      WriteKifRecord(record, true, "Shift_JIS", &text);
      // WriteKifRecord has no loss parameter, so the times that KI2 does not carry are counted
      // here.
      lost.times = KiTimes(record.main);
      ok = WriteShiftJisCrlf(path, text, error);
      break;
    case RecordKind::Ki2u:
      WriteKifRecord(record, true, "UTF-8", &text);
      lost.times = KiTimes(record.main);
      ok = WriteRecordFile(path, text, error);
      break;
    // An unknown extension returns before a file is opened, so nothing is created or emptied.
    case RecordKind::Unknown:
      if (error) {
        *error =
            KIFU_ERROR{0, "unknown record extension (use .kif, .kifu, .ki2, .ki2u, .csa or .usi)"};
      }
      return 0;
  }
  if (ok && loss) *loss = lost;
  return ok ? 1 : 0;
}

// KIFU_GAME has room for one line of moves, so only the main line is handed on. `game` is not
// touched when the load fails.
int ReadRecordGameFile(const char* path, KIFU_GAME* game, KIFU_ERROR* error) {
  GAME_RECORD r;
  if (!LoadGameRecord(path, &r, error)) return 0;
  RecordMainLine(r, game);
  return 1;
}

// Passes null for the loss: the caller is not told what the chosen format could not carry.
int WriteRecordGameFile(const char* path, const KIFU_GAME& game, KIFU_ERROR* error) {
  GAME_RECORD r;
  RecordFromGame(game, &r);
  return SaveGameRecord(path, r, nullptr, error);
}

// The method fixes the format, so neither the extension nor the content is asked.
int CKifu::CsaFile2Kifu(const char* path, SyoBan* ban) {
  return LoadIntoRecord(path, RecordFormat::Csa, ban);
}

int CKifu::KifFile2Kifu(const char* path, SyoBan* ban) {
  return LoadIntoRecord(path, RecordFormat::Kif, ban);
}

// Writes CSA whatever the extension of `path` is. The game is rebuilt from the controller's board
// and the record before the file is opened, so a record that cannot be carried leaves an existing
// file alone.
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
