// Under a real X server and window manager (verification_fit_test.sh): the
// EN 13384-1 window, maximized and at the size it first opens at, shows a
// six-digit figure with its decimals whole in every field of every page in
// either pressure mode, no page, grid or verdict table that scrolls sideways
// (a long chimney designation typed), and every page's tab without scroll
// arrows. With SOVELO_SHOTS set, it leaves pictures of the appliance page,
// the chimney page and the verdicts there.
#include "verification_window/verification_window.h"


#include "form_child.h"
#include "verification_window/window_under_test.h"
#include "temp_folder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QScreen>
#include <QStyle>
#include <QScrollBar>
#include <QSettings>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>

namespace {

const QString SIX_DIGITS = QStringLiteral("123456,78");

class verification_fit_test : public testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString((folder / "settings").string()));
        window = window_under_test(
            *archives, report_outputs{.print = [](const en13384::verification_report&, profile_chart_list, QWidget*) { return QString(); },
                                      .write_pdf = [](const en13384::verification_report&, profile_chart_list,
                                                      const std::filesystem::path&) {}});
        window->open_file(QStringLiteral(SOVELO_EXAMPLES_DIR "/gas_boiler_masonry.json"));
        if (GetParam())
            window->showMaximized();
        else
            window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // The window manager frames and maximizes the window after it is shown.
        const QRect screen = window->screen()->availableGeometry();
        if (GetParam()) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return window->width() > screen.width() * 95 / 100; }, 5000));
        }
        QTest::qWait(300);
    }
    void TearDown() override
    {
        window->undo_stack().setClean();
        window->close();
    }

    // Brings up a page and lets its layout settle.
    void show_page(QTabWidget& pages, int index) const
    {
        pages.setCurrentIndex(index);
        QTest::qWait(100);
    }
    void shoot(const char* name) const
    {
        const QByteArray shots = qgetenv("SOVELO_SHOTS");
        if (shots.isEmpty())
            return;
        QTest::qWait(200); // the verdicts' rows take their heights after the pane is laid out
        window->grab().save(QString::fromLocal8Bit(shots) + QLatin1Char('/') + QLatin1String(name));
    }

    temp_folder folder;
    std::unique_ptr<archive_tables> archives = std::make_unique<archive_tables>();
    std::unique_ptr<verification_window> window;
};

// Whether the field shows all of its text: a line edit draws its text within
// its frame and its margins, and 2 pixels more on either side.
bool shows_whole(const QLineEdit& field)
{
    const int frame = field.hasFrame() ? field.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &field) : 0;
    const QMargins margins = field.textMargins();
    const int room = field.width() - 2 * frame - margins.left() - margins.right() - 4;
    return field.fontMetrics().horizontalAdvance(field.text()) <= room;
}

// Whether the widget is wholly inside its page's width (it may be scrolled out of sight vertically).
bool wholly_across(const QWidget& w)
{
    const QRect seen = w.visibleRegion().boundingRect();
    return seen.isEmpty() || (seen.left() == 0 && seen.right() == w.width() - 1);
}

void expect_no_side_scroll(const QWidget& area, const QString& where)
{
    for (const QScrollBar* bar : area.findChildren<QScrollBar*>()) {
        if (bar->orientation() == Qt::Horizontal) {
            EXPECT_FALSE(bar->isVisible()) << where.toStdString() << ": " << bar->parentWidget()->parentWidget()->objectName().toStdString()
                                           << " scrolls sideways";
        }
    }
}

void expect_whole_tabs(const QTabWidget& pages)
{
    const QTabBar* bar = pages.tabBar();
    for (const QToolButton* arrow : bar->findChildren<QToolButton*>())
        EXPECT_FALSE(arrow->isVisible()) << pages.objectName().toStdString() << " needs its tab arrows";
    for (int i = 0; i < bar->count(); ++i) {
        EXPECT_LE(bar->tabRect(i).right(), bar->width()) << bar->tabText(i).toStdString() << " is cut";
        EXPECT_GE(bar->tabRect(i).width(), bar->fontMetrics().horizontalAdvance(bar->tabText(i).remove(u'&')))
            << bar->tabText(i).toStdString() << " is elided";
    }
}

