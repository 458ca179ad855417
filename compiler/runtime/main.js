// Program start: MallowMain runs once every module of the page has loaded (the
// program script, and for apps the device) and calls the program's MallowLaunch.
// It runs once the document is parsed (see below), from the page's load event or
// the device's after it, so the document is ready; the toolkit's modules wait
// until a gadget asks for them. A program that waits for events has an async
// MallowLaunch: its errors arrive through the promise.
function MallowMain() {
  if (mallow.nbLoadedModules < mallow.nbModules || mallow.launched) return;
  mallow.launched = true;
  var report = function (error) {
    if (mallow.debug && mallow.debug.Error) mallow.debug.Error(error);
    else throw error;
  };
  try {
    var running = MallowLaunch();
    if (running && typeof running.then === 'function') running.then(null, report);
  } catch (error) {
    report(error);
  }
}

// A page with nothing left loading in its head starts its program as soon as
// the document is parsed (its ready state turns "interactive", in the parser's
// own task), not at the load event, which the page's onLoad then finds done:
// every script and sheet before the program's own script has run or applied by
// then, and the window is there for the page's first paint. A page still
// loading a sheet, or with an async or deferred script (of a header section),
// waits for the load event as before.
if (document.addEventListener) {
  document.addEventListener('readystatechange', function () {
    if (document.readyState !== 'interactive' || mallow.nbLoadedModules < mallow.nbModules ||
        document.querySelector('script[async], script[defer]')) return;
    var sheets = document.querySelectorAll('link[rel~="stylesheet"]');
    for (var i = 0; i < sheets.length; ++i) if (!sheets[i].sheet) return;
    mallowCheckBrowser();
  });
}

// A toolkit module for the library code that uses it, run the first time it is
// asked for, so that a page runs only the widget kinds its program makes. The
// modules the libraries list in mallow.toolkitModules come in the loader's
// bundle: the first call starts the loader, which then runs one and its
// dependencies at once, before returning, as no file has to be fetched.
mallow.toolkitModule = function (mid) {
  var result, isLoaded = false;
  require([mid], function (module) { result = module; isLoaded = true; });
  if (!isLoaded) throw new Error('The toolkit module ' + mid + ' is not in the page\'s bundle.');
  return result;
};
