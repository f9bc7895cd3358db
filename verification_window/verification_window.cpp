/*
 * The EN 13384-1 main window: the plant's pages on the left, and on the right a headline over the
 * verdict and chart tabs, with the sizing and suggestion buttons. Every edit from the pages,
 * dialogs and menus goes through change, which checks the figures and pushes a plant_edit onto the
 * undo stack with put as its callback; put stores the plant, shows it on the pages and
 * recalculates. Refused field text is kept in refused_ and stops the calculation until the field
 * clears it. The stack's clean state, with file_ and saved_, drives the title's modified mark and
 * the question asked before anything discards the project.
 */
#include "verification_window/verification_window.h"

#include "archives/archive_files.h"
#include "en13384/project_file.h"
#include "en13384/report.h"
#include "en13384/sizing.h"
#include "platform/controls.h"
#include "platform/file_io.h"
#include "platform/guard.h"
#include "verification_window/engineer_words.h"
#include "verification_window/field_text.h"
#include "verification_window/plant_pages.h"
#include "verification_window/profile_pane.h"
#include "verification_window/sizing_dialog.h"
#include "verification_window/suggestion_dialog.h"
#include "verification_window/verdict_pane.h"
#include "verification_window/window_geometry.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QShortcut>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QUndoStack>
#include <QVBoxLayout>

using en13384::plant;

namespace {

const QString WINDOW_TITLE = QStringLiteral("Verifica UNI EN 13384-1");
const QString PROJECT_FILTER = QStringLiteral("Progetti EN 13384-1 (*.json)");
const QString GEOMETRY_KEY = QStringLiteral("verification_window/geometry");
const QString RECENT_KEY = QStringLiteral("verification_window/recent_files");
// The recent-files list keeps at most this many paths; remember_recent drops the oldest past it.
constexpr int RECENT_COUNT = 8;

// What the program reads while the window is open, an output over which would
// destroy it: the archives of the working folder, and the project (empty: none).
void refuse_over_open_files(const std::filesystem::path& output, const std::filesystem::path& project)
{
    // An empty project path is passed on as it is; save_to passes one because writing over the
    // open project is exactly what saving does.
    const std::filesystem::path open[] = {FLUE_ARCHIVE_FILE, DISCONTINUITY_ARCHIVE_FILE, CLIMATE_ARCHIVE_FILE, project};
    refuse_output_over_inputs(output, open);
}

// The plant of a new project and of the window at start: defaults, with the fuel looked up by its
// key.
plant empty_plant()
{
    plant p;
    p.fuel = *en13384::find_fuel("natural_gas");
    return p;
}

// The name typed, with the type's extension when it has none.
std::filesystem::path with_extension(const QString& chosen, const char* extension)
{
    // "relazione" gets the extension and becomes "relazione.rtf"; "relazione.doc" already has one
    // and is kept as typed.
    std::filesystem::path file = chosen.toStdString();
    if (!file.has_extension())
        file += extension;
    return file;
}

// The object name lets the action be found by name; the key may be empty for actions with no
// shortcut.
QAction* add_action(QMenu* menu, const char* name, const QString& text, const QKeySequence& key)
{
    QAction* action = menu->addAction(text);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(key);
    return action;
}

} // namespace

