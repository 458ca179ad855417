// The file viewer: a window of its own that shows files which are not edited as
// sources, one per tab: images at their own size, other files as text or, when they
// hold binary data, as a hex dump. External tools of the "Replace FileViewer"
// triggers may take a file first.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Opens the window, or brings it to the front.
void OpenFileViewerWindow();
// Shows the file in its tab (an open one is only selected), unless a tool takes it,
// it is too large or the user does not want a large one.
void OpenFileInFileViewer(const std::string& FileName);
// After a preferences change: the title and the toolbar's texts and icons again.
void UpdateFileViewerLanguage();
void ConnectFileViewer();

// ---- Without the window
// Rows of 16 bytes: the offset in 8 hex digits, two blanks, each byte in 2 hex digits
// and a blank (the last row padded to the full width), a blank and the bytes as
// characters ("." for those below 32), a line feed.
std::string FormatHexDump(std::string_view Bytes);
// Lower-case extensions shown as images.
bool IsViewerImageExtension(const std::string& Extension);
// Extensions the "Unknown files" tools leave alone: the images and "txt".
bool IsViewerKnownExtension(const std::string& Extension);
enum class ViewerSizeCheck { Accept, Ask, Refuse };
// More than 10 MB is refused, more than 4 MB is asked about (1 MB = 1048576 bytes).
ViewerSizeCheck CheckViewerFileSize(int64_t Bytes);
