#pragma once
#include "method_base/rows.h"
