// Connecting every part of the IDE (wholeide.cpp).
#pragma once

void ConnectWholeIde();
