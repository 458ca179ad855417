// Program start: MallowMain runs once every module of the page has loaded (the
// program script, and for apps the device) and calls the program's MallowLaunch
// when the document is ready. A program that waits for events has an async
// MallowLaunch: its errors arrive through the promise.
function MallowMain() {
  if (mallow.nbLoadedModules < mallow.nbModules || mallow.launched) return;
  mallow.launched = true;
  var report = function (error) {
    if (mallow.debug && mallow.debug.Error) mallow.debug.Error(error);
    else throw error;
  };
  var launch = function () {
    try {
      var running = MallowLaunch();
      if (running && typeof running.then === 'function') running.then(null, report);
    } catch (error) {
      report(error);
    }
  };
  // The toolkit modules the libraries build on are loaded before the program runs.
  if (typeof require === 'function') require(['dojo/domReady!'].concat(mallow.toolkitModules || []), launch);
  else launch();
}
