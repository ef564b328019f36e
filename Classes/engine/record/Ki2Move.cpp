/*
 * Reads and writes KI2 moves, which name a piece and its destination but not its origin.
 * ParseKi2Move only splits the text into fields; ResolveKi2Move then finds the one move on the
 * board that fits them. Ki2MoveText goes the other way and adds just enough words to single out
 * the move. Both directions gather moves with BoardCandidates and narrow them with Filter, so a
 * change to how a word is understood affects reading and writing together. The board must show the
 * position before the move.
 */
#include "engine/record/Ki2Move.h"

#include <vector>

#include "engine/record/KifMoveLine.h"
#include "engine/record/Kifu.h"
#include "engine/record/RecordText.h"

namespace {

struct WORD_NAME {
  const char* text;
  int word;
};
// 行 and 入 read as 上, which is the form Ki2MoveText writes. Each word is one character of three
// UTF-8 bytes, and the parser relies on that when it skips them.
const WORD_NAME kWords[] = {
    {"右", KI2_RIGHT}, {"左", KI2_LEFT},     {"直", KI2_STRAIGHT}, {"上", KI2_UP},
    {"引", KI2_BACK},  {"寄", KI2_SIDEWAYS}, {"行", KI2_UP},       {"入", KI2_UP},
};

int FileOf(int sq) { return 10 - (sq & 0x0F); }
int RankOf(int sq) { return (sq >> 4) - 1; }

// How far forward the move goes for its player: > 0 forward, < 0 backward.
int Forward(int player, int from, int to) {
  // Ranks are numbered from the upper side, so the lower player advances towards smaller ones:
  // rank 7 to rank 6 gives 1. The sign is reversed for the upper player.
  int d = RankOf(from) - RankOf(to);
  return player ? -d : d;
}

// Keeps the moves that `words` allow; the movement words first, then right and left among
// what remains.
std::vector<MOVE_TE> Filter(std::vector<MOVE_TE> c, int player, int words) {
  std::vector<MOVE_TE> kept;
  for (const MOVE_TE& m : c) {
    int f = Forward(player, m.from, m.to);
    if ((words & KI2_UP) && f <= 0) continue;
    if ((words & KI2_BACK) && f >= 0) continue;
    if ((words & KI2_SIDEWAYS) && f != 0) continue;
    // 直 means exactly one step forward in the same file.
    if ((words & KI2_STRAIGHT) && (f != 1 || FileOf(m.from) != FileOf(m.to))) continue;
    kept.push_back(m);
  }
  if (!(words & (KI2_RIGHT | KI2_LEFT)) || kept.empty()) return kept;
  // The mover's right is the lower file for the lower side, the higher one for the upper.
  bool lowFile = ((words & KI2_RIGHT) != 0) != (player == 1);
  // Finds the outermost file among the moves left. Several pieces in that file all remain, so the
  // result can still hold more than one move.
  int best = FileOf(kept[0].from);
  for (const MOVE_TE& m : kept) {
    int f = FileOf(m.from);
    if (lowFile ? f < best : f > best) best = f;
  }
  std::vector<MOVE_TE> side;
  for (const MOVE_TE& m : kept) {
    if (FileOf(m.from) == best) side.push_back(m);
  }
  return side;
}

std::string SquareText(int sq) {
  char buf[8];
  CKifu::Pos2StrPos(sq, buf);
  return buf;
}

// Every move of `player` to `to` of a piece now named `piece` (board moves) with the given
// promotion, split into legal ones and ones that leave the king in check.
void BoardCandidates(SyoBan* board, int player, int to, int piece, int promote,
                     std::vector<MOVE_TE>* legal, std::vector<MOVE_TE>* selfCheck) {
  // Results are appended, not replaced, which lets Ki2MoveText collect both promotion choices in
  // the same lists.
  static MOVE_TE list[1024];
  int n = board->MoveAllGeneraterExact(list, player);
  for (int i = 0; i < n; ++i) {
    const MOVE_TE& m = list[i];
    // The mask 0x1F removes the side but keeps the promotion bit, so a promoted pawn does not
    // answer to 歩. Drops are left out because their origin is a hand, not a square.
    if (m.to != to || !Uty_IsBanIn(m.from) || (board->ban[m.from] & 0x1F) != piece) continue;
    if ((m.nari != 0) != (promote == 1)) continue;
    (board->IsOuteAfter(m, player) ? selfCheck : legal)->push_back(m);
  }
}

}  // namespace

