// Where the EN 13384-1 window and its dialogs open: within 90 % of the
// available screen in each direction, frame included, at the size and place
// the user last left them.
#pragma once

#include <QSize>
#include <QString>

class QWidget;

// The most a shown widget's client area may take.
QSize most_of_screen(const QWidget& w);
// The geometry stored under key, kept within most_of_screen unless maximized;
// false when none is stored.
bool restore_geometry(QWidget& w, const QString& key);
void store_geometry(const QWidget& w, const QString& key);
