#include "app/cli.h"
#include "charts/axes.h"
#include "input/form.h"
