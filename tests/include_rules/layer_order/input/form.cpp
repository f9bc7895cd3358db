#include "input/form.h"
#include "charts/axes.h"
#include "en13384/draught.h"
