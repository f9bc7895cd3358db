/*
 * Tests the main menu: start-up loading of the three archive files from the current directory, the
 * full-screen button layout and captions, and the child() helper's lookup rules. It also covers
 * what start-up does when one archive file is missing, the decoding of the main picture, and
 * closing through the exit button. Default archives are copied into a temporary folder, which is
 * made the working directory only around the start-up call. Message boxes are collected instead of
 * shown.
 */
#include "app/forms.h"
#include "app/jpeg_picture.h"
#include "app/main_menu.h"
#include "app/program_state.h"
#include "archives/archive_files.h"

#include "form_child.h"
#include "seam_script.h"
#include "temp_folder.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>

namespace {

// Gives each test a scripted 1024x768 screen and a message list. The menu is created in each test
// body, after SetUp has scripted the screen.
class main_form : public testing::Test {
protected:
    void SetUp() override
    {
        script->screen_size = [] { return QSize(1024, 768); };
        script->message_box = [this](const QString&, const QString& text) { messages.push_back(text); };
    }

    // Copies a default archive into the temporary folder. std::filesystem::copy_file fails if the
    // target already exists, so each name is copied at most once per test.
    void copy_default(const char* name)
    {
        std::filesystem::copy_file(std::filesystem::path(SOVELO_ARCHIVE_DIR) / name, folder / name);
    }

    seam_script script;
    temp_folder folder;
    std::vector<QString> messages;
    std::unique_ptr<program_state> state = std::make_unique<program_state>();
    form_set forms;
};

} // namespace

TEST_F(main_form, start_up_loads_the_archives_and_lays_out_the_buttons)
{
    copy_default(DISCONTINUITY_ARCHIVE_FILE);
    copy_default(CLIMATE_ARCHIVE_FILE);
    copy_default(FLUE_ARCHIVE_FILE);
    // These nonzero choice and count values must be cleared by start-up, as checked below.
    state->project.discontinuity_choice[1][1] = 5;
    state->project.discontinuity_count[2][2] = 1;
    const auto menu = create_forms(*state, forms);
    {
        // Inside this block the working directory is the temporary folder, so start-up finds the
        // copied files there.
        current_directory here(folder.path());
        menu->start_up_once();
    }
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(state->project.discontinuity_choice[1][1], 0);
    EXPECT_EQ(state->project.discontinuity_count[2][2], 0);
    EXPECT_FALSE(state->archives.discontinuity_archive[1].name.empty());
    EXPECT_EQ(state->archives.climate_archive[1].locality, "Agrigento");
    // The flue archive's entries 3 and 4 must have sizes 450 and 500, which shows that the copied
    // file was read.
    EXPECT_EQ(state->archives.flue_archive[3].size_a, 450);
    EXPECT_EQ(state->archives.flue_archive[4].size_a, 500);

    EXPECT_EQ(menu->pos(), QPoint(0, 0));
    EXPECT_EQ(menu->size(), QSize(1024, 768));
    const QPushButton* column[] = {child<QPushButton>(*menu, "data_entry_button"),
                                   child<QPushButton>(*menu, "circular_archive_button"),
                                   child<QPushButton>(*menu, "rectangular_archive_button"),
                                   child<QPushButton>(*menu, "discontinuity_archive_button"),
                                   child<QPushButton>(*menu, "climate_archive_button"),
                                   child<QPushButton>(*menu, "charts_button")};
    // The six buttons are stacked in one column, each 76 high. Button i starts at y = 76 * i; for
    // example, the charts button (i = 5) is at y 380.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(column[i]->geometry(), QRect(1, 76 * i, 256, 76)) << i;
    EXPECT_EQ(child<QPushButton>(*menu, "exit_button")->geometry(), QRect(566, 522, 256, 92));
    // The picture label fills the screen, one pixel to the right of the left edge.
    EXPECT_EQ(child<QLabel>(*menu, "picture")->geometry(), QRect(1, 0, 1024, 768));
}

TEST_F(main_form, captions_are_the_menu_texts)
{
    const auto menu = create_forms(*state, forms);
    EXPECT_EQ(forms.menu, menu.get());
    EXPECT_EQ(child<QPushButton>(*menu, "data_entry_button")->text(), QStringLiteral("&Immissione dati"));
    EXPECT_EQ(child<QPushButton>(*menu, "circular_archive_button")->text(), QStringLiteral("&Archivio canne fumarie"));
    EXPECT_EQ(child<QPushButton>(*menu, "rectangular_archive_button")->text(),
              QStringLiteral("&Canne rettangolari archivio"));
    EXPECT_EQ(child<QPushButton>(*menu, "discontinuity_archive_button")->text(),
              QStringLiteral("&Discontinuità archivio"));
    EXPECT_EQ(child<QPushButton>(*menu, "climate_archive_button")->text(), QStringLiteral("&Dati climatici archivio"));
    EXPECT_EQ(child<QPushButton>(*menu, "charts_button")->text(), QStringLiteral("GRAFICI"));
    EXPECT_EQ(child<QPushButton>(*menu, "exit_button")->text(), QStringLiteral("&USCITA"));
}

