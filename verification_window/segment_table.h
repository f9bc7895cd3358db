// The segments of one section (air duct, connecting pipe or chimney) and the
// wall layers of the selected segment: rows added (Ins), removed (Canc) and
// moved (Ctrl+↑, Ctrl+↓) by keys and buttons, a segment's section taken from
// the flue archive, a ζ from the discontinuity archive and a layer's λ from
// the list of wall materials.
#pragma once

#include "archives/archive_tables.h"
#include "en13384/verification.h"
#include "verification_window/field_text.h"

#include <QWidget>

#include <functional>
#include <vector>

class QPushButton;
class QTableWidget;
class QTableWidgetItem;

class segment_table : public QWidget {
    Q_OBJECT
public:
    segment_table(en13384::section_kind section, plant_editor editor, const archive_tables& archives, QWidget* parent);

    // Shows the section.
    void show_section(const en13384::plant& p);

    // Wide enough for every column of the segments, as the grid first shows them.
    QSize sizeHint() const override;

private:
    enum class rows { segments, layers };
    QWidget* row_buttons(rows which, QTableWidget* grid);
    void add_row(rows which);
    void remove_row(rows which);
    void move_row(rows which, int step);
    void edit_segment_cell(QTableWidgetItem* item);
    void edit_layer_cell(QTableWidgetItem* item);
    void set_layer_kind(int row, int kind);
    void take_archive_section();
    void take_archive_zeta();
    void take_wall_material();
    // The detail and the wall of the chosen segment (none: null).
    void show_chosen(const en13384::segment* s);
    // Edits the section of the shown plant, then selects the segment and layer given:
    // the refusal of a figure the plant cannot hold, empty when the edit is taken.
    QString edit(const QString& what, const QString& field,
                 const std::function<void(std::vector<en13384::segment>&)>& change, int segment_row, int layer_row);
    // Puts the focus on a new row's first figure, ready for typing.
    void focus_cell(QTableWidget* grid, int row, int column);
    const std::vector<en13384::segment>* shown_section() const;
    QString cell_key(const QTableWidget* grid, int row, int column) const;
    // A refused cell shows again what the plant holds, and the user is told.
    void restore_cell(QTableWidgetItem* item, const QString& refusal, const QString& previous);

    en13384::section_kind section_;
    QString prefix_; // of the controls' names
    plant_editor editor_;
    const archive_tables& archives_;
    QTableWidget* segment_grid_;
    QTableWidget* detail_grid_; // the chosen segment's other columns
    QTableWidget* layer_grid_;
    QPushButton* archive_section_button_; // "Sezione dall'&archivio…"
    QPushButton* archive_zeta_button_;    // "ζ dall'arc&hivio…"
    QPushButton* material_button_;        // "λ da &un materiale…"
    bool showing_ = false;
};
