// The profile charts as files draw what the recording device keeps, as the
// property charts do: the same drawing for the screen, the printer and the files.
#include "charts/profile_charts.h"

#include "charts/svg_drawing.h"
#include "en13384/plant_fixture.h"

#include <gtest/gtest.h>

TEST(profile_chart_files, the_svg_holds_the_same_lines_and_texts_as_the_recording_device)
{
    // An air supply duct below the appliance and the wind at the outlet: every kind of step on the curves.
    en13384::plant p = en13384_fixture::gas_boiler();
    p.supply = std::vector<en13384::segment>{en13384_fixture::round_segment(2, 1.5, 0.1)};
    p.site.adverse_outlet = true;
    for (const profile_chart& c : profile_charts(p, en13384::verify(p))) {
        SCOPED_TRACE(c.name);
        expect_svg_as_recorded(c.draw, QSize(1024, 768));
        expect_svg_as_recorded(c.draw, QSize(640, 480));
    }
}
