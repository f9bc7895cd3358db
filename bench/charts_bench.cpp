// One whole property chart (axes, curves, legends) drawn to the recording
// device, as the chart window draws it on a 1024 x 768 screen.
#include "charts/property_charts.h"
#include "charts/recording_canvas.h"

#include <benchmark/benchmark.h>

static void draw_property_chart(benchmark::State& state)
{
    const property_chart& definition = property_charts[static_cast<std::size_t>(state.range(0))];
    recording_canvas canvas(screen_page(1024, 768));
    chart_state chart;
    for (auto _ : state) {
        canvas.clear();
        begin_page(chart, canvas);
        draw_frame(chart);
        definition.draw(chart, 3);
        benchmark::DoNotOptimize(canvas.segments().data());
    }
    state.SetLabel(std::string(definition.name));
}
BENCHMARK(draw_property_chart)->DenseRange(0, 7);
