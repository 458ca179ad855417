// Bars, frames and the gadgets that hold others on the design canvas: track,
// progress and scroll bars, frames, containers and custom gadgets, panels with
// their tabs, scroll areas with their thumbs, splitters. A holder draws only
// itself; FormDrawWindow draws its children afterwards, clipped to it.
#include "ide/formdesigner/canvas_private.h"

namespace formcanvas {

namespace {

void DrawTrackBar(const GadgetPaint& g) {
  bool vertical = g.Has("#TQ_TrackBar_Vertical"), ticks = g.Has("#TQ_TrackBar_Ticks");
  // The length runs along the bar's direction and is used for the ticks alone.
  int64_t w = g.w, h = g.h, length = vertical ? h : w;
  if (!g.Skin4() && !g.Skin1() && !g.Skin2()) return;
  if (g.Skin4()) {
    if (vertical) {
      OutlineRound(3, 0, 5, h, 1, Grey(116));
      Line(4, 1, 1, h - 2, Grey(170)), Line(5, 1, 1, h - 2, Grey(193)), Line(6, 1, 1, h - 2, Grey(205));
      Picture(136, 0, 0);
    } else {
      OutlineRound(0, 3, w, 5, 1, Grey(116));
      Line(1, 4, w - 2, 1, Grey(170)), Line(1, 5, w - 2, 1, Grey(193)), Line(1, 6, w - 2, 1, Grey(205));
      Picture(135, 0, 0);
    }
    // Without ticks this skin draws a solid strip in the place where the ticks would be; the other
    // skins leave that place empty.
    if (!ticks) {
      if (vertical) Fill(17, 9, 4, h - 18, Grey(114));
      else Fill(9, 17, w - 18, 4, Grey(114));
    }
  } else {
    if (vertical) FillRound(3, 0, 5, h, 1, Grey(231)), OutlineRound(3, 0, 5, h, 1, Grey(176)), Picture(152, 0, 0);
    else FillRound(0, 3, w, 5, 1, Grey(231)), OutlineRound(0, 3, w, 5, 1, Grey(176)), Picture(151, 0, 0);
  }
  // Ticks keep 9 pixels away from both ends and stand 8 apart. A length of 100 gives 9, 17 and so
  // on up to 89, as 97 would pass the limit of 91.
  if (ticks)
    for (int64_t at = 9; at <= length - 9; at += 8)
      vertical ? Line(17, double(at), 4, 1, Grey(154)) : Line(double(at), 17, 1, 4, Grey(154));
}

// The designer has no progress value to show, so the bar fills a fixed half: the left one, or the
// top one when vertical. The frame is drawn last, over the track. There is no test for unknown
// skins, which get the rounded look.
void DrawProgressBar(const GadgetPaint& g) {
  int64_t w = g.w, h = g.h;
  bool flat = g.Skin18(), vertical = g.Has("#TQ_ProgressBar_Vertical");
  uint32_t track = g.BackOr(flat ? Grey(230) : Grey(220));
  uint32_t bar = g.FrontOr(flat ? Rgb(6, 176, 37) : Rgb(134, 206, 244));
  flat ? Fill(0, 0, w, h, track) : FillRound(0, 0, w, h, 3, track);
  // The division drops any remainder before the margin comes off: a height of 100 gives a bar 48
  // long.
  if (vertical) Fill(1, 1, w - 2, h / 2 - 2, bar);
  else Fill(1, 1, w / 2 - 2, h - 2, bar);
  flat ? Outline(0, 0, w, h, Grey(188)) : OutlineRound(0, 0, w, h, 3, Grey(152));
}

// The thumb is a sample: it sits at the start of the track and takes a third of it, whatever range
// the gadget has. An unknown skin draws nothing.
void DrawScrollBar(const GadgetPaint& g) {
  int64_t w = g.w, h = g.h;
  bool vertical = g.Has("#TQ_ScrollBar_Vertical");
  if (g.Skin4()) {
    if (vertical) {
      Line(0, 0, 1, h, Grey(228)), Line(1, 0, 1, h, Grey(242)), Line(2, 0, 1, h, Grey(244)), Line(3, 0, 1, h, Grey(245));
      Fill(4, 0, 10, h, Grey(250));
      FillRound(4, 1, 8, double(h / 3), 3, Grey(195));
    } else {
      Line(0, 0, w, 1, Grey(228)), Line(0, 1, w, 1, Grey(242)), Line(0, 2, w, 1, Grey(244)), Line(0, 3, w, 1, Grey(245));
      Fill(0, 4, w, 10, Grey(250));
      FillRound(1, 4, double(w / 3), 8, 3, Grey(195));
    }
  } else if (g.Skin17() || g.Skin2()) {
    Fill(0, 0, w, h, Grey(240)), Outline(0, 0, w, h, Grey(233));
    if (vertical) {
      // The arrows at both ends take 34 pixels together before the rest is divided by three. A
      // height of 134 gives a thumb of 33.
      int64_t l = (h - 34) / 3;
      Picture(172, double((w - 6) / 2), 6), Picture(173, double((w - 6) / 2), double(h - 10));
      OutlineRound(1, 18, w - 2, l, 1, Grey(155));
      // The thumb has a light strip and a darker one, split at 3/8 of the width in whole numbers.
      // A width of 16 gives a light strip 2 wide at x = 2 and a dark one 6 wide at x = 8.
      Fill(2, 19, double(3 * w / 8 - 4), l - 2, Grey(236)), Fill(double(3 * w / 8 + 2), 19, double(5 * w / 8 - 4), l - 2, Grey(202));
    } else {
      int64_t l = (w - 34) / 3;
      Picture(170, 6, double((h - 6) / 2)), Picture(171, double(w - 10), double((h - 6) / 2));
      OutlineRound(18, 1, l, h - 2, 1, Grey(155));
      Fill(19, 2, l - 2, double(3 * h / 8 - 4), Grey(236)), Fill(19, double(3 * h / 8 + 2), l - 2, double(5 * h / 8 - 4), Grey(202));
    }
  } else if (g.Skin18()) {
    Fill(0, 0, w, h, Grey(240));
    if (vertical) {
      Line(0, 0, 1, h, White);
      Picture(164, double((w - 7) / 2), 5), Picture(165, double((w - 7) / 2), double(h - 11));
      // The thumb starts at x = 1 to leave the white line in column 0 visible.
      Fill(1, 17, w - 1, double((h - 34) / 3), Grey(205));
    } else {
      Line(0, 0, w, 1, White);
      Picture(162, 5, double((h - 7) / 2)), Picture(163, double(w - 11), double((h - 7) / 2));
      Fill(17, 1, double((w - 34) / 3), h - 1, Grey(205));
    }
  }
}

void DrawFrame(const GadgetPaint& g) {
  int64_t w = g.w, h = g.h;
  // The first flag found wins, in the order single, double, flat. Style 0 is the titled frame, and
  // the only style that shows the caption.
  int style = g.Has("#TQ_Frame_Single") ? 1 : g.Has("#TQ_Frame_Double") ? 2 : g.Has("#TQ_Frame_Flat") ? 3 : 0;
  // SmallFont has to be selected before the measuring below, or the title gap and the top edge
  // would be worked out for another font.
  if (style == 0) SetFont(SmallFont);
  if (g.Skin4()) {
    if (style == 1) Outline(0, 0, w, h, Grey(130));
    if (style == 2) Outline(0, 0, w, h, Grey(130)), Outline(1, 1, w - 2, h - 2, Grey(194));
    if (style == 3) Outline(0, 0, w, h, Black);
    if (style == 0) {
      Text(10, 0, g.caption, Black);
      // The box starts below the title instead of running through it: a text height of 12 puts its
      // top edge at 13.
      double t = double(Round(TextHeight(" ") + 1));
      OutlineRound(1, t + 1, w - 2, h - t - 2, 3, Grey(222));
      OutlineRound(0, t, w, h - t, 3, Grey(200));
    }
  } else if (g.Skin1() || g.Skin2()) {
    if (style == 1) Outline(0, 0, w, h, Grey(160));
    if (style == 2)
      Outline(0, 0, w, h, Grey(160)), Outline(1, 1, w - 2, h - 2, Grey(105)), Line(1, h - 1, w - 2, 1, Grey(227)),
          Line(w - 1, 1, 1, h - 2, Grey(227));
    if (style == 3) Outline(0, 0, w, h, Grey(100));
    if (style == 0) {
      uint32_t c = Grey(221);
      // The sides start at row 9 because the top line lies there, level with the title.
      Line(0, 9, 1, h - 9, c), Line(w - 1, 9, 1, h - 9, c), Line(0, h - 1, w, 1, c);
      if (!g.caption.empty()) {
        // The top line is broken around the title with 2 pixels free on each side. For a title 40
        // wide, tw is 42: the line covers 0 to 7, the text 10 to 49, and the line goes on at 52.
        double tw = double(Round(TextWidth(g.caption) + 2));
        Line(0, 9, 8, 1, c), Line(tw + 10, 9, w - tw - 10, 1, c);
      } else {
        Line(0, 9, w, 1, c);
      }
      Text(10, 0, g.caption, Black);
    }
  }
}

// The fill comes first so that the border lies over it. The first matching flag decides, a custom
// gadget takes the single border, and with no flag there is none. Double and raised use the same
// two greys in opposite order.
void DrawContainer(const GadgetPaint& g) {
  int64_t w = g.w, h = g.h;
  Fill(0, 0, w, h, g.BackOr(Grey(237)));
  if (g.kind == FormKindCustom || g.Has("#TQ_Container_Single")) Outline(0, 0, w, h, Grey(130));
  else if (g.Has("#TQ_Container_Flat")) Outline(0, 0, w, h, Black);
  else if (g.Has("#TQ_Container_Double")) Outline(0, 0, w, h, Grey(130)), Outline(1, 1, w - 2, h - 2, Grey(194));
  else if (g.Has("#TQ_Container_Raised")) Outline(0, 0, w, h, Grey(194)), Outline(1, 1, w - 2, h - 2, Grey(130));
}

// Draws the page first and the tabs over its upper edge, which starts at row 11, halfway down the
// tab strip.
void DrawPanelSkin4(const GadgetPaint& g) {
  int64_t w = g.w, h = g.h;
  FillRound(2, 13, w - 4, h - 15, 3, Grey(231));
  OutlineRound(1, 12, w - 2, h - 13, 3, Grey(222));
  OutlineRound(0, 11, w, h - 11, 3, Grey(200));
  if (!g.gadget || g.items == 0) return;
  const auto& tabs = g.gadget->items;
  double strip = 0;
  // Each tab takes its text width plus 12 on either side, rounded after each step as the drawing
  // loop does, so the strip and its tabs stay in line. Texts 30 and 50 wide make a strip of 54 +
  // 74 = 128.
  for (const FormGadgetItems& tab : tabs) strip = double(Round(strip + TextWidth(tab.name) + 24));
  // The strip is centred: 128 in a width of 300 starts at 86. A strip wider than the panel starts
  // at a negative x and is clipped on both sides.
  double xs = double((w - int64_t(strip)) / 2), x = xs;
  DrawGlossBar(xs, strip, 9);
  for (size_t i = 0; i < tabs.size(); ++i) {
    double tw = TextWidth(tabs[i].name);
    bool selected = int64_t(i) == g.gadget->currentitem, last = i + 1 == tabs.size();
    x += 12;
    if (selected) {
      FillRound(x - 12, 0, double(Round(tw + 24)), 22, 3, Grey(140));
      // The rounded fill suits the ends of the strip. Where another tab is the neighbour, these
      // small fills square off the corners on that side.
      if (i > 0) Fill(x - 12, 0, 3, 22, Grey(140));
      if (!last) Fill(double(Round(x + tw + 9)), 0, 3, 22, Grey(140));
    } else if (!last) {
      // The separator belongs to an unselected tab's right edge, so the last tab needs none. A
      // selected tab to the right paints over it.
      Line(double(Round(x + tw + 12)), 3, 1, 16, Grey(189));
    }
    // Text's result is taken as the x where the text ends, and the next tab is placed from there.
    x = double(Round(Text(x, 3, tabs[i].name, selected ? White : Black)));
    x += 12;
  }
}

void DrawPanelSkin1(const GadgetPaint& g) {
  int64_t w = g.w, h = g.h;
  uint32_t rim = Rgb(137, 140, 140);
  Outline(0, 20, w, h - 20, rim);
  Fill(1, 21, w - 2, h - 22, White);
  if (!g.gadget || g.items == 0) return;
  double x = 0;
  for (size_t i = 0; i < g.gadget->items.size(); ++i) {
    const std::string& title = g.gadget->items[i].name;
    double tw = TextWidth(title);
    if (int64_t(i) == g.gadget->currentitem) {
      Outline(x, 0, double(Round(tw + 12)), 21, rim);
      // This fill reaches row 20 and so covers the page's top rim under the selected tab, which
      // joins tab and page. The fill of an unselected tab ends at row 19 and leaves the rim
      // visible.
      Fill(x + 1, 1, double(Round(tw + 10)), 20, White);
    } else {
      Fill(x, 2, double(Round(tw + 12)), 19, rim);
      Fill(x + 1, 3, double(Round(tw + 10)), 17, Grey(240));
    }
    // Six pixels before and six after the text match the tab width of tw + 12.
    x = double(Round(Text(x + 6, 3, title, Black))) + 6;
  }
}

void DrawPanelSkin2(const GadgetPaint& g) {
  int64_t w = g.w, h = g.h;
  uint32_t rim = Rgb(184, 180, 176), face = Rgb(247, 246, 246);
  OutlineRound(0, 28, w, h - 28, 3, rim);
  FillRound(1, 29, w - 2, h - 30, 3, face);
  // Squares off the page's top left corner, where the first tab meets it; the next line draws the
  // rim back along that corner.
  Fill(1, 29, 3, 3, face);
  Line(0, 28, 3, 1, rim);
  if (g.gadget && g.items > 0) {
    double x = 0;
    for (size_t i = 0; i < g.gadget->items.size(); ++i) {
      const std::string& title = g.gadget->items[i].name;
      // The width is rounded together with its padding so that the tab's edges fall on whole
      // pixels: a text 33.4 wide gives 47 - 14 = 33.
      double tw = double(Round(TextWidth(title) + 14)) - 14;
      if (int64_t(i) == g.gadget->currentitem) {
        OutlineRound(x, 0, tw + 14, 31, 3, rim);
        // The fill runs down to row 34, past the rim in row 28, so the selected tab opens into the
        // page.
        FillRound(x + 1, 1, tw + 12, 34, 3, face);
      } else {
        OutlineRound(x, 2, tw + 14, 29, 3, Rgb(200, 197, 194));
        FillRound(x + 1, 3, tw + 12, 32, 3, Grey(232));
        // Hides the lower end of an unselected tab behind the page colour; the rim that the tab's
        // fill has covered is then drawn again.
        Fill(x, 29, tw + 14, 6, face);
        Line(x, 28, tw + 14, 1, rim);
      }
      x = double(Round(Text(x + 6, 6, title, Black))) + 8;
    }
  }
  // An unselected first tab paints over column 0 in rows 29 to 34, so the left rim is restored
  // after the loop.
  Line(0, 28, 1, 7, rim);
}

// The thumb offset of a scroll area's bar: scroll / range of the track's free part.
double ThumbOffset(int64_t scroll, int64_t range, double track, double thumb, double k) {
  // The range must be above zero, which callers check first; k is the track space taken by the
  // arrows. With scroll 100 of 200, track 277, thumb 81 and k 34, the free part is 162 and the
  // offset 81.
  return double(float(scroll) / float(range) * float(track - thumb - k));
}

void DrawScrollArea(const GadgetPaint& g) {
  int64_t w = g.w, h = g.h;
  Outline(0, 0, w, h, Grey(130));
  Fill(1, 1, w - 3, h - 3, g.BackOr(Grey(237)));
  const FormGadget* r = g.gadget;
  // The range is how far the content, plus a margin, exceeds the gadget: max counts for the height
  // and min for the width. Zero or less means there is nothing to scroll, and no thumb is drawn.
  int64_t rangeV = r ? r->max + FormSkin.scrollareamargin - (r->y2 - r->y1) : 0;
  int64_t rangeH = r ? r->min + FormSkin.scrollareamargin - (r->x2 - r->x1) : 0;
  if (g.Skin4()) {
    Line(w - 16, 1, 1, h - 17, Grey(228)), Line(w - 15, 1, 1, h - 17, Grey(242)), Line(w - 14, 1, 1, h - 17, Grey(244)),
        Line(w - 13, 1, 1, h - 17, Grey(245)), Fill(w - 12, 1, 10, h - 17, Grey(250));
    Line(1, h - 16, w - 17, 1, Grey(228)), Line(1, h - 15, w - 17, 1, Grey(242)), Line(1, h - 14, w - 17, 1, Grey(244)),
        Line(1, h - 13, w - 17, 1, Grey(245)), Fill(1, h - 12, w - 17, 10, Grey(250));
    // This skin has no arrows, so the last argument of ThumbOffset is 0 and the thumb can move
    // over the whole track.
    double tv = double(h - 17), lv = double((h - 17) / 3), th = double(w - 17), lh = double((w - 17) / 3);
    if (r && rangeV > 0) FillRound(w - 12, double(1 + Round(ThumbOffset(r->scrolly, rangeV, tv, lv, 0))), 8, lv, 3, Grey(195));
    if (r && rangeH > 0) FillRound(double(1 + Round(ThumbOffset(r->scrollx, rangeH, th, lh, 0))), h - 12, lh, 8, 3, Grey(195));
    return;
  }
  // The thumb length is a third of the track after the arrows' 34 pixels, regardless of the
  // content's size. A height of 300 gives a track of 277 and a thumb of 81.
  double tv = double(h - 23), lv = double((h - 23 - 34) / 3), th = double(w - 23), lh = double((w - 23 - 34) / 3);
  double pv = r && rangeV > 0 ? ThumbOffset(r->scrolly, rangeV, tv, lv, 34) : 0;
  double ph = r && rangeH > 0 ? ThumbOffset(r->scrollx, rangeH, th, lh, 34) : 0;
  if (g.Skin17() || g.Skin2()) {
    Outline(w - 22, 1, 20, h - 23, Grey(233));
    Picture(172, double(w - 15), 7), Picture(173, double(w - 15), double(h - 32));
    Outline(1, h - 22, w - 23, 20, Grey(233));
    Picture(170, 7, double(h - 15)), Picture(171, double(w - 32), double(h - 15));
    if (r && rangeV > 0) {
      // The added 18 moves the thumb past the upper arrow: an offset of 81 puts it at 100.
      OutlineRound(w - 21, double(Round(1 + pv + 18)), 18, lv, 1, Grey(155));
      Fill(w - 20, double(Round(1 + pv + 19)), 3, lv - 2, Grey(236)), Fill(w - 13, double(Round(1 + pv + 19)), 8, lv - 2, Grey(202));
    }
    if (r && rangeH > 0) {
      OutlineRound(double(Round(1 + ph + 18)), h - 21, lh, 18, 1, Grey(155));
      Fill(double(Round(1 + ph + 19)), h - 20, lh - 2, 3, Grey(236)), Fill(double(Round(1 + ph + 19)), h - 13, lh - 2, 8, Grey(202));
    }
  } else if (g.Skin18()) {
    Outline(w - 22, 1, 20, h - 23, Grey(240)), Line(w - 22, 1, 1, h - 23, White);
    Picture(164, double(w - 16), 6), Picture(165, double(w - 16), double(h - 33));
    Outline(1, h - 22, w - 23, 20, Grey(240)), Line(1, h - 22, w - 23, 1, White);
    Picture(162, 6, double(h - 16)), Picture(163, double(w - 33), double(h - 16));
    if (r && rangeV > 0) Fill(w - 21, double(Round(1 + pv + 17)), 19, lv, Grey(205));
    if (r && rangeH > 0) Fill(double(Round(1 + ph + 17)), h - 21, lh, 19, Grey(205));
  }
}

// Paints just the bar between the two panes, placed by the gadget's state as a distance from the
// left or top. Without a gadget there is no position, so a preview draws nothing.
void DrawSplitter(const GadgetPaint& g) {
  if (!g.gadget) return;
  int64_t w = g.w, h = g.h, at = g.gadget->state, d = FormSkin.splitterwidth;
  // The flag describes the bar itself: a vertical bar is placed along x and runs the full height.
  bool vertical = g.Has("#TQ_Splitter_Vertical");
  vertical ? Fill(double(at), 0, double(d), h, SkinBackground(g.skin)) : Fill(0, double(at), w, double(d), SkinBackground(g.skin));
  if (g.Skin4()) {
    vertical ? Dot(double(at + d - 6), double(h / 2), 2, Grey(140)) : Dot(double(w / 2), double(at + d - 6), 2, Grey(140));
  } else if (g.Skin1() && g.Has("#TQ_Splitter_Separator")) {
    if (vertical)
      Line(at + 3, 0, 1, h, White), Line(at + 4, 0, 1, h, White), Line(at + 5, 0, 1, h, Grey(140)), Line(at + 3, h - 1, 3, 1, Grey(140));
    else
      Line(0, at + 3, w, 1, White), Line(0, at + 4, w, 1, White), Line(0, at + 5, w, 1, Grey(140)), Line(w - 1, at + 3, 1, 3, Grey(140));
  }
}

}  // namespace

// Last in FormDrawGadget's chain, so a kind refused here is not drawn at all.
bool DrawContainerGadget(const GadgetPaint& g) {
  switch (g.kind) {
    case FormKindTrackBar: DrawTrackBar(g); return true;
    case FormKindProgressBar: DrawProgressBar(g); return true;
    case FormKindScrollBar: DrawScrollBar(g); return true;
    case FormKindFrame: DrawFrame(g); return true;
    case FormKindContainer: case FormKindCustom: DrawContainer(g); return true;
    case FormKindPanel:
      // A panel in an unknown skin draws nothing but still counts as handled.
      if (g.Skin4()) DrawPanelSkin4(g);
      else if (g.Skin1()) DrawPanelSkin1(g);
      else if (g.Skin2()) DrawPanelSkin2(g);
      return true;
    case FormKindScrollArea: DrawScrollArea(g); return true;
    case FormKindSplitter: DrawSplitter(g); return true;
    default: return false;
  }
}

}  // namespace formcanvas
