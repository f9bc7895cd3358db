#include "calc/steps.h"
#include "charts/axes.h"