verification_window::verification_window(const archive_tables& archives, report_outputs outputs, QWidget* parent)
    : QMainWindow(parent), archives_(archives), outputs_(std::move(outputs)), plant_(empty_plant())
{
    setObjectName(QStringLiteral("verification_window"));
    undo_stack_ = new QUndoStack(this);
    // The pages read the plant through current and never hold their own copy; edits come back
    // through change, refusals through refuse, and plain notices go to the status bar.
    pages_ = new plant_pages({.current = [this]() -> const plant& { return plant_; },
                              .change = [this](const QString& what, const QString& field, plant after) {
                                  return change(what, field, std::move(after));
                              },
                              .refuse = [this](const QString& field, const QString& message) { refuse(field, message); },
                              .tell = [this](const QString& message) { statusBar()->showMessage(message); }},
                             archives_, nullptr);
    // The headline is made here, not inside the verdict pane, so it stays above the tabs while the
    // charts page hides the pane.
    auto* verdict_label = named_control<QLabel>(nullptr, "verdict_label");
    verdicts_ = new verdict_pane(verdict_label, nullptr);
    profiles_ = new profile_pane(nullptr);
    auto* sizing_button = named_control<QPushButton>(nullptr, "sizing_button", QStringLiteral("&Dimensiona…"));
    sizing_button->setToolTip(QStringLiteral("Cerca nell'archivio delle canne fumarie le sezioni che superano ogni verifica."));
    // No mnemonic: each of its letters already opens a menu, a page or a button
    // of this window (Alt+M "Modifica"); Ctrl+M and the "Calcolo" menu reach it.
    auto* suggestion_button = named_control<QPushButton>(nullptr, "suggestion_button", QStringLiteral("Cosa cambiare…"));
    suggestion_button->setToolTip(QStringLiteral("La minima modifica di una grandezza che fa superare ogni verifica, "
                                                 "o quanto ciascuna può cambiare."));
    // The charts get a page of their own: beside the verdicts they were too small to read.
    auto* results_tabs = named_control<QTabWidget>(nullptr, "results_tabs");
    results_tabs->addTab(verdicts_, QStringLiteral("&Verifiche"));
    results_tabs->addTab(profiles_, QStringLiteral("&Grafici"));
    auto* results = new QWidget;
    auto* results_layout = new QVBoxLayout(results);
    results_layout->setContentsMargins(0, 0, 0, 0);
    results_layout->addWidget(verdict_label);
    results_layout->addWidget(results_tabs);
    auto* result_buttons = new QHBoxLayout;
    result_buttons->addWidget(sizing_button);
    result_buttons->addWidget(suggestion_button);
    results_layout->addLayout(result_buttons);
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(pages_);
    splitter->addWidget(results);
    // The pages take the room their fields and tabs need; the verdicts and
    // charts the rest, as they read better the wider they are.
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setChildrenCollapsible(false);
    setCentralWidget(splitter);
    // There from the start: a first message does not shrink the pages under the user's eyes.
    statusBar()->setObjectName(QStringLiteral("status_bar"));
    build_menus();

    // Both buttons run the same handlers as the "Calcolo" menu, inside guarded, which handles what
    // they throw.
    connect(sizing_button, &QPushButton::clicked, this, [this] { guarded([this] { size_sections(); }); });
    connect(suggestion_button, &QPushButton::clicked, this, [this] { guarded([this] { suggest_changes(); }); });
    connect(undo_stack_, &QUndoStack::cleanChanged, this, &verification_window::show_title);
    // visit_ counts focus moves; each edit records the visit it came from, so withdraw only takes
    // back keystrokes of the visit still going on.
    connect(qApp, &QApplication::focusChanged, this, [this] { ++visit_; });
    // Filtering the whole application catches undo keys before a focused field consumes them;
    // eventFilter narrows this to this window's widgets.
    qApp->installEventFilter(this);
    auto* help = new QShortcut(QKeySequence::HelpContents, this);
    connect(help, &QShortcut::activated, this, [this] { guarded([this] { show_help(); }); });
    // An untitled document on the empty plant, with an empty and clean stack.
    start_document(plant_, {});
}

verification_window::~verification_window()
{
    // The stack's last signals come after this window's members are gone.
    undo_stack_->disconnect(this);
}

