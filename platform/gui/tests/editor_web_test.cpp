// The Scintilla gadget through its typed messages, and the web view calling a
// bound function whose JSON argument reaches the IDE side.
#include "gui_test_support.h"

#include "platform/gui/gadgets.h"
#include "platform/gui/scintilla.h"
#include "platform/gui/webview.h"
#include "platform/gui/windows.h"
#include "platform/system/json.h"

namespace pl {
namespace {


// Checks a Scintilla editor and a web view, each created inside a window that is opened afresh for
// every test. The editor test works straight through: it changes the document and reads the result
// back in the next statement. The web tests are asynchronous: a function is bound first, then a
// page is loaded whose script calls it, and the callback stores what arrives in local variables.
// WaitUntil holds the test until enough has arrived or a time limit passes, so checks on the
// stored data belong after that wait.
class EditorWebTest : public testing::GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    window_ = OpenWindow(-1, 30, 30, 800, 600, "Editor", WindowTitleBar | WindowResizable);
    // A fatal failure here keeps the test body from running, so the tests can create gadgets
    // without checking the window again.
    ASSERT_NE(window_, -1);
  }
  void TearDown() override { CloseWindow(window_); }
  int window_ = -1;
};

TEST_F(EditorWebTest, ScintillaTextThroughMessages) {
  std::vector<int> codes;
  int editor = ScintillaGadget(-1, 0, 0, 600, 400, [&](int, const SCNotification& n) { codes.push_back(int(n.nmhdr.code)); });
  ASSERT_NE(editor, -1);
  EXPECT_EQ(GetGadgetKind(editor), GadgetKind::Scintilla);
  // The literal is split after \x9F because a hex escape takes every hex digit that follows, and
  // the "e" would become part of it.
  const std::string source = "Procedure Main()\n  Debug \"Gr\xC3\xBC\xC3\x9F" "e\"\nEndProcedure\n";
  sci::SetText(editor, source);
  EXPECT_EQ(sci::GetText(editor), source);
  EXPECT_EQ(GetGadgetText(editor), source);
  // Three line feeds give four lines: the empty one after the last feed counts.
  EXPECT_EQ(sci::GetLineCount(editor), 4);
  EXPECT_EQ(sci::GetLine(editor, 1), "  Debug \"Gr\xC3\xBC\xC3\x9F" "e\"\n");
  EXPECT_EQ(sci::GetTextRange(editor, 0, 9), "Procedure");
  EXPECT_EQ(sci::LineFromPosition(editor, sci::PositionFromLine(editor, 2)), 2);
  sci::SetTargetRange(editor, 0, sci::GetLength(editor));
  // Positions are byte offsets: the first line takes 17 bytes with its line feed, two spaces
  // follow, so the word starts at 19. A successful search also narrows the target to the match,
  // which is why ReplaceTarget changes this word and not the whole document.
  EXPECT_EQ(sci::SearchInTarget(editor, "Debug"), 19);
  sci::ReplaceTarget(editor, "Print");
  EXPECT_NE(sci::GetText(editor).find("Print \"Gr"), std::string::npos);
  EXPECT_TRUE(sci::IsModified(editor));
  sci::SetSavePoint(editor);
  EXPECT_FALSE(sci::IsModified(editor));
  // The save point only marks the unmodified state and leaves the undo history alone, so the
  // replacement can still be taken back.
  sci::Undo(editor);
  EXPECT_NE(sci::GetText(editor).find("Debug"), std::string::npos);
  sci::StyleSetFore(editor, 1, 0xFF0000);
  sci::StartStyling(editor, 0);
  // Styles nine bytes from position 0, the word "Procedure"; position 3 lies within them.
  sci::SetStyling(editor, 9, 1);
  EXPECT_EQ(sci::GetStyleAt(editor, 3), 1);
  EXPECT_EQ(sci::MarkerAdd(editor, 1, 2) >= 0, true);
  // MarkerGet returns a bit mask of the markers on the line, so marker 2 reads as 4.
  EXPECT_EQ(sci::MarkerGet(editor, 1), 1 << 2);
  SetGadgetText(editor, "replaced");
  EXPECT_EQ(sci::GetText(editor), "replaced");
  EXPECT_NE(std::find(codes.begin(), codes.end(), SCN_MODIFIED), codes.end()) << "notifications reach the callback";
}

TEST_F(EditorWebTest, PageCallsTheBoundFunction) {
  int view = WebViewGadget(-1, 0, 0, 700, 500);
  ASSERT_NE(view, -1);
  std::vector<std::string> received;
  WebViewBind(view, "mallowDebug", [&](int gadget, const std::string& json) {
    EXPECT_EQ(gadget, view);
    received.push_back(json);
  });
  WebViewBind(view, "bad name();", [](int, const std::string&) {});   // refused: not an identifier
  WebViewLoadHtml(view,
                  "<html><body><script>"
                  "window.mallowDebug({cmd: 'init', n: 42, text: 'a \"quoted\" \\u00fc'});"
                  "window.mallowDebug([1, 2]);"
                  "</script></body></html>");
  // Must be fatal, since received[0] and received[1] are indexed below.
  ASSERT_TRUE(testing::WaitUntil([&] { return received.size() >= 2; }, 20000)) << "the page never called the bound function";
  std::optional<Json> first = ParseJson(received[0]);
  ASSERT_TRUE(first) << received[0];
  EXPECT_EQ((*first)["cmd"], "init");
  EXPECT_EQ((*first)["n"], 42);
  EXPECT_EQ((*first)["text"], "a \"quoted\" \xC3\xBC");
  // The argument arrives as JSON text written anew, without the space the script has in its array.
  EXPECT_EQ(received[1], "[1,2]");
}

