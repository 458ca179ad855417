// Which block keywords belong together, over the scan items of a source: the
// next and previous keyword of a block, the loop around a Break, the exits of a
// loop or procedure, the block keyword enclosing a place; and which bracket of
// a statement answers another. Headless: runs on any scan data.
#pragma once

#include <string_view>
#include <vector>

#include "scanner/scanner.h"

enum : int {
  KeywordBreak = 5, KeywordContinue = 18, KeywordFor = 54, KeywordForEach = 55, KeywordForEver = 56,
  KeywordNext = 71, KeywordProcedureReturn = 75, KeywordRepeat = 80, KeywordUntil = 91, KeywordWend = 94,
  KeywordWhile = 95,
};

// A keyword item and its line.
struct KeywordPlace {
  ScanItem* Item = nullptr;
  int Line = 0;
};

// From the keyword at `place`, the next (previous) keyword of its block; `place`
// becomes the keyword found. True with an item: found. True without one: the
// keyword has no followers (predecessors) or is no keyword. False with an item:
// a keyword that does not fit (a mismatch). False without one: the text ended.
bool FindNextMatchingKeyword(const SourceScanData& scan, KeywordPlace& place);
bool FindPreviousMatchingKeyword(const SourceScanData& scan, KeywordPlace& place);
// The opener of the loop around `place` (a Break, Continue or loop closer).
bool FindLoopStart(const SourceScanData& scan, KeywordPlace& place);
// The Break and Continue keywords of a loop, or the ProcedureReturn keywords of a procedure.
std::vector<KeywordPlace> CollectBlockExitKeywords(const SourceScanData& scan, KeywordPlace start);
// Walking back from `place`: the innermost block keyword around it (a middle
// keyword at depth 1 or the opener that balances the depth).
bool FindEnclosingBlockKeyword(const SourceScanData& scan, KeywordPlace& place, bool includeStart);

bool IsLoopOpener(int keyword);
bool IsLoopCloser(int keyword);
bool HasFollowers(int keyword);
bool HasPredecessors(int keyword);

// Bracket matching inside one statement: the answer to the bracket at byte
// `position` of `statement`. Strings, character constants and comments are
// stepped over. Result 1 found, -1 a bracket that does not fit, 0 none.
struct BraceMatch {
  int Result = 0;
  int Position = -1;  // byte offset of the partner or of the misfit
};
BraceMatch MatchBrace(std::string_view statement, int position);
