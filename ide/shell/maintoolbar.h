// The main toolbar as a plan built from the configured items, and the status
// bar's message field with its hold rule. The GUI creates the buttons and
// writes the texts; the decisions are made here, without a display.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

constexpr int SpaceImage = 181;        // blank picture of a "Space" item
constexpr int PlaceholderImage = 182;  // an item whose icon the theme lacks
constexpr int FirstSpaceButton = 792;
constexpr int DebuggerCommand = 61, CompileCommand = 52, SyntaxCheckCommand = 54;

struct ToolbarButtonPlan {
  enum Kind { Separator, Space, Button } Kind = Button;
  int Item = -1;              // menu event number of the button
  int Image = 0;              // theme image, SpaceImage or PlaceholderImage; 0 with ExternalFile
  std::string ExternalFile;   // image file of an "External:" icon, loaded by the GUI
  std::string Tooltip;        // "&" removed; empty for a placeholder
  std::string Text;           // the command's menu text, for the row of the overflow menu
  bool Toggle = false;
};

// External tools as the toolbar sees them: menu texts in list order.
extern std::function<std::vector<std::string>()> ToolbarExternalTools;

std::vector<ToolbarButtonPlan> MainToolbarPlan();
// The command a "Menu:<key>" action names: any command of the command table; -1 none.
int CommandOfAction(const std::string& Action);

// Field 1 of the main status bar. Duration -1: shown until replaced; > 0: held
// that many ms against Duration 0 messages; 0: shown unless a message is held.
extern std::function<void(const std::string& Text)> StatusTextHook;
void ShowStatusMessage(const std::string& Text, int64_t Duration);
// Whether a timed message is still held in field 1 (quick help waits for it).
bool IsStatusMessageHeld();
