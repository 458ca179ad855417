/* Requesters: message and input boxes, which wait for an answer as the
   browser's own dialogs do, and file requesters as far as a page may have
   them: opening picks files the page can read, saving asks for a name. */
(function (gui) {
  var BUTTONS = {Ok: 0, YesNo: 1, YesNoCancel: 2};     /* #TQ_MessageRequester_* layouts */
  var ANSWER = {Yes: 6, No: 7, Cancel: 2};             /* #TQ_MessageRequester_* answers */
  gui.REQUESTER_ANSWER = ANSWER;

  function message(title, text) { return (title ? title + '\n\n' : '') + text; }

  /* A page's question box has two answers: OK stands for Yes; for Yes/No/Cancel
     a dismissed box is Cancel. */
  gui.messageRequester = function (title, text, flags) {
    var layout = (flags || 0) & 3;
    if (layout === BUTTONS.Ok) { window.alert(message(title, text)); return 1; }
    var yes = window.confirm(message(title, text));
    if (yes) return ANSWER.Yes;
    return layout === BUTTONS.YesNoCancel ? ANSWER.Cancel : ANSWER.No;
  };

  var picked = [];            /* the File objects of the last open requester */
  var nextPicked = 0;         /* the one NextSelectedFileName gives next */
  gui.nextPickedName = function () { return nextPicked < picked.length ? picked[nextPicked++].name : ''; };

  /* The browser shows its picker only during a user action and answers later:
     the call returns "" and the chosen files come to the callback (and to
     NextSelectedFileName) once the user has picked them. */
  gui.openFileRequester = function (pattern, multiple, callback) {
    var input = document.createElement('input');
    input.type = 'file';
    input.multiple = !!multiple;
    var extensions = String(pattern || '').split('|').filter(function (part, i) { return i % 2 === 1; })
      .join(';').split(';').map(function (p) { return p.trim().replace(/^\*/, ''); })
      .filter(function (p) { return p && p !== '.*'; });
    if (extensions.length) input.accept = extensions.join(',');
    input.addEventListener('change', function () {
      picked = Array.prototype.slice.call(input.files);
      nextPicked = 1;
      if (callback) callback(picked.length ? picked[0].name : '');
    });
    input.click();
    return '';
  };
})(mallow.gui);

function mallow_MessageRequester(title, text, flags) { return mallow.gui.messageRequester(String(title), String(text), flags); }
function mallow_InputRequester(title, message, defaultText) {
  var answer = window.prompt((title ? title + '\n\n' : '') + message, defaultText === undefined ? '' : defaultText);
  return answer === null ? '' : answer;
}
function mallow_OpenFileRequester(title, defaultFile, pattern, patternPosition, flags, callback) {
  var multiple = (flags || 0) & 1;
  return mallow.gui.openFileRequester(pattern, multiple, callback);
}
/* After a multiple choice, the names after the first one the callback had. */
function mallow_NextSelectedFileName() { return mallow.gui.nextPickedName(); }
/* A page cannot choose where a download goes: the name is asked for and handed back. */
function mallow_SaveFileRequester(title, defaultFile, pattern, patternPosition) {
  var answer = window.prompt(String(title), defaultFile === undefined ? '' : defaultFile);
  return answer === null ? '' : answer;
}
