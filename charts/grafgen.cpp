/*
 * Runs the dialog that shows one chart over the whole screen. The constructor builds the white
 * window and its "continua" and "STAMPA" buttons. Each opening calls inizia to cover the screen.
 * Each paint draws chart_definition for the project's fuel into chart_ and takes the chart's title
 * as the window title. stampagrafico prints that chart on one printer page. show_property_charts
 * shows the table's charts one by one, modally.
 */
#include "charts/grafgen.h"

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

constexpr int DESIGN_WIDTH = 640;
constexpr int DESIGN_HEIGHT = 461;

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

TForm8::TForm8(const project_variables& project, QWidget* parent) : QDialog(parent), project_(project)
{
    setObjectName(QStringLiteral("Form8"));
    setWindowTitle(QStringLiteral("GRAFICO"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(times_font(11, true));
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);

    Button1 = named_control<QPushButton>(this, "Button1", QStringLiteral("continua"));
    Button1->setFont(times_font(16, false));
    QPalette blue = Button1->palette();
    blue.setColor(QPalette::ButtonText, Qt::blue);
    Button1->setPalette(blue);
    BitBtn2 = named_control<QPushButton>(this, "BitBtn2", QStringLiteral("STAMPA"));
    BitBtn2->setFont(times_font(16, true));
    BitBtn2->setIcon(printer_picture());
    // Without auto-default, pressing Enter in the dialog presses neither button.
    for (QPushButton* button : {Button1, BitBtn2})
        button->setAutoDefault(false);
    connect(Button1, &QPushButton::clicked, this, [this] { guarded([this] { termina(); }); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { guarded([this] { stampagrafico(); }); });

    // This starting size holds only until inizia covers the screen.
    resize(DESIGN_WIDTH, DESIGN_HEIGHT);
}

void TForm8::visualizza()
{
    seams().show_modal(*this);
}

void TForm8::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    on_opening(*e, [this] { inizia(); });
}

void TForm8::inizia()
{
    // Any fixed size left from an earlier showing is lifted first, so cover_screen can resize the
    // window.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    cover_screen(*this);
    // The size is then fixed, so the user cannot resize the window while the chart is shown.
    setFixedSize(size());
    // Buttons sit at the top of the 63-pixel strip; on an 800-pixel window they start at y 737.
    Button1->setGeometry(224, height() - CHART_BUTTON_STRIP, 145, 33);
    BitBtn2->setGeometry(392, height() - CHART_BUTTON_STRIP, 129, 33);
    update();
}

void TForm8::termina()
{
    accept();
}

void TForm8::paintEvent(QPaintEvent*)
{
    {
        // The painter ends with this block, before the window title is changed.
        QPainter painter(this);
        painter_canvas canvas(painter, screen_page(width(), height()));
        draw_chart(chart_, canvas, chart_definition, project_.fuel_index);
    }
    // The title changes only when drawing has set one; otherwise the previous title stays.
    if (!chart_.title.empty())
        setWindowTitle(QString::fromStdString(chart_.title));
}

void TForm8::stampagrafico()
{
    const std::unique_ptr<QPrinter> printer = default_printer_for(QStringLiteral("grafico"));
    // The window title, set by paintEvent from the chart, names the print job.
    printer->setDocName(windowTitle());
    {
        // The painter ends with this block, finishing the page before check_printed runs.
        QPainter painter(printer.get());
        if (!painter.isActive())
            throw titled_error("Impossibile avviare la stampa.");
        painter_canvas canvas(painter, printer_page(printer->width(), printer->height()));
        draw_chart(chart_, canvas, chart_definition, project_.fuel_index);
    }
    check_printed(*printer);
}

void show_property_charts(TForm8& form, const project_variables& project)
{
    // The index is counted from zero but shown from one, so index 5 reads "Combustibile n. 6".
    if (project.fuel_index >= FUEL_COUNT)
        throw titled_error("Combustibile n. " + std::to_string(project.fuel_index + 1) +
                                 " inesistente: scegliere un combustibile da 1 a 5.");
    // Each chart is set before the window opens, and visualizza returns only when the user closes
    // it.
    for (const property_chart& c : property_charts) {
        form.chart_definition = c.draw;
        form.visualizza();
    }
}