int Ki2MarkAt(std::string_view s, size_t* length) {
  static const struct {
    const char* text;
    int player;
  } kMarks[] = {{"▲", 0}, {"☗", 0}, {"△", 1}, {"▽", 1}, {"☖", 1}};
  for (const auto& m : kMarks) {
    if (StartsWith(s, m.text)) {
      *length = std::string_view(m.text).size();
      return m.player;
    }
  }
  *length = 0;
  return -1;
}

// `*s` advances only on success, so after a failure the caller still has the whole text; `*out`
// may then be partly filled, and `*fault` says why.
int ParseKi2Move(std::string_view* s, KI2_MOVE_TEXT* out, const char** fault) {
  *out = KI2_MOVE_TEXT{};
  std::string_view t = *s;
  auto bad = [&](const char* why) {
    *fault = why;
    return 0;
  };
  size_t n = 0;
  out->player = Ki2MarkAt(t, &n);
  if (out->player < 0) return bad("no side mark");
  t.remove_prefix(n);
  if (StartsWith(t, "同") || StartsWith(t, "仝")) {
    out->same = true;
    t.remove_prefix(3);
    while (StartsWith(t, "\xE3\x80\x80") || StartsWith(t, " "))
      t.remove_prefix(t[0] == ' ' ? 1 : 3);
  } else {
    int file = ReadKifFile(t, &n);
    if (!file) return bad("no destination square");
    t.remove_prefix(n);
    int rank = ReadKifRank(t, &n);
    if (!rank) return bad("no rank in the destination square");
    t.remove_prefix(n);
    // Same square code as the board uses: ２四 gives ((4 + 1) << 4) | (10 - 2) = 0x58.
    out->to = ((rank + 1) << 4) | (10 - file);
    if (StartsWith(t, "同")) t.remove_prefix(3);  // "２四同歩": the square decides
  }
  out->piece = ReadKifPieceName(t, &n);
  if (!out->piece) return bad("unknown piece name");
  t.remove_prefix(n);
  // Goes round until no word matches, so 右上 and 上右 read alike.
  for (bool more = true; more;) {
    more = false;
    for (const WORD_NAME& w : kWords) {
      if (StartsWith(t, w.text)) {
        out->words |= w.word;
        t.remove_prefix(3);
        more = true;
      }
    }
  }
  if (StartsWith(t, "不成")) {
    out->promote = 0;
    t.remove_prefix(6);
  } else if (StartsWith(t, "生")) {
    out->promote = 0;
    t.remove_prefix(3);
  } else if (StartsWith(t, "成")) {
    out->promote = 1;
    t.remove_prefix(3);
  } else if (StartsWith(t, "打")) {
    out->drop = true;
    t.remove_prefix(3);
  }
  if ((out->words & KI2_RIGHT) && (out->words & KI2_LEFT)) return bad("both 右 and 左");
  int moves = out->words & (KI2_UP | KI2_BACK | KI2_SIDEWAYS);
  // Nonzero when more than one bit is set. 上 followed by 行 passes, since both set the same bit.
  if (moves & (moves - 1)) return bad("two movement words");
  if (out->drop && out->words) return bad("a drop with a movement word");
  *s = t;
  return 1;
}

