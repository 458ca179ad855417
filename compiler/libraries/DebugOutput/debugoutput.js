function mallow_DebugOutputControl(value, filename) { if (mallow.debug) mallow.debug.Control(value, filename); }
function mallow_ShowDebugOutput() { mallow_DebugOutputControl(1); }
function mallow_ClearDebugOutput() { mallow_DebugOutputControl(2); }
function mallow_SaveDebugOutput(filename) { mallow_DebugOutputControl(3, filename); }
function mallow_CopyDebugOutput() { mallow_DebugOutputControl(4); }
function mallow_CloseDebugOutput() { mallow_DebugOutputControl(5); }
