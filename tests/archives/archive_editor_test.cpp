/*
 * Tests the archive editor form as opened from the main-menu buttons, through the
 * archive_form_test fixture. That fixture's while_shown hook runs while each modal form is up, and
 * its results, messages and script hooks collect the outcomes. SetUp writes a few known records to
 * both archive files, reloads them, and keeps a copy in before. Each test edits grid cells,
 * presses OK or leaves the form, then compares the tables in memory and those reloaded from disk
 * with before plus the expected changes. The circular and rectangular views share one flue table:
 * rectangular grid row 1 is archive record 101.
 */
#include "archives/archive_editor.h"
#include "archives/archive_files.h"
#include "platform/binary.h"

#include "archive_form_fixture.h"
#include "record_field_of.h"

#include <QTest>

#include <filesystem>
#include <string>

namespace {

class archive_editor_test : public archive_form_test {
protected:
    // Record 200 is the last rectangular one and record 100 of the discontinuities the last; the
    // name of record 101 ends in a single non-ASCII byte, to check how the grid shows it.
    void SetUp() override
    {
        archive_form_test::SetUp();
        auto& flue = state->archives.flue_archive;
        flue[4] = {.name = "Inox DN200 doppia parete", .size_a = 200, .size_b = 250, .wall_thickness = 50,
                   .thermal_resistance = 0.7333, .roughness = 1.4};
        flue[101] = {.name = "Rettangolare 200x300 \xE0", .size_a = 200, .size_b = 300, .wall_thickness = 2.5,
                     .thermal_resistance = 0.35, .roughness = 1.4};
        flue[200] = {.name = "Ultima rettangolare", .size_a = 1234.56, .size_b = 0.04};
        auto& discontinuities = state->archives.discontinuity_archive;
        discontinuities[1] = {"Curva 90\xB0 r/d=0.5", 0.123};
        discontinuities[100] = {"Ultima", 12.5};
        // Saving and then reloading passes every value through the file format, so before holds
        // what any later load returns and the exact comparisons can hold.
        save_flue_archive(state->archives, folder / FLUE_ARCHIVE_FILE);
        save_discontinuity_archive(state->archives, folder / DISCONTINUITY_ARCHIVE_FILE);
        load_flue_archive(state->archives, folder / FLUE_ARCHIVE_FILE);
        load_discontinuity_archive(state->archives, folder / DISCONTINUITY_ARCHIVE_FILE);
        before = state->archives;
    }

    QTableWidget& grid() { return *child<QTableWidget>(*forms.editor, "archive_grid"); }
    // Sets the cell text directly, without keyboard events, reading the argument as UTF-8.
    void type(int row, int column, const char* utf8) { grid().item(row, column)->setText(QString::fromUtf8(utf8)); }
    void press_ok() { child<QPushButton>(*forms.editor, "ok_button")->click(); }

    archive_tables before;
};

// Compares every record of both tables field by field with exact equality, indexed from 1 up to
// each table's size, and tags failures with the record number.
void expect_same_rows(const archive_tables& a, const archive_tables& b)
{
    for (int k = 1; k <= FLUE_ARCHIVE_SIZE; ++k) {
        const auto &x = a.flue_archive[k], &y = b.flue_archive[k];
        EXPECT_EQ(x.name, y.name) << k;
        EXPECT_EQ(x.size_a, y.size_a) << k;
        EXPECT_EQ(x.size_b, y.size_b) << k;
        EXPECT_EQ(x.wall_thickness, y.wall_thickness) << k;
        EXPECT_EQ(x.thermal_resistance, y.thermal_resistance) << k;
        EXPECT_EQ(x.roughness, y.roughness) << k;
    }
    for (int k = 1; k <= DISCONTINUITY_ARCHIVE_SIZE; ++k) {
        EXPECT_EQ(a.discontinuity_archive[k].name, b.discontinuity_archive[k].name) << k;
        EXPECT_EQ(a.discontinuity_archive[k].coefficient, b.discontinuity_archive[k].coefficient) << k;
    }
}

// Reads both archive files afresh into a new table, so a test checks what was written rather than
// what is held in memory.
archive_tables load_both(const temp_folder& folder)
{
    archive_tables loaded;
    load_flue_archive(loaded, folder / FLUE_ARCHIVE_FILE);
    load_discontinuity_archive(loaded, folder / DISCONTINUITY_ARCHIVE_FILE);
    return loaded;
}

struct shown_row {
    int grid_row;
    strings texts;
};

struct mode_case {
    const char* button; // the main-menu button that opens the editor
    archive_shown mode;
    const char* caption;
    strings headings;
    std::vector<int> widths; // at a form width of 1024
    // Only a few grid rows are checked, with texts as the grid formats them.
    std::vector<shown_row> rows;
};

} // namespace

