#pragma once
#include "platform/names.h"
