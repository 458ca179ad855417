/* A window of light gadgets only (buttons, one-line fields, check boxes and
   options), for the light
   gadget test: no toolkit widget is made at start. Every gadget event the page
   posts is kept in lightEvents as "gadget:type". */
var lightEvents = [];
function MallowShowcase() {
  var post = mallow.gui.post;
  mallow.gui.post = function (event) {
    if (event.event === mallow.gui.EVENT.Gadget) lightEvents.push(event.gadget + ':' + event.type);
    return post(event);
  };
  mallow_OpenWindow(0, 10, 10, 600, 300, 'Light', TQ.Window_SystemMenu);
  mallow_ButtonGadget(1, 10, 10, 120, 25, 'OK');
  mallow_ButtonGadget(2, 140, 10, 120, 25, 'Toggle', TQ.Button_Toggle);
  mallow_StringGadget(3, 10, 50, 200, 25, 'text');
  mallow_StringGadget(4, 220, 50, 200, 25, 'secret', TQ.String_Password | TQ.String_ReadOnly);
  mallow_StringGadget(5, 10, 90, 200, 25, 'disabled');
  mallow_ButtonGadget(6, 220, 90, 120, 25, 'Freed');
  mallow_CheckBoxGadget(7, 10, 130, 120, 25, 'Check');
  mallow_CheckBoxGadget(8, 140, 130, 120, 25, 'Three', TQ.CheckBox_ThreeState);
  mallow_OptionGadget(9, 10, 170, 120, 25, 'One');
  mallow_OptionGadget(10, 140, 170, 120, 25, 'Two');
  window.showcaseReady = true;
}
