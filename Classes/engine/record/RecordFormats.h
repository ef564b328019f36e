#pragma once
// The record formats over the full record (GAME_RECORD): readers of decoded text, writers,
// and whole files chosen by extension.
//
//   .kif   KIF in Shift_JIS with CRLF line ends, as Windows tools expect
//   .kifu  KIF in UTF-8
//   .ki2   KI2 in Shift_JIS with CRLF;  .ki2u  KI2 in UTF-8
//   .csa   CSA V3.0 in UTF-8, declared on its first line
//   .usi   one USI "position" line
//
// Readers take any encoding (DecodeRecordText) and, where the content tells, any of the
// formats: a KIF reader reads KI2 moves too, and a .usi file may hold a bare SFEN.

#include <string>

#include "engine/record/GameRecord.h"

// KIF and KI2 (one reader for both). `mainOnly` stops at the first variation, for the book.
int ReadKifRecord(const std::string& text, GAME_RECORD* record, KIFU_ERROR* error,
                  bool mainOnly = false);
// `encoding` names the encoding on the "#KIF version=2.0 encoding=..." line (none when null).
void WriteKifRecord(const GAME_RECORD& record, bool ki2, const char* encoding, std::string* text);

int ReadCsaRecord(const std::string& text, GAME_RECORD* record, KIFU_ERROR* error);
// CSA has no variations and no move number; what it cannot carry goes into `loss`.
void WriteCsaRecord(const GAME_RECORD& record, std::string* text, RECORD_LOSS* loss);

// "position startpos moves ...", "position sfen ... moves ...", "sfen ...", or a bare SFEN
// (with "moves ..." after it or not).
int ReadUsiRecord(const std::string& text, GAME_RECORD* record, KIFU_ERROR* error);
void WriteUsiRecord(const GAME_RECORD& record, std::string* text, RECORD_LOSS* loss);

enum class RecordKind { Unknown, Kif, Kifu, Ki2, Ki2u, Csa, Usi };
RecordKind RecordKindOfPath(const char* path);
// The format the text itself shows, for files whose extension says nothing.
RecordKind RecordKindOfText(const std::string& text);

int LoadGameRecord(const char* path, GAME_RECORD* record, KIFU_ERROR* error);
int SaveGameRecord(const char* path, const GAME_RECORD& record, RECORD_LOSS* loss,
                   KIFU_ERROR* error);
