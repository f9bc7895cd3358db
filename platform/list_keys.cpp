/*
 * Installs an event filter on a list. The filter turns Return or Enter on the current row into the
 * click callback and consumes the key.
 */
#include "platform/list_keys.h"

#include <QKeyEvent>
#include <QListWidget>

namespace {

class enter_filter : public QObject {
public:
    // The list becomes the filter's parent, so Qt deletes the filter together with the list and
    // the stored reference cannot outlive it.
    enter_filter(QListWidget& list, std::function<void(int)> click)
        : QObject(&list), list_(list), click_(std::move(click))
    {
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != &list_ || event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key != Qt::Key_Return && key != Qt::Key_Enter) || list_.currentRow() < 0)
            return false;
        click_(list_.currentRow());
        return true;
    }

private:
    QListWidget& list_;
    std::function<void(int)> click_;
};

} // namespace

void enter_acts_as_click(QListWidget& list, std::function<void(int row)> click)
{
    list.installEventFilter(new enter_filter(list, std::move(click)));
}
