/*
 * A dialog that shows the program's report document as read-only rich text, with buttons to close
 * it, print it and save it as RTF. The text is rendered and the controls are placed over the
 * screen from showEvent, so a report written after construction still appears. The print and save
 * buttons go through print_shown and save_shown under guarded. These call print_document and
 * save_document, which also accept any other report.
 */
#include "app/report_viewer.h"

#include "method_base/report_output.h"
#include "method_base/report_rtf.h"
#include "platform/controls.h"
#include "platform/file_io.h"
#include "platform/guard.h"

#include <QPushButton>
#include <QTextEdit>


namespace {

constexpr int BUTTON_GAP = 10;

// The name a report is saved under, or empty when nothing is to be saved.
QString rtf_file_name(QString chosen)
{
    // Two characters or fewer count as nothing to save. The extension test is case-sensitive:
    // "rel" becomes "rel.rtf", "rel.RTF" stays as it is, and "rel.Rtf" becomes "rel.Rtf.rtf".
    if (chosen.size() <= 2)
        return {};
    if (!chosen.endsWith(QStringLiteral(".rtf")) && !chosen.endsWith(QStringLiteral(".RTF")))
        chosen += QStringLiteral(".rtf");
    return chosen;
}

} // namespace

report_viewer::report_viewer(report_document& text, QWidget* parent) : QDialog(parent), text_(text)
{
    setObjectName(QStringLiteral("report_viewer"));
    setWindowTitle(REPORT_CAPTION);

    report_text_ = named_control<QTextEdit>(this, "report_text");
    report_text_->setReadOnly(true);
    // Without wrapping, each report line stays one row and the fixed-pitch columns stay aligned.
    report_text_->setLineWrapMode(QTextEdit::NoWrap);
    report_text_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    report_text_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    report_text_->setFont(QFont(REPORT_FONT));

    ok_button_ = named_control<QPushButton>(this, "ok_button", QStringLiteral("&OK"));
    ok_button_->setDefault(true);
    print_button_ = named_control<QPushButton>(this, "print_button", QStringLiteral("S&tampa"));
    save_button_ = named_control<QPushButton>(this, "save_button", QStringLiteral("&Salva"));
    save_question_.parent = this;
    save_question_.filter = QStringLiteral("Documenti RTF (*.rtf)");

    connect(ok_button_, &QPushButton::clicked, this, &QDialog::accept);
    connect(print_button_, &QPushButton::clicked, this, [this] { guarded([this] { print_shown(); }); });
    connect(save_button_, &QPushButton::clicked, this, [this] { guarded([this] { save_shown(); }); });

    resize(DESIGN_WIDTH, DESIGN_HEIGHT);
}

void report_viewer::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    on_opening(*e, [this] {
        render_report(text_, *report_text_->document());
        lay_out();
    });
}

void report_viewer::lay_out()
{
    cover_screen(*this);
    const int w = width();
    const int h = height();
    // The text takes about 85% of the height and the buttons form one row a gap below it. For a
    // 1000 by 800 window: text 680 high, buttons at y 690, each about 300 by 60, at x 10, 320 and
    // 630.
    report_text_->setGeometry(0, 0, w, trunc_of(0.85, h));
    const int top = report_text_->y() + report_text_->height() + BUTTON_GAP;
    int left = BUTTON_GAP;
    for (QPushButton* button : {ok_button_, print_button_, save_button_}) {
        button->setGeometry(left, top, trunc_of(0.3, w), trunc_of(0.075, h));
        left += button->width() + BUTTON_GAP;
    }
}

void report_viewer::print_shown()
{
    print_document(text_);
}

void report_viewer::print_document(const report_document& text)
{
    print_report_on_default_printer(text);
}

void report_viewer::save_shown()
{
    save_document(text_);
}

void report_viewer::save_document(const report_document& text)
{
    // A name the question turns into empty (see rtf_file_name) means no file is written.
    const QString file = rtf_file_name(seams().save_file_name(save_question_));
    if (file.isEmpty())
        return;
    write_file_atomic(std::filesystem::path(file.toStdString()), report_rtf(text));
}
