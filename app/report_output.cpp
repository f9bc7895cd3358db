/*
 * Turns a report's styled lines into a Qt text document and draws that document on paged devices.
 * render_report fills the document with one block per line. print_report sets 10 mm margins, then
 * lays out a fresh document at the device's resolution and page size and prints it.
 * write_report_pdf runs print_report into an A4 PDF held in memory and hands the bytes to
 * write_file_atomic.
 */
#include "app/report_output.h"

#include "platform/file_io.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QPdfWriter>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>

namespace {

constexpr double PAGE_MARGIN_MM = 10;

QTextCharFormat char_format(const text_style& style)
{
    QTextCharFormat format;
    format.setFontFamilies({REPORT_FONT});
    format.setFontFixedPitch(true);
    format.setFontPointSize(style.size);
    format.setForeground(QColor::fromRgb(style.colour));
    format.setFontWeight(style.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(style.italic);
    return format;
}

} // namespace

void render_report(const report_document& report, QTextDocument& document)
{
    document.clear();
    QFont font(REPORT_FONT);
    font.setStyleHint(QFont::Monospace);
    font.setPointSize(NORMAL_STYLE.size);
    document.setDefaultFont(font);
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    bool first = true;
    for (const report_line& line : report.lines) {
        const QTextCharFormat format = char_format(line.style);
        // A cleared document already holds one empty block, so the first line takes that block's
        // format and only later lines open new blocks; inserting a block for every line would
        // begin the text with an empty line.
        if (first)
            cursor.setBlockCharFormat(format);
        else
            cursor.insertBlock(QTextBlockFormat(), format);
        first = false;
        cursor.insertText(QString::fromUtf8(cp1252_to_utf8(line.text)), format);
    }
    cursor.endEditBlock();
}

void print_report(const report_document& report, QPagedPaintDevice& device)
{
    device.setPageMargins(QMarginsF(PAGE_MARGIN_MM, PAGE_MARGIN_MM, PAGE_MARGIN_MM, PAGE_MARGIN_MM),
                          QPageLayout::Millimeter);
    // Laid out at the device's own resolution on pages of its size, so Qt
    // neither rescales the text nor adds margins or page numbers of its own.
    QTextDocument document;
    document.documentLayout()->setPaintDevice(&device);
    render_report(report, document);
    QTextFrameFormat frame = document.rootFrame()->frameFormat();
    // With no root-frame margin, the device's page margins are the only ones.
    frame.setMargin(0);
    document.rootFrame()->setFrameFormat(frame);
    document.setPageSize(QSizeF(device.width(), device.height()));
    document.print(&device);
}

void write_report_pdf(const report_document& report, const std::filesystem::path& file)
{
    QByteArray pdf;
    {
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        print_report(report, writer);
    }
    write_file_atomic(file, std::string_view(pdf.constData(), static_cast<std::size_t>(pdf.size())));
}
