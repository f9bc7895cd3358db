/*
 * Looks up the default printer through the seams, so a test can script its name. A missing or
 * unknown printer, or a printer left in error state after a job, becomes a titled_error message.
 */
#include "platform/printing.h"

#include "platform/seams.h"
#include "platform/titled_error.h"

#include <QPrinter>
#include <QPrinterInfo>

std::unique_ptr<QPrinter> default_printer_for(const QString& thing)
{
    const QString name = seams().default_printer();
    if (name.isEmpty())
        throw titled_error(QStringLiteral("Nessuna stampante predefinita: impossibile stampare il %1.").arg(thing).toStdString());
    // A name that the seam reports but Qt cannot find gives a null QPrinterInfo.
    const QPrinterInfo installed = QPrinterInfo::printerInfo(name);
    if (installed.isNull())
        throw titled_error(
            QStringLiteral("La stampante \"%1\" non è disponibile: %2 non stampato.").arg(name, thing).toStdString());
    return std::make_unique<QPrinter>(installed, QPrinter::HighResolution);
}

void check_printed(const QPrinter& printer)
{
    if (printer.printerState() == QPrinter::Error)
        throw titled_error(
            QStringLiteral("Stampa non riuscita sulla stampante \"%1\".").arg(printer.printerName()).toStdString());
}
