// Form tests reach a control by its object name, as a user finds it by its
// role: no test touches a form's members.
#pragma once

#include <QObject>
#include <QString>
#include <QWidget>

#include <stdexcept>
#include <string>

// The one control of type W named name in form's own window (not in a form
// it owns). Throws, failing the test with the name, when there is none, more
// than one or one of another type.
template <class W>
W* child(const QWidget* form, const char* name)
{
    QList<QWidget*> found = form->findChildren<QWidget*>(QString::fromLatin1(name));
    found.removeIf([form](const QWidget* w) { return w->window() != form; });
    const std::string where = '"' + std::string(name) + "\" in " + form->metaObject()->className();
    if (found.size() != 1)
        throw std::logic_error(std::to_string(found.size()) + " controls named " + where);
    W* control = qobject_cast<W*>(found.front());
    if (control == nullptr)
        throw std::logic_error("control " + where + " is a " + found.front()->metaObject()->className() +
                               ", not a " + W::staticMetaObject.className());
    return control;
}

template <class W>
W* child(const QWidget& form, const char* name)
{
    return child<W>(&form, name);
}
