#include "input/form.h"
#include "app/cli.h"
