// Script head, function table, the script file and the page. Theme names,
// titles and paths come from outside: each is escaped for the place it goes.
#include "emit/script.h"
#include "base/files.h"
#include "base/output_files.h"
#include "base/options.h"
#include "decl/declarations.h"
#include "emit/escape.h"
#include "emit/literals.h"
#include "emit/output.h"
#include "expr/compiletime.h"
#include "front/datasections.h"
#include "front/debugstatements.h"
#include "lib/descriptors.h"
#include <sys/stat.h>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <optional>

namespace {

// Seconds since the epoch. The page puts them behind script addresses as `?t=`, so a page built in
// a later second asks for a new address and not for a cached copy.
std::string SecondsText() { return std::to_string(static_cast<long long>(std::time(nullptr))); }

// The script being written: the head streams into it once it is open.
struct ScriptFile {
  OutputFile Output;
  // Holds a value exactly while a script is open. It writes to the descriptor under Output's
  // stream, past that stream's own buffer, and does not close it.
  std::optional<SpillWriter> Writer;
};
ScriptFile Script;

bool OpenScript(const std::string& path, const char* prefix) {
  // A script still unfinished is dropped first, as there is one Script for the whole process.
  AbandonScriptFile();
  if (!OpenOutputFile(path, Script.Output)) return false;
  Script.Writer.emplace(fileno(Script.Output.Stream));
  Script.Writer->Put(prefix);
  // Points into Script.Writer, so it must be set back to null before the writer is reset.
  HeaderBuffer.Stream = &*Script.Writer;
  return true;
}

// Writes what is left of the script's parts in file order, each straight from
// its buffer or the spill.
bool FinishScript(bool isPreprocessed, bool withDebugger) {
  SpillWriter& writer = *Script.Writer;
  auto put = [&](std::string_view text) { writer.Put(text); };
  auto putKept = [&](const SpillExtent& text) { writer.PutSpilled(text); };
  auto putBuffer = [&](const OutputBuffer& buffer) { ForEachPart(buffer, put, putKept); };
  // The commas keep the order: head, data sections, then the buffer that is current now, so pushed
  // buffers must be popped before this call.
  putBuffer(HeaderBuffer), putBuffer(DataSectionBuffer), putBuffer(CurrentOutput());
  HeaderBuffer.Stream = nullptr;
  if (!isPreprocessed) {
    put(DeclarationText);
    if (withDebugger)
      put(DebuggerDeclarationText), putBuffer(DebuggerMiddleBuffer), putBuffer(DebuggerTailBuffer);
  }
  // The writer remembers a failed write and skips the later ones, so this one check covers each
  // put above.
  bool written = writer.Finish();
  // Kept because the clean-up below may change errno, and the caller should see why the write
  // failed.
  int error = errno;
  Script.Writer.reset();
  if (!written) {
    AbandonOutputFile(Script.Output);
    errno = error;
    return false;
  }
  return CommitOutputFile(Script.Output);
}

}  // namespace

void WriteJavaScriptHeader(const std::string& banner) {
  // The defaults are stored in Options, not just written here: a page built afterwards makes its
  // style sheet paths from the same fields.
  if (Options.WindowTheme.empty()) Options.WindowTheme = "flat";
  if (Options.GadgetTheme.empty()) Options.GadgetTheme = "flat";
  ResolveUsedLibraries(Options.Debugger);
  EmitCommentLine("");
  EmitCommentLine(banner);
  EmitCommentLine("");
  EmitCommentLine("");
  // Keeps the object the page has already made, with its module counters; a new one is made only
  // where none exists.
  EmitLine("if (typeof mallow === 'undefined') { var mallow = {}; }");
  EmitLine("mallow.windowTheme = \"", JavaScriptStringText(Options.WindowTheme), "\";");
  EmitLine("mallow.gadgetTheme = \"", JavaScriptStringText(Options.GadgetTheme), "\";");
  EmitLine("mallow.dpiAware = ", Options.DpiAware ? "1" : "0", ";");
  // In a dry run (DryRunDepth above 0) EmitLine writes nothing, so this text is held back as well.
  if (Options.Debugger && DryRunDepth <= 0) AppendToCurrent(LibraryDebugTexts());
  WriteDataSectionHeader();
  // Known only once the statements are compiled: a head written earlier would lack the variable.
  if (IsSwapUsed()) EmitLine("var mallow_Swap;");
  WriteStringConstants();
}

void WriteFunctionTableInit() {
  EmitLine("}\n\n");
  EmitLine("function mallow_InitFunctions() {");
  if (DryRunDepth <= 0) AppendToCurrent(LibraryStartCalls());
  WriteRuntimeRegistrations();   // the runtime library is loaded by now
  EmitLine("}\n\n");
  // Runs as the script loads, after the functions above are defined. The page starts this counter
  // at 0.
  EmitLine("mallow.nbLoadedModules++");
}

bool WriteJavaScriptFile(const std::string& path, bool byteOrderMark, bool isPreprocessed) {
  // A failed open must stop here, since FinishScript uses the writer without checking that there
  // is one.
  return OpenScript(path, byteOrderMark ? "\xEF\xBB\xBF" : "") &&
         FinishScript(isPreprocessed, Options.Debugger && !isPreprocessed);
}

