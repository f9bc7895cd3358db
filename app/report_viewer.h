// The report viewer: the one text output window. Shows the styled lines that
// the calculation report or the discontinuity summary put into the program's
// report document, prints them and saves them as RTF.
// Form `Tvedotesto` of the old program.
#pragma once

#include "method_base/report_document.h"
#include "platform/seams.h"

#include <QDialog>

class QPushButton;
class QTextEdit;

// The viewer's caption as designed, which the calculation report keeps.
inline const QString REPORT_CAPTION = QStringLiteral("About");

class report_viewer : public QDialog {
    Q_OBJECT
public:
    explicit report_viewer(report_document& text, QWidget* parent = nullptr);

    // Layout over the screen; the text is not touched.
    void lay_out();
    void print_shown();
    void save_shown();
    // Print on the default printer, or save as RTF under a name asked for: the
    // shown text, or another report (the sizing table) the same way.
    void print_document(const report_document& text);
    void save_document(const report_document& text);

protected:
    void showEvent(QShowEvent* e) override;

private:
    QTextEdit* report_text_;
    QPushButton* ok_button_;    // "&OK"
    QPushButton* print_button_; // "S&tampa"
    QPushButton* save_button_;  // "&Salva"
    file_question save_question_;

    report_document& text_;
};
