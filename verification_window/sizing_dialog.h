// "Dimensiona": every row of the flue archive as the chimney, and optionally
// as the connecting pipe too, each pair verified at both loads; the passing
// pairs smallest first with their margins, or the closest with what fails.
// "Usa" closes with the chosen pair.
#pragma once

#include "archives/archive_tables.h"
#include "en13384/sizing.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class QTableWidget;

class sizing_dialog : public QDialog {
    Q_OBJECT
public:
    sizing_dialog(const en13384::plant& p, const archive_tables& archives, QWidget* parent);

    void search();
    // The chosen pair, null when none is chosen.
    const en13384::sizing_candidate* chosen() const;
    // Keeps the dialog's size for the next time.
    void done(int result) override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    QSize opening_size() const;
    void fill_table();
    QString row_name(int row) const;

    const en13384::plant& plant_;
    const archive_tables& archives_;
    en13384::sizing_result result_;
    QCheckBox* every_connector_box_; // "Prova ogni riga anche come canale da fumo"
    QLabel* summary_label_;
    QTableWidget* candidate_table_;
    QPushButton* use_button_;        // "&Usa"
    bool placed_ = false;
};
