// Script and page writers: the head of the script, the function-table part, the
// script file (plain or commented) and the HTML page that loads the runtime.
// Called by the driver once per compilation, in its fixed order.
#pragma once
#include <string>

// Writes the script head into the current buffer (the driver makes HeaderBuffer current).
void WriteJavaScriptHeader(const std::string& banner);
// Closes the launcher and writes mallow_InitFunctions into the main code.
void WriteFunctionTableInit();
// The script parts in order; false when the file cannot be written.
// A preprocessed file carries only the header and main code parts.
bool WriteJavaScriptFile(const std::string& path, bool byteOrderMark, bool isPreprocessed = false);
bool WriteCommentedJavaScriptFile(const std::string& path);
// The same script in two steps, when its path is known before the head is
// built: the head then goes straight into the file as it is made, not through
// the spill. OpenScriptFile before the head (false, errno set, when the file
// can't be made: the head spills as ever); FinishScriptFile writes the rest,
// and only then does the file take its name. AbandonScriptFile removes one
// that is not finished, the target left as it was.
bool OpenScriptFile(const std::string& path);
bool IsScriptFileOpen();
bool FinishScriptFile(bool withDebugger);
void AbandonScriptFile();
// The page; false when it cannot be written.
bool WriteHtmlPage(const std::string& path);
// Text of the page as WriteHtmlPage writes it (for the app build too).
std::string HtmlPageText(bool isAppBuild);
void ResetOutputFiles();
