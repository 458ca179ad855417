/* Desktop queries: the page's screen stands for the one desktop a browser shows. */
function mallow_ExamineDesktops() { return 1; }
function mallow_DesktopWidth(desktop) { return window.screen.width; }
function mallow_DesktopHeight(desktop) { return window.screen.height; }
function mallow_DesktopDepth(desktop) { return window.screen.colorDepth; }
function mallow_DesktopFrequency(desktop) { return 60; }
function mallow_DesktopName(desktop) { return 'Screen'; }
function mallow_DesktopX(desktop) { return 0; }
function mallow_DesktopY(desktop) { return 0; }
function mallow_DesktopResolutionX() { return window.devicePixelRatio || 1; }
function mallow_DesktopResolutionY() { return window.devicePixelRatio || 1; }
function mallow_DesktopScaledX(value) { return Math.round(value * (window.devicePixelRatio || 1)); }
function mallow_DesktopScaledY(value) { return Math.round(value * (window.devicePixelRatio || 1)); }
function mallow_DesktopUnscaledX(value) { return Math.round(value / (window.devicePixelRatio || 1)); }
function mallow_DesktopUnscaledY(value) { return Math.round(value / (window.devicePixelRatio || 1)); }
function mallow_DesktopMouseX() { return mallow.gui.mouseX || 0; }
function mallow_DesktopMouseY() { return mallow.gui.mouseY || 0; }
