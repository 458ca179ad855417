// Native element types of arrays, lists and maps: the byte size of each, the
// built-in structure that holds one value (its constructor "s_long") and that
// structure's value field ("_l").
#pragma once
#include <string>

// Byte size of a native type's value (8 for strings and pointers).
int NativeTypeSize(int type);
// The constructor of a native type's built-in structure, which becomes used
// (its constructor is written into the script head).
std::string NativeStructureName(int type);
// The value field of a native type's built-in structure ("_l").
const char* TypeNameSuffix(int type);
