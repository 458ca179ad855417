// Style runs and fonts: the default text style, applying a style to a stretch of a
// cell (splitting runs), the pending typing style, the run at a position and the
// measures built on the runs. UTF-8 character positions are in here too.
#include "grid/grid_private.h"

#include <algorithm>

namespace gridtext {

// Counts the bytes that do not have the form 10xxxxxx, so a character of several bytes counts
// once: "é" is two bytes and gives 1.
int Length(const std::string& text) {
  int count = 0;
  for (unsigned char byte : text) count += (byte & 0xC0) != 0x80;
  return count;
}

// Turns a character position into a byte offset. Only bytes that begin a character advance seen,
// so in "aéb" position 2 gives byte 3. Zero and negative positions give 0, and positions past the
// end give text.size().
size_t Offset(const std::string& text, int position) {
  if (position <= 0) return 0;
  size_t at = 0;
  for (int seen = 0; at < text.size(); ++at) {
    if ((static_cast<unsigned char>(text[at]) & 0xC0) != 0x80 && seen++ == position) return at;
  }
  return text.size();
}

// Takes the characters from up to but not including to, both counted in characters. Offset clips
// an end beyond the text, so a run that ends too far gives what is there.
std::string Slice(const std::string& text, int from, int to) {
  if (to <= from) return "";
  size_t start = Offset(text, from);
  return text.substr(start, Offset(text, to) - start);
}

// The thresholds are the largest codes that fit one, two and three bytes; the rest take four. Code
// 0xE9 becomes C3 A9.
std::string Encode(uint32_t code) {
  std::string out;
  if (code < 0x80) {
    out += char(code);
  } else if (code < 0x800) {
    out += char(0xC0 | (code >> 6)), out += char(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += char(0xE0 | (code >> 12)), out += char(0x80 | ((code >> 6) & 0x3F)), out += char(0x80 | (code & 0x3F));
  } else {
    out += char(0xF0 | (code >> 18)), out += char(0x80 | ((code >> 12) & 0x3F));
    out += char(0x80 | ((code >> 6) & 0x3F)), out += char(0x80 | (code & 0x3F));
  }
  return out;
}

}  // namespace gridtext

namespace {

// The cell a style call names: column and row -1 mean the edited cell.
GridCell* NamedCell(Grid* grid, int& column, int& row) {
  // Both must be -1 to mean the edited cell. With only one of them -1 the next line gives null.
  if (column == -1 && row == -1) column = grid->active_column, row = grid->active_row;
  if (column < 0 || row < 0) return nullptr;
  return GridFindCell(grid, column, row);
}

// A run covers the characters after the previous run's end up to its own style_end, so the first
// run with an end at or after the position is the one of the character before it. With ends 2 and
// 5, position 2 gives the first run and 3 the second; 0 also gives the first. This relies on
// ascending ends.
const GridCellStyle* RunAt(Grid* grid, int position, int column, int row) {
  GridCell* cell = NamedCell(grid, column, row);
  if (!cell) return nullptr;
  int p = position == -1 ? grid->caret : position;
  for (const GridCellStyle& run : cell->styles)
    if (p == 0 || (p > 0 && p <= run.style_end)) return &run;
  return nullptr;
}

// Any value other than 1 and 0 leaves the bit as it is; callers pass -1 for that.
void SetBit(int& flags, int bit, int value) {
  if (value == 1) flags |= bit;
  if (value == 0) flags &= ~bit;
}

// Changes only what the arguments name: -1, or an empty font name, keeps the current value.
void ApplyStyle(std::string& name, int& size, int& flags, uint32_t& color, const std::string& fontName, int fontSize,
                int bold, int italic, int strike, int64_t newColor) {
  if (newColor != -1) color = uint32_t(newColor);
  if (!fontName.empty()) name = fontName;
  if (fontSize != -1) size = fontSize;
  SetBit(flags, GridBold, bold);
  SetBit(flags, GridItalic, italic);
  SetBit(flags, GridStruck, strike);
}

// Makes a run end at the position without changing how the text looks. The new run is appended at
// the back, so the list is out of order until the caller sorts it.
void SplitAt(GridCell& cell, int at) {
  if (at == 0 || at == gridtext::Length(cell.text)) return;
  for (const GridCellStyle& run : cell.styles)
    if (run.style_end == at) return;
  for (const GridCellStyle& run : cell.styles) {
    if (run.style_end > at) {
      // The copy is taken first and the loop is left at once, because push_back may move the
      // vector and leave run dangling.
      GridCellStyle copy = run;
      copy.style_end = at;
      cell.styles.push_back(copy);
      return;
    }
  }
}

}  // namespace

// Changes the grid's defaults only; runs that cells already hold keep their own font and color.
void GridSetDefaultFont(Grid* grid, const std::string& name, int size, uint32_t color) {
  grid->font_name = name, grid->text_color = color, grid->font_size = size;
  GridEnsureFont(name, size, 0);
}

// Picks one of three targets: the given range, else the selection of the edit, else the pending
// typing style. Unlike in NamedCell, a column or row of -1 is replaced by the active one on its
// own.
void GridSetTextStyle(Grid* grid, int column, int row, const std::string& fontName, int fontSize, int bold,
                      int italic, int /*underline*/, int strike, int64_t color, int from, int to) {
  if (column == -1) column = grid->active_column;
  if (row == -1) row = grid->active_row;
  GridCell* cell = column < 0 || row < 0 ? nullptr : GridFindCell(grid, column, row);
  if (!cell) return;
  int lo, hi;
  if (from > -1 && to > -1) {
    lo = std::min(from, to), hi = std::max(from, to);
  } else if (grid->edit_selecting) {
    lo = std::min(grid->edit_anchor, grid->edit_end), hi = std::max(grid->edit_anchor, grid->edit_end);
  } else {
    // The first call starts from the run at the caret and later calls build on the result, so
    // setting bold and then a color keeps both.
    if (!grid->typing_style) {
      const GridCellStyle* run = RunAt(grid, -1, column, row);
      grid->typing_font_name = run ? run->fontname : "";
      grid->typing_font_size = run ? run->fontsize : 0;
      grid->typing_font_flags = run ? run->fontflags : 0;
      grid->typing_color = run ? run->color : 0;
      grid->typing_style = true;
    }
    ApplyStyle(grid->typing_font_name, grid->typing_font_size, grid->typing_font_flags, grid->typing_color, fontName,
               fontSize, bold, italic, strike, color);
    grid->redraw = true;
    return;
  }
  SplitAt(*cell, lo);
  // The second split still finds the right run in the unsorted list: the run just appended ends at
  // lo, which is never beyond hi.
  SplitAt(*cell, hi);
  for (GridCellStyle& run : cell->styles) {
    // After both splits the runs that end in (lo, hi] lie wholly inside the range. Styling 1 to 3
    // of "abcd" with one run gives ends 1, 3 and 4, and only the run ending at 3 changes.
    if (run.style_end <= lo || run.style_end > hi) continue;
    ApplyStyle(run.fontname, run.fontsize, run.fontflags, run.color, fontName, fontSize, bold, italic, strike, color);
    // GridRunFont looks fonts up by these same three values and falls back to the grid's font when
    // it finds no entry.
    GridEnsureFont(run.fontname, run.fontsize, run.fontflags);
  }
  // Every walk over the runs takes the previous end as the start of the next run, so the ends must
  // ascend again.
  std::stable_sort(cell->styles.begin(), cell->styles.end(),
                   [](const GridCellStyle& a, const GridCellStyle& b) { return a.style_end < b.style_end; });
  grid->redraw = true;
}

std::string GridGetCharFontName(Grid* grid, int position, int column, int row) {
  const GridCellStyle* run = RunAt(grid, position, column, row);
  return run ? run->fontname : "";
}

int GridGetCharFontSize(Grid* grid, int position, int column, int row) {
  const GridCellStyle* run = RunAt(grid, position, column, row);
  return run ? run->fontsize : 0;
}

int GridGetCharFontFlags(Grid* grid, int position, int column, int row) {
  const GridCellStyle* run = RunAt(grid, position, column, row);
  return run ? run->fontflags : 0;
}

// The 0 returned when there is no run is also a valid color, so it does not tell the two apart.
uint32_t GridGetCharColor(Grid* grid, int position, int column, int row) {
  const GridCellStyle* run = RunAt(grid, position, column, row);
  return run ? run->color : 0;
}

int64_t GridRunFont(Grid* grid, const GridCellStyle& run) {
  auto found = GridFontMap.find(GridFontKey(run.fontname, run.fontsize, run.fontflags));
  return found == GridFontMap.end() ? grid->font : found->second.font;
}

// Sums the widths run by run, each in its own font, and rounds once at the end so that fractions
// do not add up.
int GridCellTextWidth(Grid* grid, int column, int row) {
  GridCell* cell = GridFindCell(grid, column, row);
  if (!cell) return 0;
  GridText& text = GridTextMeasures();
  double total = 0;
  int start = 0;
  for (const GridCellStyle& run : cell->styles) {
    total += text.TextWidth(GridRunFont(grid, run), gridtext::Slice(cell->text, start, run.style_end));
    start = run.style_end;
  }
  return int(total + 0.5);
}

// Works from the font sizes without measuring, skipping runs that cover no characters. Size 10
// gives 10 / 0.82, cut to 12.
int GridCellLineHeight(Grid* grid, int column, int row) {
  GridCell* cell = GridFindCell(grid, column, row);
  if (!cell) return 0;
  int largest = 0, start = 0;
  for (const GridCellStyle& run : cell->styles) {
    if (run.style_end > start && run.fontsize > largest) largest = run.fontsize;
    start = run.style_end;
  }
  return int(largest / 0.82);
}

// Unlike GridCellLineHeight this measures the text itself. An empty cell gives 0.
int GridGetCellTextHeight(Grid* grid, int column, int row) {
  GridCell* cell = GridFindCell(grid, column, row);
  if (!cell) return 0;
  GridText& text = GridTextMeasures();
  double tallest = 0;
  int start = 0;
  for (const GridCellStyle& run : cell->styles) {
    std::string part = gridtext::Slice(cell->text, start, run.style_end);
    if (!part.empty()) tallest = std::max(tallest, text.TextHeight(GridRunFont(grid, run), part));
    start = run.style_end;
  }
  return int(tallest + 0.5);
}

// Pixels from the start of the text to a character position. The result is -1 when the cell has no
// record or the position lies beyond the last run; position 0 gives 0 even without a cell.
int GridTextWidthToPosition(Grid* grid, int column, int row, int position) {
  if (position == 0) return 0;
  GridCell* cell = GridFindCell(grid, column, row);
  if (!cell) return -1;
  GridText& text = GridTextMeasures();
  double before = 0;
  int start = 0;
  for (const GridCellStyle& run : cell->styles) {
    // The run that holds the position is measured only up to it; the runs before it are already in
    // before.
    if (position <= run.style_end)
      return int(before + text.TextWidth(GridRunFont(grid, run), gridtext::Slice(cell->text, start, position)) + 0.5);
    before += text.TextWidth(GridRunFont(grid, run), gridtext::Slice(cell->text, start, run.style_end));
    start = run.style_end;
  }
  return -1;
}
