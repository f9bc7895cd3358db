// Qt's own texts in Italian: the standard buttons (Sì, No, Annulla), file
// and print dialogs, context menus. The program's own texts are Italian already.
#pragma once

class QCoreApplication;

// Installs the "qtbase" Italian catalogue from Qt's translations folder on the
// application, whatever the system language; false when it cannot be read
// (Qt's texts then stay in English).
bool load_qt_translations(QCoreApplication& application);
