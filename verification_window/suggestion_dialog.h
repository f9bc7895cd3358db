// "Cosa cambiare": for a plant that fails, the least change of each quantity
// that makes every check pass, with its margins; for one that passes, how far
// each can move. "Usa" closes with the chosen change, for the window to make
// it one undoable edit.
#pragma once

#include "en13384/suggestion.h"

#include <QDialog>

#include <optional>

class QLabel;
class QPushButton;
class QTableWidget;

class suggestion_dialog : public QDialog {
    Q_OBJECT
public:
    suggestion_dialog(const en13384::plant& p, const archive_tables& archives, QWidget* parent);

    // The chosen suggestion, null when none that can be applied is chosen.
    const en13384::suggestion* chosen() const;

private:
    void fill_table();

    const en13384::plant& plant_;
    en13384::suggestion_set set_;
    QLabel* summary_label_;
    QTableWidget* suggestion_table_;
    QPushButton* use_button_; // "&Usa"
};
