// Controls carry their role names (use_button, project_grid) as object names,
// so tests find them by the same name the form gives them.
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
