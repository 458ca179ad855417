// Toolbar plan and status message hold rule; see maintoolbar.h.
#include "maintoolbar.h"

#include <algorithm>

#include "catalog.h"
#include "platform/system/clock.h"
#include "shortcuts.h"
#include "toolbarconfig.h"

// Turns the configured toolbar items into button plans and decides which status texts reach the
// status bar. MainToolbarPlan resolves each action to a command or external tool number, then its
// icon to a picture, and drops items whose action resolves to nothing. ShowStatusMessage and
// IsStatusMessageHeld share one deadline, StatusHoldUntil.
std::function<std::vector<std::string>()> ToolbarExternalTools;
std::function<void(const std::string&)> StatusTextHook;

namespace {

int64_t StatusHoldUntil = 0;  // elapsed-clock ms until which a timed message is held

std::string WithoutAmpersands(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), '&'), text.end());
  return text;
}

// The command must be a valid table index, as it is not checked here; MainToolbarPlan drops
// negative numbers first.
std::string CommandText(int command) {
  const char* group = command < 102 ? "MenuItem" : "Shortcuts";
  return Language(group, ShortcutDefinitions[size_t(command)].CommandKey);
}

// The last external tool whose "Tool:" + menu text equals the action.
int ToolOfAction(const std::string& action) {
  // There is no break, so a later duplicate wins. The third tool gives 367; -1 makes the plan drop
  // the button.
  int item = -1;
  std::vector<std::string> tools = ToolbarExternalTools ? ToolbarExternalTools() : std::vector<std::string>{};
  for (size_t i = 0; i < tools.size(); i++)
    if ("Tool:" + tools[i] == action) item = 365 + int(i);
  return item;
}

// The table counts from 1. An entry without a picture is passed over, so a later one with the same
// key can still match.
int ThemeImageOf(const std::string& icon) {
  for (int i = 1; i <= CommandIconCount; i++)
    if (CommandIcons[size_t(i)].IconKey == icon && CommandIcons[size_t(i)].Image != 0) return CommandIcons[size_t(i)].Image;
  return 0;
}

}  // namespace

int CommandOfAction(const std::string& Action) {
  if (Action.rfind("Menu:", 0) != 0) return -1;
  std::string key = Action.substr(5);
  for (int command = 0; command < ShortcutCount; command++)
    if (key == ShortcutDefinitions[size_t(command)].CommandKey) return command;
  return -1;
}

std::vector<ToolbarButtonPlan> MainToolbarPlan() {
  std::vector<ToolbarButtonPlan> plan;
  int spaces = 0;
  for (int n = 1; n <= ToolbarItems.Count && n <= MaxToolbarItems; n++) {
    const ToolbarItem& item = ToolbarItems.Items[size_t(n)];
    ToolbarButtonPlan button;
    if (item.Icon == "Separator") {
      button.Kind = ToolbarButtonPlan::Separator;
    } else if (item.Icon == "Space") {
      button.Kind = ToolbarButtonPlan::Space;
      // Two spaces get 792 and 793, so their numbers stay distinct.
      button.Item = FirstSpaceButton + spaces++;
      button.Image = SpaceImage;
    } else {
      bool isMenu = item.Action.rfind("Menu", 0) == 0;
      button.Item = isMenu ? CommandOfAction(item.Action) : item.Action.rfind("Tool", 0) == 0 ? ToolOfAction(item.Action) : -1;
      if (item.Action == "Menu:VisualDesigner" || button.Item < 0) continue;
      std::string tooltip = isMenu ? CommandText(button.Item) : item.Action.substr(5);
      button.Toggle = item.Action == "Menu:Debugger";
      button.Text = tooltip;
      if (item.Icon.rfind("External", 0) == 0) {
        // "External:" has nine characters; the minimum keeps substr from throwing on a bare
        // "External".
        button.ExternalFile = item.Icon.substr(std::min<size_t>(9, item.Icon.size()));
        button.Tooltip = WithoutAmpersands(tooltip);
      } else if ((button.Image = ThemeImageOf(item.Icon)) != 0) {
        button.Tooltip = WithoutAmpersands(tooltip);
      } else {
        button.Image = PlaceholderImage;
      }
    }
    plan.push_back(button);
  }
  return plan;
}

bool IsStatusMessageHeld() { return pl::ElapsedMilliseconds() <= StatusHoldUntil; }

void ShowStatusMessage(const std::string& Text, int64_t Duration) {
  int64_t now = pl::ElapsedMilliseconds();
  // With 3000 ms given at 1000, a Duration 0 text is dropped up to 4000, not queued. Timed and -1
  // texts pass, and -1 ends the hold.
  if (Duration == 0 && now <= StatusHoldUntil) return;  // a timed message is held
  if (Duration < -1) return;
  StatusHoldUntil = Duration > 0 ? now + Duration : 0;
  if (StatusTextHook) StatusTextHook(Text);
}
