// Toolkit configuration, read by the loader in dojo.js when it starts (at the
// first toolkit module a gadget asks for); the page sets baseUrl to the
// library folder right after this file. High-contrast mode is the
// browser's forced colours, asked of the media query: the toolkit's own test
// lays out a probe element and fetches an image when the first widget is made.
var dojoConfig = {
  async: true,
  parseOnLoad: false,
  has: {
    highcontrast: function () {
      return !!(window.matchMedia && window.matchMedia('(forced-colors: active)').matches);
    }
  },
  packages: [
    { name: 'dojo', location: 'dojo' },
    { name: 'dijit', location: 'dojo/dijit' },
    { name: 'dgrid', location: 'dojo/dgrid' }
  ]
};
if (typeof mallow === 'undefined') { var mallow = {}; }
