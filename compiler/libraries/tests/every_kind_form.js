/* A designed form as the runtime sees it: the calls the form code of a window
   with one gadget of every kind, a menu, a toolbar and a status bar makes, in
   the form code's order. Every bound event writes a debug line. MallowShowcase
   is started by the compiled program of the page. */
var Img_Open, Img_Photo, Font_Title;
var G = {};                   /* gadget name -> number */
var gadgetNames = ['Button', 'ButtonImage', 'String', 'Text', 'CheckBox', 'Option1', 'Option2', 'HyperLink', 'Editor',
  'Scintilla', 'IPAddress', 'TrackBar', 'ScrollBar', 'Spin', 'ProgressBar', 'Image', 'Canvas', 'OpenGL', 'Date',
  'Calendar', 'Web', 'WebView', 'Frame', 'FrameInside', 'Container', 'ContainerInside', 'ScrollArea', 'ScrollInside',
  'Panel', 'PanelFirst', 'PanelSecond', 'Left', 'Right', 'Splitter', 'ListView', 'ListIcon', 'Tree', 'ComboBox',
  'ExplorerList', 'ExplorerTree', 'ExplorerCombo'];
gadgetNames.forEach(function (name, i) { G[name] = i; });
var M = {Open: 1, Save: 2, Quit: 3, Recent: 4, Wrap: 5, ToolNew: 6};

