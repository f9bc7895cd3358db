// The window "Verifica UNI EN 13384-1": the plant's pages beside the live
// verdicts and profile charts, a file menu for the project (JSON) and its
// report, undo and redo of every edit, and the sizing over the flue archive. Each valid edit is
// verified at once on the GUI thread: a verification takes tens of µs
// (bench/verification_window_bench.cpp).
#pragma once

#include "archives/archive_tables.h"
#include "charts/profile_charts.h"
#include "en13384/plant.h"
#include "en13384/report.h"
#include "platform/seams.h"
#include "verification_window/plant_commands.h"

#include <QMainWindow>

#include <filesystem>
#include <functional>
#include <span>
#include <map>

class QAction;
class QKeyEvent;
class QMenu;
class QUndoStack;
class plant_pages;
class profile_pane;
class verdict_pane;

// The report's outputs that belong to the program: the printer and the PDF
// file, each with the profile charts after the text. print asks for the
// printer and gives its name, empty when the user cancels.
using profile_chart_list = std::span<const profile_chart>;
struct report_outputs {
    std::function<QString(const en13384::verification_report& report, profile_chart_list charts, QWidget* parent)> print;
    std::function<void(const en13384::verification_report& report, profile_chart_list charts,
                       const std::filesystem::path& file)>
        write_pdf;
};

class verification_window : public QMainWindow {
    Q_OBJECT
public:
    verification_window(const archive_tables& archives, report_outputs outputs, QWidget* parent = nullptr);
    ~verification_window() override;

    const en13384::plant& current_plant() const { return plant_; }
    QUndoStack& undo_stack() const { return *undo_stack_; }

    void new_project();
    void open_project();
    void open_file(const QString& file);
    bool save_project();
    bool save_project_as();
    void print_report();
    void export_rtf();
    void export_pdf();
    void size_sections();
    void suggest_changes();

protected:
    void closeEvent(QCloseEvent* e) override;
    // Ctrl+Z, Ctrl+Y and Ctrl+Shift+Z in a field go to the window's undo stack.
    bool eventFilter(QObject* watched, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void build_menus();
    QString change(const QString& what, const QString& field, en13384::plant after);
    void refuse(const QString& field, const QString& message);
    void withdraw(const QString& field);
    void put(const en13384::plant& p);
    void start_document(const en13384::plant& p, const std::filesystem::path& file);
    void recalculate();
    void show_title();
    bool may_discard();
    void discard_changes();
    bool save_to(const std::filesystem::path& file);
    en13384::verification_report report() const;
    void remember_recent(const QString& file);
    void fill_recent_menu();
    void show_help();
    bool is_undo_key(const QKeyEvent& key) const;
    // The file name a save or export proposes: the project's title, else none.
    QString proposed_name(const char* extension) const;

    const archive_tables& archives_;
    report_outputs outputs_;
    en13384::plant plant_;
    en13384::plant saved_; // as the file holds it, or the empty plant of a project never saved
    std::filesystem::path file_;
    QUndoStack* undo_stack_;
    plant_pages* pages_;
    verdict_pane* verdicts_;
    profile_pane* profiles_;
    QMenu* recent_menu_;
    QAction* undo_action_;
    QAction* redo_action_;
    std::map<QString, QString> refused_; // field → why its text is refused
    unsigned long visit_ = 0;            // a new one each time the focus moves
    bool pushing_ = false;               // a user edit going onto the stack
    bool placed_ = false;
};
