// The windowed program: Qt's own texts in Italian, then the forms, the main
// form first, and the message loop until the main form closes.
#include "app/forms.h"
#include "app/main_menu.h"
#include "app/program_state.h"
#include "app/qt_translations.h"

#include <QApplication>
#include <QLocale>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    // Qt's own dialogs then name file types and months in Italian; our figures never go through the locale.
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    load_qt_translations(application);
    program_state state;
    form_set forms;
    const auto menu = create_forms(state, forms);
    menu->show();
    return application.exec();
}