function OpenShowcase(x, y, width, height) {
  mallow_OpenWindow(0, x, y, width, height, 'Every gadget', TQ.Window_SystemMenu | TQ.Window_SizeGadget | TQ.Window_MinimizeGadget | TQ.Window_MaximizeGadget);
  mallow_AddKeyboardShortcut(0, TQ.Shortcut_Control | TQ.Shortcut_O, M.Open);

  mallow_CreateToolBar(0, mallow_WindowID(0));
  mallow_ToolBarImageButton(M.Open, mallow_ImageID(Img_Open));
  mallow_ToolBarToolTip(0, M.Open, 'Open');
  mallow_ToolBarSeparator();
  mallow_ToolBarImageButton(M.ToolNew, mallow_ImageID(Img_Open), TQ.ToolBar_Toggle);
  mallow_CreateStatusBar(0, mallow_WindowID(0));
  mallow_AddStatusBarField(120);
  mallow_StatusBarText(0, 0, 'Ready');
  mallow_AddStatusBarField(TQ.Ignore);
  mallow_StatusBarProgress(0, 1, 40, TQ.StatusBar_Raised);
  mallow_CreateMenu(0, mallow_WindowID(0));
  mallow_MenuTitle('File');
  mallow_MenuItem(M.Open, 'Open' + String.fromCharCode(9) + 'Ctrl+O');
  mallow_MenuItem(M.Save, 'Save');
  mallow_OpenSubMenu('Recent');
  mallow_MenuItem(M.Recent, 'notes.mw');
  mallow_CloseSubMenu();
  mallow_MenuBar();
  mallow_MenuItem(M.Quit, 'Quit');
  mallow_MenuTitle('View');
  mallow_MenuItem(M.Wrap, 'Word wrap');

  var top = mallow_ToolBarHeight(0);
  function at(column, row) { return [10 + column * 180, top + 8 + row * 44]; }
  function place(creator, name, column, row, width, height) {
    var p = at(column, row);
    creator.apply(null, [G[name], p[0], p[1], width || 170, height || 28].concat([].slice.call(arguments, 6)));
  }
  place(mallow_ButtonGadget, 'Button', 0, 0, 0, 0, 'Press me', TQ.Button_Default);
  mallow_GadgetToolTip(G.Button, 'A button');
  mallow_SetGadgetFont(G.Button, mallow_FontID(Font_Title));
  place(mallow_ButtonImageGadget, 'ButtonImage', 0, 1, 0, 0, mallow_ImageID(Img_Open), TQ.Button_Toggle);
  place(mallow_StringGadget, 'String', 0, 2, 0, 0, 'Initial text');
  place(mallow_TextGadget, 'Text', 0, 3, 0, 0, 'A label', TQ.Text_Border);
  mallow_SetGadgetColor(G.Text, TQ.Gadget_FrontColor, 0x0000C0);
  place(mallow_CheckBoxGadget, 'CheckBox', 0, 4, 0, 0, 'Check me', TQ.CheckBox_ThreeState);
  mallow_SetGadgetState(G.CheckBox, TQ.Checkbox_Checked);
  place(mallow_OptionGadget, 'Option1', 0, 5, 80, 0, 'One');
  var p = at(0, 5);
  mallow_OptionGadget(G.Option2, p[0] + 85, p[1], 80, 28, 'Two');
  mallow_SetGadgetState(G.Option1, 1);
  place(mallow_HyperLinkGadget, 'HyperLink', 0, 6, 0, 0, 'A link', 0xFF0000, TQ.HyperLink_Underline);
  place(mallow_EditorGadget, 'Editor', 0, 7, 0, 60);
  place(mallow_ScintillaGadget, 'Scintilla', 0, 9, 0, 60, 0);
  place(mallow_IPAddressGadget, 'IPAddress', 0, 11);
  place(mallow_TrackBarGadget, 'TrackBar', 1, 0, 0, 0, 0, 100, TQ.TrackBar_Ticks);
  place(mallow_ScrollBarGadget, 'ScrollBar', 1, 1, 0, 20, 0, 100, 10);
  place(mallow_SpinGadget, 'Spin', 1, 2, 0, 0, 0, 10, TQ.Spin_Numeric);
  place(mallow_ProgressBarGadget, 'ProgressBar', 1, 3, 0, 20, 0, 100);
  mallow_SetGadgetState(G.ProgressBar, 60);
  place(mallow_ImageGadget, 'Image', 1, 4, 40, 40, mallow_ImageID(Img_Photo), TQ.Image_Border);
  place(mallow_CanvasGadget, 'Canvas', 1, 5, 0, 40, TQ.Canvas_Border);
  place(mallow_OpenGLGadget, 'OpenGL', 1, 6, 0, 40, 0);
  place(mallow_DateGadget, 'Date', 1, 7, 0, 0, '', 0);
  place(mallow_CalendarGadget, 'Calendar', 1, 8, 0, 130, 0);
  place(mallow_WebGadget, 'Web', 1, 11, 80, 40, '');
  var w = at(1, 11);
  mallow_WebViewGadget(G.WebView, w[0] + 90, w[1], 80, 40, 0);
  place(mallow_FrameGadget, 'Frame', 2, 0, 0, 70, 'A frame', TQ.Frame_Container);
  mallow_ButtonGadget(G.FrameInside, 10, 22, 100, 26, 'In frame');
  mallow_CloseGadgetList();
  place(mallow_ContainerGadget, 'Container', 2, 2, 0, 40, TQ.Container_Single);
  mallow_TextGadget(G.ContainerInside, 5, 10, 150, 20, 'In container');
  mallow_CloseGadgetList();
  place(mallow_ScrollAreaGadget, 'ScrollArea', 2, 3, 0, 60, 400, 300, 1);
  mallow_ButtonGadget(G.ScrollInside, 5, 5, 100, 26, 'In scroll area');
  mallow_CloseGadgetList();
  place(mallow_PanelGadget, 'Panel', 2, 5, 0, 100);
  mallow_AddGadgetItem(G.Panel, -1, 'Tab 1');
  mallow_ButtonGadget(G.PanelFirst, 5, 5, 100, 26, 'On tab 1');
  mallow_AddGadgetItem(G.Panel, -1, 'Tab 2');
  mallow_StringGadget(G.PanelSecond, 5, 5, 100, 26, 'On tab 2');
  mallow_CloseGadgetList();
  var s = at(2, 8);
  mallow_EditorGadget(G.Left, s[0], s[1], 80, 80);
  mallow_EditorGadget(G.Right, s[0] + 89, s[1], 81, 80);
  mallow_SplitterGadget(G.Splitter, s[0], s[1], 170, 80, G.Left, G.Right, TQ.Splitter_Vertical | TQ.Splitter_Separator);
  mallow_SetGadgetState(G.Splitter, 60);
  place(mallow_ListViewGadget, 'ListView', 3, 0, 0, 80);
  ['Alpha', 'Beta', 'Gamma'].forEach(function (t) { mallow_AddGadgetItem(G.ListView, -1, t); });
  place(mallow_ListIconGadget, 'ListIcon', 3, 2, 0, 80, 'Name', 90, TQ.ListIcon_GridLines | TQ.ListIcon_CheckBoxes);
  mallow_AddGadgetColumn(G.ListIcon, 1, 'Size', 60);
  mallow_AddGadgetItem(G.ListIcon, -1, 'a.mw' + String.fromCharCode(10) + '12');
  mallow_AddGadgetItem(G.ListIcon, -1, 'b.mw' + String.fromCharCode(10) + '34');
  place(mallow_TreeGadget, 'Tree', 3, 4, 0, 80);
  mallow_AddGadgetItem(G.Tree, -1, 'Root');
  mallow_AddGadgetItem(G.Tree, -1, 'Leaf', 0, 1);
  mallow_AddGadgetItem(G.Tree, -1, 'Other root');
  place(mallow_ComboBoxGadget, 'ComboBox', 3, 6);
  ['Red', 'Green', 'Blue'].forEach(function (t) { mallow_AddGadgetItem(G.ComboBox, -1, t); });
  mallow_SetGadgetState(G.ComboBox, 0);
  place(mallow_ExplorerListGadget, 'ExplorerList', 3, 7, 0, 70, '/home/');
  place(mallow_ExplorerTreeGadget, 'ExplorerTree', 3, 9, 0, 40, '/home/');
  place(mallow_ExplorerComboGadget, 'ExplorerCombo', 3, 10, 0, 0, '/home/');
}

