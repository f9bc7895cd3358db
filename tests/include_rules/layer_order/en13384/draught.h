#pragma once
#include "calc/steps.h"