void verification_window::build_menus()
{
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    // Connects a menu action to a void member handler, run inside guarded.
    const auto on = [this](QAction* action, void (verification_window::*handler)()) {
        connect(action, &QAction::triggered, this, [this, handler] { guarded([this, handler] { (this->*handler)(); }); });
    };
    on(add_action(file, "new_action", QStringLiteral("&Nuovo"), QKeySequence::New), &verification_window::new_project);
    on(add_action(file, "open_action", QStringLiteral("&Apri…"), QKeySequence::Open), &verification_window::open_project);
    recent_menu_ = file->addMenu(QStringLiteral("Apri &recenti"));
    recent_menu_->setObjectName(QStringLiteral("recent_menu"));
    // Connected by hand: save_project returns bool, which the void handler type of on cannot take.
    QAction* save = add_action(file, "save_action", QStringLiteral("&Salva"), QKeySequence::Save);
    connect(save, &QAction::triggered, this, [this] { guarded([this] { save_project(); }); });
    QAction* save_as = add_action(file, "save_as_action", QStringLiteral("Salva con n&ome…"), QKeySequence::SaveAs);
    connect(save_as, &QAction::triggered, this, [this] { guarded([this] { save_project_as(); }); });
    file->addSeparator();
    on(add_action(file, "print_action", QStringLiteral("S&tampa…"), QKeySequence::Print), &verification_window::print_report);
    on(add_action(file, "export_rtf_action", QStringLiteral("Esporta RT&F…"), {}), &verification_window::export_rtf);
    on(add_action(file, "export_pdf_action", QStringLiteral("Esporta &PDF…"), {}), &verification_window::export_pdf);
    file->addSeparator();
    QAction* close_action = add_action(file, "close_action", QStringLiteral("&Chiudi"), QKeySequence::Close);
    // Goes through closeEvent, so an unsaved project is asked about first.
    connect(close_action, &QAction::triggered, this, &QWidget::close);

    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Modifica"));
    // The stack makes these actions, so their enabled state and text follow the commands on it.
    undo_action_ = undo_stack_->createUndoAction(this, QStringLiteral("Annulla"));
    undo_action_->setObjectName(QStringLiteral("undo_action"));
    undo_action_->setShortcuts(QKeySequence::Undo);
    redo_action_ = undo_stack_->createRedoAction(this, QStringLiteral("Ripeti"));
    redo_action_->setObjectName(QStringLiteral("redo_action"));
    // Both the Ctrl+Y and Ctrl+Shift+Z redo conventions are bound.
    redo_action_->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    edit->addAction(undo_action_);
    edit->addAction(redo_action_);

    QMenu* calculation = menuBar()->addMenu(QStringLiteral("&Calcolo"));
    on(add_action(calculation, "sizing_action", QStringLiteral("&Dimensiona…"), QKeySequence(Qt::CTRL | Qt::Key_D)),
       &verification_window::size_sections);
    on(add_action(calculation, "suggestion_action", QStringLiteral("Cosa ca&mbiare…"), QKeySequence(Qt::CTRL | Qt::Key_M)),
       &verification_window::suggest_changes);
    // The recent menu is filled from the settings as soon as it exists.
    fill_recent_menu();
}

void verification_window::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    // Only the first show places the window; a later show keeps the sizes the user left.
    if (placed_)
        return;
    placed_ = true;
    // No stored geometry: most of the screen, centred on its available area.
    if (!restore_geometry(*this, GEOMETRY_KEY)) {
        resize(most_of_screen(*this));
        move(screen()->availableGeometry().center() - rect().center());
    }
    // The pages as wide as they need, unless the verdicts then lack room:
    // the splitter lays out its sides at once, so the verdicts can tell.
    auto* splitter = static_cast<QSplitter*>(centralWidget());
    // Even halves first, so the verdicts lay out at a real width before missing_width measures
    // them; with a 1200 px window, pages needing 700 and verdicts lacking 150, the pages get
    // min(700, 800) = 700 then max(400, 550) = 550.
    splitter->setSizes({width() / 2, width() - width() / 2});
    int pages = std::min(pages_->full_width(), width() * 2 / 3);
    splitter->setSizes({pages, width() - pages});
    pages = std::max(width() / 3, pages - std::max(0, verdicts_->missing_width()));
    splitter->setSizes({pages, width() - pages});
}

void verification_window::closeEvent(QCloseEvent* e)
{
    guarded([&] {
        // A cancelled or failed save keeps the window open and stores no geometry.
        if (!may_discard()) {
            e->ignore();
            return;
        }
        // Answered "No": the window opens again on the project as saved.
        discard_changes();
        store_geometry(*this, GEOMETRY_KEY);
        e->accept();
    });
}

bool verification_window::eventFilter(QObject* watched, QEvent* e)
{
    // Other events pass through untouched; returning false never consumes them.
    if (e->type() != QEvent::ShortcutOverride)
        return false;
    auto* field = qobject_cast<QWidget*>(watched);
    // Only widgets inside this window, and only keys bound to the undo or redo actions.
    if (field == nullptr || !isAncestorOf(field) || !is_undo_key(*static_cast<QKeyEvent*>(e)))
        return false;
    // A cell being typed keeps its text: the focus moving to its grid commits
    // it, as leaving the cell does, and the undo then takes it back.
    QWidget* focus = QApplication::focusWidget();
    // An editor open in a grid cell is a child of the grid's viewport; focusing the grid closes
    // the editor and commits its text before the undo runs.
    QWidget* viewport = focus != nullptr ? focus->parentWidget() : nullptr;
    auto* grid = viewport != nullptr ? qobject_cast<QAbstractItemView*>(viewport->parentWidget()) : nullptr;
    if (grid != nullptr && grid->viewport() == viewport)
        grid->setFocus();
    // Left unaccepted, so the field does not take the key and the window's actions do.
    return true;
}

