/*
 * Lays the styled report lines out with Qt's text engine and draws them on any paged device.
 * render_report turns each line into one text block with its own character format. print_report
 * renders into a QTextDocument whose layout uses the device and then paints the laid-out lines
 * page by page itself. print_on_default_printer and pdf_bytes supply the device; the two report_
 * functions join the two steps.
 */
#include "method_base/report_output.h"

#include "platform/printing.h"
#include "platform/titled_error.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTextBlock>
#include <QTextLayout>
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
    // Fixed pitch keeps the space-built columns aligned.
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
        // A cleared document already holds one empty block; formatting it instead of inserting a
        // new one avoids a blank first line.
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
    QTextDocument document;
    // Laying out against the device makes font metrics match its resolution, so the breaks below
    // hold on the page.
    document.documentLayout()->setPaintDevice(&device);
    render_report(report, document);
    QTextFrameFormat frame = document.rootFrame()->frameFormat();
    // With no frame margin, the page margins alone set the text's inset.
    frame.setMargin(0);
    document.rootFrame()->setFrameFormat(frame);
    document.setTextWidth(device.width()); // long lines wrap at the page width
    // This forces the layout, so each block's layout has its position and lines before drawing.
    document.documentLayout()->documentSize();

    QPainter painter(&device);
    if (!painter.isActive())
        throw titled_error("Impossibile avviare la stampa.");
    // Each line goes whole onto the page where it fits. QTextDocument::print
    // would also put the text of a line moved to the next page, clipped, at
    // the foot of the page before, where text search and copy find it twice.
    double page_top = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        const QPointF origin = layout->position();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            const double top = origin.y() + line.y();
            // With a device height of 1000, a line at 980 with a height of 30 ends at 1010 and
            // starts a new page with page_top 980, then draws at y 0. The top > page_top test
            // stops a line taller than a page from opening a new page at a page's top.
            if (top + line.height() - page_top > device.height() && top > page_top) {
                device.newPage();
                page_top = top;
            }
            // Positions are shifted up by page_top, so each page draws from its own top.
            line.draw(&painter, QPointF(origin.x(), origin.y() - page_top));
        }
    }
}

void print_on_default_printer(const page_drawing& draw, const QString& title)
{
    const std::unique_ptr<QPrinter> printer = default_printer_for(QStringLiteral("testo"));
    printer->setDocName(title);
    draw(*printer);
    check_printed(*printer);
}

std::string pdf_bytes(const page_drawing& draw, const QString& title)
{
    QByteArray pdf;
    {
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setTitle(title);
        writer.setPageSize(QPageSize(QPageSize::A4));
        draw(writer);
    }
    return pdf.toStdString();
}

void print_report_on_default_printer(const report_document& report)
{
    print_on_default_printer([&](QPagedPaintDevice& device) { print_report(report, device); });
}

std::string report_pdf(const report_document& report)
{
    return pdf_bytes([&](QPagedPaintDevice& device) { print_report(report, device); });
}
