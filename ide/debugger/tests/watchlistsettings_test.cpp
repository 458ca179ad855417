// The watch list a compile target keeps between sessions, and the settings
// files a debugger hands back.
#include "debugger/watchlistsettings.h"

#include <gtest/gtest.h>

namespace {

// Columns holds two extra columns, a scope and the procedure, each ended by LF; an empty procedure
// stands for a variable outside one.
VariableListRow Row(const std::string& procedure, const std::string& name) {
  VariableListRow row;
  row.Columns = "Global\n" + procedure + "\n";
  row.Name = name;
  return row;
}

// Entries are joined by ";" and a procedure goes before its variable with ">".
TEST(WatchListSettings, RowsGiveTheText) {
  EXPECT_EQ(WatchListText({Row("", "x"), Row("Calc()", "y")}), "x;Calc()>y");
  EXPECT_EQ(WatchListText({Row("Gfx::Draw ()", "p \\ x")}), "Gfx::Draw()>p\\x") << "no blanks";
  EXPECT_EQ(WatchListText({}), "");
}

TEST(WatchListSettings, TextGivesTheEntriesUpToAnEmptyField) {
  std::vector<ProcedureEntry> procedures = {{"Main", ""}, {"Draw", "Gfx"}};
  // "main()" finds "Main" whatever the case, and the empty field between ";;" ends the reading, so
  // z is lost.
  std::vector<WatchEntry> entries = WatchListEntries("main()>x;y;;z", procedures);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].Procedure, 0);
  EXPECT_EQ(entries[0].Variable, "x");
  EXPECT_EQ(entries[1].Procedure, -1);
  EXPECT_EQ(entries[1].Variable, "y");
  EXPECT_EQ(WatchListEntries("gfx::draw()>v", procedures)[0].Procedure, 1);
  EXPECT_EQ(WatchListEntries("Draw()>v", procedures)[0].Procedure, -1) << "a module's procedure only by its qualified name";
  EXPECT_TRUE(WatchListEntries("", procedures).empty());
}

TEST(WatchListSettings, SettingsFileGivenBack) {
  std::string watchlist = "old", purifier = "1,1,64,1";
  // Both WATCH lines are joined, the CR is dropped and the OTHER line is skipped.
  ReadDebuggerSettingsFile("WATCH a\r\nOTHER b\nWATCH Calc()>y\n", watchlist, purifier);
  EXPECT_EQ(watchlist, "a;Calc()>y");
  EXPECT_EQ(purifier, "1,1,64,1") << "kept without a PURIFIER line";
  // Without a WATCH line the watch list becomes empty, while a missing PURIFIER line leaves that
  // text alone.
  ReadDebuggerSettingsFile("PURIFIER 2,4,8,16", watchlist, purifier);
  EXPECT_EQ(watchlist, "");
  EXPECT_EQ(purifier, "2,4,8,16");
}

}  // namespace
