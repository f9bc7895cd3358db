// The sizing window "Dimensionamento": searches the flue archive for the
// sections that pass with the project as entered, lists them in a sortable
// table (the smallest passing one selected; the closest ones when none
// passes) and puts the chosen sections into the project on "&Usa".
// Form `Tdimensiona` of the old program.
#pragma once

#include "archives/archive_tables.h"
#include "calc/project.h"
#include "calc/sizing.h"
#include "method_base/report_document.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;
class QShowEvent;
class QTableWidget;

class sizing_window : public QDialog {
    Q_OBJECT
public:
    // print and save give the table as a report to the report viewer's printing and RTF saving.
    using report_output = std::function<void(const report_document& table)>;
    sizing_window(project_variables& project, const archive_tables& archives, report_output print,
                  report_output save, QWidget* parent = nullptr);

    // Layout and a new search: at every showing.
    void start_afresh();
    // Searches again, over the flue pipe sections too when "prova anche il canale da fumo" is ticked.
    void search();
    // Puts the sections of the selected line into the project and closes with Accepted.
    void use_chosen();
    void print_table();
    void save_table();

    const sizing_result& search_result() const { return result_; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    void lay_out();
    void fill_table();
    const sizing_candidate* selected() const;
    report_document table_report() const;

    QLabel* summary_label_;     // how many were tried and how many pass
    QTableWidget* section_table_;
    QCheckBox* try_pipes_box_;  // "prova anche il canale da fumo"
    QPushButton* use_button_;   // "&Usa"
    QPushButton* print_button_; // "S&tampa"
    QPushButton* save_button_;  // "&Salva"
    QPushButton* exit_button_;  // "Usc&ita"

    project_variables& project_;
    const archive_tables& archives_;
    report_output print_;
    report_output save_;
    sizing_result result_;
};
