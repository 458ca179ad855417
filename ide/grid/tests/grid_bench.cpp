// grid_bench: times scrolling a grid of 100,000 rows and drawing one screen of it
// (800 x 600, eight text columns, every cell filled), offscreen with the real
// fonts and painter. Prints milliseconds per scroll-and-draw for page steps into
// rows never drawn before and for wheel steps of three rows.
#include "grid/gridview.h"

#include "platform/gui/drawing.h"
#include "platform/gui/images.h"
#include "platform/system/clock.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace {

class ImageHost : public GridHost {
 public:
  int64_t CreateScrollBar(Grid&, bool, int, int, int, int) override { return ++bars; }
  void Paint(Grid& grid, bool full) override { GridPaint(grid, full, [this] { return pl::StartDrawingImage(image); }); }
  int image = -1, bars = 0;
};

double NowMs() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The time this thread ran: on a busy machine the wall clock also counts waiting.
double CpuMs() {
  timespec now;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

void Report(const char* what, std::vector<double> times) {
  std::sort(times.begin(), times.end());
  double sum = 0;
  for (double t : times) sum += t;
  std::printf("%-40s mean %6.2f ms   median %6.2f ms   95%% %6.2f ms   max %6.2f ms   (%zu draws)\n", what,
              sum / times.size(), times[times.size() / 2], times[times.size() * 95 / 100], times.back(), times.size());
}

}  // namespace

int main(int argc, char** argv) {
  const int Rows = argc > 1 ? std::atoi(argv[1]) : 100000, Columns = 8;   // fewer rows for profiling
  PlatformGridText text;
  GridUseText(&text);
  ImageHost host;
  host.image = pl::CreateImage(-1, 800, 600, 0xFFFFFFFF);
  Grid* grid = GridCreateModel(host, -1, 0, 0, 818, 618, -1, Columns, Rows, 20, 90, "Sans", 10, 0, -1, 0);
  GridMakeCheckImages(grid);
  double fillStart = NowMs();
  for (int row = 0; row < Rows; ++row)
    for (int column = 0; column < Columns; ++column)
      GridSetCellText(grid, column, row, "r" + std::to_string(row) + " c" + std::to_string(column));
  std::printf("filled %d cells in %.0f ms\n", Rows * Columns, NowMs() - fillStart);
  grid->selections = {{5, 9, 1, 3}};
  GridDraw(grid, true);   // fonts loaded
  std::vector<double> pages, pagesCpu, wheel, wheelCpu;
  int page = 0;
  for (int step = 0; step < 300; ++step) {
    double start = NowMs(), startCpu = CpuMs();
    GridSetAttribute(grid, 2, (1000 + step * 29) % Rows);
    GridDraw(grid, true);
    pages.push_back(NowMs() - start);
    pagesCpu.push_back(CpuMs() - startCpu);
    page = grid->first_row;
  }
  for (int step = 0; step < 300; ++step) {
    double start = NowMs(), startCpu = CpuMs();
    GridCanvasInput(grid, GridInput::Wheel, 10, 10, step < 150 ? -1 : 1, 0);
    GridRedrawPending();
    wheel.push_back(NowMs() - start);
    wheelCpu.push_back(CpuMs() - startCpu);
  }
  std::printf("rows shown per screen: %zu of %d; last page at row %d\n", grid->shown_rows.size(), Rows, page);
  Report("page down into unseen rows, wall clock", pages);
  Report("page down into unseen rows, CPU time", pagesCpu);
  Report("wheel, three rows a notch, wall clock", wheel);
  Report("wheel, three rows a notch, CPU time", wheelCpu);
  GridFreeModel(grid);
  return 0;
}
