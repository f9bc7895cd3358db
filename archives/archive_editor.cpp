/*
 * A dialog that edits one archive at a time as a 100-row grid: round sections, rectangular
 * sections or discontinuities, chosen by the mode it reads on each opening. On opening,
 * start_afresh fills every cell from the archive tables and records each cell's filled text. OK
 * runs store_and_save, which checks every row first; the first refused cell is selected with a
 * message. Only when all rows pass are the edits written into the tables and the archive file
 * saved. Closing with unsaved edits asks for confirmation, and an archive not loaded is shown
 * read-only and never saved.
 */
#include "archives/archive_editor.h"

#include "archives/archive_files.h"
#include "archives/archive_grid.h"
#include "platform/controls.h"
#include "platform/filled_cell.h"
#include "platform/guard.h"
#include "platform/seams.h"
#include "platform/text.h"

#include <QPushButton>
#include <QTableWidget>

#include <optional>
#include <vector>

namespace {

// Grid row k-1 shows archive row k, so archive rows 1 to 100 appear and index 0 of each table is
// never shown; rectangular rows start after RECT_SECTION_OFFSET.
constexpr int EDITOR_ROWS = 100;
// Column 0 holds the "cod" heading from columns_of; start_afresh puts no item of its own there.
constexpr int NAME_COLUMN = 1;
constexpr int FIRST_NUMBER_COLUMN = 2;

// The values a number column takes on a row in use.
enum class value_range { positive, not_negative };

// width and decimals format the shown value through fixed_text; width_factor is the column's share
// handed to set_up_grid.
struct number_column {
    const char* heading;
    double width_factor;
    int width;
    int decimals;
    value_range range;
};

struct mode_layout {
    const char* caption;
    double name_factor;
    std::size_t name_size;
    std::vector<number_column> numbers;
};

// Each numbers list must match, in count and order, the pointers fields_of gives for the same
// mode, because both are indexed together: 4 for round sections, 5 for rectangular, 1 for
// discontinuities.
const mode_layout& layout_of(archive_shown mode)
{
    using enum value_range;
    static const mode_layout circular{"Archivio canne a sezione circolare", 0.4, FLUE_NAME_SIZE,
        {{"Diam int[mm]", 0.1, 5, 1, positive}, {"Diam est[mm]", 0.1, 5, 1, positive},
         {" RES TERM[   ]", 0.14, 7, 3, not_negative}, {"Rugos ass[micron]", 0.15, 6, 0, not_negative}}};
    static const mode_layout discontinuities{"Archivio discontinuità", 0.5, DISCONTINUITY_NAME_SIZE,
        {{"coefficiente", 0.1, 6, 2, not_negative}}};
    static const mode_layout rectangular{"Archivio canne a sezione rettangolare", 0.4, FLUE_NAME_SIZE,
        {{"Lato a[mm]", 0.09, 5, 1, positive}, {"Lato b[mm]", 0.09, 5, 1, positive},
         {"spess[mm]", 0.09, 7, 3, not_negative}, {" RES TERM[   ]", 0.13, 7, 3, not_negative},
         {"Rugos ass[micron]", 0.13, 6, 0, not_negative}}};
    switch (mode) {
    case archive_shown::round_sections: return circular;
    case archive_shown::rectangular_sections: return rectangular;
    case archive_shown::discontinuities: return discontinuities;
    }
    // A value outside the three cases falls back to the discontinuity layout.
    return discontinuities;
}

// The fields of archive row shown on grid row k, numbers in column order.
struct row_fields {
    ansi_string& name;
    std::vector<double*> numbers;
};

// Returns references into the live tables, so a write through them changes the archive itself. For
// round sections, size_a and size_b hold what the grid heads as inner and outer diameter.
row_fields fields_of(archive_tables& archives, archive_shown mode, int k)
{
    if (mode == archive_shown::round_sections) {
        auto& r = archives.flue_archive[k];
        return {r.name, {&r.size_a, &r.size_b, &r.thermal_resistance, &r.roughness}};
    }
    if (mode == archive_shown::rectangular_sections) {
        // Rectangular sections share flue_archive with round ones, placed after
        // RECT_SECTION_OFFSET.
        auto& r = archives.flue_archive[RECT_SECTION_OFFSET + k];
        return {r.name, {&r.size_a, &r.size_b, &r.wall_thickness, &r.thermal_resistance, &r.roughness}};
    }
    auto& r = archives.discontinuity_archive[k];
    return {r.name, {&r.coefficient}};
}

std::vector<grid_column> columns_of(const mode_layout& layout)
{
    // The code column takes 0.04 of the width and the name column takes the layout's factor; the
    // numbers follow in layout order.
    std::vector<grid_column> columns{{QStringLiteral("cod"), 0.04},
                                     {QStringLiteral("Descrizione"), layout.name_factor}};
    for (const number_column& n : layout.numbers)
        columns.push_back({QString::fromUtf8(n.heading), n.width_factor});
    return columns;
}

// Records the text the cell was filled with, against which edited_text and take_edit later judge
// the cell.
QTableWidgetItem* remembered(QTableWidgetItem* cell)
{
    remember_filled_text(*cell);
    return cell;
}

// A cell the editor will not store, and why.
struct refused_cell {
    int column;
    QString reason;
};

// What is wrong with the numbers of grid row k as they would be stored, if anything:
// text that is not a number anywhere, a value out of its column's range on a row in use.
// An empty row (no name, every number 0) is not in use and stays empty.
std::optional<refused_cell> refusal_in_row(const QTableWidget& grid, const mode_layout& layout,
                                           const row_fields& stored, int k)
{
    // The typed name if the cell was edited, otherwise the stored name converted for display.
    const QString name = edited_text(*grid.item(k - 1, NAME_COLUMN)).value_or(
        QString::fromStdString(cp1252_to_utf8(stored.name)));
    // A row is in use when its name is not blank or any of its numbers is non-zero.
    bool in_use = !name.trimmed().isEmpty();
    std::vector<double> values;
    for (std::size_t i = 0; i < layout.numbers.size(); ++i) {
        const int column = FIRST_NUMBER_COLUMN + static_cast<int>(i);
        double value = *stored.numbers[i];
        // Unparsable typed text is refused even on a row not in use, since it could not be stored
        // at all.
        if (const std::optional<QString> typed = edited_text(*grid.item(k - 1, column))) {
            const std::optional<double> number = read_typed_number(typed->toStdString());
            if (!number)
                return refused_cell{column, QStringLiteral("Valore non numerico")};
            value = *number;
        }
        in_use = in_use || value != 0;
        values.push_back(value);
    }
    // Range checks apply only to rows in use. A blank row with all zeros passes; a row named "X"
    // with inner diameter 0 is refused as "maggiore di zero".
    for (std::size_t i = 0; in_use && i < values.size(); ++i) {
        const int column = FIRST_NUMBER_COLUMN + static_cast<int>(i);
        // The negated comparisons refuse NaN as well as out-of-range values.
        if (layout.numbers[i].range == value_range::positive && !(values[i] > 0))
            return refused_cell{column, QStringLiteral("Valore non ammesso (deve essere maggiore di zero)")};
        if (layout.numbers[i].range == value_range::not_negative && !(values[i] >= 0))
            return refused_cell{column, QStringLiteral("Valore non ammesso (non può essere negativo)")};
    }
    return std::nullopt;
}

// Tells the user why the cell of grid row k will not be stored, and selects it.
void refuse(QTableWidget& grid, int k, const refused_cell& refused)
{
    // The grid item sits at k-1, while the message reports k, the archive row number; headings are
    // trimmed because some start with a space.
    QTableWidgetItem* cell = grid.item(k - 1, refused.column);
    grid.setCurrentItem(cell);
    grid.scrollToItem(cell);
    grid.setFocus();
    show_error(QStringLiteral("%1 nella riga %2, colonna \"%3\": \"%4\"")
                   .arg(refused.reason)
                   .arg(k)
                   .arg(grid.horizontalHeaderItem(refused.column)->text().trimmed(), cell->text().trimmed()));
}

} // namespace

