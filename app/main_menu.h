// The main form: a picture over the whole window and the column of buttons
// that open every function. Its first activation loads the archives.
// Form `Tmenusovelo` of the old program.
#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
struct form_set;
struct program_state;

class main_menu : public QWidget {
    Q_OBJECT
public:
    main_menu(program_state& state, form_set& forms);

    // Runs start_up the first time the form becomes active, never again.
    void start_up_once();

    void open_data_entry();
    void edit_circular_sections();
    void edit_rectangular_sections();
    void edit_discontinuities();
    void show_climate_table();
    void show_charts();
    void open_verification();

protected:
    bool event(QEvent* e) override;

private:
    void start_up();
    void fit_frame();
    void lay_out(int width, int height);

    QLabel* picture_;
    QPushButton* data_entry_button_;            // "&Immissione dati"
    QPushButton* circular_archive_button_;      // "&Archivio canne fumarie"
    QPushButton* rectangular_archive_button_;   // "&Canne rettangolari archivio"
    QPushButton* discontinuity_archive_button_; // "&Discontinuità archivio"
    QPushButton* climate_archive_button_;       // "&Dati climatici archivio"
    QPushButton* charts_button_;                // "GRAFICI"
    QPushButton* verification_button_;          // "Verifica &EN 13384-1"
    QPushButton* exit_button_;                  // "&USCITA"

    program_state& state_;
    form_set& forms_;
    bool started_ = false;
    bool framed_ = false; // sized with the window manager's frame known
};
