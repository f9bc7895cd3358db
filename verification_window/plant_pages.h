// The field pages of the EN 13384-1 window: project sheet, appliance at
// nominal and lowest load, site, fuel, air supply, connecting pipe and
// chimney. Each field shows its unit, a tooltip and a help text (F1); each
// change goes to the window as an edit of the whole plant.
#pragma once

#include "archives/archive_tables.h"
#include "en13384/verification.h"
#include "verification_window/field_text.h"

#include <QTabWidget>

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class segment_table;

class plant_pages : public QTabWidget {
    Q_OBJECT
public:
    plant_pages(plant_editor editor, const archive_tables& archives, QWidget* parent);

    // Shows the plant in every field; a field that already shows its figure
    // keeps its text, and with keep_refused so does a field holding refused text.
    void show_plant(const en13384::plant& p, bool keep_refused);

    // The hint beside "Funzionamento a umido" when a dry plant's flue gas at
    // nominal load comes within 10 K of its dew point; none without a verification.
    void show_dew_point(const en13384::verification* v, bool wet);

    // The width that shows every tab and every page without scrolling sideways,
    // once the pages were laid out.
    int full_width() const;

private:
    using plant = en13384::plant;
    struct number_binding {
        QLineEdit* field = nullptr;
        QString label;
        bool optional = false;
        std::function<std::optional<double>(const plant&)> get;
        std::function<void(plant&, std::optional<double>)> set;
    };
    struct text_binding {
        QLineEdit* field = nullptr;
        QString label;
        std::string en13384::project_sheet::*member = nullptr;
    };
    struct designation_binding {
        QLineEdit* field = nullptr;
        QString label;
        std::string en13384::designation_texts::*member = nullptr;
    };
    struct flag_binding {
        QCheckBox* box = nullptr;
        bool en13384::site_data::*member = nullptr;
    };

    QWidget* project_page();
    QWidget* appliance_page();
    QWidget* site_page();
    QWidget* fuel_page();
    QWidget* air_supply_page();
    QWidget* section_page(segment_table* table, const char* designation_name, const QString& designation_label,
                          std::string en13384::designation_texts::*designation,
                          const std::function<void(QFormLayout*)>& more_rows = {});
    void add_pressure_override(QFormLayout* form);
    static QString pressure_override_blank(const plant& p);
    void add_load_fields(QGridLayout* grid);
    QLineEdit* bind_number(number_binding binding, const QString& help, const char* name);

    QLineEdit* add_number(QFormLayout* form, number_binding binding, const QString& unit, const QString& help,
                          const char* name);
    void add_text(QFormLayout* form, const char* name, const QString& label, std::string en13384::project_sheet::*member);
    void add_flag(QFormLayout* form, const char* name, const QString& label, const QString& help,
                  bool en13384::site_data::*member);

    void edit_number(const number_binding& b, const QString& text);
    void leave_number(const number_binding& b);
    void edit_text(const text_binding& b, const QString& text);
    void edit_designation(const designation_binding& b, const QString& text);
    void choose_fuel(int index);
    void choose_pressure(int index);
    void choose_supply(int index);
    void choose_locality();
    // The refusal of a figure the plant cannot hold, empty when the edit is taken.
    QString edit(const QString& what, const QString& field, const std::function<void(plant&)>& change);
    void edit_marked(QLineEdit& field, const QString& label, const std::function<void(plant&)>& change);

    plant_editor editor_;
    const archive_tables& archives_;
    std::vector<number_binding> numbers_;
    std::vector<text_binding> texts_;
    std::vector<flag_binding> flags_;
    std::vector<designation_binding> designations_;
    std::map<std::string, std::vector<QWidget*>> load_rows_; // a load quantity's fields and label
    std::vector<number_binding> coefficients_; // enabled for user coefficients only
    QPlainTextEdit* notes_field_ = nullptr;
    QLineEdit* locality_field_ = nullptr;
    QLabel* wet_hint_ = nullptr;
    QLabel* pressure_override_hint_ = nullptr;    // what an empty P_Zexcess stands for
    std::vector<QWidget*> pressure_override_row_; // its field, label and hint
    QComboBox* fuel_choice_ = nullptr;
    QComboBox* pressure_choice_ = nullptr;
    QComboBox* supply_choice_ = nullptr;
    QLineEdit* fixed_supply_field_ = nullptr;
    segment_table* supply_table_ = nullptr;
    segment_table* connector_table_ = nullptr;
    segment_table* chimney_table_ = nullptr;
    bool showing_ = false; // a refresh in progress, not an edit
};

// The label of an appliance's figure by its key in the project file, empty for none.
QString load_field_label(std::string_view key);
// And its unit as the field shows it.
QString load_field_unit(std::string_view key);