TEST_F(archive_editor_test, each_archive_button_shows_its_table)
{
    // Circular rows 1 to 100 are records 1 to 100 and rectangular rows are records 101 to 200. The
    // grid rounds only for display: 0.7333 shows as 0.733 and 1234.56 as 1234.6, while the tables
    // keep the stored values.
    const mode_case cases[] = {
        {"circular_archive_button", archive_shown::round_sections, "Archivio canne a sezione circolare",
         {"cod", "Descrizione", "Diam int[mm]", "Diam est[mm]", " RES TERM[   ]", "Rugos ass[micron]"},
         {40, 409, 102, 102, 143, 153},
         {{0, {" 1", "", "  0.0", "  0.0", "  0.000", "     0"}},
          {3, {" 4", "Inox DN200 doppia parete", "200.0", "250.0", "  0.733", "     1"}},
          {99, {"100", "", "  0.0", "  0.0", "  0.000", "     0"}}}},
        {"rectangular_archive_button", archive_shown::rectangular_sections, "Archivio canne a sezione rettangolare",
         {"cod", "Descrizione", "Lato a[mm]", "Lato b[mm]", "spess[mm]", " RES TERM[   ]", "Rugos ass[micron]"},
         {40, 409, 92, 92, 92, 133, 133},
         {{0, {" 1", "Rettangolare 200x300 à", "200.0", "300.0", "  2.500", "  0.350", "     1"}},
          {3, {" 4", "", "  0.0", "  0.0", "  0.000", "  0.000", "     0"}},
          {99, {"100", "Ultima rettangolare", "1234.6", "  0.0", "  0.000", "  0.000", "     0"}}}},
        {"discontinuity_archive_button", archive_shown::discontinuities, "Archivio discontinuità",
         {"cod", "Descrizione", "coefficiente"},
         {40, 512, 102},
         {{0, {" 1", "Curva 90° r/d=0.5", "  0.12"}},
          {99, {"100", "Ultima", " 12.50"}}}},
    };
    for (const mode_case& c : cases) {
        SCOPED_TRACE(c.caption);
        while_shown = [&](QDialog& form) {
            EXPECT_EQ(state->editor_mode, c.mode);
            EXPECT_EQ(form.windowTitle().toStdString(), c.caption);
            expect_grid_form_layout(form, grid(), *child<QPushButton>(*forms.editor, "ok_button"));
            EXPECT_EQ(grid().rowCount(), 100);
            EXPECT_EQ(headings(grid()), c.headings);
            EXPECT_EQ(column_widths(grid()), c.widths);
            for (const shown_row& r : c.rows)
                EXPECT_EQ(row_texts(grid(), r.grid_row), r.texts) << "grid row " << r.grid_row + 1;
            // While the archives are loaded, the code column is read-only and every other column
            // is editable.
            EXPECT_FALSE(grid().item(0, 0)->flags() & Qt::ItemIsEditable);
            for (int column = 1; column < grid().columnCount(); ++column)
                EXPECT_TRUE(grid().item(0, column)->flags() & Qt::ItemIsEditable) << column;
        };
        click(c.button);
    }
    // Three openings give three dialog results and no message.
    EXPECT_EQ(results.size(), 3u);
    EXPECT_TRUE(messages.empty());
}

