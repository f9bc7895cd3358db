/*
 * Decodes JPEG bytes into an RGB888 QImage with libjpeg and loads the main window's picture from
 * the program's resources; any failure gives a null image.
 */
#include "app/jpeg_picture.h"

#include <QFile>

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

namespace {

// The libjpeg error record comes first, so the pointer libjpeg keeps to it can be cast back to the
// whole struct to reach the jump buffer.
struct error_manager {
    jpeg_error_mgr base;
    std::jmp_buf escape;
};

void on_jpeg_error(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<error_manager*>(info->err)->escape, 1);
}

void on_jpeg_message(j_common_ptr) {}

// libjpeg reports errors by longjmp: no C++ object with a destructor may live
// between setjmp and the calls below, so the image is passed in from outside.
bool decode_into(const QByteArray& jpeg, QImage& image)
{
    jpeg_decompress_struct info;
    error_manager errors;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = on_jpeg_error;
    errors.base.output_message = on_jpeg_message;
    // A libjpeg error jumps back here with a nonzero value: the decompressor is destroyed and
    // decoding fails.
    if (setjmp(errors.escape)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(jpeg.constData()),
                 static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&info, TRUE);
    // RGB output gives three bytes per pixel, which matches Format_RGB888, so each scanline is
    // read straight into the image's own row.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    image = QImage(static_cast<int>(info.output_width), static_cast<int>(info.output_height),
                   QImage::Format_RGB888);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = image.scanLine(static_cast<int>(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

} // namespace

QImage decode_jpeg(const QByteArray& jpeg)
{
    QImage image;
    // Empty input is refused before libjpeg sees it. On failure a fresh null image is returned
    // instead of a partly filled one.
    if (jpeg.isEmpty() || !decode_into(jpeg, image))
        return QImage();
    return image;
}

QImage main_window_picture()
{
    QFile file(QStringLiteral(":/sovelo/menu.jpg"));
    if (!file.open(QIODevice::ReadOnly))
        return QImage();
    return decode_jpeg(file.readAll());
}
