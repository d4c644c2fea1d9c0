#pragma once
// Whole files as strings, byte for byte, for tests that write a fixture and
// read back what the game left.
#include <string>

// The file's bytes; empty when it cannot be read.
std::string readFile(const std::string& path);
// Replaces the file with `text` (created when missing).
void writeFile(const std::string& path, const std::string& text);
