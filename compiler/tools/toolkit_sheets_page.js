// Toolkit sheets put in the page when first needed; the loader's file carries
// this before its module cache, called with the sheets toolkit_sheets.js split.
// The file behind a sheet's tag holds only the rules that match before the
// toolkit has made an element of its own. The toolkit's first module that makes
// such elements calls mallow.useToolkitSheet, which puts the whole sheet in a
// style element right after the tag, so the cascade is that of the linked
// sheet. Relative addresses in the text are made the tag's own.
(function (sheets) {
  var runtime = window.mallow || (window.mallow = {});
  runtime.useToolkitSheet = function (name) {
    var sheet = sheets[name];
    if (!sheet || sheet.isUsed) return;
    sheet.isUsed = true;
    var links = document.querySelectorAll('link[rel~="stylesheet"]');
    for (var i = 0; i < links.length; ++i) {
      var address = links[i].href.replace(/[?#].*$/, '');
      if (address.slice(-sheet.tag.length - 1) !== '/' + sheet.tag) continue;
      var folder = address.slice(0, address.lastIndexOf('/') + 1);
      var style = document.createElement('style');
      style.textContent = sheet.text.replace(/url\((["']?)(?![\w+.-]+:|\/|#)/g, 'url($1' + folder);
      links[i].parentNode.insertBefore(style, links[i].nextSibling);
      return;
    }
  };
})