TEST_P(verification_fit_test, every_page_shows_its_figures_whole_without_scrolling_sideways)
{
    auto* pages = child<QTabWidget>(*window, "plant_pages");
    expect_whole_tabs(*pages);
    expect_whole_tabs(*child<QTabWidget>(*window, "results_tabs"));
    // Each pressure mode shows fields of its own: the appliance's pressures, the chimney's P_Zexcess.
    auto* mode = child<QComboBox>(*window, "pressure_choice");
    for (const int shown_mode : {0, 1}) {
        mode->setCurrentIndex(shown_mode);
        emit mode->activated(shown_mode);
        for (int i = 0; i < pages->count(); ++i) {
            show_page(*pages, i);
            const QString where = pages->tabText(i) + QStringLiteral(", ") + mode->currentText();
            expect_no_side_scroll(*pages->widget(i), where);
            for (QLineEdit* field : pages->widget(i)->findChildren<QLineEdit*>()) {
                if (!field->isVisible())
                    continue;
                field->setText(SIX_DIGITS);
                EXPECT_TRUE(shows_whole(*field)) << where.toStdString() << ": " << field->objectName().toStdString()
                                                 << " cuts \"123456,78\" (" << field->width() << " px wide)";
                EXPECT_TRUE(wholly_across(*field)) << where.toStdString() << ": " << field->objectName().toStdString()
                                                   << " lies partly outside its page";
            }
        }
    }
}

TEST_P(verification_fit_test, the_verdicts_and_the_segments_show_every_column_whole)
{
    auto* pages = child<QTabWidget>(*window, "plant_pages");
    for (const char* section : {"connector_table", "chimney_table"}) {
        auto* table = child<QWidget>(*window, section);
        for (int i = 0; i < pages->count(); ++i)
            if (pages->widget(i)->isAncestorOf(table))
                show_page(*pages, i);
        expect_no_side_scroll(*table, QString::fromLatin1(section));
        if (std::string(section) == "chimney_table")
            shoot(GetParam() ? "verification_chimney_maximized.png" : "verification_chimney.png");
    }
    // The longest designation a label carries, with its liner's material: its checks are the widest rows.
    auto* designation = child<QLineEdit>(*window, "chimney_designation_field");
    designation->setFocus();
    designation->selectAll();
    QTest::keyClicks(designation, QStringLiteral("EN 1856-1 T200 P1 W V2-L50040 O(50)"));
    ASSERT_TRUE(designation->statusTip().isEmpty()) << designation->statusTip().toStdString();
    show_page(*pages, 1);
    // A failed check is the widest verdict.
    auto* draught = child<QLineEdit>(*window, "nominal_draught_field");
    draught->setFocus();
    draught->selectAll();
    QTest::keyClicks(draught, QStringLiteral("50"));
    ASSERT_TRUE(child<QTableWidget>(*window, "check_table")->item(1, 4)->text().contains("NON"));
    shoot(GetParam() ? "verification_appliance_maximized.png" : "verification_appliance.png");
    auto* checks = child<QTableWidget>(*window, "check_table");
    ASSERT_GT(checks->rowCount(), 0);
    expect_no_side_scroll(*checks, QStringLiteral("verdicts"));
    int columns = 0;
    for (int c = 0; c < checks->columnCount(); ++c)
        columns += checks->columnWidth(c);
    EXPECT_LE(columns, checks->viewport()->width()) << "the verdicts' columns are cut";
}

INSTANTIATE_TEST_SUITE_P(sizes, verification_fit_test, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& size) { return size.param ? "maximized" : "default_size"; });

} // namespace