archive_editor::archive_editor(archive_tables& archives, const archive_shown& editor_mode, QWidget* parent)
    : QDialog(parent), archives_(archives), editor_mode_(editor_mode)
{
    setObjectName(QStringLiteral("archive_editor"));
    archive_grid_ = named_control<QTableWidget>(this, "archive_grid");
    ok_button_ = named_control<QPushButton>(this, "ok_button", QStringLiteral("OK"));
    // Enter commits a cell, it must not save the archive.
    ok_button_->setAutoDefault(false);
    // The click runs under guarded, so a failure while saving is handled there.
    connect(ok_button_, &QPushButton::clicked, this, [this] { guarded([this] { store_and_save(); }); });
}

void archive_editor::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    on_opening(*e, [this] { start_afresh(); });
}

void archive_editor::start_afresh()
{
    const archive_shown mode = editor_mode_;
    const mode_layout& layout = layout_of(mode);
    // An archive that was not loaded still fills the grid, but with cells that cannot be edited.
    const bool editable = archive_loaded();
    lay_out_grid_form(*this, *archive_grid_, *ok_button_);
    set_up_grid(*archive_grid_, columns_of(layout), EDITOR_ROWS, width());
    for (int k = 1; k <= EDITOR_ROWS; ++k) {
        const row_fields fields = fields_of(archives_, mode, k);
        // Names are converted for display and recorded, so an untouched cell later counts as
        // unchanged.
        archive_grid_->setItem(k - 1, NAME_COLUMN, remembered(text_cell(cp1252_to_utf8(fields.name), editable)));
        for (std::size_t i = 0; i < fields.numbers.size(); ++i) {
            const number_column& n = layout.numbers[i];
            archive_grid_->setItem(k - 1, FIRST_NUMBER_COLUMN + static_cast<int>(i),
                                 remembered(number_cell(fixed_text(*fields.numbers[i], n.width, n.decimals), editable)));
        }
    }
    setWindowTitle(QString::fromUtf8(layout.caption));
    // Shown on each opening of an unloaded archive, after the grid is filled.
    if (!editable)
        show_error(QStringLiteral("L'archivio \"%1\" non è stato caricato all'avvio: è mostrato in sola lettura "
                                  "e non verrà salvato.")
                       .arg(QString::fromUtf8(mode == archive_shown::discontinuities ? DISCONTINUITY_ARCHIVE_FILE : FLUE_ARCHIVE_FILE)));
}

