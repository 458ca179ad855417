// Without a display the GUI layer refuses politely: no crash, -1 numbers, and
// message boxes on stderr, so command-line modes run on machines without X.
#include "platform/gui/app.h"
#include "platform/gui/gadgets.h"
#include "platform/gui/requesters.h"
#include "platform/gui/windows.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace pl {
namespace {

TEST(Headless, EverythingFailsCleanlyWithoutADisplay) {
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  EXPECT_FALSE(InitGui());
  EXPECT_FALSE(IsGuiStarted());
  EXPECT_EQ(OpenWindow(-1, 0, 0, 100, 100, "x", 0), -1);
  EXPECT_EQ(ButtonGadget(-1, 0, 0, 10, 10, "x"), -1);
  EXPECT_EQ(GetGadgetText(5), "");
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(MessageRequester("Error", "Cannot open the file", MessageOk | MessageError), ResultOk);
  EXPECT_EQ(MessageRequester("Mallowscript", "Close?", MessageYesNo), ResultNo);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Error: Cannot open the file\nMallowscript: Close?\n");
  EXPECT_EQ(DesktopCount(), 0);
  EXPECT_EQ(WindowManagerName(), "");
}

}  // namespace
}  // namespace pl
