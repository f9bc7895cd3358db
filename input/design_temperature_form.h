// The outdoor design temperature form: derives the project's outdoor design
// temperature from a reference locality of the climate archive, the site
// altitude and two reductions.
// Form `Tscelgotest` of the old program.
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

class design_temperature_form : public QDialog {
    Q_OBJECT
public:
    design_temperature_form(project_variables& project, const archive_tables& archives, QWidget* parent = nullptr);

    // Climate archive row of the reference locality, 0 for none; kept for the run.
    std::uint16_t selected_locality = 0;

    void start_afresh();
    // Stores the fields in the project; false, with the form left open, when a
    // number field holds text that is not a number.
    bool store_fields();
    // A click on a list line: the heading is line 0, the others carry their climate row.
    void choose_locality(int line);
    void recompute_quietly();
    void recompute();

protected:
    void showEvent(QShowEvent* e) override;
    void done(int result) override;

private:
    void lay_out();
    // Sets the four reduction flags from the radio groups.
    void read_reductions();
    // The design temperature for the reference locality, the site altitude and the reductions.
    void compute(double altitude);
    // The altitude typed, or the project's own while its field shows it unchanged.
    double unrounded(double typed) const;

    QListWidget* locality_list_;
    QLineEdit* locality_field_;    // "Localita"
    QLineEdit* altitude_field_;    // "ALTEZZA slm"
    QLineEdit* temperature_field_; // the temperature
    QGroupBox* settlement_group_;
    QGroupBox* height_group_;
    QLabel* pressure_label_;       // outdoor air pressure
    QPushButton* calculate_button_;
    QPushButton* ok_button_;

    project_variables& project_;
    const archive_tables& archives_;
    QButtonGroup* settlement_buttons_ = nullptr;
    QButtonGroup* height_buttons_ = nullptr;
    QLabel* locality_label_ = nullptr;
    QLabel* altitude_label_ = nullptr;
    QLabel* temperature_label_ = nullptr;
    double temperature_on_entry_ = 0;
    // The project's altitude when the form opened and the text its field showed for it.
    struct shown_altitude {
        double value = 0;
        QString shown;
    };
    shown_altitude altitude_on_entry_;
};
