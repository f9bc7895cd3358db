#pragma once
#include "archives/table.h"
#include "calc/steps.h"