bool WriteCommentedJavaScriptFile(const std::string& path) {
  return OpenScript(path, "") && FinishScript(false, Options.Debugger);
}

// Only a file that is replaced whole: a device or pipe would get the head of
// a build that may still stop.
bool OpenScriptFile(const std::string& path) {
  struct stat info;
  // A path that does not exist yet passes. The stat succeeded, so errno has to be set by hand for
  // the refusal.
  if (stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) return errno = EEXIST, false;
  return OpenScript(path, "");
}

bool IsScriptFileOpen() { return Script.Writer.has_value(); }

// Call it only while IsScriptFileOpen() is true.
bool FinishScriptFile(bool withDebugger) { return FinishScript(false, withDebugger); }

void AbandonScriptFile() {
  HeaderBuffer.Stream = nullptr;
  Script.Writer.reset();
  AbandonOutputFile(Script.Output);
}

std::string HtmlPageText(bool isAppBuild) {
  // Ends inside the src attribute: each use adds the address and the closing quote. File names are
  // joined to the library path as it stands, so "lib/" gives "lib/main.js" but "lib" gives
  // "libmain.js".
  const std::string script = "<script type=\"text/javascript\" src=\"";
  const std::string lib = HtmlText(Options.LibraryPath);
  const std::string gadgetTheme = HtmlText(Options.GadgetTheme);
  std::string page =
      "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\"/>\n<meta name=\"viewport\" "
      "content=\"user-scalable=no, width=device-width, height=device-height, initial-scale=1, "
      "minimum-scale=1, maximum-scale=1, shrink-to-fit=no\">\n<meta http-equiv=\"X-UA-Compatible\" "
      "content=\"IE=edge\">\n<script type=\"text/javascript\">var mallow = {}; mallow.nbModules = 1; "
      "mallow.nbLoadedModules = 0;</script>\n\n";
  page += "<title>" + HtmlText(Options.AppName) + "</title>\n\n";
  if (isAppBuild) {
    // Raises nbModules from 1 to 2: the compiled script counts as one and the deviceready event as
    // the other.
    page += "<script type=\"text/javascript\">mallow.nbModules++;function onLoad() { "
            "document.addEventListener('deviceready', onDeviceReady, false); }function "
            "onDeviceReady() { mallow.nbLoadedModules++; if (typeof(MallowMain) =='function') "
            "MallowMain(); }</script>\n";
    page += "<script type=\"text/javascript\" src=\"cordova.js\"></script>\n";
  } else {
    page += "<script type=\"text/javascript\">function onLoad() { mallowCheckBrowser(); }</script>\n";
  }
  page += script + lib + "platform.js\"></script>\n";
  page += script + lib + "init.js\"></script>\n";
  // The path stands in a JavaScript string here, hence the other escape. dojoConfig must exist by
  // now, and dojo.js reads it while loading, so this line stays between the two.
  page += "<script type=\"text/javascript\">dojoConfig.baseUrl = '" +
          JavaScriptStringText(Options.LibraryPath) + "'; </script>\n";
  page += script + lib + "dojo/dojo.js\"></script>\n";
  if (Options.Debugger) {
    page += script + lib + "debug.js?t=" + SecondsText() + "\"></script>\n";
    page += "<script type=\"text/javascript\">" + DebugHeaderText() + "</script>\n";
  }
  page += script + lib + "main.js?t=" + SecondsText() + "\"></script>\n";
  // The theme names both folder and file: "flat" gives dojo/themes/flat/flat.css.
  page += "<link rel=\"stylesheet\" href=\"" + lib + "dojo/themes/" + gadgetTheme + "/" +
          gadgetTheme + ".css\" />\n";
  page += "<link rel=\"stylesheet\" href=\"" + lib + "dojo/dgrid/css/dgrid.css\" />\n";
  page += LibraryPageTags(Options.LibraryPath);
  page += "<link rel=\"stylesheet\" title=\"Default\" href=\"" + lib + "themes/" +
          HtmlText(Options.WindowTheme) + "/window.css\" type=\"text/css\"/>\n";
  // Plain script tags run in page order, so the library scripts above have run before the compiled
  // one starts.
  page += script + HtmlText(Options.JavaScriptFile) + "?t=" + SecondsText() + "\"></script>\n\n";
  // IconFile only decides whether the link is there; the address is favicon.png whatever its
  // value.
  if (!Options.IconFile.empty())
    page += "<link rel=\"icon\" type=\"image/png\" href=\"favicon.png\"/>\n\n";
  if (!HeaderSectionBuffer.Text.empty()) page.append(HeaderSectionBuffer.Text).append("\n");
  page += "</head>\n\n";
  page += "<body oncontextmenu=\"return false;\" class=\"" + gadgetTheme +
          "\" id=\"mallowbody\" onload=\"onLoad()\">\n\n";
  page += "</body>\n</html>\n";
  return page;
}

bool WriteHtmlPage(const std::string& path) {
  return WriteWholeFile(path, HtmlPageText(Options.Android || Options.IOS));
}

void ResetOutputFiles() { ResetSlots(); }