// Returns 1 for a playable move, 2 for a move that breaks the rules of play, with both `*move` and
// `*why` filled, and 0 when no single move fits. A legal board move is preferred to a drop, and a
// drop to a board move that exposes the king.
int ResolveKi2Move(SyoBan* board, const KI2_MOVE_TEXT& text, int lastTo, MOVE_TE* move,
                   std::string* why) {
  int player = text.player;
  int to = text.same ? lastTo : text.to;
  if (!Uty_IsBanIn(to)) {
    *why = "同 with no previous move";
    return 0;
  }
  std::vector<MOVE_TE> legal, selfCheck;
  if (!text.drop) {
    BoardCandidates(board, player, to, text.piece, text.promote, &legal, &selfCheck);
    legal = Filter(legal, player, text.words);
    selfCheck = Filter(selfCheck, player, text.words);
    if (legal.size() == 1) {
      *move = legal[0];
      return 1;
    }
    if (legal.size() > 1) {
      *why = "the move is ambiguous: more than one piece can go to " + SquareText(to);
      return 0;
    }
  }
  // A drop: said with 打, or the only way the piece named can reach the square.
  bool canDrop = !(text.piece & NARI_BIT) && text.piece >= FU && text.piece <= HI &&
                 text.promote != 1 && !text.words;
  int hand = (player ? 0xF0 : 0xD0) + text.piece;
  if (canDrop && board->ban[hand] != 0 && board->ban[hand] != 0xFF && board->ban[to] == 0) {
    static MOVE_TE list[1024];
    int n = board->MoveAllGeneraterExact(list, player);
    for (int i = 0; i < n; ++i) {
      if (list[i].from != hand || list[i].to != to) continue;
      *move = list[i];
      move->index = board->BanGetIndex(hand);
      // A drop can fail this too, when the king is already in check and the piece does not block
      // it.
      if (board->IsOuteAfter(*move, player)) {
        *why = "the move leaves its own king in check";
        return 2;
      }
      return 1;
    }
    // If a board piece could make the move but would expose its king, that foul is reported below
    // instead of a forbidden drop.
    if (selfCheck.empty()) {
      // The piece is in hand and the square is empty: only the rules of play forbid it.
      *move = MOVE_TE{};
      move->from = static_cast<unsigned char>(hand);
      move->to = static_cast<unsigned char>(to);
      move->type = static_cast<unsigned char>(text.piece | (player ? UPPER_BIT : 0));
      int code = move->type;
      *why = board->IsNifu(code, to)         ? "a second unpromoted pawn in the file"
             : !SyoBan::IsMoveArea(code, to) ? "the dropped piece could never move"
                                             : "a pawn drop that mates";
      return 2;
    }
  }
  if (selfCheck.size() == 1) {
    *move = selfCheck[0];
    *why = "the move leaves its own king in check";
    return 2;
  }
  if (text.drop) {
    *why = "no such piece in hand to drop on " + SquareText(to);
  } else if (selfCheck.size() > 1) {
    *why = "the move is ambiguous: more than one piece can go to " + SquareText(to);
  } else {
    *why = "no piece named so can go to " + SquareText(to);
  }
  return 0;
}

// Writes the side mark, the square or 同, the piece, then any words needed to tell it from others.
std::string Ki2MoveText(SyoBan* board, const MOVE_TE& move, int lastTo) {
  int player = Uty_KomaGetPlayerType(move.type);
  std::string s = player ? "△" : "▲";
  const char* name = KifPieceName(move.type);
  if (move.to == lastTo) {
    s += "同";
    // A name of one character takes three bytes and gets a wide space after 同; longer names do
    // not. ParseKi2Move skips the space.
    if (std::string_view(name).size() == 3) s += "　";
  } else {
    s += SquareText(move.to);
  }
  s += name;
  int piece = move.type & 0x1F;
  if (!Uty_IsBanIn(move.from)) {
    std::vector<MOVE_TE> legal, selfCheck;
    BoardCandidates(board, player, move.to, piece, 0, &legal, &selfCheck);
    BoardCandidates(board, player, move.to, piece, 1, &legal, &selfCheck);
    // 打 is written only when a piece on the board could legally go there as well. Without it
    // ResolveKi2Move falls back to the drop by itself.
    if (!legal.empty()) s += "打";
    return s;
  }
  std::vector<MOVE_TE> legal, selfCheck;
  BoardCandidates(board, player, move.to, piece, move.nari ? 1 : 0, &legal, &selfCheck);
  if (legal.size() > 1) {
    int f = Forward(player, move.from, move.to);
    int movement = f > 0 ? KI2_UP : f < 0 ? KI2_BACK : KI2_SIDEWAYS;
    bool ranging = piece == (KAKU | NARI_BIT) || piece == (HI | NARI_BIT);
    // Tried in this order; the first that leaves only this move wins. With lower-side golds on
    // files 6 and 4 of rank 9, both able to reach file 5 of rank 8, 上 leaves two and 直 none, so
    // the one on file 4 gets 右 and the other 左. A promoted bishop or rook skips 直.
    const int options[] = {movement, ranging ? 0 : KI2_STRAIGHT, KI2_RIGHT,
                           KI2_LEFT, KI2_RIGHT | movement,       KI2_LEFT | movement};
    int chosen = KI2_RIGHT | movement;
    for (int words : options) {
      if (!words) continue;
      std::vector<MOVE_TE> left = Filter(legal, player, words);
      if (left.size() == 1 && left[0].from == move.from) {
        chosen = words;
        break;
      }
    }
    if (chosen & KI2_RIGHT) s += "右";
    if (chosen & KI2_LEFT) s += "左";
    if (chosen & KI2_STRAIGHT) s += "直";
    if (chosen & KI2_UP) s += "上";
    if (chosen & KI2_BACK) s += "引";
    if (chosen & KI2_SIDEWAYS) s += "寄";
  }
  // 不成 appears only where promotion was possible and declined; a move with no such choice gets no
  // word.
  if (move.nari) {
    s += "成";
  } else if (SyoBan::IsNari(move.type, move.from, move.to) == 1) {
    s += "不成";
  }
  return s;
}
