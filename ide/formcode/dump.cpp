// Model dump: a readable text of one form window for the command-line harness
// and the round-trip tests. References are written by name or position, and
// what the writer derives or the canvas owns (ids, image keys and names, name
// counters, drawn rectangles, undo, selection) is left out.
#include <sstream>

#include "ide/formcode/formcode_private.h"

namespace {

// Writes `name=value` pairs on one line.
class DumpLine {
 public:
  DumpLine(std::ostringstream& out, std::string_view head) : out_(out) { out_ << head; }
  // A DumpLine is used as a temporary, so this runs at the end of the full expression, after the
  // last chained pair. A named DumpLine would hold back its line feed until the end of its scope
  // and run into whatever is written meanwhile.
  ~DumpLine() { out_ << '\n'; }
  // Streams the value as it is, so numbers stay decimal and a bool shows as 1 or 0. Text that may
  // hold spaces, quotes or line breaks goes through Text instead.
  template <typename T>
  DumpLine& operator()(std::string_view name, const T& value) {
    out_ << ' ' << name << '=' << value;
    return *this;
  }
  // Quoting turns line feeds and carriage returns into Chr() pieces, so a caption with a line
  // break still takes one line of the dump.
  DumpLine& Text(std::string_view name, const std::string& value) {
    out_ << ' ' << name << '=' << QuoteText(value);
    return *this;
  }

 private:
  std::ostringstream& out_;
};

// Image keys differ between a window and its read-back copy, so the position in the image list
// stands in for them: -1 for no image, 0 for the first one, -2 for a key that the list lacks.
int64_t ImageIndex(const FormWindow& window, FormImageRef ref) {
  if (ref == 0) return -1;
  for (size_t i = 0; i < window.images.size(); i++)
    if (window.images[i].key == ref) return int64_t(i);
  return -2;  // a reference to no image of the window
}

// Gives "-" for no reference and "?" for an id that no gadget of the window has, so a dangling
// reference differs from an absent one in a comparison.
std::string GadgetName(const FormWindow& window, int64_t id) {
  if (id == 0) return "-";
  const FormGadget* gadget = FormFindGadget(window, id);
  return gadget ? gadget->variable : "?";
}

void DumpWindow(std::ostringstream& out, const FormWindow& w) {
  std::string custom;
  // The separator goes in once something has been gathered: two flags A and B become A|B, and an
  // empty list gives an empty text.
  for (const std::string& flag : w.customflags) custom += (custom.empty() ? "" : "|") + flag;
  DumpLine(out, "window").Text("variable", w.variable).Text("caption", w.caption)
      ("captionvariable", w.captionvariable)("x", w.x)("y", w.y)("width", w.width)("height", w.height)
      ("flags", w.flags).Text("customflags", custom)("tqany", w.tqany)("color", w.color)
      ("generateevents", w.generateevents)("disabled", w.disabled)("hidden", w.hidden)
      .Text("parent", w.parent).Text("eventfile", w.eventfile).Text("eventproc", w.eventproc)
      ("menupresent", w.menupresent)("toolbarpresent", w.toolbarpresent)("statusbarpresent", w.statusbarpresent);
}

void DumpGadget(std::ostringstream& out, const FormWindow& w, const FormGadget& g) {
  // The locks are four digits in the order left, right, top, bottom: a gadget held at the left and
  // top shows locks=1010.
  DumpLine(out, "gadget").Text("variable", g.variable)("type", g.type)("x1", g.x1)("y1", g.y1)
      ("x2", g.x2)("y2", g.y2)("locks", std::to_string(g.lockleft) + std::to_string(g.lockright) +
                                         std::to_string(g.locktop) + std::to_string(g.lockbottom))
      .Text("caption", g.caption)("captionvariable", g.captionvariable).Text("tooltip", g.tooltip)
      ("tooltipvariable", g.tooltipvariable)("image", ImageIndex(w, g.image))("flags", g.flags)
      ("min", g.min)("max", g.max)("frontcolor", g.frontcolor)("backcolor", g.backcolor)
      .Text("fontname", g.fontname)("fontsize", g.fontsize)("fontflags", g.fontflags)
      ("parent", GadgetName(w, g.parent))("parentitem", g.parentitem)
      ("gadget1", GadgetName(w, g.gadget1))("gadget2", GadgetName(w, g.gadget2))
      ("splitter", GadgetName(w, g.splitter))("tqany", g.tqany)("disabled", g.disabled)
      ("hidden", g.hidden)("state", g.state).Text("eventproc", g.eventproc)
      .Text("custominit", g.custominit).Text("customcreate", g.customcreate);
  // Items and columns follow their gadget's line, indented, in list order, so a changed order
  // shows up as a difference.
  for (const FormGadgetItems& item : g.items)
    DumpLine(out, "  item").Text("name", item.name)("level", item.level)("icon", ImageIndex(w, item.icon));
  for (const FormGadgetColumns& column : g.columns)
    DumpLine(out, "  column").Text("name", column.name)("width", column.width);
}

}  // namespace

std::string DumpFormModel(const FormWindow& w) {
  std::ostringstream out;
  DumpWindow(out, w);
  for (const FormImg& image : w.images)
    DumpLine(out, "image").Text("img", image.img)("inline", image.isinline)("tqany", image.tqany);
  for (const FormGadget& gadget : w.gadgets) DumpGadget(out, w, gadget);
  for (const FormMenu& m : w.menus)
    DumpLine(out, "menu")("level", m.level)("separator", m.separator).Text("id", m.id).Text("item", m.item)
        .Text("shortcut", m.shortcut)("icon", ImageIndex(w, m.icon)).Text("event", m.event);
  for (const FormToolbar& t : w.toolbar)
    DumpLine(out, "toolbar").Text("id", t.id)("img", ImageIndex(w, t.img)).Text("tooltip", t.tooltip)
        ("separator", t.separator)("toggle", t.toggle).Text("event", t.event);
  for (const FormStatusbar& s : w.statusbar)
    DumpLine(out, "statusbar")("width", s.width).Text("text", s.text)("img", ImageIndex(w, s.img))
        ("flags", s.flags)("progressbar", s.progressbar);
  return out.str();
}
