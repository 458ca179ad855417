// Form code reader and writer: turns a form window of the designer's model into
// the BASIC text that stores it (and runs it), saves form files, and reads form
// files or edited code view text back into the model. Headless.
#pragma once

#include <string>
#include <string_view>

#include "ide/formdesigner/formdesigner.h"

// The form code of `window`, with test code (callback stubs, event procedure,
// stubs, open call and event loop) when `withTestCode`. Removes the images that
// nothing uses from every form first; with `complete` false only does that and
// returns "". The window must be one of FormWindows.
std::string GenerateFormCode(FormWindow& window, bool complete, bool withTestCode);

// Writes the form file: a byte-order mark when `encoding` is 1 (UTF-8), the three
// header lines, then the code. On success sets the window's `file`, clears
// `modified` and returns true; a file that cannot be written returns false and
// leaves the window as it was (no partial file is left behind).
bool SaveFormFile(FormWindow& window, const std::string& fileName, int encoding, std::string* error = nullptr);

struct FormParseResult {
  bool ok = false;
  std::string error;   // why the text was refused, for the user
  int encoding = 0;    // 1 when the file began with a UTF-8 byte-order mark
};

// Reads a form file into `window`, which takes the file's window, gadgets, menu,
// toolbar, status bar and images. Refuses, leaving `window` unchanged, a file
// another form already has open, one that cannot be read, and one that is not
// form code (binary data, no OpenWindow line). Sets the process's current
// directory to the file's folder, so relative image paths resolve against it.
FormParseResult ParseFormFile(FormWindow& window, const std::string& fileName);

// Reads the text of a form's code view back into `window`: its lists are
// rebuilt, scalar fields keep their values unless the text sets them. Refused
// text leaves the window unchanged.
FormParseResult ParseFormCodeText(FormWindow& window, std::string_view text);

// The three lines at the top of every form file, each ended by a line feed.
extern const std::string_view FormFileHeader;

// A stable, readable dump of the model of a window (no ids, keys or canvas
// positions: references are shown by name or position), one field per line.
std::string DumpFormModel(const FormWindow& window);
