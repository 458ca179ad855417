// Native element types of arrays, lists and maps: the built-in structure of
// each native type (its constructor "s_long" and its value field "_l"), the
// byte sizes, and the constructors of the built-in structures a program used.
// Per compilation; ResetNativeStructures forgets the uses.
#pragma once
#include <string>

// Byte size of a native type's value (8 for strings and pointers).
int NativeTypeSize(int type);
// The built-in structure's constructor of a native type ("s_long"); naming it
// marks it used, so that its constructor is written.
std::string NativeStructureName(int type);
// The value field of a native type's built-in structure ("_l").
const char* TypeNameSuffix(int type);
// The constructors of the built-in structures named so far, into the current output.
void WriteNativeStructureConstructors();
void ResetNativeStructures();