TEST_F(archive_editor_test, ok_saves_an_edited_diameter_and_rewrites_all_records)
{
    // Garbage in the unused byte after the name of every record shows which records were rewritten.
    const std::size_t unused = end_of_field(flue_record_layout(), &flue_section_record::name);
    std::string bytes = folder.read(FLUE_ARCHIVE_FILE);
    for (std::size_t k = 0; k < FLUE_ARCHIVE_SIZE; ++k)
        bytes[k * FLUE_RECORD_SIZE + unused] = '\xAA';
    folder.write(FLUE_ARCHIVE_FILE, bytes);

    while_shown = [&](QDialog&) {
        type(3, 2, "180");
        press_ok();
    };
    click("circular_archive_button");

    ASSERT_EQ(results, std::vector<int>{QDialog::Accepted});
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(state->archives.flue_archive[4].size_a, 180);
    bytes = folder.read(FLUE_ARCHIVE_FILE);
    ASSERT_EQ(bytes.size(), 14400u);
    for (std::size_t k = 0; k < FLUE_ARCHIVE_SIZE; ++k)
        ASSERT_EQ(bytes[k * FLUE_RECORD_SIZE + unused], '\0') << "record " << k + 1;
    const std::size_t record_4 = 3 * FLUE_RECORD_SIZE;
    // Reads the edited value straight from the bytes of record 4 at the offset of the size_a
    // field, without going through the loader.
    EXPECT_EQ(get_double(bytes.data() + record_4 + field_of(flue_record_layout(), &flue_section_record::size_a).offset),
              180);
    before.flue_archive[4].size_a = 180;
    // Only size_a of record 4 differs from before, in the reloaded file too.
    expect_same_rows(load_both(folder), before);
}

TEST_F(archive_editor_test, rectangular_grid_row_one_is_archive_row_101)
{
    while_shown = [&](QDialog&) {
        // Grid row 0 of the rectangular view shows code " 1", yet the edit lands in record 101, as
        // the expected change below shows.
        type(0, 2, "250.5");
        EXPECT_EQ(grid().item(0, 0)->text(), QStringLiteral(" 1"));
        press_ok();
    };
    click("rectangular_archive_button");

    before.flue_archive[101].size_a = 250.5;
    expect_same_rows(state->archives, before);
    expect_same_rows(load_both(folder), before);
}

TEST_F(archive_editor_test, typed_names_are_cut_to_the_archive_size)
{
    // The à takes two bytes in UTF-8 but one in the stored name, so the cut counts characters: 30
    // for flue names and 50 for discontinuity names.
    const std::string typed = "à" + std::string(59, 'x'); // 60 characters
    struct cut_case {
        const char* button; // the main-menu button that opens the editor
        int grid_row; // a row whose sizes are given, so that a name may stand on it
        std::size_t size;
        std::function<const ansi_string&()> stored;
    };
    const cut_case cases[] = {
        {"circular_archive_button", 3, 30,
         [&]() -> const ansi_string& { return state->archives.flue_archive[4].name; }},
        {"rectangular_archive_button", 0, 30,
         [&]() -> const ansi_string& { return state->archives.flue_archive[101].name; }},
        {"discontinuity_archive_button", 0, 50,
         [&]() -> const ansi_string& { return state->archives.discontinuity_archive[1].name; }},
    };
    for (const cut_case& c : cases) {
        while_shown = [&](QDialog&) {
            type(c.grid_row, 1, typed.c_str());
            press_ok();
        };
        click(c.button);
        // The stored name keeps the first size characters: one byte for the à plus size - 1 x's,
        // for example 29 x's after it for a flue name of 30.
        EXPECT_EQ(c.stored(), "\xE0" + std::string(c.size - 1, 'x')) << c.size;
    }
    // The shortened names are also what the files hold after reloading.
    const archive_tables loaded = load_both(folder);
    EXPECT_EQ(loaded.flue_archive[4].name, state->archives.flue_archive[4].name);
    EXPECT_EQ(loaded.flue_archive[101].name, state->archives.flue_archive[101].name);
    EXPECT_EQ(loaded.discontinuity_archive[1].name, state->archives.discontinuity_archive[1].name);
}

TEST_F(archive_editor_test, closing_without_ok_changes_neither_table_nor_file)
{
    const std::string file_before = folder.read(FLUE_ARCHIVE_FILE);
    std::vector<QString> questions;
    // Answering yes to the single question discards the edits, and the dialog ends Rejected.
    script->ask_yes_no = [&](const QString&, const QString& text) {
        questions.push_back(text);
        return true;
    };
    // The hook ends without pressing OK, so the form is left with edits pending; the single
    // question recorded below shows that the edits made it ask.
    while_shown = [&](QDialog&) {
        type(3, 1, "cambiato");
        type(3, 2, "180");
    };
    click("circular_archive_button");

    EXPECT_EQ(questions, std::vector<QString>{QStringLiteral("Uscire senza salvare le modifiche?")});
    EXPECT_EQ(results, std::vector<int>{QDialog::Rejected});
    expect_same_rows(state->archives, before);
    EXPECT_EQ(folder.read(FLUE_ARCHIVE_FILE), file_before);

    // Reopening shows row 4 as stored, not the discarded edit.
    while_shown = [&](QDialog&) {
        EXPECT_EQ(row_texts(grid(), 3), (strings{" 4", "Inox DN200 doppia parete", "200.0", "250.0", "  0.733", "     1"}));
    };
    click("circular_archive_button");
}

