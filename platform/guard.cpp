/*
 * Runs event-handler bodies so that any exception ends in a message box shown through show_error.
 * A form's start-up runs only on show events that the program itself caused.
 */
#include "platform/guard.h"

#include "platform/seams.h"
#include "platform/titled_error.h"

#include <QShowEvent>

#include <exception>
#include <new>

void guarded(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const titled_error& e) {
        show_error(QString::fromUtf8(e.what()),
                   e.title().empty() ? MESSAGE_TITLE : QString::fromUtf8(e.title().c_str()));
    } catch (const std::bad_alloc&) {
        show_error(QStringLiteral("Memoria insufficiente per completare l'operazione."));
    } catch (const std::exception& e) {
        show_error(QString::fromUtf8(e.what()));
    } catch (...) {
        show_error(QStringLiteral("Errore imprevisto: operazione interrotta."));
    }
}

void on_opening(const QShowEvent& e, const std::function<void()>& start_afresh)
{
    if (!e.spontaneous())
        guarded(start_afresh);
}
