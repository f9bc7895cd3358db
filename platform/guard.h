// The event-handler guard: every handler body runs inside it. An exception
// becomes a message box with its text and the program keeps running; nothing
// crosses Qt's event loop.
#pragma once

#include <functional>

void guarded(const std::function<void()>& handler);
