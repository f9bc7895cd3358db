/*
 * Paints the verification report onto a paged device with Qt's text layout, for the default
 * printer or for a PDF. print_en13384_report splits the report's blocks at each charts block into
 * text parts and chart places. Each text part is a QTextDocument laid out on the portrait body; at
 * each chart place every chart gets a landscape page. All pages are counted first, so each page's
 * header and footer can show its number out of the total. Text parts are built block by block and
 * then adjusted so that headings, and the words before a table, do not end a page.
 */
#include "app/en13384_report_output.h"

#include "charts/painter_canvas.h"
#include "method_base/report_output.h"
#include "platform/file_io.h"
#include "platform/titled_error.h"

#include <QAbstractTextDocumentLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <memory>
#include <variant>

namespace {

using en13384::block_kind;
using en13384::report_block;
using en13384::report_table;
using en13384::verification_report;

// The same margin on all four sides of every page.
constexpr double MARGIN_MM = 20;
constexpr double TITLE_PT = 14, HEADING_PT = 11, TEXT_PT = 10, TABLE_PT = 9, FRAME_PT = 9;
// The page's header and footer each take this many lines of their font, a rule between them and the text.
constexpr double FRAME_LINES = 2;
// Empty lines under the box's label, giving room for a stamp and a signature.
constexpr int SIGNATURE_BOX_LINES = 6;
const QString PAGE_FONT = QStringLiteral("Liberation Sans");
// A block property: the block goes onto the page of the block after it.
constexpr int KEEP_WITH_NEXT = QTextFormat::UserProperty;

QFont page_font(double points, bool bold = false)
{
    QFont font(PAGE_FONT);
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

QTextCharFormat text_format(double points, bool bold = false)
{
    QTextCharFormat format;
    format.setFont(page_font(points, bold));
    return format;
}

// Inserts the report's text in runs, each "_word" lowered as a subscript; a
// line break of the user's words (the notes) breaks the line within its paragraph.
void insert_text(QTextCursor& cursor, const std::string& text, const QTextCharFormat& format)
{
    for (const en13384::text_run& run : en13384::text_runs(text)) {
        QTextCharFormat f = format;
        if (run.lowered)
            f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
        QString shown = QString::fromStdString(run.text);
        // A carriage return is dropped and a newline becomes a line separator, so a note with \r\n
        // line ends breaks its line once and stays in one block with one block format.
        shown.remove(u'\r');
        shown.replace(u'\n', QChar::LineSeparator);
        cursor.insertText(shown, f);
    }
}

void new_block(QTextCursor& cursor, bool& first, const QTextBlockFormat& block = {})
{
    // A new document already holds one empty block, so the first call formats that block instead
    // of adding another; otherwise the text would open with an empty line.
    if (!first)
        cursor.insertBlock(block);
    else
        cursor.setBlockFormat(block);
    first = false;
}

Qt::Alignment alignment_of(const report_table& t, std::size_t column)
{
    const char a = en13384::column_alignment(t, column);
    // Any letter other than 'l' or 'c' right-aligns the column.
    return a == 'l' ? Qt::AlignLeft : a == 'c' ? Qt::AlignHCenter : Qt::AlignRight;
}

QTextTableFormat table_format(int header_rows)
{
    QTextTableFormat format;
    // Qt repeats header rows at the top of each page that a table runs onto.
    format.setHeaderRowCount(header_rows);
    format.setBorderCollapse(true);
    format.setBorder(0.5);
    format.setBorderBrush(Qt::darkGray);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setCellSpacing(0);
    format.setCellPadding(2.5);
    format.setTopMargin(3);
    format.setBottomMargin(3);
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    return format;
}

void insert_table(QTextCursor& cursor, const report_table& t)
{
    const std::size_t columns = en13384::column_count(t);
    // Header rows and body rows form one grid, and header cells are bold.
    const std::size_t rows = t.header.size() + t.rows.size();
    QTextTable* table = cursor.insertTable(static_cast<int>(rows), static_cast<int>(columns),
                                           table_format(static_cast<int>(t.header.size())));
    for (std::size_t r = 0; r < rows; ++r) {
        const bool header = r < t.header.size();
        const std::vector<std::string>& row = header ? t.header[r] : t.rows[r - t.header.size()];
        for (std::size_t c = 0; c < columns; ++c) {
            QTextCursor cell = table->cellAt(static_cast<int>(r), static_cast<int>(c)).firstCursorPosition();
            QTextBlockFormat block;
            block.setAlignment(alignment_of(t, c));
            block.setNonBreakableLines(true); // a row stays on one line
            cell.setBlockFormat(block);
            // When a row is shorter than the column count, the cells past its end stay empty.
            if (c < row.size())
                insert_text(cell, row[c], text_format(TABLE_PT, header));
        }
    }
    // insertTable leaves the cursor in the first cell; moving to the end puts the next block after
    // the table instead of inside it.
    cursor.movePosition(QTextCursor::End);
}

// "Il progettista" and the date beside a box for the stamp and the signature.
void insert_signature(QTextCursor& cursor, const report_block& b)
{
    QTextTableFormat format;
    format.setBorderCollapse(true);
    format.setBorder(0);
    format.setCellPadding(4);
    format.setCellSpacing(0);
    format.setTopMargin(18);
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    format.setColumnWidthConstraints({QTextLength(QTextLength::PercentageLength, 50),
                                      QTextLength(QTextLength::PercentageLength, 50)});
    // One row split into equal halves. The left cell holds the label, the block's text, an empty
    // line and the date from detail. The right cell is the only one with a border.
    QTextTable* table = cursor.insertTable(1, 2, format);
    QTextCursor left = table->cellAt(0, 0).firstCursorPosition();
    insert_text(left, "Il progettista", text_format(TEXT_PT, true));
    left.insertBlock();
    insert_text(left, b.text, text_format(TEXT_PT));
    left.insertBlock();
    left.insertBlock();
    insert_text(left, "Data: " + b.detail, text_format(TEXT_PT));

    QTextTableCell box = table->cellAt(0, 1);
    QTextTableCellFormat box_format = box.format().toTableCellFormat();
    box_format.setBorder(0.8);
    box_format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    box_format.setBorderBrush(Qt::black);
    box.setFormat(box_format);
    QTextCursor inside = box.firstCursorPosition();
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    inside.setBlockFormat(centred);
    insert_text(inside, "Timbro e firma", text_format(TABLE_PT));
    // Empty centred lines give the box its height, with the label at its top.
    for (int i = 0; i < SIGNATURE_BOX_LINES; ++i)
        inside.insertBlock(centred);
    cursor.movePosition(QTextCursor::End);
}

// keep_with_next: the block goes onto the page of what follows it (a heading, the words before a table).
void insert_block(QTextCursor& cursor, bool& first, const report_block& b, bool keep_with_next)
{
    QTextBlockFormat spaced;
    // The property is set even when false. Table and signature blocks get a default format, so
    // they are never kept with what follows.
    spaced.setProperty(KEEP_WITH_NEXT, keep_with_next);
    switch (b.kind) {
    case block_kind::title:
        spaced.setBottomMargin(6);
        new_block(cursor, first, spaced);
        insert_text(cursor, b.text, text_format(TITLE_PT, true));
        break;
    case block_kind::heading:
        spaced.setTopMargin(10);
        spaced.setBottomMargin(3);
        new_block(cursor, first, spaced);
        insert_text(cursor, b.text, text_format(HEADING_PT, true));
        break;
    case block_kind::paragraph:
        spaced.setBottomMargin(2);
        new_block(cursor, first, spaced);
        insert_text(cursor, b.text, text_format(TEXT_PT));
        break;
    case block_kind::table:
        new_block(cursor, first);
        insert_table(cursor, b.table);
        break;
    case block_kind::signature:
        new_block(cursor, first);
        insert_signature(cursor, b);
        break;
    // Charts get their own pages, so this block adds no text.
    case block_kind::charts: break;
    }
}

bool is_empty_line(const QTextBlock& block)
{
    // Length counts the block's separator, so 1 means no text. A line inside a table is never
    // treated as empty, so the search stops at a table.
    return block.length() <= 1 && QTextCursor(block).currentTable() == nullptr;
}

bool keeps_with_next(const QTextBlock& block)
{
    return block.isValid() && block.blockFormat().boolProperty(KEEP_WITH_NEXT);
}

// What a block is kept with: the next block with text, or a table's first row under its header.
QTextBlock kept_with(const QTextBlock& block)
{
    QTextBlock next = block.next();
    while (next.isValid() && is_empty_line(next))
        next = next.next();
    if (const QTextTable* table = next.isValid() ? QTextCursor(next).currentTable() : nullptr) {
        // The row after the headers, but no further than the last row: with 2 header rows out of
        // 5, row 2; a table made only of 1 header row gives row 0.
        const int row = std::min(table->format().headerRowCount(), table->rows() - 1);
        return table->cellAt(row, 0).firstCursorPosition().block();
    }
    return next;
}

QTextBlock previous_with_text(const QTextBlock& block)
{
    QTextBlock before = block.previous();
    while (before.isValid() && is_empty_line(before))
        before = before.previous();
    return before;
}

// From the top down, a block the page would part from what it is kept with
// starts the next page, together with the blocks before it kept with it (a
// heading before the words that open a table). The whole text is laid out
// again after each move: Qt's partial layout after a change of format inside
// laid-out tables leaves the blocks after it in the wrong places.
void keep_blocks_with_next(QTextDocument& document)
{
    QAbstractTextDocumentLayout& layout = *document.documentLayout();
    const double page = document.pageSize().height();
    // Gives the page number of a y coordinate: with pages 800 high, a block from 1590 to 1610
    // starts on page 1 and ends on page 2.
    const auto page_of = [&](const QTextBlock& b, bool bottom) {
        const QRectF r = layout.blockBoundingRect(b);
        return static_cast<int>((bottom ? r.bottom() : r.top()) / page);
    };
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextBlock next = kept_with(block);
        // A block moves only if it keeps with the next one, has something to keep with, and its
        // top lies on a different page from that block's bottom.
        if (!keeps_with_next(block) || !next.isValid() || page_of(block, false) == page_of(next, true))
            continue;
        QTextBlock first = block;
        // The group grows backwards over blocks that also keep with the next one and start on the
        // same page, so a heading moves together with the words below it.
        for (QTextBlock before = previous_with_text(first);
             keeps_with_next(before) && page_of(before, false) == page_of(first, false); before = previous_with_text(before))
            first = before;
        QTextBlockFormat format = first.blockFormat();
        // A break before the group's first block carries the whole group onto the next page.
        format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        QTextCursor(first).setBlockFormat(format);
        document.markContentsDirty(0, document.characterCount());
    }
}

// The report's text between two places of the charts, laid out on pages of the body's size.
std::unique_ptr<QTextDocument> text_part(std::span<const report_block> blocks, QPagedPaintDevice& device,
                                         QSizeF body)
{
    auto document = std::make_unique<QTextDocument>();
    document->setDefaultFont(page_font(TEXT_PT));
    document->setDocumentMargin(0);
    QTextCursor cursor(document.get());
    cursor.beginEditBlock();
    bool first = true;
    for (std::size_t i = 0; i < blocks.size(); ++i)
        insert_block(cursor, first, blocks[i],
                     blocks[i].kind == block_kind::heading ||
                         (i + 1 < blocks.size() && blocks[i + 1].kind == block_kind::table));
    cursor.endEditBlock();
    // Laid out once, on the device's pages, when the whole text is in.
    document->documentLayout()->setPaintDevice(&device);
    document->setPageSize(body);
    keep_blocks_with_next(*document);
    // Asking for the size completes the layout, so pageCount is final when the pages are counted.
    document->documentLayout()->documentSize();
    return document;
}

struct charts_place {};
using report_part = std::variant<std::unique_ptr<QTextDocument>, charts_place>;

// The page in device units: the frame's header and footer bands and the body between them.
struct page_areas {
    QRectF header, body, footer;
};

page_areas areas_of(const QPagedPaintDevice& device)
{
    // The band is two line spacings of the frame font on this device: a spacing of 50 units gives
    // 100, and on a page 3000 high the body runs from 100 to 2900. The const_cast is needed
    // because QFontMetricsF takes a non-const device.
    const double band = QFontMetricsF(page_font(FRAME_PT), const_cast<QPagedPaintDevice*>(&device)).lineSpacing() *
                        FRAME_LINES;
    const double width = device.width(), height = device.height();
    return {.header = QRectF(0, 0, width, band),
            .body = QRectF(0, band, width, height - 2 * band),
            .footer = QRectF(0, height - band, width, band)};
}

void draw_frame(QPainter& painter, const page_areas& areas, const verification_report& report, int page, int pages)
{
    painter.save();
    painter.setFont(page_font(FRAME_PT));
    // A zero-width pen is cosmetic: one device pixel thick at any resolution.
    painter.setPen(QPen(Qt::black, 0));
    const QString client = QString::fromStdString(en13384::plain_text(report.client));
    const QString title = QString::fromStdString(en13384::plain_text(report.title));
    // The header text sits in the upper half of its band with a rule below it, and the footer text
    // in the lower half of its band with a rule above it. The other halves leave a gap before the
    // body.
    const QRectF header = areas.header.adjusted(0, 0, 0, -areas.header.height() / 2);
    // The client at the right keeps its place on every page: a long title is
    // cut before it, a client longer than half the line is cut at the half.
    const QFontMetricsF metrics(painter.font());
    const QString client_text = client.isEmpty() ? QString() : QStringLiteral("Committente: ") + client;
    const double gap = metrics.horizontalAdvance(QStringLiteral("    "));
    // For example, a header 1000 wide, a title 700 wide and a gap of 40 leave 260, which is raised
    // to half the line, 500. A client needing 300 takes 300, and the title is cut to 660.
    const double client_width =
        client.isEmpty() ? 0 : std::min(metrics.horizontalAdvance(client_text),
                                        std::max(header.width() / 2, header.width() - metrics.horizontalAdvance(title) - gap));
    painter.drawText(header, Qt::AlignRight | Qt::AlignVCenter, metrics.elidedText(client_text, Qt::ElideRight, client_width));
    painter.drawText(header, Qt::AlignLeft | Qt::AlignVCenter,
                     metrics.elidedText(title, Qt::ElideRight, header.width() - client_width - (client.isEmpty() ? 0 : gap)));
    painter.drawLine(QLineF(header.bottomLeft(), header.bottomRight()));
    const QRectF footer = areas.footer.adjusted(0, areas.footer.height() / 2, 0, 0);
    painter.drawLine(QLineF(footer.topLeft(), footer.topRight()));
    painter.drawText(footer, Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(en13384::program_version()));
    painter.drawText(footer, Qt::AlignHCenter | Qt::AlignVCenter,
                     QStringLiteral("Calcolo del ") + QString::fromStdString(report.calculation_date));
    painter.drawText(footer, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Pagina %1 di %2").arg(page).arg(pages));
    painter.restore();
}

void draw_text_page(QPainter& painter, QTextDocument& document, const QRectF& body, int index)
{
    painter.save();
    // The page index picks a slice of one long layout. With a body 2800 high, page 2 is y 5600 to
    // 8400; it is shifted to the body's top and clipped so nearby lines stay out of the frame.
    const double top = body.height() * index;
    painter.translate(body.left(), body.top() - top);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = QRectF(0, top, body.width(), body.height());
    painter.setClipRect(context.clip);
    document.documentLayout()->draw(&painter, context);
    painter.restore();
}

// The chart under its title, as the chart window prints a page, over the body of a landscape page.
void draw_chart_page(QPainter& painter, const QRectF& body, const profile_chart& chart)
{
    const QFont title_font = page_font(HEADING_PT, true);
    // The title band is one and a half lines high, and the chart's page is the body below it.
    const double title_height = QFontMetricsF(title_font, painter.device()).lineSpacing() * 1.5;
    const page_setup page = printer_page(static_cast<int>(body.width()), static_cast<int>(body.height() - title_height));
    chart_state state;
    painter.save();
    painter.translate(body.left() + (body.width() - page.page_width) / 2.0, body.top() + title_height);
    {
        // The canvas ends with this scope, before the painter's state is restored.
        painter_canvas canvas(painter, page);
        draw_chart(state, canvas, chart.draw);
    }
    painter.restore();
    painter.save();
    painter.setFont(title_font);
    painter.setPen(Qt::black);
    // The drawing gives the title.
    painter.drawText(QRectF(body.left(), body.top(), body.width(), title_height), Qt::AlignHCenter | Qt::AlignTop,
                     QString::fromStdString(state.title));
    painter.restore();
}

} // namespace

void print_en13384_report(const verification_report& report, std::span<const profile_chart> charts,
                          QPagedPaintDevice& device)
{
    device.setPageOrientation(QPageLayout::Portrait);
    device.setPageMargins(QMarginsF(MARGIN_MM, MARGIN_MM, MARGIN_MM, MARGIN_MM), QPageLayout::Millimeter);
    // Orientation and margins are set first, so the body used to lay out each text part matches
    // the portrait pages.
    const page_areas portrait = areas_of(device);

    // The text in parts around the charts' place; without a place the charts close the report.
    std::vector<report_part> parts;
    const std::span<const report_block> blocks(report.blocks);
    std::size_t from = 0;
    // i reaching blocks.size() flushes the last text part. The blocks title, paragraph, charts,
    // paragraph give text, place, text. Every charts block gets all the charts.
    for (std::size_t i = 0; i <= blocks.size(); ++i)
        if (i == blocks.size() || blocks[i].kind == block_kind::charts) {
            if (i > from)
                parts.emplace_back(text_part(blocks.subspan(from, i - from), device, portrait.body.size()));
            if (i < blocks.size())
                parts.emplace_back(charts_place{});
            from = i + 1;
        }
    if (std::none_of(blocks.begin(), blocks.end(), [](const report_block& b) { return b.kind == block_kind::charts; }))
        parts.emplace_back(charts_place{});

    // A chart place counts one page per chart, and none when there are no charts.
    int pages = 0;
    for (const report_part& part : parts)
        pages += std::holds_alternative<charts_place>(part)
                     ? static_cast<int>(charts.size())
                     : std::get<std::unique_ptr<QTextDocument>>(part)->pageCount();

    QPainter painter(&device);
    // If the painter cannot begin on the device, a titled_error stops the run before any page is
    // drawn.
    if (!painter.isActive())
        throw titled_error("Impossibile avviare la stampa.");
    int page = 0;
    // The painter starts on page one, so the first call neither changes the orientation nor starts
    // a new page. Later calls switch the orientation first. The areas are measured again each
    // time, because the body changes with the orientation.
    const auto next_page = [&](QPageLayout::Orientation orientation) {
        if (page > 0) {
            device.setPageOrientation(orientation);
            device.newPage();
        }
        ++page;
        const page_areas areas = areas_of(device);
        draw_frame(painter, areas, report, page, pages);
        return areas.body;
    };
    for (const report_part& part : parts) {
        if (std::holds_alternative<charts_place>(part)) {
            for (const profile_chart& chart : charts)
                draw_chart_page(painter, next_page(QPageLayout::Landscape), chart);
            continue;
        }
        QTextDocument& document = *std::get<std::unique_ptr<QTextDocument>>(part);
        for (int i = 0; i < document.pageCount(); ++i)
            draw_text_page(painter, document, next_page(QPageLayout::Portrait), i);
    }
}

namespace {

// The name of the print job and the PDF's Title: the project's title, on one line.
QString document_title(const verification_report& report)
{
    // simplified turns line breaks and runs of spaces into single spaces; an empty title falls
    // back to a fixed name.
    const QString title = QString::fromStdString(en13384::plain_text(report.title)).simplified();
    return title.isEmpty() ? QStringLiteral("Verifica del camino UNI EN 13384-1") : title;
}

} // namespace

void print_en13384_report_on_default_printer(const verification_report& report, std::span<const profile_chart> charts)
{
    // The same painting, sent to the default printer under the document's title.
    print_on_default_printer([&](QPagedPaintDevice& device) { print_en13384_report(report, charts, device); },
                             document_title(report));
}

std::string en13384_report_pdf(const verification_report& report, std::span<const profile_chart> charts)
{
    // The same painting as PDF bytes, with the document's title as the PDF's Title.
    return pdf_bytes([&](QPagedPaintDevice& device) { print_en13384_report(report, charts, device); },
                     document_title(report));
}

void write_en13384_report_pdf(const verification_report& report, std::span<const profile_chart> charts,
                              const std::filesystem::path& file)
{
    // The whole PDF is built in memory as a string before write_file_atomic writes it.
    write_file_atomic(file, en13384_report_pdf(report, charts));
}
