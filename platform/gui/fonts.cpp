// Fonts: Pango descriptions by number, their CSS form for gadgets, and the
// desktop's default GUI font.
#include "gui_private.h"

#include "platform/gui/fonts.h"

namespace pl::gui {

namespace {

// The map owns each description: LoadFont puts it in and FreeFont frees it. A pointer from
// FindFont, FontDescription or FontNative is therefore borrowed, and it dangles once that number
// is freed or loaded again.
std::map<int, PangoFontDescription*> fontRegistry;   // per process; owned
// Raised by LoadFont and FreeFont, so code that caches something built from a font number can
// compare generations and rebuild. Loading over a number in use raises it twice, so compare for
// inequality, not for a step of one.
int fontGeneration = 0;   // counts the changes of what a font number means

bool IsFontNumberUsed(int number) { return fontRegistry.count(number) != 0; }

PangoFontDescription* FindFont(int number) {
  auto found = fontRegistry.find(number);
  return found == fontRegistry.end() ? nullptr : found->second;
}

// Hands out a new description on each call; the caller must free it, unlike those from FindFont.
PangoFontDescription* DefaultDescription() { return pango_font_description_from_string(DefaultFontSetting().c_str()); }

}  // namespace

// Asks GTK for its setting, such as "Sans 10" (family, then points). The name stays null when
// InitGui fails, and the fallback is used then; g_free accepts null.
std::string DefaultFontSetting() {
  gchar* name = nullptr;
  if (InitGui()) g_object_get(gtk_settings_get_default(), "gtk-font-name", &name, nullptr);
  std::string setting = name ? name : "Sans 10";
  g_free(name);
  return setting;
}

// Gives declarations without a selector, which ApplyGadgetColors places inside its own rule. An
// unregistered number gives an empty string, so the gadget keeps the font of its theme.
std::string FontCss(int font) {
  PangoFontDescription* description = FindFont(font);
  if (!description) return "";
  std::string family = pango_font_description_get_family(description) ? pango_font_description_get_family(description) : "Sans";
  // Pango keeps sizes in units of 1/PANGO_SCALE point: 10 points are stored as 10240, and the
  // division brings back 10.
  std::string css = "font-family: \"" + family + "\"; font-size: " +
                    std::to_string(pango_font_description_get_size(description) / PANGO_SCALE) + "pt;";
  if (pango_font_description_get_weight(description) >= PANGO_WEIGHT_BOLD) css += " font-weight: bold;";
  if (pango_font_description_get_style(description) == PANGO_STYLE_ITALIC) css += " font-style: italic;";
  return css;
}

PangoFontDescription* FontDescription(int font) { return FindFont(font); }

int FontGeneration() { return fontGeneration; }

}  // namespace pl::gui

namespace pl {

using namespace gui;

// Returns the number in use, or -1 when the number is below -1 or the size is not positive; those
// checks come before anything is changed.
int LoadFont(int number, const std::string& name, int size, int style) {
  if (number < -1 || size <= 0) return -1;
  number = ChooseNumber(number, IsFontNumberUsed);
  // Whatever the number held before must be freed here, as the assignment below would overwrite
  // the only owning pointer.
  FreeFont(number);
  PangoFontDescription* description = pango_font_description_new();
  pango_font_description_set_family(description, name.c_str());
  pango_font_description_set_size(description, size * PANGO_SCALE);
  pango_font_description_set_weight(description, (style & FontBold) ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_font_description_set_style(description, (style & FontItalic) ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  fontRegistry[number] = description;
  ++fontGeneration;
  return number;
}

// An unknown number is ignored and leaves the generation alone, which lets LoadFont call this
// without checking first.
void FreeFont(int font) {
  auto found = fontRegistry.find(font);
  if (found == fontRegistry.end()) return;
  pango_font_description_free(found->second);
  fontRegistry.erase(found);
  ++fontGeneration;
}

bool IsFont(int font) { return FindFont(font) != nullptr; }

std::string FontName(int font) {
  PangoFontDescription* description = FindFont(font);
  const char* family = description ? pango_font_description_get_family(description) : nullptr;
  return family ? family : "";
}

int FontSize(int font) {
  PangoFontDescription* description = FindFont(font);
  return description ? pango_font_description_get_size(description) / PANGO_SCALE : 0;
}

// Turns the weight and slant back into the flags LoadFont takes: bold and italic together give 1 |
// 2 = 3. An unknown font gives 0, the same as a plain one.
int FontStyleOf(int font) {
  PangoFontDescription* description = FindFont(font);
  if (!description) return 0;
  return (pango_font_description_get_weight(description) >= PANGO_WEIGHT_BOLD ? FontBold : 0) |
         (pango_font_description_get_style(description) == PANGO_STYLE_ITALIC ? FontItalic : 0);
}

std::string DefaultFontName() {
  PangoFontDescription* description = DefaultDescription();
  const char* family = pango_font_description_get_family(description);
  // The family text belongs to the description, so it is copied before the description is freed.
  std::string name = family ? family : "Sans";
  pango_font_description_free(description);
  return name;
}

int DefaultFontSize() {
  PangoFontDescription* description = DefaultDescription();
  int size = pango_font_description_get_size(description) / PANGO_SCALE;
  pango_font_description_free(description);
  // A setting without a size parses to 0, and 10 is returned for it.
  return size > 0 ? size : 10;
}

void OnDefaultFontChanged(std::function<void()> callback) {
  if (!InitGui()) return;
  // The signal connection owns this copy of the callback; its destroy notifier deletes it when the
  // connection goes away.
  auto* stored = new std::function<void()>(std::move(callback));
  // Called once the widgets have taken the new font, so that they measure with it.
  g_signal_connect_data(gtk_settings_get_default(), "notify::gtk-font-name",
                        G_CALLBACK(+[](GObject*, GParamSpec*, gpointer data) {
                          // The timer runs once, as G_SOURCE_REMOVE ends it. Each notification
                          // starts its own timer, so two changes in quick succession bring two
                          // calls.
                          g_timeout_add_full(G_PRIORITY_LOW, 250, +[](gpointer callback) -> gboolean {
                            Guarded([&] { (*static_cast<std::function<void()>*>(callback))(); });
                            return G_SOURCE_REMOVE;
                          }, data, nullptr);
                        }),
                        stored, [](gpointer data, GClosure*) { delete static_cast<std::function<void()>*>(data); },
                        GConnectFlags(0));
}

// Setting the property also emits the notification that OnDefaultFontChanged listens to, so those
// callbacks run for this change too.
void SetDefaultFont(const std::string& name, int size) {
  if (!InitGui()) return;
  std::string font = name + " " + std::to_string(size);
  g_object_set(gtk_settings_get_default(), "gtk-font-name", font.c_str(), nullptr);
}

void* FontNative(int font) { return FindFont(font); }

}  // namespace pl
