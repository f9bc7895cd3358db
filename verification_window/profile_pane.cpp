/*
 * Shows the pressure and temperature profile charts of a verification in two chart views, with a
 * combo box choosing the load whose pair is drawn. show_profiles computes every chart once and
 * show_stop clears them with a reason; both end in show_load, which gives each view the draw
 * procedure at load index × 2 + view index and hides a view that has no chart. Each view keeps its
 * procedure and runs it again on every paint, on a page as large as the widget.
 */
#include "verification_window/profile_pane.h"

#include "charts/painter_canvas.h"
#include "platform/controls.h"
#include "platform/guard.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdint>

namespace {

// charts_ holds two charts per load, pressure then temperature, so the minimum load's pair starts
// at index 2.
constexpr int CHARTS_PER_LOAD = 2;
constexpr int SMALLEST_CHART = 100;
constexpr QSize CHART_SIZE(320, 240);

// The screen's page, as large as the widget: here no buttons share the room.
page_setup view_page(const QWidget& view)
{
    page_setup page = screen_page(view.width(), view.height());
    // The page's size fields are 16 bits wide, so the widget's size is clamped to 0..65535 before
    // it is narrowed.
    page.page_width = static_cast<std::uint16_t>(std::clamp(view.width(), 0, 0xFFFF));
    page.page_height = static_cast<std::uint16_t>(std::clamp(view.height(), 0, 0xFFFF));
    return page;
}

} // namespace

profile_chart_view::profile_chart_view(QWidget* parent) : QWidget(parent)
{
    setMinimumSize(SMALLEST_CHART, SMALLEST_CHART);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
}

QSize profile_chart_view::sizeHint() const
{
    return CHART_SIZE;
}

void profile_chart_view::show_chart(chart_procedure draw)
{
    draw_ = std::move(draw);
    update();
}

void profile_chart_view::paintEvent(QPaintEvent*)
{
    // The procedure given last to show_chart is drawn again on each paint, so a resize redraws the
    // chart at the new size; an empty procedure is what show_load gives a hidden view.
    QPainter painter(this);
    painter_canvas canvas(painter, view_page(*this));
    draw_chart(chart_, canvas, draw_);
}

profile_pane::profile_pane(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("profile_pane"));
    load_choice_ = named_control<QComboBox>(this, "profile_load_choice");
    load_choice_->addItems({QStringLiteral("Carico nominale"), QStringLiteral("Carico minimo")});
    load_choice_->setToolTip(QStringLiteral("Il carico di cui i grafici mostrano pressioni e temperature lungo il percorso dei fumi."));
    stop_label_ = named_control<QLabel>(this, "profile_stop_label");
    stop_label_->setWordWrap(true);
    stop_label_->hide();
    views_ = {named_control<profile_chart_view>(this, "pressure_profile_view"),
              named_control<profile_chart_view>(this, "temperature_profile_view")};
    views_[0]->setToolTip(QStringLiteral("Tiraggio statico guadagnato, resistenze perse e pressione P_Z contro P_Ze lungo l'altezza, nei due stati."));
    views_[1]->setToolTip(QStringLiteral("Temperatura dei fumi e della parete interna lungo l'altezza, con il limite T_ig."));

    auto* choice = new QFormLayout;
    choice->addRow(QStringLiteral("Grafici al:"), load_choice_);
    auto* charts = new QHBoxLayout;
    for (profile_chart_view* view : views_)
        charts->addWidget(view);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(choice);
    layout->addWidget(stop_label_);
    layout->addLayout(charts, 1);
    // Changing the load only picks other charts from charts_; nothing is computed again.
    connect(load_choice_, &QComboBox::currentIndexChanged, this, [this] { guarded([this] { show_load(); }); });
}

void profile_pane::show_profiles(const en13384::plant& p, const en13384::verification& v)
{
    charts_ = profile_charts(p, v);
    // New charts replace any earlier stop, so its reason goes away.
    stop_label_->hide();
    show_load();
}

void profile_pane::show_stop(const QString& why)
{
    // With charts_ empty, show_load hides both views and only the reason stays in sight.
    charts_.clear();
    stop_label_->setText(QStringLiteral("Grafici non disponibili: %1").arg(why));
    stop_label_->show();
    show_load();
}

void profile_pane::show_load()
{
    // Example: with "Carico minimo" chosen the index is 1, so first is 2 and the views take charts
    // 2 and 3; when charts_ holds fewer, the views past its end are hidden.
    const auto first = static_cast<std::size_t>(load_choice_->currentIndex() * CHARTS_PER_LOAD);
    for (std::size_t i = 0; i < views_.size(); ++i) {
        const bool drawn = first + i < charts_.size();
        views_[i]->show_chart(drawn ? charts_[first + i].draw : chart_procedure{});
        views_[i]->setVisible(drawn);
    }
}
