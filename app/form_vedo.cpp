/*
 * Shows a report document in a read-only, non-wrapping text editor with OK, print and save
 * buttons. When the dialog is shown, on_opening is handed a step that renders the text into the
 * editor and then has inizia lay the controls over the screen. Printing and saving take any
 * report_document, so the dialog can print or save a document other than the one it shows. The
 * print and save handlers run inside guarded.
 */
#include "app/form_vedo.h"

#include "app/report_output.h"
#include "calc/report_rtf.h"
#include "platform/controls.h"
#include "platform/file_io.h"
#include "platform/guard.h"
#include "platform/printing.h"

#include <QPrinter>
#include <QPushButton>
#include <QTextEdit>


namespace {

constexpr int DESIGN_WIDTH = 800;
constexpr int DESIGN_HEIGHT = 600;
constexpr int BUTTON_GAP = 10;

// The name a report is saved under, or empty when nothing is to be saved.
QString rtf_file_name(QString chosen)
{
    // Two characters or fewer, including the empty name of a cancelled question, mean nothing is
    // saved. Otherwise ".rtf" is added unless the name already ends in ".rtf" or ".RTF":
    // "relazione" becomes "relazione.rtf", while "x.Rtf" becomes "x.Rtf.rtf".
    if (chosen.size() <= 2)
        return {};
    if (!chosen.endsWith(QStringLiteral(".rtf")) && !chosen.endsWith(QStringLiteral(".RTF")))
        chosen += QStringLiteral(".rtf");
    return chosen;
}

} // namespace

Tvedotesto::Tvedotesto(report_document& text, QWidget* parent) : QDialog(parent), text_(text)
{
    setObjectName(QStringLiteral("vedotesto"));
    setWindowTitle(REPORT_CAPTION);

    RichEdit1 = named_control<QTextEdit>(this, "RichEdit1");
    RichEdit1->setReadOnly(true);
    RichEdit1->setLineWrapMode(QTextEdit::NoWrap);
    RichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEdit1->setFont(QFont(REPORT_FONT));

    OKButton = named_control<QPushButton>(this, "OKButton", QStringLiteral("&OK"));
    OKButton->setDefault(true);
    BitBtn1 = named_control<QPushButton>(this, "BitBtn1", QStringLiteral("S&tampa"));
    BitBtn2 = named_control<QPushButton>(this, "BitBtn2", QStringLiteral("&Salva"));
    SaveDialog1.parent = this;
    SaveDialog1.filter = QStringLiteral("Documenti RTF (*.rtf)");

    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { guarded([this] { vai_stampa(); }); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { guarded([this] { salvaconnome(); }); });

    resize(DESIGN_WIDTH, DESIGN_HEIGHT);
}

void Tvedotesto::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    on_opening(*e, [this] {
        // The report is rendered before the layout, and the layout leaves the text alone.
        render_report(text_, *RichEdit1->document());
        inizia();
    });
}

void Tvedotesto::inizia()
{
    cover_screen(*this);
    const int w = width();
    const int h = height();
    // The editor takes the top 0.85 of the height. The buttons sit one gap below it, left to right
    // with a gap between them, each 0.3 of the width and 0.075 of the height.
    RichEdit1->setGeometry(0, 0, w, trunc_of(0.85, h));
    const int top = RichEdit1->y() + RichEdit1->height() + BUTTON_GAP;
    int left = BUTTON_GAP;
    for (QPushButton* button : {OKButton, BitBtn1, BitBtn2}) {
        button->setGeometry(left, top, trunc_of(0.3, w), trunc_of(0.075, h));
        left += button->width() + BUTTON_GAP;
    }
}

void Tvedotesto::vai_stampa()
{
    stampa(text_);
}

void Tvedotesto::stampa(const report_document& text)
{
    const std::unique_ptr<QPrinter> printer = default_printer_for(QStringLiteral("testo"));
    printer->setDocName(QString());
    print_report(text, *printer);
    check_printed(*printer);
}

void Tvedotesto::salvaconnome()
{
    salva(text_);
}

void Tvedotesto::salva(const report_document& text)
{
    const QString file = rtf_file_name(seams().save_file_name(SaveDialog1));
    // An empty name ends here and no file is written.
    if (file.isEmpty())
        return;
    write_file_atomic(std::filesystem::path(file.toStdString()), report_rtf(text));
}
