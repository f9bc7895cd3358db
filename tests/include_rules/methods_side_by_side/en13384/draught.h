#pragma once
#include "method_base/rows.h"
#include "calc/steps.h"
