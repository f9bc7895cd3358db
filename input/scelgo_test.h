// The outdoor design temperature form: derives the project's outdoor design
// temperature from a reference locality of the climate archive, the site
// altitude and two reductions.
#pragma once

#include "archives/archive_tables.h"
#include "calc/project.h"

#include <QDialog>

#include <cstdint>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QShowEvent;

class Tscelgotest : public QDialog {
    Q_OBJECT
public:
    Tscelgotest(project_variables& project, const archive_tables& archives, QWidget* parent = nullptr);

    QListWidget* ListBox1;
    QLineEdit* Edit1; // "Localita"
    QLineEdit* Edit2; // "ALTEZZA slm"
    QLineEdit* Edit3; // the temperature
    QGroupBox* RadioGroup1;
    QGroupBox* RadioGroup2;
    QLabel* Label6; // outdoor air pressure
    QPushButton* BitBtn1;
    QPushButton* OKButton;

    // Climate archive row of the reference locality, 0 for none; kept for the run.
    std::uint16_t selected_locality = 0;

    void inizia();
    // Stores the fields in the project; false, with the form left open, when a
    // number field holds text that is not a number.
    bool finisci();
    // A click on a list line: the heading is line 0, the others carry their climate row.
    void scelgolocalita(int line);
    void ricalcola();
    void rivai_ricalcola();

protected:
    void showEvent(QShowEvent* e) override;
    void done(int result) override;

private:
    void lay_out();
    // Sets the four reduction flags from the radio groups.
    void read_reductions();
    // The design temperature for the reference locality, the site altitude and the reductions.
    void compute(double altitude);

    project_variables& project_;
    const archive_tables& archives_;
    QButtonGroup* settlement_ = nullptr;
    QButtonGroup* height_ = nullptr;
    QLabel* locality_label_ = nullptr;
    QLabel* altitude_label_ = nullptr;
    QLabel* temperature_label_ = nullptr;
    double temperature_on_entry_ = 0;
};
