// The selection list: the one chooser for the fuel, the flue sections, the
// discontinuities of either section and the cap. The caller sets
// list.list_mode, shows the form modally and reads list.list_result; the
// discontinuity modes also store the choice in the project and show a summary.
// Form `Tscelta_k` of the old program.
#pragma once

#include "archives/archive_tables.h"
#include "calc/project.h"
#include "input/list_state.h"
#include "method_base/report_document.h"

#include <QDialog>
#include <QString>

#include <functional>

class QCloseEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QShowEvent;

class selection_list : public QDialog {
    Q_OBJECT
public:
    selection_list(project_variables& project, const archive_tables& archives, list_state& list,
                   report_document& report, std::function<void(const QString& caption)> show_report,
                   QWidget* parent = nullptr);

    // Prepares the list for list.list_mode; runs at every showing.
    void start_afresh();
    // Assigns the "Numero" value to the clicked row.
    void assign_count(int row);
    // Sets list.list_result and, by mode, the project; runs at every close.
    void store_choice();

protected:
    void showEvent(QShowEvent* e) override;
    void done(int result) override;

private:
    void lay_out();
    void set_list_font_size(int size);
    // Enter on a line: chosen as by a click, but in the discontinuity modes it
    // joins the lines already chosen, so a keyboard user can count each one.
    void choose_by_key(int row);
    // Stores the selected rows (at most 10) in a section, writes the summary and shows it.
    void store_discontinuities(int section);

    QListWidget* choice_list_;
    QLineEdit* count_field_;   // the count to assign
    QLabel* count_label_;      // "Numero"
    QPlainTextEdit* cap_hint_;
    QPushButton* ok_button_;

    project_variables& project_;
    const archive_tables& archives_;
    list_state& list_;
    report_document& report_;
    std::function<void(const QString&)> show_report_;
};
