// The shape of every standby answer, checked line by line: a COMPILE ends with
// exactly one "SUCCESS" or one error block, lists carry the count they announce,
// and commands without an answer write nothing.
#pragma once
#include <string>

// Empty when the output fits the command word; else what is wrong with it.
std::string CheckStandbyAnswer(const std::string& word, const std::string& output);
