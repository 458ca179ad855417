// The project tab's geometry: frames 20 pixels from the container and 10 apart.
#include "projectlayout.h"

#include <algorithm>

// Works out the rectangles from top to bottom; the 60 taken from the height is two margins of 20
// plus two gaps of 10. With Height 660, FrameTop 10, InfoTextHeight 100 and buttons 25 high, the
// top frame gets min(125, 300) = 125 and each list frame (660 - 125 - 60) / 2 = 237.
ProjectInfoPlaces PlaceProjectInfo(const ProjectInfoMeasures& m) {
  int b = std::max(100, m.ButtonWidth), h1 = m.OptionsButtonHeight, t = m.FrameTop;
  int infoHeight = std::max(m.InfoTextHeight, h1 + m.CompilerButtonHeight + 5);
  int topHeight = std::min(t + infoHeight + 15, (m.Height - 60) / 2);
  int listHeight = (m.Height - topHeight - 60) / 2;
  int w = m.Width;
  ProjectInfoPlaces p;
  p.FrameProject = {20, 20, w - 40, topHeight};
  p.Info = {30, t + 25, w - b - 65, topHeight - t - 15};
  p.OpenOptions = {w - b - 30, t + 25, b, h1};
  p.OpenCompilerOptions = {w - b - 30, t + h1 + 30, b, h1};
  p.FrameFiles = {20, topHeight + 30, w - 40, listHeight};
  p.Files = {30, topHeight + t + 35, w - 60, listHeight - t - 15};
  p.FrameTargets = {20, topHeight + listHeight + 40, w - 40, listHeight};
  p.Targets = {30, topHeight + listHeight + t + 45, w - 60, listHeight - t - 15};
  return p;
}
