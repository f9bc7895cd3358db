// Controls carry their role names (use_button, project_grid) as object names,
// so tests find them by the same name the form gives them.
#pragma once

#include <QString>
#include <QTableWidgetItem>
#include <QWidget>

#include <utility>

// The screen the forms were laid out for: they open at this size.
inline constexpr int DESIGN_WIDTH = 800, DESIGN_HEIGHT = 600;

// A table cell that shows text and can be selected, not edited.
inline QTableWidgetItem* read_only_cell(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

// new Control(args..., parent) named name.
template <class Control, class... Args>
Control* named_control(QWidget* parent, const char* name, Args&&... args)
{
    auto* control = new Control(std::forward<Args>(args)..., parent);
    control->setObjectName(QString::fromLatin1(name));
    return control;
}
