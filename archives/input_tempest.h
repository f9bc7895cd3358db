// The climate table: the localities of the climate archive with their
// altitude and winter design temperature, read only. The archive is kept
// outside the program, in temp_invernali.txt.
#pragma once

#include <QDialog>

class QPushButton;
class QShowEvent;
class QTableWidget;
struct archive_tables;

class Tinputtest : public QDialog {
    Q_OBJECT
public:
    explicit Tinputtest(const archive_tables& archives, QWidget* parent = nullptr);

    QTableWidget* StringGrid1;
    QPushButton* OKButton;

    // Fills the grid from the climate archive at every showing.
    void inizia();

protected:
    void showEvent(QShowEvent* e) override;

private:
    const archive_tables& archives_;
};