TEST_F(archive_editor_test, unedited_cells_keep_their_stored_values_exactly)
{
    // Each archive once: one cell edited with more precision than it shows, the rest untouched.
    struct edit_case {
        const char* button; // the main-menu button that opens the editor
        int row, column;
        const char* typed;
        std::function<void(archive_tables&)> expected_change;
    };
    // Typed values carry more digits than the grid shows. Only the edited cell may change, and
    // untouched cells keep values such as 0.7333 and 1.4 rather than their shown roundings.
    const edit_case cases[] = {
        {"circular_archive_button", 3, 3, " 250.25", [](archive_tables& a) { a.flue_archive[4].size_b = 250.25; }},
        {"rectangular_archive_button", 99, 6, "0.5", [](archive_tables& a) { a.flue_archive[200].roughness = 0.5; }},
        {"discontinuity_archive_button", 99, 2, "0.1234",
         [](archive_tables& a) { a.discontinuity_archive[100].coefficient = 0.1234; }},
    };
    for (const edit_case& c : cases) {
        SCOPED_TRACE(c.typed);
        while_shown = [&](QDialog&) {
            type(c.row, c.column, c.typed);
            press_ok();
        };
        click(c.button);
        c.expected_change(before);
        expect_same_rows(state->archives, before);
    }
    expect_same_rows(load_both(folder), before);
    // before still holds the SetUp values for the cells no case edited.
    EXPECT_EQ(before.discontinuity_archive[1].coefficient, 0.123);
    EXPECT_EQ(before.flue_archive[4].roughness, 1.4);
    EXPECT_EQ(before.flue_archive[4].wall_thickness, 50);
}

TEST_F(archive_editor_test, failing_save_keeps_the_form_open_with_the_edits)
{
    // A folder in the archive's place: the new file cannot be renamed over it, even by root.
    std::filesystem::remove(folder / FLUE_ARCHIVE_FILE);
    std::filesystem::create_directory(folder / FLUE_ARCHIVE_FILE);
    while_shown = [&](QDialog& form) {
        type(3, 2, "180");
        type(3, 5, "2");
        press_ok();
        // The failing save gives one message naming the flue file, but the form stays open and the
        // typed values stay in both the table and the grid.
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_TRUE(messages[0].contains(QStringLiteral("cannefumarie.dat"))) << messages[0].toStdString();
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(state->archives.flue_archive[4].size_a, 180);
        EXPECT_EQ(grid().item(3, 2)->text(), QStringLiteral("180"));

        // The user puts the diameter back and retries once the file can be written.
        std::filesystem::remove(folder / FLUE_ARCHIVE_FILE);
        // Typing 200.0 restores size_a, so after the retry only the roughness of 2 differs from
        // before.
        type(3, 2, "200.0");
        press_ok();
        EXPECT_FALSE(form.isVisible());
    };
    click("circular_archive_button");

    EXPECT_EQ(results, std::vector<int>{QDialog::Accepted});
    // The retry succeeds without a message, so the count stays at one.
    EXPECT_EQ(messages.size(), 1u);
    before.flue_archive[4].roughness = 2;
    expect_same_rows(state->archives, before);
    expect_same_rows(load_both(folder), before);
}

