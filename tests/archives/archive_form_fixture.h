// Opens the archive forms from the main menu with scripted seams: a 1024 x 768
// screen, captured message boxes, and a modal showing that runs what the user
// does while the form is open, then closes it with the close box if it is
// still open.
#pragma once

#include "app/forms.h"
#include "app/main_menu.h"
#include "app/program_state.h"

#include "form_child.h"
#include "seam_script.h"
#include "temp_folder.h"

#include <QDialog>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class archive_form_test : public testing::Test {
protected:
    void SetUp() override
    {
        script->screen_size = [] { return QSize(1024, 768); };
        script->message_box = [this](const QString&, const QString& text) { messages.push_back(text); };
        script->show_modal = [this](QDialog& form) {
            form.setResult(0);
            form.show();
            if (while_shown)
                while_shown(form);
            if (form.isVisible())
                form.close();
            results.push_back(form.result());
            return form.result();
        };
    }

    // Clicks the main-menu button named button with the archives' folder as the current directory.
    void click(const char* button)
    {
        current_directory here(folder.path());
        child<QPushButton>(*menu, button)->click();
    }

    seam_script script;
    temp_folder folder;
    std::vector<QString> messages;
    std::vector<int> results;
    std::function<void(QDialog&)> while_shown;
    std::unique_ptr<program_state> state = std::make_unique<program_state>();
    form_set forms;
    std::unique_ptr<main_menu> menu = create_forms(*state, forms);
};

using strings = std::vector<std::string>;

// Texts of one grid row, column 0 first.
inline strings row_texts(const QTableWidget& grid, int row)
{
    strings texts;
    for (int c = 0; c < grid.columnCount(); ++c)
        texts.push_back(grid.item(row, c)->text().toStdString());
    return texts;
}

inline strings headings(const QTableWidget& grid)
{
    strings texts;
    for (int c = 0; c < grid.columnCount(); ++c)
        texts.push_back(grid.horizontalHeaderItem(c)->text().toStdString());
    return texts;
}

inline std::vector<int> column_widths(const QTableWidget& grid)
{
    std::vector<int> widths;
    for (int c = 0; c < grid.columnCount(); ++c)
        widths.push_back(grid.columnWidth(c));
    return widths;
}

// The layout both archive forms share on the 1024 x 768 screen: the form over
// the whole screen, the grid at 1,1 with 99% x 85% of it, "OK" 10 pixels below.
inline void expect_grid_form_layout(const QDialog& form, const QTableWidget& grid, const QPushButton& ok)
{
    EXPECT_EQ(form.pos(), QPoint(0, 0));
    EXPECT_EQ(form.size(), QSize(1024, 768));
    EXPECT_EQ(grid.geometry(), QRect(1, 1, 1013, 652));
    EXPECT_EQ(ok.pos(), QPoint(460, 662));
    EXPECT_EQ(ok.text(), QStringLiteral("OK"));
}
