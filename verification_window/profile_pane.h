// The profile charts of the EN 13384-1 window: pressure and temperature
// against height at the chosen load, drawn by the chart engine through the
// chart window's device, so the screen shows what the printer and the files do.
#pragma once

#include "charts/profile_charts.h"

#include <QWidget>

#include <array>

class QComboBox;
class QLabel;

// One chart, drawn to fill the widget on each paint.
class profile_chart_view : public QWidget {
public:
    explicit profile_chart_view(QWidget* parent);

    QSize sizeHint() const override;
    void show_chart(chart_procedure draw);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    chart_procedure draw_;
    chart_state chart_;
};

class profile_pane : public QWidget {
    Q_OBJECT
public:
    explicit profile_pane(QWidget* parent);

    // The four charts of a verification; the load choice picks two of them.
    void show_profiles(const en13384::plant& p, const en13384::verification& v);
    // No charts: the calculation stops, so old ones would mislead.
    void show_stop(const QString& why);

private:
    void show_load();

    QComboBox* load_choice_;
    QLabel* stop_label_;
    std::array<profile_chart_view*, 2> views_; // pressure, temperature
    std::vector<profile_chart> charts_;
};
