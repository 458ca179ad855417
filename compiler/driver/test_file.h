// Test source: a program that calls every library command once ("-ctf").
#pragma once
#include <string>

bool CreateTestFile(const std::string& name);