bool verification_window::is_undo_key(const QKeyEvent& key) const
{
    // Compares against the actions' current shortcuts, so a key bound to them anywhere counts,
    // including both redo keys.
    const QKeySequence typed(key.keyCombination());
    for (const QAction* action : {undo_action_, redo_action_})
        if (action->shortcuts().contains(typed))
            return true;
    return false;
}

// Returns an empty string when the edit is taken, or the refusal in the engineer's words for the
// field to show; with no field, from a dialog, the error goes on to guarded instead.
QString verification_window::change(const QString& what, const QString& field, plant after)
{
    // A figure the project file would refuse stays at its field, out of the
    // plant: every project the window saves opens again.
    try {
        en13384::check_values(after);
    } catch (const en13384::input_error& e) {
        if (field.isEmpty())
            throw;
        return in_engineer_words(e.what(), after);
    }
    // pushing_ tells put, through show_plant, that the plant is shown because of a push, which in
    // QUndoStack applies the command at once.
    pushing_ = true;
    undo_stack_->push(new plant_edit(what, plant_, std::move(after), [this](const plant& p) { put(p); },
                                     {.field = field, .visit = visit_}));
    pushing_ = false;
    return {};
}

// An empty message clears the field's refusal; a message first takes back this visit's edits from
// that field.
void verification_window::refuse(const QString& field, const QString& message)
{
    if (!message.isEmpty())
        withdraw(field);
    const auto it = refused_.find(field);
    // Nothing to do when clearing a field with no refusal or when repeating the same message, so
    // typing on in a refused field does not recalculate at each key.
    if (message.isEmpty() ? it == refused_.end() : it != refused_.end() && it->second == message)
        return;
    if (message.isEmpty())
        refused_.erase(it);
    else
        refused_[field] = message;
    recalculate();
}

// The keystrokes of this visit to the field that made figures before the
// refused one ("12" on the way to "123") leave the plant as the visit found it.
void verification_window::withdraw(const QString& field)
{
    // Only when the stack is not empty and nothing waits to be redone, so the top command is the
    // newest edit.
    const int top = undo_stack_->index();
    if (top == 0 || top != undo_stack_->count())
        return;
    // The static cast holds because every push in this window is a plant_edit.
    const auto* last = static_cast<const plant_edit*>(undo_stack_->command(top - 1));
    if (last->key().field != field || last->key().visit != visit_)
        return;
    pushing_ = true;
    // A new command back to the top edit's before state, not an undo, keeping the edit's text and
    // marked as a withdrawal in its key.
    undo_stack_->push(new plant_edit(last->text(), plant_, last->before(), [this](const plant& p) { put(p); },
                                     {.field = field, .visit = visit_, .withdrawal = true}));
    pushing_ = false;
}

void verification_window::put(const plant& p)
{
    // Every plant change, by edit, undo, redo or new document, comes through here, so pages and
    // verdicts always show plant_.
    plant_ = p;
    pages_->show_plant(plant_, pushing_);
    recalculate();
}

void verification_window::start_document(const plant& p, const std::filesystem::path& file)
{
    file_ = file;
    saved_ = p;
    undo_stack_->clear();
    refused_.clear();
    put(p);
    undo_stack_->setClean();
    show_title();
}

void verification_window::recalculate()
{
    // A stop clears both panes and the pages' dew point, which gets no verification to show.
    const auto stop = [this](const QString& why) {
        verdicts_->show_stop(why);
        profiles_->show_stop(why);
        pages_->show_dew_point(nullptr, plant_.site.wet);
    };
    // A refused field stops the calculation with the message of the first refusal held, since the
    // plant lacks what the field shows.
    if (!refused_.empty()) {
        stop(refused_.begin()->second);
        return;
    }
    try {
        const en13384::verification v = en13384::verify(plant_);
        verdicts_->show_verdicts(v, plant_);
        profiles_->show_profiles(plant_, v);
        pages_->show_dew_point(&v, plant_.site.wet);
    } catch (const titled_error& e) { // input_error or calculation_error: the plant cannot be verified as it stands
        stop(in_engineer_words(e.what(), plant_));
    }
}

