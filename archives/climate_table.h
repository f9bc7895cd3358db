// The climate table: the localities of the climate archive with their
// altitude and winter design temperature, read only. The archive is kept
// outside the program, in temp_invernali.txt.
// Form `Tinputtest` of the old program.
#pragma once

#include <QDialog>

class QPushButton;
class QShowEvent;
class QTableWidget;
struct archive_tables;

class climate_table : public QDialog {
    Q_OBJECT
public:
    explicit climate_table(const archive_tables& archives, QWidget* parent = nullptr);

    // Fills the grid from the climate archive at every showing.
    void start_afresh();

protected:
    void showEvent(QShowEvent* e) override;

private:
    QTableWidget* climate_grid_;
    QPushButton* ok_button_;

    const archive_tables& archives_;
};
