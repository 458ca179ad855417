/* Fonts: a loaded font is a name, a size in points and style flags, applied to
   gadgets as CSS. A font the page does not have falls back to the theme's. */
(function (gui) {
  var STYLE = {Bold: 1, Italic: 2, Underline: 4, StrikeOut: 8};  /* #TQ_Font_* */
  gui.FONT_STYLE = STYLE;

  gui.fontCss = function (font) {
    return (font.flags & STYLE.Italic ? 'italic ' : '') + (font.flags & STYLE.Bold ? 'bold ' : '') +
           font.size + 'pt "' + font.name.replace(/"/g, '') + '", sans-serif';
  };

  gui.applyFont = function (node, font) {
    var style = node.style;
    if (!font) { style.font = style.textDecoration = ''; return; }
    style.font = gui.fontCss(font);
    var lines = [];
    if (font.flags & STYLE.Underline) lines.push('underline');
    if (font.flags & STYLE.StrikeOut) lines.push('line-through');
    style.textDecoration = lines.join(' ');
  };
})(mallow.gui);

function mallow_LoadFont(font, name, size, flags) {
  var record = {name: String(name), size: size, flags: flags || 0};
  mallow.gui.register('font', font, record, function (n) { mallow.gui.unregister('font', n); });
  return mallow.gui.created(font, record);
}
function mallow_FontID(font) { return mallow.gui.handleOf('font', font); }
function mallow_IsFont(font) { return mallow.gui.find('font', font) ? 1 : 0; }
function mallow_FreeFont(font) { mallow.gui.unregister('font', font); }
/* A font ID of 0 (or #TQ_Default) gives the gadget the theme's font back; on
   #TQ_Any the font becomes the one of the gadgets created from then on. */
function mallow_SetGadgetFont(gadget, fontID) {
  var gui = mallow.gui, font = fontID && fontID !== -1 ? gui.resolve('font', fontID) : null;
  if (gadget === gui.ANY) { gui.newGadgetFont = font; return; }
  var g = gui.gadgetOf(gadget);
  g.font = font ? font.handle : 0;
  gui.applyFont(g.element, font);
}
function mallow_GetGadgetFont(gadget) { return mallow.gui.gadgetOf(gadget).font; }
