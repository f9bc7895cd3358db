// Renders the scalable icon as a square PNG: render_icon SVG PNG SIZE.
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fputs("usage: render_icon SVG PNG SIZE\n", stderr);
        return 2;
    }
    QSvgRenderer svg(QString::fromLocal8Bit(argv[1]));
    // std::atoi yields 0 for a SIZE that is not a number, so "abc" is refused below just like 0 or
    // a negative size.
    const int size = std::atoi(argv[3]);
    if (!svg.isValid() || size <= 0) {
        std::fprintf(stderr, "render_icon: cannot render %s at %s px\n", argv[1], argv[3]);
        return 1;
    }
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels; clearing it leaves whatever the SVG does not paint
    // transparent.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    svg.render(&painter);
    // The painter is ended before saving, so the image holds all that was drawn.
    painter.end();
    return image.save(QString::fromLocal8Bit(argv[2]), "PNG") ? 0 : 1;
}