void verification_window::show_title()
{
    // "[*]" marks where Qt puts the modified mark that setWindowModified turns on or off.
    const QString name = file_.empty() ? QStringLiteral("Senza nome") : QString::fromStdString(file_.filename().string());
    setWindowTitle(QStringLiteral("%1 - %2[*]").arg(WINDOW_TITLE, name));
    setWindowModified(!undo_stack_->isClean());
}

bool verification_window::may_discard()
{
    if (undo_stack_->isClean())
        return true;
    // "Sì" answers with the save's own result, so a cancelled or failed save keeps the project.
    switch (seams().ask_yes_no_cancel(WINDOW_TITLE, QStringLiteral("Il progetto è stato modificato. Salvare le modifiche?"))) {
    case answer::yes: return save_project();
    case answer::no: return true;
    case answer::cancel: return false;
    }
    return false;
}

void verification_window::discard_changes()
{
    // Also when the stack is clean but a field is refused, so the refused text leaves the pages
    // too.
    if (!undo_stack_->isClean() || !refused_.empty())
        start_document(saved_, file_);
}

void verification_window::new_project()
{
    if (may_discard())
        start_document(empty_plant(), {});
}

void verification_window::open_project()
{
    // Asked before the file dialog, so cancelling the question never shows it.
    if (!may_discard())
        return;
    const QString chosen = seams().open_file_name({.parent = this, .title = QStringLiteral("Apri"), .filter = PROJECT_FILTER});
    if (!chosen.isEmpty())
        open_file(chosen);
}

void verification_window::open_file(const QString& file)
{
    const std::filesystem::path path = file.toStdString();
    // A project that fails to read leaves the current document, its stack and file name as they
    // were.
    plant p;
    try {
        p = en13384::read_project(path);
    } catch (const titled_error& e) { // io_error or input_error: the window keeps what it shows
        show_error(QString::fromStdString(e.what()), WINDOW_TITLE);
        return;
    }
    start_document(p, path);
    // Only a project that opened joins the recent list.
    remember_recent(file);
}

bool verification_window::save_project()
{
    // An untitled project is saved as, which asks for a name.
    return file_.empty() ? save_project_as() : save_to(file_);
}

bool verification_window::save_project_as()
{
    const QString chosen = seams().save_file_name({.parent = this, .title = QStringLiteral("Salva con nome"),
                                                   .filter = PROJECT_FILTER, .proposed_name = proposed_name(".json")});
    // An empty choice is a cancel: false, nothing written.
    return !chosen.isEmpty() && save_to(with_extension(chosen, ".json"));
}

bool verification_window::save_to(const std::filesystem::path& file)
{
    try {
        // Any output over the open archives is refused; the project's own file is allowed.
        refuse_over_open_files(file, {});
        en13384::write_project(plant_, file);
    } catch (const titled_error& e) { // nothing written: the project stays unsaved
        show_error(QString::fromStdString(e.what()), WINDOW_TITLE);
        return false;
    }
    // The document's file, the saved plant and the clean mark change only once writing succeeded.
    file_ = file;
    saved_ = plant_;
    undo_stack_->setClean();
    show_title();
    remember_recent(QString::fromStdString(file.string()));
    return true;
}

en13384::verification_report verification_window::report() const
{
    // Verifies the plant as it is at the call and dates the report to today; a plant that cannot
    // be verified throws to guarded.
    en13384::verification_report document{.calculation_date = en13384::today()};
    en13384::write_verification_report(document, plant_, en13384::verify(plant_));
    return document;
}

void verification_window::print_report()
{
    // The report and the charts each verify the plant again; no message when print returns no
    // printer name.
    const QString printer = outputs_.print(report(), profile_charts(plant_, en13384::verify(plant_)), this);
    if (!printer.isEmpty())
        statusBar()->showMessage(QStringLiteral("Relazione inviata alla stampante %1.").arg(printer));
}

QString verification_window::proposed_name(const char* extension) const
{
    // Characters a file name cannot hold on the systems the file may travel to.
    static const QRegularExpression unsafe(QStringLiteral("[/\\\\:*?\"<>|]+"));
    const QString title = QString::fromStdString(plant_.project.title).replace(unsafe, QStringLiteral(" ")).simplified();
    // An empty or all-unsafe title proposes no name.
    return title.isEmpty() ? QString() : title + QString::fromLatin1(extension);
}

