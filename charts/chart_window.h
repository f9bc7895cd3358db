// The chart window: one chart at a time over the whole screen on white, with
// "continua" to go on and "STAMPA" to print the shown chart on one page. The
// chart is drawn whenever the window is painted, so a chart covered by
// another window comes back whole.
// Form `TForm8` of the old program.
#pragma once

#include "calc/project.h"
#include "charts/chart_devices.h"
#include "charts/property_charts.h"

#include <QDialog>

class QPushButton;

// Height of the strip under the chart, where the buttons stand.
inline constexpr int CHART_BUTTON_STRIP = 63;

class chart_window : public QDialog {
    Q_OBJECT
public:
    // The charts are drawn for the project's current fuel.
    explicit chart_window(const project_variables& project, QWidget* parent = nullptr);

    // The chart the window draws; it stays set after the window closes.
    property_chart_procedure chart_definition;

    // Shows the window modally and returns when it closes.
    void show_chart();
    // Each showing: over the whole screen, buttons above the foot, chart redrawn.
    void start_afresh();
    void go_on();
    // Prints the shown chart on one page of the default printer.
    void print_chart();

protected:
    void showEvent(QShowEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    QPushButton* continue_button_; // "continua"
    QPushButton* print_button_;    // "STAMPA"

    const project_variables& project_;
    chart_state chart_;
};

// The charts of the property chart table one after another, in its order,
// each shown until the user goes on, for the fuel of the project; throws
// when the fuel is none of the five.
void show_property_charts(chart_window& form, const project_variables& project);
