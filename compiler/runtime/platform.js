// Platform check of a web page: the page's onLoad calls mallowCheckBrowser,
// which starts the program when the browser has what the runtime needs.
function mallowCheckBrowser() {
  var hasFeatures = typeof JSON === 'object' && typeof Array.prototype.forEach === 'function' &&
                    typeof Map === 'function' && typeof document.addEventListener === 'function';
  if (!hasFeatures) {
    document.body.innerHTML = '<p>This browser is too old to run this program.</p>';
    return;
  }
  MallowMain();
}
