// Display blocks of a comparison and the text, markers and line numbers of a view.
#include "diffblocks.h"

namespace {

DiffBlock BlockOf(const DiffRun& run, DiffBlockKind kind) {
  return {run.Text, run.Bytes, run.Count, kind};
}

// Bytes repeats the line count because a filler is written as one line feed per line.
DiffBlock Filler(int32_t lines) { return {nullptr, lines, lines, DiffBlockKind::Filler}; }

// Pads the shorter side to keep the lists aligned: 2 deleted against 5 inserted lines give the
// left list a filler of 3.
void AddChangedPair(DiffBlockLists& lists, const DiffRun& deleted, const DiffRun& inserted) {
  lists.Left.push_back(BlockOf(deleted, DiffBlockKind::Changed));
  lists.Right.push_back(BlockOf(inserted, DiffBlockKind::Changed));
  if (deleted.Count < inserted.Count) lists.Left.push_back(Filler(inserted.Count - deleted.Count));
  if (inserted.Count < deleted.Count) lists.Right.push_back(Filler(deleted.Count - inserted.Count));
}

// Needs a block with at least one byte, so fillers must be ruled out first.
bool EndsInLineEnd(const DiffBlock& block) {
  char last = block.Text[block.Bytes - 1];
  return last == '\n' || last == '\r';
}

}  // namespace

DiffBlockLists BuildDiffBlocks(const DiffContext& context) {
  DiffBlockLists lists;
  if (context.CountA == 0 && context.CountB == 0) {
    lists.Left.push_back(Filler(1));
    lists.Right.push_back(Filler(1));
    return lists;
  }
  const std::vector<DiffRun>& runs = context.Runs;
  for (size_t at = 0; at < runs.size(); at++) {
    const DiffRun& run = runs[at];
    // Two neighbouring runs that both differ form one change, whichever comes first; the extra
    // step of the index below skips the partner already used.
    const DiffRun* next = at + 1 < runs.size() ? &runs[at + 1] : nullptr;
    if (run.Kind == DiffKind::Equal) {
      lists.Left.push_back(BlockOf(run, DiffBlockKind::Equal));
      lists.Right.push_back(BlockOf(run, DiffBlockKind::Equal));  // shown from the first text
    } else if (next && next->Kind != DiffKind::Equal) {  // a deleted and an inserted run
      bool isDeletedFirst = run.Kind == DiffKind::Deleted;
      AddChangedPair(lists, isDeletedFirst ? run : *next, isDeletedFirst ? *next : run);
      at++;
    } else if (run.Kind == DiffKind::Deleted) {
      lists.Left.push_back(BlockOf(run, DiffBlockKind::Deleted));
      lists.Right.push_back(Filler(run.Count));
    } else {
      lists.Left.push_back(Filler(run.Count));
      lists.Right.push_back(BlockOf(run, DiffBlockKind::Inserted));
    }
  }
  return lists;
}

DiffViewContent BuildDiffViewContent(const std::vector<DiffBlock>& blocks, bool swapped) {
  DiffViewContent view;
  size_t bytes = 0;
  // An upper bound: each block may get one added line feed.
  for (const DiffBlock& block : blocks) bytes += size_t(block.Bytes) + 1;
  view.Text.reserve(bytes);
  int32_t number = 1;
  // Starting from Equal lets a difference in the very first block get its navigation marker.
  DiffBlockKind previous = DiffBlockKind::Equal;
  for (size_t at = 0; at < blocks.size(); at++) {
    const DiffBlock& block = blocks[at];
    if (block.Kind == DiffBlockKind::Filler) {
      view.Text.append(size_t(block.Lines), '\n');
    } else {
      view.Text.append(block.Text, size_t(block.Bytes));
      // Only a text's last line lacks a line end; a filler after it keeps a line of its own.
      if (at + 1 < blocks.size() && !EndsInLineEnd(block)) view.Text += '\n';
    }
    int shown = int(block.Kind);
    // Exchanges the kinds by 5 - 2 = 3 and 5 - 3 = 2; only the markers use the result, while
    // block.Kind stays as it was.
    if (swapped && (shown == 2 || shown == 3)) shown = 5 - shown;
    // A filler that pads a changed block belongs to that difference.
    bool startsDifference = block.Kind != DiffBlockKind::Equal &&
                            !(block.Kind == DiffBlockKind::Filler && previous == DiffBlockKind::Changed);
    for (int32_t line = 0; line < block.Lines; line++) {
      int markers = 0;
      if (line == 0 && startsDifference) markers |= 1 << DiffNavigationMarker;
      // Equal lines carry no marker. A changed line gets bits 4 and 9, which is 16 + 512 = 528,
      // and 1552 with the navigation bit when it opens the difference.
      if (shown != 1) markers |= (1 << shown) | (1 << (shown + DiffSymbolMarkerOffset));
      view.LineMarkers.push_back(markers);
      // Fillers get 0 and do not advance the counter, so the numbers follow the real lines of the
      // text.
      view.LineNumbers.push_back(shown != 0 ? number++ : 0);
    }
    previous = block.Kind;
  }
  return view;
}
