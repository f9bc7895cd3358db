// A row chosen from an archive: the rows listed by name, narrowed while the
// user types part of a name; the arrow keys move the highlight from the search
// field too, and Enter or a double click takes the highlighted row.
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
    archive_chooser(const QString& title, const std::vector<archive_row>& rows, QWidget* parent);

    // The number of the chosen row, 0 when none is selected.
    int chosen() const;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void narrow(const QString& typed);

    QLineEdit* search_field_;
    QListWidget* row_list_;
};

// Shows the chooser through the modal seam: the chosen row, 0 when cancelled.
int choose_row(const QString& title, const std::vector<archive_row>& rows, QWidget* parent);
