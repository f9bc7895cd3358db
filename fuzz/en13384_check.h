// What must hold for any bytes given as an EN 13384-1 project file, shared by
// its libFuzzer target and the replay of its corpus in the test suite.
#pragma once

#include <string>
#include <string_view>

// Empty when the bytes are refused with a message that names a place, or read,
// verified (or stopped with a message) and reported without a NaN, and
// written again to the same project; otherwise what went wrong.
std::string check_en13384_project(std::string_view bytes);
