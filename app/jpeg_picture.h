// The main window's picture: a JPEG shipped inside the program, decoded by libjpeg.
#pragma once

#include <QImage>
#include <QByteArray>

// Decodes JPEG bytes; a null image when they are not a readable JPEG.
QImage decode_jpeg(const QByteArray& jpeg);

// The picture behind the main menu's buttons.
QImage main_window_picture();
