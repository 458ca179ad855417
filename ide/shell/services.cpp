// The entries of the other subsystems that start-up and shutdown call; each
// subsystem fills in its own when it joins the program.
#include "services.h"

#include "dispatcher.h"

ShellServices Services;
