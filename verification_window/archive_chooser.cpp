/*
 * Builds a modal dialog that lists archive rows by their text and narrows the list as the search
 * field changes. Each row carries its archive number under Qt::UserRole. The constructor sends
 * search text changes to narrow, and filters the field's key presses so that navigation keys reach
 * the list. It also connects Enter, activation and the OK button to accept. After acceptance,
 * chosen reads the number of the highlighted visible row and all_chosen reads the ticked rows;
 * choose_row and choose_rows wrap that whole sequence around the seams' show_modal.
 */
#include "verification_window/archive_chooser.h"

#include "platform/controls.h"
#include "platform/seams.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// What a window manager's title bar takes beside the title: icon and buttons.
constexpr int TITLE_BAR_ROOM = 160;

} // namespace

archive_chooser::archive_chooser(const QString& title_text, const std::vector<archive_row>& rows, QWidget* parent,
                                 bool several)
    : QDialog(parent), several_(several)
{
    setObjectName(QStringLiteral("archive_chooser"));
    setWindowTitle(title_text);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("&Cerca:"), this));
    search_field_ = named_control<QLineEdit>(this, "search_field");
    search_field_->setToolTip(QStringLiteral("Scrivere parte del nome: l'elenco mostra solo le righe che la contengono"));
    // The label was the first widget added, so itemAt(0) is that label; as the buddy, its "&C"
    // mnemonic moves focus to the search field.
    qobject_cast<QLabel*>(layout->itemAt(0)->widget())->setBuddy(search_field_);
    layout->addWidget(search_field_);
    row_list_ = named_control<QListWidget>(this, "row_list");
    for (const auto& [number, text] : rows) {
        auto* item = new QListWidgetItem(text, row_list_);
        item->setData(Qt::UserRole, number);
        if (several) {
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
    }
    // Starting on row 0 lets Enter take the first row with no arrow pressed; with no rows there is
    // no current item and chosen gives 0.
    row_list_->setCurrentRow(0);
    // Every line and the title whole.
    const int title = fontMetrics().horizontalAdvance(title_text) + TITLE_BAR_ROOM;
    // The list is wide enough for its longest row plus a scroll bar and both frame sides, and
    // never narrower than the title plus the title bar's room, so the window title is not cut.
    row_list_->setMinimumWidth(std::max(title, row_list_->sizeHintForColumn(0) +
                                                   style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
                                                   2 * row_list_->frameWidth()));
    layout->addWidget(row_list_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);

    connect(search_field_, &QLineEdit::textChanged, this, &archive_chooser::narrow);
    // The arrow keys typed in the search field move along the rows shown, and Enter takes the highlighted one.
    search_field_->installEventFilter(this);
    connect(search_field_, &QLineEdit::returnPressed, this, &QDialog::accept);
    connect(row_list_, &QListWidget::itemActivated, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

bool archive_chooser::eventFilter(QObject* watched, QEvent* e)
{
    // Only key presses in the search field are handled here; every other event gets the dialog's
    // own filtering.
    if (watched != search_field_ || e->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, e);
    switch (static_cast<QKeyEvent*>(e)->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        // Forwarding the event itself lets the list move its current row by its own rules, which
        // skip hidden rows; returning true keeps the key away from the line edit.
        QApplication::sendEvent(row_list_, e);
        moved_ = true;
        return true;
    case Qt::Key_Space:
        // Space ticks only in the several mode, with a current row, and only after the arrows
        // moved or while nothing is typed; otherwise false lets the space go into the search text,
        // as in "caldaia a".
        if (!several_ || !(moved_ || search_field_->text().isEmpty()) || row_list_->currentItem() == nullptr)
            return false;
        row_list_->currentItem()->setCheckState(row_list_->currentItem()->checkState() == Qt::Checked ? Qt::Unchecked
                                                                                                      : Qt::Checked);
        return true;
    default:
        return false;
    }
}

void archive_chooser::narrow(const QString& typed)
{
    // A new letter resets moved_, so Space types again until an arrow is pressed.
    moved_ = false;
    QListWidgetItem* first = nullptr;
    for (int i = 0; i < row_list_->count(); ++i) {
        QListWidgetItem* item = row_list_->item(i);
        // A row matches on a case-insensitive substring of the trimmed search; an empty or blank
        // search shows every row.
        const bool shown = item->text().contains(typed.trimmed(), Qt::CaseInsensitive);
        item->setHidden(!shown);
        if (shown && first == nullptr)
            first = item;
    }
    // The first shown row becomes current; when nothing matches, the current item is null and
    // chosen gives 0.
    row_list_->setCurrentItem(first);
}

int archive_chooser::chosen() const
{
    const QListWidgetItem* item = row_list_->currentItem();
    // A current row hidden by the search counts as none.
    return item == nullptr || item->isHidden() ? 0 : item->data(Qt::UserRole).toInt();
}

std::vector<int> archive_chooser::all_chosen() const
{
    std::vector<int> ticked;
    for (int i = 0; i < row_list_->count(); ++i)
        if (row_list_->item(i)->checkState() == Qt::Checked)
            ticked.push_back(row_list_->item(i)->data(Qt::UserRole).toInt());
    // With nothing ticked, the highlighted row stands in, so Enter on a single row still takes it.
    if (ticked.empty() && chosen() != 0)
        ticked.push_back(chosen());
    return ticked;
}

std::vector<int> choose_rows(const QString& title, const std::vector<archive_row>& rows, QWidget* parent)
{
    archive_chooser chooser(title, rows, parent, true);
    chooser.setToolTip(QStringLiteral("Spazio spunta la riga evidenziata; Invio aggiunge le righe spuntate, o quella evidenziata."));
    return seams().show_modal(chooser) == QDialog::Accepted ? chooser.all_chosen() : std::vector<int>();
}

int choose_row(const QString& title, const std::vector<archive_row>& rows, QWidget* parent)
{
    archive_chooser chooser(title, rows, parent);
    return seams().show_modal(chooser) == QDialog::Accepted ? chooser.chosen() : 0;
}
