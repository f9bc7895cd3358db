// A row chosen from an archive: the rows listed by name, narrowed while the
// user types part of a name; the arrow keys move the highlight from the search
// field too, and Enter or a double click takes the highlighted row. Where rows
// are ticked, Space in the search field ticks the highlighted row once the
// arrows moved to it (or nothing is typed), and is a letter of the name otherwise.
#pragma once

#include <QDialog>
#include <QString>

#include <utility>
#include <vector>

class QLineEdit;
class QListWidget;

// One row a chooser offers: its number in the archive and its shown text.
using archive_row = std::pair<int, QString>;

class archive_chooser : public QDialog {
    Q_OBJECT
public:
    // With several, each row has a box to tick (Space or a click): the chooser then takes every ticked row.
    archive_chooser(const QString& title, const std::vector<archive_row>& rows, QWidget* parent, bool several = false);

    // The number of the chosen row, 0 when none is selected.
    int chosen() const;
    // The ticked rows in the archive's order, or the chosen one when none is ticked.
    std::vector<int> all_chosen() const;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void narrow(const QString& typed);

    QLineEdit* search_field_;
    QListWidget* row_list_;
    bool several_;
    bool moved_ = false; // the arrows moved the highlight since the last letter typed
};

// Shows the chooser through the modal seam: the chosen row, 0 when cancelled.
int choose_row(const QString& title, const std::vector<archive_row>& rows, QWidget* parent);
// The same with rows to tick: the rows taken, none when cancelled.
std::vector<int> choose_rows(const QString& title, const std::vector<archive_row>& rows, QWidget* parent);
