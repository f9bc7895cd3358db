// The calculation's messages as the EN 13384-1 window shows them: the place
// a message names in the project file ("chimney[0].wall[1].thickness_m")
// becomes the field's label and the segment as the tables number it
// ("Camino, tratto 1, strato 2, spessore"), lengths the tables show in
// millimetres are given in millimetres, and figures take a decimal comma.
// The command line keeps the file's places, which scripts need.
#pragma once

#include <QString>

#include <string>

QString in_engineer_words(const std::string& message);