TEST_F(archive_editor_test, leaving_with_edits_asks_first_and_no_keeps_them)
{
    const std::string file_before = folder.read(FLUE_ARCHIVE_FILE);
    std::vector<bool> answers;
    int asked = 0;
    // Answers are handed out in order, and at() throws if the form asks more times than there are
    // answers.
    script->ask_yes_no = [&](const QString&, const QString& text) {
        EXPECT_EQ(text, QStringLiteral("Uscire senza salvare le modifiche?"));
        return answers.at(static_cast<std::size_t>(asked++));
    };
    struct leave_case {
        const char* how;
        std::function<void(QDialog&)> leave;
    };
    const leave_case cases[] = {
        {"Esc", [](QDialog& form) { QTest::keyClick(&form, Qt::Key_Escape); }},
        {"close box", [](QDialog& form) { form.close(); }},
    };
    for (const leave_case& c : cases) {
        SCOPED_TRACE(c.how);
        asked = 0;
        answers = {};
        results.clear();
        while_shown = [&](QDialog& form) {
            c.leave(form); // without edits: closes at once, asking nothing
            EXPECT_FALSE(form.isVisible());
        };
        click("discontinuity_archive_button");
        EXPECT_EQ(asked, 0);

        // The first answer, no, keeps the form open with its edit; the second, yes, leaves it.
        // Both openings end Rejected.
        answers = {false, true};
        while_shown = [&](QDialog& form) {
            type(0, 2, "0.5");
            c.leave(form);
            EXPECT_TRUE(form.isVisible());
            EXPECT_EQ(grid().item(0, 2)->text(), QStringLiteral("0.5"));
            c.leave(form);
            EXPECT_FALSE(form.isVisible());
        };
        click("discontinuity_archive_button");
        EXPECT_EQ(asked, 2);
        EXPECT_EQ(results, (std::vector<int>{QDialog::Rejected, QDialog::Rejected}));
    }
    expect_same_rows(state->archives, before);
    EXPECT_EQ(folder.read(FLUE_ARCHIVE_FILE), file_before);
}

TEST_F(archive_form_test, an_archive_the_start_up_did_not_load_is_shown_read_only_and_never_written)
{
    // A good flue archive, but the start-up stops at the missing discontinuity archive before it.
    archive_tables good;
    good.flue_archive[4] = {.name = "Inox DN200 doppia parete", .size_a = 200, .size_b = 250, .wall_thickness = 50,
                            .thermal_resistance = 0.7333, .roughness = 1.4};
    save_flue_archive(good, folder / FLUE_ARCHIVE_FILE);
    const std::string file_before = folder.read(FLUE_ARCHIVE_FILE);
    {
        // The start-up runs inside the temp folder, where the discontinuity archive is missing,
        // and it reports one message naming that file.
        current_directory here(folder.path());
        menu->start_up_once();
    }
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("discontinuita.dat"))) << messages[0].toStdString();

    struct editor_case {
        const char* button; // the main-menu button that opens the editor
        const char* file;
    };
    const editor_case cases[] = {{"circular_archive_button", FLUE_ARCHIVE_FILE},
                                 {"rectangular_archive_button", FLUE_ARCHIVE_FILE},
                                 {"discontinuity_archive_button", DISCONTINUITY_ARCHIVE_FILE}};
    for (const editor_case& c : cases) {
        SCOPED_TRACE(c.file);
        messages.clear();
        // With the archives not loaded, even a row's data columns are not editable, and OK only
        // closes the form with a read-only message.
        while_shown = [&](QDialog& form) {
            QTableWidget& grid = *child<QTableWidget>(*forms.editor, "archive_grid");
            for (int column = 1; column < grid.columnCount(); ++column)
                EXPECT_FALSE(grid.item(3, column)->flags() & Qt::ItemIsEditable) << column;
            child<QPushButton>(*forms.editor, "ok_button")->click();
            EXPECT_FALSE(form.isVisible());
        };
        click(c.button);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_TRUE(messages[0].contains(QString::fromUtf8(c.file))) << messages[0].toStdString();
        EXPECT_TRUE(messages[0].contains(QStringLiteral("sola lettura"))) << messages[0].toStdString();
    }
    // Neither file is written: the flue file is unchanged and the discontinuity file is still
    // absent.
    EXPECT_EQ(folder.read(FLUE_ARCHIVE_FILE), file_before);
    EXPECT_FALSE(std::filesystem::exists(folder / DISCONTINUITY_ARCHIVE_FILE));
}

TEST_F(archive_editor_test, numbers_read_a_decimal_comma)
{
    // A decimal comma is accepted and surrounding blanks are ignored: 180,5 becomes 180.5 and "
    // 0,75 " becomes 0.75.
    while_shown = [&](QDialog&) {
        type(3, 2, "180,5");
        type(3, 4, " 0,75 ");
        press_ok();
    };
    click("circular_archive_button");

    EXPECT_TRUE(messages.empty());
    before.flue_archive[4].size_a = 180.5;
    before.flue_archive[4].thermal_resistance = 0.75;
    expect_same_rows(state->archives, before);
    expect_same_rows(load_both(folder), before);
}

