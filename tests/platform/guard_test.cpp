#include "platform/guard.h"
#include "platform/seams.h"
#include "platform/titled_error.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

struct message { QString title, text; };


TEST(guarded, turns_every_exception_into_one_message_box)
{
    std::vector<message> shown;
    seams().message_box = [&](const QString& title, const QString& text) { shown.push_back({title, text}); };

    guarded([] { throw std::runtime_error("Divisione per zero"); });
    guarded([] { throw titled_error("Temperatura fumi inferiore a zero", "   -5.0"); });
    guarded([] { throw 42; });
    guarded([] {});

    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].text, QStringLiteral("Divisione per zero"));
    EXPECT_EQ(shown[1].title, QStringLiteral("Temperatura fumi inferiore a zero"));
    EXPECT_EQ(shown[1].text, QStringLiteral("   -5.0"));
    EXPECT_FALSE(shown[2].text.isEmpty());
    seams() = real_seams();
}
