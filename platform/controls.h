// Controls carry their form-description names as object names, so tests and
// the forms find them by the same name.
#pragma once

#include <QString>
#include <QWidget>

#include <utility>

// new Control(args..., parent) named name.
template <class Control, class... Args>
Control* named_control(QWidget* parent, const char* name, Args&&... args)
{
    auto* control = new Control(std::forward<Args>(args)..., parent);
    control->setObjectName(QString::fromLatin1(name));
    return control;
}