function debugLine(text) { console.log('DEBUG ' + text); }

function showcaseEvents(event) {
  var E = TQ;
  if (event === E.Event_Menu) debugLine('menu ' + mallow_EventMenu());
  else if (event === E.Event_Gadget) debugLine('gadget ' + mallow_EventGadget() + ' type ' + mallow_EventType());
  else if (event === E.Event_CloseWindow) debugLine('close ' + mallow_EventWindow());
  else if (event === E.Event_Timer) debugLine('timer ' + mallow_EventTimer());
  else if (event === E.Event_MoveWindow) debugLine('move ' + mallow_WindowX(0) + ',' + mallow_WindowY(0));
  else if (event === E.Event_SizeWindow) debugLine('size ' + mallow_WindowWidth(0) + 'x' + mallow_WindowHeight(0));
}

function MallowShowcase() {
  Img_Open = mallow_LoadImage(TQ.Any, 'open.png');
  Img_Photo = mallow_CreateImage(TQ.Any, 40, 40, 24, 0xFFFFFF);
  mallow_StartDrawing(mallow_ImageOutput(Img_Photo));
  mallow_Circle(20, 20, 14, 0x2080E0);
  mallow_StopDrawing();
  Font_Title = mallow_LoadFont(TQ.Any, 'DejaVu Sans', 10, TQ.Font_Bold);
  OpenShowcase(20, 10, 740, 640);
  mallow_BindGadgetEvent(G.Button, function () { debugLine('bound button ' + mallow_EventType()); });
  mallow_BindGadgetEvent(G.String, function () { debugLine('bound string ' + mallow_GetGadgetText(G.String)); }, TQ.EventType_Change);
  mallow_BindGadgetEvent(G.Splitter, function () { debugLine('splitter ' + mallow_GetGadgetState(G.Splitter)); });
  mallow_BindMenuEvent(0, M.Save, function () { debugLine('bound save'); });
  mallow_BindEvent(TQ.Event_Timer, function () {
    debugLine('bound timer ' + mallow_EventTimer());
    mallow_RemoveWindowTimer(0, 7);
  }, 0);
  mallow_AddWindowTimer(0, 7, 30);
  window.showcasePolling = setInterval(function () {
    for (var event = mallow_WindowEvent(); event; event = mallow_WindowEvent()) showcaseEvents(event);
  }, 10);
  window.showcaseReady = true;
}
