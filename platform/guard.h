// The event-handler guard: every handler body runs inside it. An exception
// becomes a message box with its text and the program keeps running; nothing
// crosses Qt's event loop.
#pragma once

#include <functional>

class QShowEvent;

void guarded(const std::function<void()>& handler);

// Runs a form's start-up, guarded, only when the form is really opened. The
// spontaneous show events of a window restored from minimized (or mapped by
// the window system) change nothing, so what the user typed stays.
void on_opening(const QShowEvent& e, const std::function<void()>& start_afresh);
