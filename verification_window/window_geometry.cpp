/*
 * Stores a widget's geometry in the user settings and restores it, shrinking any non-maximized
 * window to fit, frame included, within 90 % of its screen's available area.
 */
#include "verification_window/window_geometry.h"

#include "platform/seams.h"

#include <QScreen>
#include <QSettings>
#include <QWidget>

namespace {

constexpr double MOST_OF_SCREEN = 0.9;

} // namespace

QSize most_of_screen(const QWidget& w)
{
    const QRect screen = w.screen()->availableGeometry();
    // The frame is taken off so that client area plus frame fits: a 1920×1080 area gives 1728×972
    // less the frame.
    const QSize frame = w.frameGeometry().size() - w.size();
    return QSize(static_cast<int>(MOST_OF_SCREEN * screen.width()), static_cast<int>(MOST_OF_SCREEN * screen.height())) - frame;
}

bool restore_geometry(QWidget& w, const QString& key)
{
    if (!w.restoreGeometry(user_settings().value(key).toByteArray()))
        return false;
    if (!w.isMaximized())
        w.resize(w.size().boundedTo(most_of_screen(w)));
    return true;
}

void store_geometry(const QWidget& w, const QString& key)
{
    user_settings().setValue(key, w.saveGeometry());
}
