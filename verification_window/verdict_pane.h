// The verdicts of the EN 13384-1 window: for nominal and lowest load each
// check with both sides of its inequality and a mark in words and symbol
// (not by colour alone), then each class of the products' designations,
// then the warnings; or what stops the calculation.
// The whole verdict goes to a headline the window keeps in sight while its
// charts page hides the pane.
#pragma once

#include "en13384/verification.h"

#include <QWidget>

class QLabel;
class QListWidget;
class QTableWidget;

class verdict_pane : public QWidget {
    Q_OBJECT
public:
    verdict_pane(QLabel* headline, QWidget* parent);

    // The verdicts of a verification of plant p.
    void show_verdicts(const en13384::verification& v, const en13384::plant& p);
    // The calculation cannot run: why, naming the field or the input that stops it.
    void show_stop(const QString& why);

    // How much wider the checks' table must be to show every column whole.
    int missing_width() const;

private:
    QLabel* headline_;   // the whole verdict, or what stops the calculation
    QTableWidget* check_table_;
    QLabel* outdoor_label_; // T_uo of the temperature check
    QListWidget* warning_list_;
};
