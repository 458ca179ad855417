/* Window timers: each posts a timer event to its window every time its
   interval (in milliseconds) runs out, until it is removed or the window goes. */
(function (gui) {
  var timers = [];            /* {window, timer, handle} */

  gui.removeTimer = function (window, timer) {
    timers = timers.filter(function (t) {
      var match = t.window === window && (timer === undefined || t.timer === timer);
      if (match) clearInterval(t.handle);
      return !match;
    });
  };

  gui.addTimer = function (window, timer, timeout) {
    gui.removeTimer(window, timer);
    var handle = setInterval(function () {
      gui.post({event: gui.EVENT.Timer, window: window, timer: timer});
    }, Math.max(1, timeout));
    timers.push({window: window, timer: timer, handle: handle});
  };

  gui.onWindowFree.push(function (win) { gui.removeTimer(win.number); });
})(mallow.gui);

function mallow_AddWindowTimer(window, timer, timeout) {
  mallow.gui.addTimer(mallow.gui.windowOf(window).number, timer, timeout);
}
function mallow_RemoveWindowTimer(window, timer) { mallow.gui.removeTimer(mallow.gui.windowOf(window).number, timer); }
