// The archive editor: the circular flue sections, the rectangular flue
// sections or the discontinuities in an editable grid, one archive row per
// grid row. "OK" stores the grid in the table and saves the whole file;
// closing any other way discards the edits, after asking when there are any.
// An archive that was not loaded at start-up is shown read-only and never saved.
// Form `Tinputcanne` of the old program.
#pragma once

#include <QDialog>

class QPushButton;
class QShowEvent;
class QTableWidget;
struct archive_tables;

// The archive the editor shows (the editor mode); the numbers are the ones it has always had.
enum class archive_shown : int {
    round_sections = 1,
    discontinuities = 2,
    rectangular_sections = 3,
};

class archive_editor : public QDialog {
    Q_OBJECT
public:
    // `editor_mode` is read at every showing: the opener sets it first.
    archive_editor(archive_tables& archives, const archive_shown& editor_mode, QWidget* parent = nullptr);

    // Rebuilds the grid from the archive of the editor mode at every showing.
    void start_afresh();
    // Stores the edited cells and saves the archive, then closes the form.
    // A cell that is not a number, or a value that cannot be on a row in use,
    // is refused by row and column, and nothing is stored. A failing save
    // leaves the form open with the edits, to retry.
    void store_and_save();
    // Esc and the close box: with unsaved edits, closes only if the user agrees.
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    bool archive_loaded() const;
    bool has_unsaved_edits() const;

    QTableWidget* archive_grid_;
    QPushButton* ok_button_;

    archive_tables& archives_;
    const archive_shown& editor_mode_;
    bool table_unsaved_ = false; // the table took edits that its file does not hold yet
};