// The forms the menu owns have an "exit_button" of their own; the menu's is
// found all the same, and a name that is missing or of another type fails.
TEST_F(main_form, tests_find_a_control_by_name_in_its_own_form_only)
{
    const auto menu = create_forms(*state, forms);
    // The menu's own exit button is found even though other forms have one; its parent is the menu
    // itself.
    EXPECT_EQ(child<QPushButton>(*menu, "exit_button")->parentWidget(), menu.get());
    // A missing name throws logic_error, and so does a name whose widget is of another type.
    EXPECT_THROW(child<QPushButton>(*menu, "ok_button"), std::logic_error);
    EXPECT_THROW(child<QLabel>(*menu, "exit_button"), std::logic_error);
}

// The climate and flue files are present but the discontinuity file is not. Start-up must give one
// message naming the missing file and load nothing after it.
TEST_F(main_form, missing_discontinuity_file_stops_the_start_up_there)
{
    copy_default(CLIMATE_ARCHIVE_FILE);
    copy_default(FLUE_ARCHIVE_FILE);
    const auto menu = create_forms(*state, forms);
    const QRect designed = child<QPushButton>(*menu, "exit_button")->geometry();
    {
        current_directory here(folder.path());
        menu->start_up_once();
        // A second call adds no message, which shows the start-up ran only once.
        menu->start_up_once(); // runs once only
    }
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("discontinuita.dat"))) << messages[0].toStdString();
    EXPECT_TRUE(state->archives.climate_archive[1].locality.empty());
    EXPECT_TRUE(state->archives.flue_archive[3].name.empty());
    // The exit button keeps its designed geometry, so the full-screen layout was not applied after
    // the failure.
    EXPECT_EQ(child<QPushButton>(*menu, "exit_button")->geometry(), designed);
}

// Only the flue file is missing. The discontinuity and climate archives read before it must stay
// loaded.
TEST_F(main_form, missing_flue_file_keeps_the_archives_loaded_before)
{
    copy_default(DISCONTINUITY_ARCHIVE_FILE);
    copy_default(CLIMATE_ARCHIVE_FILE);
    const auto menu = create_forms(*state, forms);
    {
        current_directory here(folder.path());
        menu->start_up_once();
    }
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("cannefumarie.dat")));
    EXPECT_FALSE(state->archives.discontinuity_archive[1].name.empty());
    EXPECT_EQ(state->archives.climate_archive[1].locality, "Agrigento");
}

TEST(main_picture, decodes_with_libjpeg)
{
    const QImage picture = main_window_picture();
    ASSERT_FALSE(picture.isNull());
    EXPECT_GE(picture.width(), 800);
    // Sky at the top, roof tiles at the bottom.
    EXPECT_GT(qBlue(picture.pixel(10, 10)), qRed(picture.pixel(10, 10)));
    EXPECT_GT(qRed(picture.pixel(picture.width() - 10, picture.height() - 10)),
              qBlue(picture.pixel(picture.width() - 10, picture.height() - 10)));
    // Malformed data and an empty array must both decode to a null image rather than fail.
    EXPECT_TRUE(decode_jpeg(QByteArray("\xFF\xD8\xFF garbage", 12)).isNull());
    EXPECT_TRUE(decode_jpeg(QByteArray()).isNull());
}

// Showing the menu for the first time must run the start-up by itself. Events are processed inside
// the directory block, so start-up reads the temporary folder.
TEST_F(main_form, first_showing_starts_up_and_uscita_closes)
{
    copy_default(DISCONTINUITY_ARCHIVE_FILE);
    copy_default(CLIMATE_ARCHIVE_FILE);
    copy_default(FLUE_ARCHIVE_FILE);
    const auto menu = create_forms(*state, forms);
    {
        current_directory here(folder.path());
        menu->show();
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(state->archives.flue_archive[3].size_a, 450);
    EXPECT_EQ(menu->pos(), QPoint(0, 0));
    EXPECT_EQ(menu->size(), QSize(1024, 768));

    // After the exit click the menu must be hidden.
    QTest::mouseClick(child<QPushButton>(*menu, "exit_button"), Qt::LeftButton);
    EXPECT_FALSE(menu->isVisible());
}
