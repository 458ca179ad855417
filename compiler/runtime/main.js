// Program start: MallowMain runs once every module of the page has loaded (the
// program script, and for apps the device) and calls the program's MallowLaunch
// when the document is ready.
function MallowMain() {
  if (mallow.nbLoadedModules < mallow.nbModules || mallow.launched) return;
  mallow.launched = true;
  var launch = function () {
    try {
      MallowLaunch();
    } catch (error) {
      if (mallow.debug && mallow.debug.Error) mallow.debug.Error(error);
      else throw error;
    }
  };
  if (typeof require === 'function') require(['dojo/domReady!'], launch);
  else launch();
}
