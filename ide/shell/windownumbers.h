// The fixed numbers of every IDE window and gadget (WINDOW_Main, GADGET_ErrorLog,
// Form_Prop ...) and the run-time name table through which dialog definitions
// name them ("#WINDOW_Main"). Filled once at start-up by RegisterWindowAndGadgetNames.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "preferences.h"  // WINDOW_Main and WINDOW_AutoComplete, for the shortcut tables

#define SHARED_WINDOW(name, number) static_assert(WINDOW_##name == number);
#define WINDOW(name, number) constexpr int WINDOW_##name = number;
#define GADGET(name, number) constexpr int GADGET_##name = number;
#define FORM_GADGET(name, number) constexpr int Form_##name = number;
#include "windownames.def"
#undef SHARED_WINDOW
#undef WINDOW
#undef GADGET
#undef FORM_GADGET

constexpr int WindowCount = 30;
constexpr int HighestGadgetNumber = GADGET_App_Cancel;

// Enters every name with its number; returns how many were entered.
int RegisterWindowAndGadgetNames();
// The number registered under Name (exact case), or nothing.
std::optional<int> LookupRuntimeConstant(std::string_view Name);
int RuntimeConstantCount();
