// The sizing window "Dimensionamento": searches the flue archive for the
// sections that pass with the project as entered, lists them in a sortable
// table (the smallest passing one selected; the closest ones when none
// passes) and puts the chosen sections into the project on "&Usa".
#pragma once

#include "archives/archive_tables.h"
#include "calc/project.h"
#include "calc/report.h"
#include "calc/sizing.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;
class QShowEvent;
class QTableWidget;

class Tdimensiona : public QDialog {
    Q_OBJECT
public:
    // print and save give the table as a report to the report viewer's printing and RTF saving.
    using report_output = std::function<void(const report_document& table)>;
    Tdimensiona(project_variables& project, const archive_tables& archives, report_output print,
                report_output save, QWidget* parent = nullptr);

    QLabel* Label1;        // how many were tried and how many pass
    QTableWidget* StringGrid1;
    QCheckBox* CheckBox1;  // "prova anche il canale da fumo"
    QPushButton* BitBtn1;  // "&Usa"
    QPushButton* BitBtn2;  // "S&tampa"
    QPushButton* BitBtn3;  // "&Salva"
    QPushButton* CancelBtn; // "&Uscita"

    // Layout and a new search: at every showing.
    void inizia();
    // Searches again, over the flue pipe sections too when CheckBox1 is ticked.
    void cerca();
    // Puts the sections of the selected line into the project and closes with Accepted.
    void vai_usa();
    void vai_stampa();
    void vai_salva();

    const sizing_result& search_result() const { return result_; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    void lay_out();
    void fill_table();
    const sizing_candidate* selected() const;
    report_document table_report() const;

    project_variables& project_;
    const archive_tables& archives_;
    report_output print_;
    report_output save_;
    sizing_result result_;
};
