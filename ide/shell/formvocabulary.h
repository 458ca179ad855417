// Form designer vocabulary: the kinds of objects a form can hold, the flag
// constants each kind accepts with their platform values and designer bits, the
// event constants each kind reports, and the font style flags. Fixed data, built
// into the program; the designer, its property grid and the form code read it.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

// One flag constant as form code writes it.
struct FormFlag {
  std::string_view Name;  // the constant, "#" included ("#TQ_Window_SystemMenu")
  int64_t Value;          // its numeric value in the platform layer
  int64_t Bit;            // its bit in a form object's designer flag set
};

// One kind of form object: the window, a gadget kind, or a bar of the window.
struct FormGadgetType {
  std::string_view Name;                  // kind name shown by the designer; empty for the window
  int64_t Code;                           // the designer's kind number (49 window ... 86 menu)
  int64_t Icon;                           // image number of the kind's toolbox icon
  uint8_t Category;                       // 0 window, 1 gadget, 2 container, 3 menu/toolbar/status bar
  std::span<const FormFlag> Flags;        // accepted flag constants, in display order
  std::span<const std::string_view> Events;  // event constants offered, in display order
};

// The 37 kinds in list order (window first, menu last). Code 82 is used by none.
std::span<const FormGadgetType> FormGadgetTypes();
// The four font style flags: Bold, Italic, Underline, StrikeOut.
std::span<const FormFlag> FormFontFlags();
