// The data entry form: one project in a two-column grid (label, value), an
// information panel and the buttons that calculate, save, load and leave.
// Every showing starts from the example project. A cell the user left as it
// was filled keeps the exact value behind its rounded text.
// Its controls are named by role (project_grid, calculate_button, ...): the
// form tests find them by those names and script every dialog through the
// strict seams (doc/DESIGN.md).
// Form `TBtnBottomDlg` of the old program.
#pragma once

#include "archives/archive_tables.h"
#include "calc/project.h"
#include "input/list_state.h"
#include "platform/seams.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <string_view>
#include <vector>

class QPlainTextEdit;
class QPushButton;
class QShowEvent;
class QTableWidget;
class design_temperature_form;
class selection_list;
class sizing_window;

inline constexpr int DATA_ENTRY_ROWS = 23;

class data_entry_form : public QDialog {
    Q_OBJECT
public:
    data_entry_form(project_variables& project, const archive_tables& archives, list_state& list,
                    selection_list& chooser, design_temperature_form& temperature_form, sizing_window& sizing_form,
                    std::function<void()> calculate, QWidget* parent = nullptr);

    // Layout, the example project, the panel text and the grid: at every showing.
    void start_afresh();
    // A mouse press on cell (column, row) of the grid; -1, -1 outside the cells.
    void press_cell(Qt::MouseButton button, int column, int row);
    void calculate_from_grid();
    void save_data();
    void load_data();
    // Reads the grid, shows the sizing window and, when a section pair was
    // taken from it, shows the new sections in rows 4 and 5.
    void open_sizing();
    void leave();
    // "&Uscita", Esc and the close box: with unsaved edits, asks whether to save first.
    void reject() override;

    void set_row(int row, std::string_view label, int width, int decimals, double number);
    void fill_grid();
    void show_mode_rows();
    // What was typed or chosen since the opening, the last save or the last load.
    bool has_unsaved_edits() const { return unsaved_; }
    void read_row(int row, double& variable);
    void read_grid();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void lay_out();
    bool key_pressed(int key, Qt::KeyboardModifiers modifiers);
    void show_text(int row, const QString& text);
    void show_fuel();
    void choose(chooser_mode mode);
    void choose_section(word& code, byte shape, chooser_mode round_mode, chooser_mode rectangular_mode);
    void show_section_rows();
    void show_heat_row();
    void propose_supply_pressure();
    void toggle_co2_given();
    void toggle_mass_flow_given();
    void choose_in_row(int column, int row);
    void commit_open_editor();
    // The number in a row's value cell; text that is not a number selects the
    // cell and throws a message naming the row and the text.
    double typed_value(int row);
    // Runs an action and notes whether it changed the project or a value shown.
    void noting_changes(const std::function<void()>& action);
    bool save();
    // False when the user chose to stay (or a save asked for did not happen).
    bool may_drop_edits();

    QTableWidget* project_grid_;
    QPlainTextEdit* info_panel_;
    QPushButton* calculate_button_; // "&Calcola"
    QPushButton* save_button_;      // "&Salva i dati"
    QPushButton* load_button_;      // "&Leggi i dati"
    QPushButton* sizing_button_;    // "&Dimensiona"
    QPushButton* exit_button_;      // "&Uscita"
    file_question open_question_;
    file_question save_question_;

    project_variables& project_;
    list_state& list_;
    selection_list& chooser_;
    design_temperature_form& temperature_form_;
    sizing_window& sizing_form_;
    std::function<void()> calculate_;
    // The buttons stacked under the panel, top to bottom.
    std::vector<QPushButton*> stacked_buttons_;
    bool unsaved_ = false;
    bool refused_ = false; // a cell was refused while handling the last mouse press
};
