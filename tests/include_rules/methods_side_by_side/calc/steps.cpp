#include "calc/steps.h"
#include "en13384/draught.h"