TEST_F(archive_editor_test, a_value_that_is_not_a_number_or_cannot_be_is_refused_by_row_and_column)
{
    script->ask_yes_no = [](const QString&, const QString&) { return true; };
    struct refusal {
        const char* button; // the main-menu button that opens the editor
        int row, column;
        const char* typed;
        int refused_column;
        const char* message;
    };
    // Messages count rows from 1, so grid row 3 is "riga 4", and they give headings without their
    // leading blanks. A thousands separator, as in 1.200,5, is not a number. Sizes must be above
    // zero, while resistance, roughness, thickness and coefficient only may not be negative. An
    // empty size on a row put in use is quoted as shown, "0.0".
    const refusal cases[] = {
        {"circular_archive_button", 3, 2, "nove", 2,
         "Valore non numerico nella riga 4, colonna \"Diam int[mm]\": \"nove\""},
        {"circular_archive_button", 3, 2, "1.200,5", 2,
         "Valore non numerico nella riga 4, colonna \"Diam int[mm]\": \"1.200,5\""},
        {"circular_archive_button", 3, 3, "0", 3,
         "Valore non ammesso (deve essere maggiore di zero) nella riga 4, colonna \"Diam est[mm]\": \"0\""},
        {"circular_archive_button", 3, 4, "-0,1", 4,
         "Valore non ammesso (non può essere negativo) nella riga 4, colonna \"RES TERM[   ]\": \"-0,1\""},
        {"circular_archive_button", 3, 5, "-1", 5,
         "Valore non ammesso (non può essere negativo) nella riga 4, colonna \"Rugos ass[micron]\": \"-1\""},
        // a name on an empty row puts it in use: its sizes must be given
        {"circular_archive_button", 0, 1, "Nuova", 2,
         "Valore non ammesso (deve essere maggiore di zero) nella riga 1, colonna \"Diam int[mm]\": \"0.0\""},
        {"rectangular_archive_button", 0, 4, "-2.5", 4,
         "Valore non ammesso (non può essere negativo) nella riga 1, colonna \"spess[mm]\": \"-2.5\""},
        // so does a number on a row without a name
        {"rectangular_archive_button", 3, 3, "300", 2,
         "Valore non ammesso (deve essere maggiore di zero) nella riga 4, colonna \"Lato a[mm]\": \"0.0\""},
        {"discontinuity_archive_button", 0, 2, "-0,5", 2,
         "Valore non ammesso (non può essere negativo) nella riga 1, colonna \"coefficiente\": \"-0,5\""},
        {"discontinuity_archive_button", 50, 2, "abc", 2,
         "Valore non numerico nella riga 51, colonna \"coefficiente\": \"abc\""},
    };
    const std::string flue_file = folder.read(FLUE_ARCHIVE_FILE);
    const std::string discontinuity_file = folder.read(DISCONTINUITY_ARCHIVE_FILE);
    for (const refusal& c : cases) {
        SCOPED_TRACE(c.typed);
        messages.clear();
        while_shown = [&](QDialog& form) {
            // A good edit on a row in use is not stored either.
            type(std::string_view(c.button) == "circular_archive_button" ? 3 : 99, 1, "rinominata");
            type(c.row, c.column, c.typed);
            press_ok();
            EXPECT_TRUE(form.isVisible());
            // The refused cell is selected; for an empty size it is the first size column, not the
            // cell that was typed.
            EXPECT_EQ(grid().currentRow(), c.row) << "the refused cell is selected";
            EXPECT_EQ(grid().currentColumn(), c.refused_column);
        };
        click(c.button);
        EXPECT_EQ(messages, std::vector<QString>{QString::fromUtf8(c.message)});
        // Nothing is stored: the refusal keeps the valid rename out of the tables as well.
        expect_same_rows(state->archives, before);
    }
    EXPECT_EQ(folder.read(FLUE_ARCHIVE_FILE), flue_file);
    EXPECT_EQ(folder.read(DISCONTINUITY_ARCHIVE_FILE), discontinuity_file);
}

TEST_F(archive_editor_test, empty_rows_stay_empty_and_a_new_section_goes_into_one)
{
    while_shown = [&](QDialog&) {
        type(0, 1, "Nuova DN80");
        type(0, 2, "80");
        type(0, 3, "130");
        press_ok();
    };
    click("circular_archive_button");

    EXPECT_TRUE(messages.empty());
    // The new record's thickness, resistance and roughness stay 0, and every other empty row stays
    // as it was.
    before.flue_archive[1] = {"Nuova DN80", 80, 130, 0, 0, 0};
    expect_same_rows(load_both(folder), before);
}
