// Design canvas: paints the active form window into a backing image in the look
// of the chosen skin (frame, title bar, alignment grid, bars, menus, every gadget
// kind, selection marks, the preview of a gadget being drawn) and copies it onto
// the canvas gadget. Also publishes what the mouse code hit-tests: the heights in
// effect and the stored positions of bar elements. GUI thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "ide/formdesigner/formdesigner.h"

// The designer's canvas settings from the preference group "Form"; the shell
// copies them in (FormSetCanvasPreferences) whenever the preferences change.
struct FormCanvasPreferences {
  bool showgrid = true;    // "Grid": the dots are drawn (snapping applies regardless)
  int64_t gridsize = 10;   // "GridSize", never below 1
  int skinversion = 7;     // "FormSkinVersion" under skin 1: 7 or 8
};
extern FormCanvasPreferences FormCanvasSettings;
// Takes the preference values, clamping a grid size below 1 to 1, applies the
// skin's metrics and reloads the skin's fonts when the pictures exist.
void FormSetCanvasPreferences(int skin, int skinVersion, bool showGrid, int64_t gridSize);

// Heights in effect, rewritten by every FormDrawWindow.
extern int64_t FormBorderWidth, FormTitleHeight, FormMenuHeight, FormToolbarHeight, FormStatusBarHeight;
// Computes the five heights in effect for a window (each redraw does it too).
void FormComputeHeights(const FormWindow& window);
// The area outside which the gadget being drawn must not paint, canvas coordinates.
extern int64_t FormClipLeft, FormClipRight, FormClipTop, FormClipBottom;

// The rubber band of a gadget being drawn with the mouse, client coordinates.
struct FormPreviewRectangle {
  bool active = false;
  int64_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int64_t kind = FormKindButton;
};
extern FormPreviewRectangle FormGadgetPreview;

// Mouse position while a bar element is dragged; 0 while no drag runs.
extern int64_t FormToolbarDropX, FormStatusDropX, FormMenuDropX, FormMenuDropY;

// The bar element the designer shows as selected (drawn framed; the menu item
// also decides which drop-downs are open): an index into the active window's
// `toolbar`, `statusbar` or `menus`, -1 for none.
extern int64_t PropertyToolbarItem, PropertyStatusField, PropertyMenuItem;

// Image numbers of the backing image and of the canvas gadget it is copied to
// (-1 while there is none: drawing then stops at the backing image).
extern int FormCanvasImage;
extern int FormCanvasGadget;

// Loads the designer's pictures and the skin's fonts and creates the 400 x 400
// backing image; once per run, later calls do nothing.
void FormCreateCanvasPictures();
// The platform image of a designer picture (124 to 174), -1 for another number.
int FormPicture(int number);
// Resizes the backing image (at least 1 x 1).
void FormResizeCanvasImage(int width, int height);
// The size the active window needs on the canvas, frame and margins included.
void FormCanvasExtent(const FormWindow& window, int64_t& width, int64_t& height);
// What the canvas scroll bars scroll over: the drawn window with its margins,
// by the skin (the bars inside the window with the Windows and Linux skins);
// 0 x 0 for a skin value without a look.
void FormScrollExtent(const FormWindow& window, int64_t& width, int64_t& height);
// Shows, hides and sets the canvas scroll bars for the active window's extent
// (resize: places them again too) and marks the canvas dirty. The running IDE
// installs the bars' part; without it only the mark is set.
void FormUpdateScrollBars(bool resize);
extern std::function<void(bool resize)> FormScrollBarsHook;

// Paints the active form window onto the backing image and the canvas gadget.
// Pauses 15 ms when the drawing took under 35 ms, which caps the redraw rate
// while the mouse drags gadgets.
void FormDrawWindow();
// FormDrawWindow without the pause (steps 1 to 13); for tests and benchmarks.
void FormPaintWindow();

// Draws one gadget into the canvas rectangle (right and bottom exclusive),
// clipped to the clip rectangle; `gadget` is null for a preview. Returns false
// when nothing was drawn (empty rectangle, no memory for the gadget's image).
bool FormDrawGadget(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int64_t kind, const std::string& caption,
                    int64_t flags, size_t itemCount, const FormGadget* gadget);

// Shows a message to the user (the shell installs its message box); unset, the
// message is dropped. Used when a gadget is too large to be drawn.
extern std::function<void(const std::string& text)> FormCanvasMessage;
// Looks up a catalog text of the group "Form"; unset, the built-in English is used.
extern std::function<std::string(const std::string& key, const std::string& builtin)> FormCanvasText;

// The image loaded from a file path, loaded the first time and kept, failures
// too (-1); later changes of the file are not seen while the IDE runs.
int FormImageByPath(const std::string& path);
// The picture behind one of a window's image references, -1 when none loads.
int FormWindowImage(const FormWindow& window, FormImageRef ref);

// The mouse position relative to a window's inner area, which keeps counting in
// the window's coordinates while the pointer is outside it (during a drag).
int TrackedWindowMouseX(int window);
int TrackedWindowMouseY(int window);