// Checking all rows before writing any means a refusal leaves the tables exactly as they were.
void archive_editor::store_and_save()
{
    // Nothing was editable, so OK simply closes.
    if (!archive_loaded()) {
        accept();
        return;
    }
    const archive_shown mode = editor_mode_;
    const mode_layout& layout = layout_of(mode);
    for (int k = 1; k <= EDITOR_ROWS; ++k) {
        const std::optional<refused_cell> refused =
            refusal_in_row(*archive_grid_, layout, fields_of(archives_, mode, k), k);
        if (refused) {
            refuse(*archive_grid_, k, *refused);
            return;
        }
    }
    // Only cells changed since filling are written back; a name is converted and cut to the
    // layout's name size.
    for (int k = 1; k <= EDITOR_ROWS; ++k) {
        const row_fields fields = fields_of(archives_, mode, k);
        if (const auto name = take_edit(*archive_grid_->item(k - 1, NAME_COLUMN)))
            fields.name = cut_text(utf8_to_cp1252(name->toStdString()), layout.name_size);
        for (std::size_t i = 0; i < fields.numbers.size(); ++i)
            if (const auto number = take_edit(*archive_grid_->item(k - 1, FIRST_NUMBER_COLUMN + static_cast<int>(i))))
                *fields.numbers[i] = read_typed_number(number->toStdString()).value_or(0); // a number: checked above
    }
    // Set before saving, so if the save throws the flag stays true and closing will ask about the
    // edits already in the tables.
    table_unsaved_ = true;
    if (mode == archive_shown::discontinuities)
        save_discontinuity_archive(archives_);
    else
        save_flue_archive(archives_);
    table_unsaved_ = false;
    accept();
}

// Closing with Escape or the window button comes here. Without pending edits it closes at once;
// otherwise it closes only if the user agrees to lose them.
void archive_editor::reject()
{
    guarded([this] {
        if (!has_unsaved_edits() ||
            seams().ask_yes_no(MESSAGE_TITLE, QStringLiteral("Uscire senza salvare le modifiche?")))
            QDialog::reject();
    });
}

bool archive_editor::archive_loaded() const
{
    return editor_mode_ == archive_shown::discontinuities ? archives_.discontinuity_loaded : archives_.flue_loaded;
}

// True after a failed save, or when any cell from the name column rightwards has been edited since
// it was filled.
bool archive_editor::has_unsaved_edits() const
{
    if (table_unsaved_)
        return true;
    for (int row = 0; row < archive_grid_->rowCount(); ++row)
        for (int column = NAME_COLUMN; column < archive_grid_->columnCount(); ++column)
            if (const QTableWidgetItem* cell = archive_grid_->item(row, column);
                edited_text(*cell))
                return true;
    return false;
}
