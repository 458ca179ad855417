// Times FormDrawWindow's drawing (without the pause that follows a redraw) for a
// form of 500 gadgets of every kind; run by bench/form_canvas_bench.py.
#include "ide/formdesigner/canvas.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

int main() {
  FormSetCanvasPreferences(2, 7, true, 10);
  FormCreateCanvasPictures();
  FormWindow& window = FormNewWindow();
  window.width = 1000, window.height = 700;
  for (int i = 0; i < 500; ++i) {
    FormGadget& g = window.gadgets.emplace_back();
    g.id = i + 1, g.type = FormKindButton + i % 34, g.caption = "Gadget " + std::to_string(i);
    g.x1 = (i % 20) * 50, g.y1 = (i / 20) * 28, g.x2 = g.x1 + 46, g.y2 = g.y1 + 25;
    g.selected = i % 50 == 0;
  }
  FormResizeCanvasImage(1100, 800);
  FormPaintWindow();   // fonts and text shapes are made on the first drawing
  std::vector<double> times;
  for (int run = 0; run < 30; ++run) {
    auto start = std::chrono::steady_clock::now();
    FormPaintWindow();
    times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  std::printf("design canvas, 500 gadgets: median %.2f ms, best %.2f ms, worst %.2f ms (target 16 ms)\n",
              times[times.size() / 2], times.front(), times.back());
  return 0;
}
