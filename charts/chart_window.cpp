/*
 * Runs the modal chart window. The constructor sets up the white dialog and its two buttons. Each
 * opening calls start_afresh, which covers the screen and places the buttons. Each paint draws the
 * chosen chart into the member chart_ and then takes its title as the window's title. Printing
 * draws the same chart again on a printer page. show_property_charts shows the table's charts in
 * turn, and each showing blocks until the user goes on.
 */
#include "charts/chart_window.h"

#include "calc/fuels.h"
#include "charts/painter_canvas.h"
#include "platform/controls.h"
#include "platform/guard.h"
#include "platform/printing.h"
#include "platform/seams.h"
#include "platform/titled_error.h"

#include <QPainter>
#include <QPrinter>
#include <QPushButton>

#include <string>

namespace {

constexpr int CHART_WINDOW_WIDTH = 640;
constexpr int CHART_WINDOW_HEIGHT = 461;

// Bold and italic are switched on together or not at all.
QFont times_font(int pixels, bool bold_italic)
{
    QFont font(CHART_FONT);
    font.setStyleHint(QFont::Serif);
    font.setPixelSize(pixels);
    font.setBold(bold_italic);
    font.setItalic(bold_italic);
    return font;
}

// A small printer: paper above a grey body, a tray below.
QIcon printer_picture()
{
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    p.drawRect(4, 1, 7, 5);
    p.setBrush(Qt::gray);
    p.drawRect(1, 6, 13, 6);
    p.setBrush(Qt::white);
    p.drawRect(4, 10, 7, 4);
    p.fillRect(11, 8, 2, 1, Qt::green);
    return QIcon(picture);
}

} // namespace

chart_window::chart_window(const project_variables& project, QWidget* parent) : QDialog(parent), project_(project)
{
    setObjectName(QStringLiteral("chart_window"));
    setWindowTitle(QStringLiteral("GRAFICO"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(times_font(11, true));
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);

    continue_button_ = named_control<QPushButton>(this, "continue_button", QStringLiteral("continua"));
    continue_button_->setFont(times_font(16, false));
    QPalette blue = continue_button_->palette();
    blue.setColor(QPalette::ButtonText, Qt::blue);
    continue_button_->setPalette(blue);
    print_button_ = named_control<QPushButton>(this, "print_button", QStringLiteral("STAMPA"));
    print_button_->setFont(times_font(16, true));
    print_button_->setIcon(printer_picture());
    // Without auto-default, pressing Enter in the dialog presses neither button.
    for (QPushButton* button : {continue_button_, print_button_})
        button->setAutoDefault(false);
    connect(continue_button_, &QPushButton::clicked, this, [this] { guarded([this] { go_on(); }); });
    connect(print_button_, &QPushButton::clicked, this, [this] { guarded([this] { print_chart(); }); });

    // This starting size holds only until start_afresh covers the screen.
    resize(CHART_WINDOW_WIDTH, CHART_WINDOW_HEIGHT);
}

void chart_window::show_chart()
{
    seams().show_modal(*this);
}

void chart_window::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    on_opening(*e, [this] { start_afresh(); });
}

void chart_window::start_afresh()
{
    // Any fixed size left from an earlier showing is lifted first, so cover_screen can resize the
    // window.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    cover_screen(*this);
    // The size is then fixed, so the user cannot resize the window while the chart is shown.
    setFixedSize(size());
    // Buttons stand at the top of the strip. On a 768-pixel-high window they start at y 705 and
    // are 33 pixels high.
    continue_button_->setGeometry(224, height() - CHART_BUTTON_STRIP, 145, 33);
    print_button_->setGeometry(392, height() - CHART_BUTTON_STRIP, 129, 33);
    update();
}

void chart_window::go_on()
{
    accept();
}

void chart_window::paintEvent(QPaintEvent*)
{
    {
        // The painter ends with this block, before the window title is changed.
        QPainter painter(this);
        painter_canvas canvas(painter, screen_page(width(), height()));
        draw_chart(chart_, canvas, for_fuel(chart_definition, project_.fuel_index));
    }
    // The title changes only when drawing has set one, so "GRAFICO" stays as the title for a chart
    // that sets none.
    if (!chart_.title.empty())
        setWindowTitle(QString::fromStdString(chart_.title));
}

void chart_window::print_chart()
{
    const std::unique_ptr<QPrinter> printer = default_printer_for(QStringLiteral("grafico"));
    // The window title, set by paintEvent from the shown chart, names the print job.
    printer->setDocName(windowTitle());
    {
        // The painter ends with this block, finishing the page before check_printed runs.
        QPainter painter(printer.get());
        if (!painter.isActive())
            throw titled_error("Impossibile avviare la stampa.");
        painter_canvas canvas(painter, printer_page(printer->width(), printer->height()));
        draw_chart(chart_, canvas, for_fuel(chart_definition, project_.fuel_index));
    }
    check_printed(*printer);
}

void show_property_charts(chart_window& form, const project_variables& project)
{
    // For example, index 5 is rejected with the text "Combustibile n. 6".
    if (project.fuel_index >= FUEL_COUNT)
        throw titled_error("Combustibile n. " + std::to_string(project.fuel_index + 1) +
                                 " inesistente: scegliere un combustibile da 1 a 5.");
    // Each chart is set before the window opens, and show_chart returns only when the window
    // closes.
    for (const property_chart& c : property_charts) {
        form.chart_definition = c.draw;
        form.show_chart();
    }
}
