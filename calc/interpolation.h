// Linear interpolation on one segment of a piecewise linear table.
#pragma once

// The value at x of the line through (x0, y0) and (x1, y1); x may lie outside.
inline double interpolate(double x, double x0, double x1, double y0, double y1)
{
    return y0 + (x - x0) * (y1 - y0) / (x1 - x0);
}
