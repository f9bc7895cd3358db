// The report viewer: the one text output window. Shows the styled lines that
// the calculation report or the discontinuity summary put into the program's
// report document, prints them and saves them as RTF.
#pragma once

#include "calc/report.h"
#include "platform/seams.h"

#include <QDialog>

class QPushButton;
class QTextEdit;

// The viewer's caption as designed, which the calculation report keeps.
inline const QString REPORT_CAPTION = QStringLiteral("About");

class Tvedotesto : public QDialog {
    Q_OBJECT
public:
    explicit Tvedotesto(report_document& text, QWidget* parent = nullptr);

    QTextEdit* RichEdit1;
    QPushButton* OKButton; // "&OK"
    QPushButton* BitBtn1;  // "S&tampa"
    QPushButton* BitBtn2;  // "&Salva"
    file_question SaveDialog1;

    // Layout over the screen; the text is not touched.
    void inizia();
    void vai_stampa();
    void salvaconnome();
    // Print on the default printer, or save as RTF under a name asked for: the
    // shown text, or another report (the sizing table) the same way.
    void stampa(const report_document& text);
    void salva(const report_document& text);

protected:
    void showEvent(QShowEvent* e) override;

private:
    report_document& text_;
};
