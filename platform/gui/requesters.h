// Requesters: modal message boxes and choosers. Without a display a message box
// prints "title: text" to stderr and returns its default answer, so command-line
// modes can report through the same calls; so does it once the program has been
// asked to end (WatchEndSignals), when every requester is answered as if closed.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace pl {

enum MessageFlags : int {
  MessageOk = 0, MessageYesNo = 1, MessageYesNoCancel = 2,
  MessageError = 0x10, MessageWarning = 0x20, MessageInfo = 0x40, MessageQuestion = 0x80,
};
enum MessageResult : int { ResultOk = 1, ResultYes = 6, ResultNo = 7, ResultCancel = 2 };

int MessageRequester(const std::string& title, const std::string& text, int flags = MessageOk);

// Patterns: "Name|*.a;*.b|Other|*" with the one preselected at patternIndex.
// Empty results mean "cancelled"; chosenPattern receives the index in use.
std::vector<std::string> OpenFileRequester(const std::string& title, const std::string& initialFile,
                                           const std::string& patterns, int patternIndex = 0,
                                           bool multiple = false, int* chosenPattern = nullptr);
std::string SaveFileRequester(const std::string& title, const std::string& initialFile,
                              const std::string& patterns, int patternIndex = 0, int* chosenPattern = nullptr);
std::string PathRequester(const std::string& title, const std::string& initialPath);   // with a trailing "/"
int ColorRequester(int color = 0xFFFFFF);    // 0xRRGGBB, or -1 when cancelled

struct FontChoice {
  std::string name;
  int size = 10;
  int style = 0;      // FontBold | FontItalic
};
std::optional<FontChoice> FontRequester(const FontChoice& initial);
std::optional<std::string> InputRequester(const std::string& title, const std::string& message,
                                          const std::string& initial = "", bool password = false);

}  // namespace pl
