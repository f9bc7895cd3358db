// The calculation's messages as the EN 13384-1 window shows them: the place
// a message names in the project file ("chimney[0].wall[1].thickness_m")
// becomes the field's label and the segment as the tables number it
// ("Camino, tratto 1, strato 2, spessore"), lengths the tables show in
// millimetres are given in millimetres, zones in the segment's metres, and
// figures take a decimal comma.
// The command line keeps the file's places, which scripts need.
#pragma once

#include "en13384/plant.h"

#include <QString>

#include <string>

// The message of a calculation of plant p.
QString in_engineer_words(const std::string& message, const en13384::plant& p);
