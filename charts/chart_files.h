// Charts as files: the picture the chart window shows on a screen of a given
// size (the window down to its buttons), as SVG, PNG or PDF, titled with the
// chart's title.
#pragma once

#include "charts/property_charts.h"

#include <QByteArray>
#include <QSize>

enum class chart_format { svg, png, pdf };

// Size of the picture: the window's area above the buttons.
QSize chart_picture_size(QSize screen);

QByteArray chart_file(const chart_procedure& definition, QSize screen, chart_format format);
