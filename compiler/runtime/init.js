// Toolkit configuration read by dojo.js when it loads; the page sets baseUrl
// to the library folder right after this file.
var dojoConfig = {
  async: true,
  parseOnLoad: false,
  packages: [
    { name: 'dojo', location: 'dojo' },
    { name: 'dijit', location: 'dojo/dijit' },
    { name: 'dgrid', location: 'dojo/dgrid' }
  ]
};
if (typeof mallow === 'undefined') { var mallow = {}; }
