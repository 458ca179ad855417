// The compile target record's defaults: the options a record takes from the user's
// preferences when a project target is created or a source holds no settings.
#include "build.h"

void ApplyDefaultCompileOptions(CompileTarget& target, const CompilerDefaultsSettings& defaults) {
  target.Debugger = defaults.Debugger;
  target.EnableOptimizer = defaults.Optimizer;
  target.EnableASM = defaults.InlineASM;
  target.EnableThread = defaults.Thread;
  target.EnableXPSkin = defaults.XPSkin;
  target.EnableWayland = defaults.Wayland;
  target.EnableAdmin = defaults.VistaAdmin;
  target.EnableUser = defaults.VistaUser;
  target.DPIAware = defaults.DPIAware;
  target.DllProtection = defaults.DllProtection;
  target.SharedUCRT = defaults.SharedUCRT;
  target.EnableOnError = defaults.OnError;
  target.ExecutableFormat = defaults.ExeFormat;
  target.CPU = defaults.CPU;
  target.SubSystem = defaults.SubSystem;
  target.EnableCompileCount = defaults.UseCompileCount;
  target.EnableBuildCount = defaults.UseBuildCount;
  target.EnableExeConstant = defaults.UseCreateExe;
  target.CompileSourceDirectory = defaults.TemporaryExe;
  target.UseCompiler = defaults.CustomCompiler;
  target.CompilerVersion = defaults.CompilerVersion;
  target.EnablePurifier = defaults.Purifier;
  target.CurrentDirectory.clear();
  target.PurifierGranularity.clear();
}
