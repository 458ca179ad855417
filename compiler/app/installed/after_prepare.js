// Android after-prepare hook of the apps mwcompiler builds: config.xml names it,
// and the compiler copies it into every Android project. Cordova runs it once
// the platform files are prepared; an installation adds its own steps here.
module.exports = function (context) {
  return Promise.resolve(context);
};
