// Where the project tab places its gadgets, without the display: the information frame
// on top takes what its text and buttons need, at most half the height, and the files
// and targets lists share the rest.
#pragma once

struct LayoutRect {
  int X = 0, Y = 0, Width = 0, Height = 0;
  bool operator==(const LayoutRect&) const = default;
};

struct ProjectInfoMeasures {
  int Width = 0, Height = 0;         // of the container
  int ButtonWidth = 0;               // the larger required width of the two buttons, at least 100
  int OptionsButtonHeight = 0, CompilerButtonHeight = 0;
  int FrameTop = 10;                 // the height a frame's title takes
  int InfoTextHeight = 0;            // required height of the information text
};

struct ProjectInfoPlaces {
  LayoutRect FrameProject, Info, OpenOptions, OpenCompilerOptions, FrameFiles, Files, FrameTargets, Targets;
};

ProjectInfoPlaces PlaceProjectInfo(const ProjectInfoMeasures& m);
