#pragma once
#include "en13384/draught.h"
