// Debugger side of a page compiled with the debugger: every message goes to the
// IDE's window.mallowDebug as one JSON object, when the IDE provides it.
if (typeof mallow === 'undefined') { var mallow = {}; }
var mallowLine = 0;
mallow.debug = (function () {
  var commands = { text: 5, error: 8, warning: 38, control: 41 };

  function send(message) {
    if (typeof window !== 'undefined' && typeof window.mallowDebug === 'function') window.mallowDebug(message);
  }

  function text(value) { return typeof value === 'string' ? value : String(value); }

  return {
    // The page's debug header has sent the start report already: a second one
    // would make the IDE open a fresh output window.
    Init: function () { mallowLine = 0; },
    Print: function (value) { send({ command: commands.text, text: text(value) }); },
    Error: function (error) {
      send({ command: commands.error, lineId: mallowLine, text: String(error && error.message || error) });
    },
    Warning: function (message) { send({ command: commands.warning, lineId: mallowLine, text: String(message) }); },
    // Errors of event handlers and timers reach the IDE as well as those of the start.
    WatchErrors: function (target) {
      target.addEventListener('error', function (event) { mallow.debug.Error(event.error || event.message); });
      target.addEventListener('unhandledrejection', function (event) { mallow.debug.Error(event.reason); });
    },
    // 1 show, 2 clear, 3 save into the file, 4 copy, 5 hide the debug output.
    Control: function (value, filename) {
      send({ command: commands.control, value: value, filename: filename || '' });
    }
  };
})();
if (typeof window !== 'undefined' && window.addEventListener) mallow.debug.WatchErrors(window);
