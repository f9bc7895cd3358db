#include "calc/steps.h"
#include <cmath>