void verification_window::export_rtf()
{
    const en13384::verification_report document = report();
    const QString chosen = seams().save_file_name(
        {.parent = this, .title = QStringLiteral("Esporta RTF"), .filter = QStringLiteral("Documenti RTF (*.rtf)"),
         .proposed_name = proposed_name(".rtf")});
    if (chosen.isEmpty())
        return;
    const std::filesystem::path file = with_extension(chosen, ".rtf");
    // Exports refuse to overwrite the open project as well as the archives.
    refuse_over_open_files(file, file_);
    // The report is built before the dialog, so a plant that cannot be verified fails before any
    // file is chosen.
    write_file_atomic(file, en13384::report_rtf(document));
}

void verification_window::export_pdf()
{
    const en13384::verification_report document = report();
    const QString chosen = seams().save_file_name(
        {.parent = this, .title = QStringLiteral("Esporta PDF"), .filter = QStringLiteral("Documenti PDF (*.pdf)"),
         .proposed_name = proposed_name(".pdf")});
    if (chosen.isEmpty())
        return;
    const std::filesystem::path file = with_extension(chosen, ".pdf");
    refuse_over_open_files(file, file_);
    outputs_.write_pdf(document, profile_charts(plant_, en13384::verify(plant_)), file);
}

void verification_window::size_sections()
{
    sizing_dialog dialog(plant_, archives_, this);
    // Closing the dialog, or accepting it with no candidate chosen, changes nothing.
    if (seams().show_modal(dialog) != QDialog::Accepted || dialog.chosen() == nullptr)
        return;
    const en13384::sizing_candidate& c = *dialog.chosen();
    // Applied as a single undoable edit with no field, so a refusal throws instead of staying at a
    // field.
    change(QStringLiteral("Sezioni dal dimensionamento"), QString(),
           en13384::with_sections(plant_, archives_, c.chimney_row, c.connector_row).value());
}

void verification_window::suggest_changes()
{
    suggestion_dialog dialog(plant_, archives_, this);
    if (seams().show_modal(dialog) != QDialog::Accepted || dialog.chosen() == nullptr)
        return;
    const en13384::suggestion& s = *dialog.chosen();
    // The edit's undo text names the quantity changed, from the suggestion's info.
    change(QStringLiteral("Modifica proposta: %1").arg(QString::fromUtf8(en13384::info_of(s.what).name)), QString(),
           en13384::applied(plant_, s.what, s.found->value, &archives_).value());
}

void verification_window::remember_recent(const QString& file)
{
    QSettings settings = user_settings();
    QStringList recent = settings.value(RECENT_KEY).toStringList();
    // Stored absolute, so one file reached by different relative paths takes one entry; removeAll
    // then prepend puts it first, with no duplicate.
    const QString absolute = QString::fromStdString(std::filesystem::absolute(file.toStdString()).string());
    recent.removeAll(absolute);
    recent.prepend(absolute);
    while (recent.size() > RECENT_COUNT)
        recent.removeLast();
    settings.setValue(RECENT_KEY, recent);
    fill_recent_menu();
}

void verification_window::fill_recent_menu()
{
    recent_menu_->clear();
    const QStringList recent = user_settings().value(RECENT_KEY).toStringList();
    for (int i = 0; i < recent.size(); ++i) {
        const QString file = recent[i];
        // The number gives each entry a mnemonic, the first one "&1".
        QAction* action = recent_menu_->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(file));
        action->setObjectName(QStringLiteral("recent_action_%1").arg(i + 1));
        // The path is captured by value, as the lambda outlives the loop; it asks about unsaved
        // changes as opening does.
        connect(action, &QAction::triggered, this, [this, file] {
            guarded([&] {
                if (may_discard())
                    open_file(file);
            });
        });
    }
    // An empty list leaves the menu shown but disabled.
    recent_menu_->setEnabled(!recent.isEmpty());
}

void verification_window::show_help()
{
    // Walks from the focused widget up to the window, showing the help of the nearest one with a
    // "What's this" text.
    for (QWidget* w = QApplication::focusWidget(); w != nullptr && w != this; w = w->parentWidget())
        if (!w->whatsThis().isEmpty()) {
            show_field_help(*w);
            return;
        }
}