TEST_F(EditorWebTest, BatchedCallsArriveInOrderWithTheirPage) {
  int view = WebViewGadget(-1, 0, 0, 700, 500);
  ASSERT_NE(view, -1);
  std::vector<Json> calls;
  int batches = 0;
  std::string page;
  WebViewBindBatched(view, "flood", 1000, [&](int gadget, const std::string& pageUrl, const std::string& json) {
    EXPECT_EQ(gadget, view);
    page = pageUrl;
    batches++;
    std::optional<Json> batch = ParseJson(json);
    // A fatal assertion in a lambda leaves only the lambda; the test itself goes on waiting.
    ASSERT_TRUE(batch && batch->is_array()) << json;
    for (const Json& call : *batch) calls.push_back(call);
  });
  WebViewLoadHtml(view,
                  "<html><body><script>"
                  "for (var i = 0; i < 2500; i++) window.flood({n: i});"
                  "var cyclic = {}; cyclic.self = cyclic; window.flood(cyclic);"
                  "</script></body></html>",
                  "http://localhost/batch.html");
  // 2500 numbered calls plus the cyclic one, which is therefore at index 2500.
  ASSERT_TRUE(testing::WaitUntil([&] { return calls.size() >= 2501; }, 20000)) << calls.size() << " calls";
  // 2501 calls at 1000 each need at least three batches (1000, 1000, 501); smaller batches may
  // make it more.
  EXPECT_GE(batches, 3) << "at most 1000 calls a batch";
  for (int i = 0; i < 2500; i++) ASSERT_EQ(calls[size_t(i)]["n"], i);
  EXPECT_TRUE(calls[2500].is_null()) << "an object without JSON text goes as null, the page runs on";
  EXPECT_EQ(page, "http://localhost/batch.html");
}

// A page that prints a few lines and then never yields has shown them all.
TEST_F(EditorWebTest, BatchedCallsBeforeAnEndlessLoopArrive) {
  int view = WebViewGadget(-1, 0, 0, 700, 500);
  ASSERT_NE(view, -1);
  std::vector<Json> calls;
  WebViewBindBatched(view, "flood", 1000, [&](int, const std::string&, const std::string& json) {
    std::optional<Json> batch = ParseJson(json);
    ASSERT_TRUE(batch && batch->is_array()) << json;
    for (const Json& call : *batch) calls.push_back(call);
  });
  WebViewLoadHtml(view, "<html><body><script>for (var i = 0; i < 3; i++) window.flood({n: i}); while (true) {}</script></body></html>");
  // Not fatal, so that the endless page is still ended below when calls are missing.
  EXPECT_TRUE(testing::WaitUntil([&] { return calls.size() >= 3; }, 20000)) << calls.size() << " calls";
  for (size_t i = 0; i < calls.size(); i++) EXPECT_EQ(calls[i]["n"], int(i));
  WebViewEndPage(view);
}

// A page whose script never yields holds its web process; the next page must
// still show: at once after WebViewEndPage, and on its own when an address is loaded.
TEST_F(EditorWebTest, APageStuckInAScriptGivesWayToTheNextOne) {
  int view = WebViewGadget(-1, 0, 0, 700, 500);
  ASSERT_NE(view, -1);
  std::vector<std::string> received;
  // Bound once, before any load: the binding has to serve every later page, the data: address
  // included.
  WebViewBind(view, "report", [&](int, const std::string& json) { received.push_back(json); });
  auto stuckPage = [&] {
    // Without this, the report of an earlier page would satisfy the wait at once.
    received.clear();
    WebViewLoadHtml(view, "<html><body><script>window.report('stuck'); while (true) {}</script></body></html>");
    return testing::WaitUntil([&] { return !received.empty(); }, 20000);
  };
  // Strings arrive as JSON, hence the added quotes. The whole list is searched because the "stuck"
  // report is still in it.
  auto shows = [&](const std::string& page) {
    return testing::WaitUntil([&] { return std::find(received.begin(), received.end(), "\"" + page + "\"") != received.end(); }, 30000);
  };

  ASSERT_TRUE(stuckPage()) << "the stuck page never started";
  WebViewEndPage(view);
  WebViewLoadHtml(view, "<html><body><script>window.report('after the end');</script></body></html>");
  EXPECT_TRUE(shows("after the end")) << "the page after WebViewEndPage never ran";

  ASSERT_TRUE(stuckPage()) << "the stuck page never started again";
  // No WebViewEndPage comes first here: the load itself has to get past the running script.
  WebViewLoadUrl(view, "data:text/html,<script>window.report('next address');</script>");
  EXPECT_TRUE(shows("next address")) << "the address loaded after a stuck page never ran";
}

}  // namespace
}  // namespace pl
