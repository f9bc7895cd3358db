// Keyboard use of the chooser lists: Enter on a line does what a click on
// that line does. A list lets Enter through to its form, whose default
// button would close the form on a choice the user has only just made.
#pragma once

#include <functional>

class QListWidget;

// Enter or Return on the list's current line runs click(row) with the line's
// row counted from 0, and goes no further; without a current line the key
// is left to the form.
void enter_acts_as_click(QListWidget& list, std::function<void(int row)> click);
