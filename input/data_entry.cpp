/*
 * Builds the project data entry dialog, a two-column grid of labelled values with a help panel and
 * a stack of buttons, and moves numbers between that grid and the shared project_variables. Values
 * go out through fill_grid and set_row, and come back through read_grid, which reads every row
 * into a copy and commits it only when all cells parse. Mouse presses and the F4, Alt+Down and
 * Ctrl+T keys all lead to press_cell, which either shows a row's help or, through choose_in_row,
 * opens a chooser, toggles a mode or proposes a value. Grid choices and the sizing window run
 * under noting_changes, and typed edits raise itemChanged, so unsaved_ stays current and loading
 * or leaving can offer to save first.
 */
#include "input/data_entry.h"

#include "calc/fuels.h"
#include "calc/project_file.h"
#include "input/design_temperature_form.h"
#include "input/selection_list.h"
#include "input/sizing_window.h"
#include "platform/controls.h"
#include "platform/filled_cell.h"
#include "platform/guard.h"
#include "platform/text.h"
#include "platform/titled_error.h"

#include <QAbstractItemDelegate>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>

#include <optional>
#include <utility>

namespace {

// Grid column indexes: labels, which act as buttons on many rows, sit in column 0 and values in
// column 1.
constexpr int LABEL_COLUMN = 0;
constexpr int VALUE_COLUMN = 1;
// ROW_HEIGHT is both the minimum and the default row height. BUTTON_GAP, BUTTON_HEIGHT and
// CANCEL_HEIGHT are the pixel sizes lay_out uses for the stacked buttons and the exit button.
constexpr int ROW_HEIGHT = 24;
constexpr int BUTTON_GAP = 5;
constexpr int BUTTON_HEIGHT = 40;
constexpr int CANCEL_HEIGHT = 39;

const char* const PANEL_TEXT = "cliccando sule righe con il tasto destro del mouse :informazioni";
const char* const SIZING_HELP =
    "Dimensiona: prova come camino ogni sezione dell'archivio canne fumarie con i dati della griglia "
    "e mostra quelle che passano la verifica (Pze>Pz, parete sopra la temperatura di rugiada, velocità "
    "non sotto la minima), dalla più piccola; \"Usa\" mette le sezioni scelte nelle righe 4 e 5";

// choose_section adds this to a rectangular list's result, so result 7 becomes code 107, while a
// round list's result 7 stays code 7.
constexpr word RECTANGULAR_CODE_OFFSET = 100;

// The rows that show and read back one variable of their own.
struct plain_row {
    int row;
    const char* label;
    int width;
    int decimals;
    // Names either a project member or a field of the pipe or chimney section. Its of() gives
    // fill_grid a value to show and gives read_grid a reference to write.
    project_number variable;
};

// Rows 0, 1, 3, 4, 5 and 14 are absent because their label, value or both depend on a mode or a
// chooser; fill_grid and read_grid handle them one by one. Width and decimals shape each value's
// fixed-point text.
constexpr plain_row plain_rows[] = {
    {2, "temperatura fumi [°C]   :", 4, 1, &project_variables::assumed_gas_temperature},
    {6, "pressione alimentazione generatore     [pa]:", 4, 1, &project_variables::generator_pressure},
    {7, "Pressione alimentazione aria comburente[pa] :", 5, 1, &project_variables::combustion_air_pressure},
    {8, "altezza efficace canale di fumo[m]:", 3, 0, {&project_variables::pipe, &section_state::effective_height}},
    {9, "altezza efficace camino        [m]:", 6, 1, {&project_variables::chimney, &section_state::effective_height}},
    {10, "Lunghezza canale di fumo       [m]:", 6, 1, {&project_variables::pipe, &section_state::length}},
    {11, "Lunghezza camino               [m]:", 6, 1, {&project_variables::chimney, &section_state::length}},
    {12, "coefficiente perd conc canale fumo:", 5, 1, {&project_variables::pipe, &section_state::zeta_sum}},
    {13, "coefficiente perd conc camino    :", 5, 1, {&project_variables::chimney, &section_state::zeta_sum}},
    {15, "Temperatura esterna               [°C]:", 5, 1, &project_variables::outdoor_temperature},
    {16, "Temperatura esterna canale di fumo[°C]:", 5, 1, {&project_variables::pipe, &section_state::surrounding_temperature}},
    {17, "Temperatura esterna camino        [°C]:", 5, 1, {&project_variables::chimney, &section_state::surrounding_temperature}},
    {18, "Fattore di sicurezza SE:", 5, 1, &project_variables::safety_factor_se},
    {19, "Fattore di sicurezza SH:", 5, 1, &project_variables::safety_factor_sh},
    {20, "Frazione canale fumo esterna %:", 5, 0, {&project_variables::pipe, &section_state::outdoor_share}},
    {21, "Frazione camino      esterna %:", 5, 0, {&project_variables::chimney, &section_state::outdoor_share}},
    {22, "Sezione netta uscita dal generatore m²:", 8, 4, &project_variables::generator_outlet_area},
};

// Row indexes with behaviour of their own; they must match the row numbers used in plain_rows and
// help_texts.
constexpr int HEAT_ROW = 0;
constexpr int AIR_ROW = 1;
constexpr int FUEL_ROW = 3;
constexpr int PIPE_ROW_OF_GRID = 4;
constexpr int CHIMNEY_ROW_OF_GRID = 5;
constexpr int SUPPLY_PRESSURE_ROW = 6;
constexpr int PIPE_ZETA_ROW = 12;
constexpr int CHIMNEY_ZETA_ROW = 13;
constexpr int CAP_ROW = 14;
constexpr int OUTDOOR_ROW = 15;

const char* const CAP_LABEL = "COEFFICIENTE PERDITA COMIGNOLO:";
// Whatever the project holds, the cap row shows 2.0 each time the grid is filled, and read_grid
// then stores what the row shows in cap_pressure_loss.
constexpr double CAP_ROW_VALUE = 2.0;

struct help_text {
    int row;
    const char* text;
};

// Right-click help by row. The order is free, since help_of scans every entry.
constexpr help_text help_texts[] = {
    {0, "cliccando sulla 1 colonna:commuta fra potenza al focolare e portata massica dei fumi"},
    {1, "cliccando sulla 1 colonna:commuta tra CO2% ed eccesso aria"},
    {3, "cliccando sulla 1 o 2 colonnna:scelta combustibile"},
    {2, "temperatura dei fumi all'uscita del generatore [°C], assunta come punto di partenza del calcolo"},
    {4, "cliccando sulla 1 colonna:scelta tipologia canale di fumo[a sezione circolare o rettangolare], cliccando sulla 2 colonna:scelta archivio canne fumarie"},
    {5, "cliccando sulla 1 colonna:scelta tipologia camino[a sezione circolare o rettangolare], cliccando sulla 2 colonna:scelta archivio canne fumarie"},
    {6, "cliccando sulla 1 colonna:calcolo pressione alimentazione generatore in base ai grafici"},
    {7, "scelta pressione alimentazione aria"},
    {8, "dislivello fra l'uscita del generatore e l'imbocco nel camino [m]; non la lunghezza del percorso"},
    {9, "dislivello fra l'imbocco del canale di fumo e la sommità del camino [m]; non supera la lunghezza"},
    {10, "lunghezza del canale di fumo lungo il suo asse [m], tratti orizzontali compresi"},
    {11, "lunghezza del camino lungo il suo asse [m], dall'imbocco del canale di fumo alla sommità"},
    {12, "cliccando sulla 1 colonna:scelta discontinuita canale di fumo"},
    {13, "cliccando sulla 1 colonna:scelta discontinuita camino"},
    {14, "cliccando sulla 1 colonna:scelta discontinuita comignolo"},
    {15, "scelta temperatura esterna(cliccando sulla prima colonna)"},
    {16, "temperatura dell'ambiente attraversato dal canale di fumo [°C]; l'altitudine del luogo si imposta nella "
         "finestra della temperatura esterna (riga 15)"},
    {17, "temperatura dell'ambiente attraversato dal camino [°C]; l'altitudine del luogo si imposta nella finestra "
         "della temperatura esterna (riga 15)"},
    {18, "fattore di sicurezza SE [-]: riportato nella relazione, non entra nel calcolo"},
    {19, "fattore di sicurezza SH [-]: moltiplica la resistenza termica della parete nel calcolo della trasmittanza"},
    {20, "quota della lunghezza del canale di fumo che corre all'esterno [%], da 0 a 100"},
    {21, "quota della lunghezza del camino che corre all'esterno [%], da 0 a 100"},
    {22, "sezione netta dell'uscita fumi del generatore [m²]: con la portata dà la velocità dei fumi all'uscita"},
};

// Returns the first entry with this row. A row without one, such as -1 for a press outside the
// cells, gives an empty text that leaves the panel blank.
QString help_of(int row)
{
    for (const help_text& h : help_texts)
        if (h.row == row)
            return QString::fromUtf8(h.text);
    return {};
}

// The column whose left click the keys F4 and Alt+Down stand for, -1 for a row without action.
int chooser_column(int row)
{
    // Example: F4 on row 3 gives column 1, which opens the fuel list. On row 2 it gives -1, and
    // the key goes on to the grid.
    switch (row) {
    case FUEL_ROW:
    case PIPE_ROW_OF_GRID:
    case CHIMNEY_ROW_OF_GRID:
        return VALUE_COLUMN;
    case HEAT_ROW:
    case AIR_ROW:
    case SUPPLY_PRESSURE_ROW:
    case PIPE_ZETA_ROW:
    case CHIMNEY_ZETA_ROW:
    case CAP_ROW:
    case OUTDOOR_ROW:
        return LABEL_COLUMN;
    default:
        return -1;
    }
}

// Rows whose label toggles the section type while the value chooses the section: Ctrl+T toggles.
bool has_type_toggle(int row)
{
    return row == PIPE_ROW_OF_GRID || row == CHIMNEY_ROW_OF_GRID;
}

// Rows whose value is only chosen: what is typed there would never be read.
bool chosen_only(int row)
{
    return row == FUEL_ROW || row == PIPE_ROW_OF_GRID || row == CHIMNEY_ROW_OF_GRID;
}

// A row's label as a message names it: blanks collapsed, without the closing colon.
QString row_name(const QString& label)
{
    // Example: "Lunghezza camino               [m]:" collapses to "Lunghezza camino [m]:" and
    // loses its colon, giving "Lunghezza camino [m]".
    QString name = label.simplified();
    if (name.endsWith(u':'))
        name.chop(1);
    return name.trimmed();
}

bool rectangular(byte shape)
{
    // Any nonzero shape counts as rectangular.
    return shape != 0;
}

byte other_shape(byte shape)
{
    // Yields only 0 or 1, so a stored shape of 2 toggles to 0.
    return rectangular(shape) ? 0 : 1;
}

const char* pipe_label(byte shape)
{
    return rectangular(shape) ? "tipo canale da fumo[rett] " : "tipo canale da fumo[circ] ";
}

const char* chimney_label(byte shape)
{
    return rectangular(shape) ? "tipo camino        [rett]       " : "tipo camino        [circ]       ";
}

double& air_variable(project_variables& p)
{
    // Returns a reference, so reading the air row writes whichever variable the current mode
    // shows. Any co2_given other than 1 means excess air.
    return p.co2_given == 1 ? p.co2 : p.excess_air;
}

double& heat_variable(project_variables& p)
{
    // As with air_variable, only mass_flow_given == 1 selects the mass flow; any other value
    // selects heat_input.
    return p.mass_flow_given == 1 ? p.mass_flow_kgh : p.heat_input;
}

QTableWidgetItem* label_cell(const QTableWidget& grid)
{
    auto* cell = new QTableWidgetItem;
    // With only the enabled flag, label cells can be neither selected nor edited, yet presses on
    // them still reach the event filter.
    cell->setFlags(Qt::ItemIsEnabled);
    cell->setBackground(grid.palette().button());
    return cell;
}

} // namespace

data_entry_form::data_entry_form(project_variables& project, const archive_tables&, list_state& list,
                                 selection_list& chooser, design_temperature_form& temperature_form,
                                 sizing_window& sizing_form, std::function<void()> calculate, QWidget* parent)
    : QDialog(parent), project_(project), list_(list), chooser_(chooser), temperature_form_(temperature_form),
      sizing_form_(sizing_form), calculate_(std::move(calculate))
{
    setObjectName(QStringLiteral("data_entry_form"));
    setWindowTitle(QStringLiteral("IMMISSIONE DATI"));

    project_grid_ = named_control<QTableWidget>(this, "project_grid", DATA_ENTRY_ROWS, 2);
    project_grid_->horizontalHeader()->hide();
    project_grid_->verticalHeader()->hide();
    project_grid_->verticalHeader()->setMinimumSectionSize(ROW_HEIGHT);
    project_grid_->verticalHeader()->setDefaultSectionSize(ROW_HEIGHT);
    QFont font(QStringLiteral("Courier New"));
    font.setPixelSize(12);
    font.setBold(true);
    project_grid_->setFont(font);
    project_grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Every cell gets an item up front, because set_row, show_text and noting_changes use the
    // items without checking for null.
    for (int row = 0; row < DATA_ENTRY_ROWS; ++row) {
        project_grid_->setItem(row, LABEL_COLUMN, label_cell(*project_grid_));
        // Values start at the left: their fixed-point text already aligns them in the monospaced font.
        auto* value = new QTableWidgetItem;
        // Without ItemIsEditable these cells can be selected but never typed in.
        if (chosen_only(row))
            value->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        project_grid_->setItem(row, VALUE_COLUMN, value);
    }
    // The value column takes what the labels leave, so the grid never scrolls sideways.
    project_grid_->horizontalHeader()->setStretchLastSection(true);
    // Only value-column edits count, and only when edited_text accepts the cell. Because set_row
    // and show_text block the grid's signals, filling never reaches this handler.
    connect(project_grid_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* cell) {
        if (cell->column() == VALUE_COLUMN && edited_text(*cell))
            unsaved_ = true;
    });
    // The viewport receives the mouse presses and the grid itself the key presses; eventFilter
    // tells them apart by the watched object.
    project_grid_->viewport()->installEventFilter(this);
    project_grid_->installEventFilter(this);

    info_panel_ = named_control<QPlainTextEdit>(this, "info_panel");
    info_panel_->setReadOnly(true);

    calculate_button_ = named_control<QPushButton>(this, "calculate_button", QStringLiteral("&Calcola"));
    save_button_ = named_control<QPushButton>(this, "save_button");
    load_button_ = named_control<QPushButton>(this, "load_button");
    sizing_button_ = named_control<QPushButton>(this, "sizing_button", QStringLiteral("&Dimensiona"));
    // A right click on it explains it in the panel, as on the grid's rows.
    sizing_button_->setContextMenuPolicy(Qt::CustomContextMenu);
    exit_button_ = named_control<QPushButton>(this, "exit_button", QStringLiteral("&Uscita"));
    // lay_out stacks these four from top to bottom in this order.
    stacked_buttons_ = {calculate_button_, save_button_, load_button_, sizing_button_};
    // Enter confirms a cell; it must not press a button.
    for (QPushButton* button : {calculate_button_, save_button_, load_button_, sizing_button_, exit_button_})
        button->setAutoDefault(false);
    open_question_.parent = this;
    save_question_.parent = this;
    save_question_.confirm_overwrite = false; // saving asks itself, naming the file actually written

    connect(calculate_button_, &QPushButton::clicked, this, [this] { guarded([this] { calculate_from_grid(); }); });
    connect(save_button_, &QPushButton::clicked, this, [this] { guarded([this] { save_data(); }); });
    connect(load_button_, &QPushButton::clicked, this, [this] { guarded([this] { load_data(); }); });
    connect(sizing_button_, &QPushButton::clicked, this, [this] { guarded([this] { open_sizing(); }); });
    connect(sizing_button_, &QWidget::customContextMenuRequested, this,
            [this] { info_panel_->setPlainText(QString::fromUtf8(SIZING_HELP)); });
    connect(exit_button_, &QPushButton::clicked, this, [this] { guarded([this] { leave(); }); });
}

void data_entry_form::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    on_opening(*e, [this] { start_afresh(); });
}

bool data_entry_form::eventFilter(QObject* watched, QEvent* e)
{
    // Turns the press into a cell. A point outside the cells on either axis sets both indexes to
    // -1, the form press_cell expects.
    if (watched == project_grid_->viewport() && e->type() == QEvent::MouseButtonPress) {
        const QPoint at = static_cast<QMouseEvent*>(e)->position().toPoint();
        int row = project_grid_->rowAt(at.y());
        int column = project_grid_->columnAt(at.x());
        if (row < 0 || column < 0)
            row = column = -1;
        const Qt::MouseButton button = static_cast<QMouseEvent*>(e)->button();
        // Cleared before each press, so only a refusal during this press swallows it.
        refused_ = false;
        guarded([&] { press_cell(button, column, row); });
        // The refused cell stays selected: the press goes no further.
        if (refused_)
            return true;
    } else if (watched == project_grid_ && e->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(e);
        // Returning key_pressed's result lets the grid handle every key that is not one of the
        // shortcuts.
        return key_pressed(key->key(), key->modifiers());
    }
    return QDialog::eventFilter(watched, e);
}

bool data_entry_form::key_pressed(int key, Qt::KeyboardModifiers modifiers)
{
    // currentRow can be -1, and both chooser_column and has_type_toggle reject it.
    const int row = project_grid_->currentRow();
    int column = -1;
    // F4 without modifiers, or Alt+Down, stands for a left click on the row's chooser column.
    // Ctrl+T clicks the label, toggling the shape, and only on rows 4 and 5.
    if ((key == Qt::Key_F4 && modifiers == Qt::NoModifier) || (key == Qt::Key_Down && modifiers == Qt::AltModifier))
        column = chooser_column(row);
    else if (key == Qt::Key_T && modifiers == Qt::ControlModifier && has_type_toggle(row))
        column = LABEL_COLUMN;
    if (column < 0)
        return false;
    guarded([&] { press_cell(Qt::LeftButton, column, row); });
    return true;
}

void data_entry_form::start_afresh()
{
    // lay_out sizes every control from width() and height(), so it runs after cover_screen.
    cover_screen(*this);
    set_default_project(project_);
    info_panel_->setPlainText(QString::fromUtf8(PANEL_TEXT));
    lay_out();
    save_button_->setText(QStringLiteral("&Salva i dati"));
    load_button_->setText(QStringLiteral("&Leggi i dati"));
    fill_grid();
    project_grid_->setCurrentCell(0, VALUE_COLUMN);
    project_grid_->setFocus();
    // Cleared last, so the whole refill does not count as an edit.
    unsaved_ = false;
}

void data_entry_form::lay_out()
{
    const int w = width();
    const int h = height();
    project_grid_->setGeometry(1, 1, trunc_of(0.7, w), trunc_of(0.91, h));
    project_grid_->setColumnWidth(LABEL_COLUMN, trunc_of(0.5, w));
    const int left = project_grid_->width() + BUTTON_GAP;
    const int panel_width = trunc_of(0.25, w);
    info_panel_->setGeometry(left, BUTTON_GAP, panel_width, trunc_of(0.4, h));
    // Buttons stack below the panel with BUTTON_GAP between them. A panel ending at y 285 places
    // the four at 290, 335, 380 and 425.
    int top = info_panel_->y() + info_panel_->height() + BUTTON_GAP;
    for (QPushButton* button : stacked_buttons_) {
        button->setGeometry(left, top, panel_width, BUTTON_HEIGHT);
        top += BUTTON_HEIGHT + BUTTON_GAP;
    }
    // The exit button sits apart from the stack, at a share of the height rather than after the
    // last button.
    exit_button_->setGeometry(left, trunc_of(0.8, h) + BUTTON_GAP, panel_width, CANCEL_HEIGHT);
}

void data_entry_form::set_row(int row, std::string_view label, int width, int decimals, double number)
{
    // Filling is not an edit of the user's.
    const QSignalBlocker filling(project_grid_);
    project_grid_->item(row, LABEL_COLUMN)
        ->setText(QString::fromUtf8(label.data(), static_cast<qsizetype>(label.size())));
    QTableWidgetItem& value = *project_grid_->item(row, VALUE_COLUMN);
    value.setText(QString::fromStdString(fixed_text(number, width, decimals)));
    // Stores the exact number behind the rounded text; take_number in typed_value is its reader.
    remember_filled_number(value, number);
}

void data_entry_form::show_text(int row, const QString& text)
{
    const QSignalBlocker filling(project_grid_);
    QTableWidgetItem& value = *project_grid_->item(row, VALUE_COLUMN);
    value.setText(text);
    remember_filled_text(value);
}

void data_entry_form::show_fuel()
{
    project_grid_->item(FUEL_ROW, LABEL_COLUMN)->setText(QStringLiteral("Combustibile     :"));
    // Fuel 0 means none chosen, and the value cell keeps the text it has.
    if (project_.fuel == 0)
        return;
    // A fuel outside the table (from a project file) shows no name; the calculation says what is wrong.
    const bool known = project_.fuel <= FUEL_COUNT;
    // Fuels are numbered from 1, so fuel 1 is fuel_table[0].
    const std::string_view name = known ? fuel_table[project_.fuel - 1].name : std::string_view();
    show_text(FUEL_ROW, QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
}

void data_entry_form::fill_grid()
{
    const project_variables& p = project_;
    // The air row's label and value follow co2_given in the same way as in toggle_co2_given.
    set_row(AIR_ROW, p.co2_given == 1 ? "CO2%                       :" : "eccesso aria %             :", 3, 1,
            p.co2_given == 1 ? p.co2 : p.excess_air);
    for (const plain_row& r : plain_rows)
        set_row(r.row, r.label, r.width, r.decimals, r.variable.of(p));
    show_fuel();
    set_row(CAP_ROW, CAP_LABEL, 5, 1, CAP_ROW_VALUE);
    // Rows 0, 4 and 5 come last, through show_mode_rows.
    show_mode_rows();
}

void data_entry_form::show_mode_rows()
{
    show_section_rows();
    show_heat_row();
}

void data_entry_form::show_section_rows()
{
    const project_variables& p = project_;
    // Section codes show as whole numbers three wide, and the label carries the shape.
    set_row(PIPE_ROW_OF_GRID, pipe_label(p.pipe.shape), 3, 0, p.pipe.code);
    set_row(CHIMNEY_ROW_OF_GRID, chimney_label(p.chimney.shape), 3, 0, p.chimney.code);
}

void data_entry_form::show_heat_row()
{
    const project_variables& p = project_;
    if (p.mass_flow_given == 1)
        set_row(HEAT_ROW, "portata massica fumi[kg/h] :", 6, 0, p.mass_flow_kgh);
    else
        set_row(HEAT_ROW, "potenza al focolare   [kw] :", 6, 0, p.heat_input);
}

double data_entry_form::typed_value(int row)
{
    QTableWidgetItem& cell = *project_grid_->item(row, VALUE_COLUMN);
    // When take_number gives no number, the cell becomes current and refused_ is set before the
    // throw, so the mouse handler swallows the press and the bad cell stays selected.
    if (const std::optional<double> value = take_number(cell))
        return *value;
    project_grid_->setCurrentCell(row, VALUE_COLUMN);
    refused_ = true;
    const QString text = QStringLiteral("Valore non numerico nella riga \"%1\": \"%2\"")
                             .arg(row_name(project_grid_->item(row, LABEL_COLUMN)->text()), cell.text().trimmed());
    throw titled_error(text.toStdString());
}

void data_entry_form::read_row(int row, double& variable)
{
    variable = typed_value(row);
}

void data_entry_form::read_grid()
{
    // Read into a copy: a refused cell leaves the project as it was.
    project_variables read = project_;
    // The order decides which refused cell is reported: first the heat row, then the air row, the
    // plain rows and the cap row.
    read_row(HEAT_ROW, heat_variable(read));
    read_row(AIR_ROW, air_variable(read));
    for (const plain_row& r : plain_rows)
        read_row(r.row, r.variable.of(read));
    read_row(CAP_ROW, read.cap_pressure_loss);
    // Committed in a single move, once every row has parsed.
    project_ = std::move(read);
}

void data_entry_form::choose(chooser_mode mode)
{
    // The chooser reads its mode from the shared list_state, and callers then read its answer from
    // list_result.
    list_.list_mode = mode;
    seams().show_modal(chooser_);
}

void data_entry_form::choose_section(word& code, byte shape, chooser_mode round_mode, chooser_mode rectangular_mode)
{
    // The current shape picks the list, and it also picks the offset added to the result below.
    choose(rectangular(shape) ? rectangular_mode : round_mode);
    // Closed without a choice: the section chosen before stays.
    if (list_.list_result == 0)
        return;
    code = static_cast<word>(list_.list_result + (rectangular(shape) ? RECTANGULAR_CODE_OFFSET : 0));
}

void data_entry_form::propose_supply_pressure()
{
    // The heat row's number is stored in heat_input before the fuel check, so it stays even when
    // that check throws.
    project_.heat_input = typed_value(HEAT_ROW);
    // The fuel the grid shows, which may be newer than the last calculation's.
    if (project_.fuel < 1 || project_.fuel > FUEL_COUNT)
        throw titled_error("Per proporre la pressione di alimentazione del generatore occorre prima scegliere "
                                 "il combustibile.");
    // The fuel numbered from 1 becomes an index from 0: fuel 3 is passed as 2.
    const double pressure = generator_supply_pressure(static_cast<std::uint8_t>(project_.fuel - 1), project_.heat_input);
    set_row(SUPPLY_PRESSURE_ROW, "pressione alimentazione generatore     [pa]:", 5, 1, pressure);
}

void data_entry_form::toggle_co2_given()
{
    // Only 1 counts as CO2 given, so any other value toggles to 1.
    project_.co2_given = project_.co2_given == 1 ? 0 : 1;
    // The row gets a starting value, 50 % excess air or 7 % CO2, which reaches the project only
    // when the grid is next read.
    if (project_.co2_given == 0)
        set_row(AIR_ROW, "eccesso aria %          :", 3, 1, 50);
    else
        set_row(AIR_ROW, "CO2  %          :", 3, 1, 7);
}

void data_entry_form::toggle_mass_flow_given()
{
    // What was typed stays with the variable it was typed for; the row shows the other one.
    read_row(HEAT_ROW, heat_variable(project_));
    project_.mass_flow_given = project_.mass_flow_given == 1 ? 0 : 1;
    // A refused heat row throws before the flip, so the mode stays as it was.
    show_heat_row();
}

void data_entry_form::press_cell(Qt::MouseButton button, int column, int row)
{
    // Each press clears the panel first. A right press then shows only the row's help and changes
    // nothing else.
    info_panel_->clear();
    if (button == Qt::RightButton) {
        info_panel_->setPlainText(help_of(row));
        return;
    }
    info_panel_->setPlainText(QString::fromUtf8(PANEL_TEXT));
    // Any press other than a right press runs the row's action under noting_changes.
    noting_changes([&] { choose_in_row(column, row); });
}

void data_entry_form::choose_in_row(int column, int row)
{
    project_variables& p = project_;
    const auto at = [&](int r, int c) { return row == r && column == c; };
    // The fuel row reacts to either column; every other row reacts only to its exact cell. Presses
    // outside the cells (-1, -1) match nothing.
    if (row == FUEL_ROW && column >= 0) {
        choose(chooser_mode::fuels);
        if (list_.list_result != 0) {
            p.fuel = list_.list_result;
            show_fuel();
        }
    }
    // After the modal chooser closes, the row is refilled from the project's zeta sum, seven wide.
    if (at(PIPE_ZETA_ROW, LABEL_COLUMN)) {
        choose(chooser_mode::pipe_discontinuities);
        set_row(PIPE_ZETA_ROW, "coefficiente perd conc canale fumo:", 7, 1, p.pipe.zeta_sum);
    }
    if (at(PIPE_ROW_OF_GRID, VALUE_COLUMN))
        choose_section(p.pipe.code, p.pipe.shape, chooser_mode::round_pipe_sections, chooser_mode::rectangular_pipe_sections);
    if (at(CHIMNEY_ROW_OF_GRID, VALUE_COLUMN))
        choose_section(p.chimney.code, p.chimney.shape, chooser_mode::round_chimney_sections, chooser_mode::rectangular_chimney_sections);
    if (at(CHIMNEY_ROW_OF_GRID, LABEL_COLUMN))
        p.chimney.shape = other_shape(p.chimney.shape);
    if (at(SUPPLY_PRESSURE_ROW, LABEL_COLUMN))
        propose_supply_pressure();
    if (at(PIPE_ROW_OF_GRID, LABEL_COLUMN))
        p.pipe.shape = other_shape(p.pipe.shape);
    if (at(HEAT_ROW, LABEL_COLUMN))
        toggle_mass_flow_given();
    if (at(CHIMNEY_ZETA_ROW, LABEL_COLUMN)) {
        choose(chooser_mode::chimney_discontinuities);
        set_row(CHIMNEY_ZETA_ROW, "coefficiente perd conc camino    :", 7, 1, p.chimney.zeta_sum);
    }
    if (at(CAP_ROW, LABEL_COLUMN)) {
        choose(chooser_mode::caps);
        set_row(CAP_ROW, CAP_LABEL, 7, 1, p.cap_zeta);
    }
    if (at(OUTDOOR_ROW, LABEL_COLUMN)) {
        // The row is refilled from outdoor_temperature once the modal window closes.
        seams().show_modal(temperature_form_);
        set_row(OUTDOOR_ROW, "Temperatura esterna               [°C]:", 5, 1, p.outdoor_temperature);
    }
    if (at(AIR_ROW, LABEL_COLUMN))
        toggle_co2_given();
    // Rows 4 and 5 hold no typed text; row 0 is left as typed.
    show_section_rows();
}

void data_entry_form::noting_changes(const std::function<void()>& action)
{
    // The snapshot is the project's record bytes plus the text of every cell, each text ending in
    // a newline, so a change to either the project or the display counts.
    const auto shown = [this] {
        std::string state = project_record_bytes(project_);
        for (int row = 0; row < DATA_ENTRY_ROWS; ++row)
            for (int column : {LABEL_COLUMN, VALUE_COLUMN})
                state += project_grid_->item(row, column)->text().toStdString() + '\n';
        return state;
    };
    const std::string before = shown();
    try {
        action();
    } catch (...) {
        // What an action changed before it stopped stays.
        unsaved_ = unsaved_ || shown() != before;
        throw;
    }
    // unsaved_ is only ever set here. Saving, loading and start_afresh are what clear it.
    unsaved_ = unsaved_ || shown() != before;
}

void data_entry_form::commit_open_editor()
{
    // A cell being typed in is confirmed as the delegate confirms it on Enter:
    // a button pressed by its Alt key moves no focus, and a window made
    // inactive meanwhile gets no focus change that would confirm it.
    QWidget* editor = focusWidget();
    // Returns unless the focused widget is a visible editor inside the grid. Focus on the grid
    // itself means nothing is being typed.
    if (!editor || !editor->isVisible() || editor == project_grid_ || !project_grid_->isAncestorOf(editor))
        return;
    QAbstractItemDelegate& delegate = *project_grid_->itemDelegate();
    // commitData puts the editor's text into the cell, which raises itemChanged and so marks the
    // edit, before closeEditor removes the editor.
    emit delegate.commitData(editor);
    emit delegate.closeEditor(editor);
}

void data_entry_form::calculate_from_grid()
{
    // The order matters: an open editor's text must reach its cell before read_grid reads it, and
    // calculate_ must run only after read_grid has committed project_.
    commit_open_editor();
    read_grid();
    calculate_();
}

bool data_entry_form::save()
{
    commit_open_editor();
    read_grid();
    // save_project works through three callbacks: ask names the file through save_question_, tell
    // shows an error and confirm asks a yes or no question.
    const bool saved = save_project(
        project_, {.ask = [this](const project_file_question& q) {
                       save_question_.title = QString::fromUtf8(q.title.data(), static_cast<qsizetype>(q.title.size()));
                       save_question_.filter =
                           QString::fromUtf8(q.filter.data(), static_cast<qsizetype>(q.filter.size()));
                       return seams().save_file_name(save_question_).toStdString();
                   },
                   .tell = [](const std::string& message) { show_error(QString::fromStdString(message)); },
                   .confirm = [](const std::string& question) {
                       return seams().ask_yes_no(MESSAGE_TITLE, QString::fromStdString(question));
                   }});
    // A failed or cancelled save leaves the edits marked as unsaved.
    if (saved)
        unsaved_ = false;
    return saved;
}

void data_entry_form::save_data()
{
    save();
}

bool data_entry_form::may_drop_edits()
{
    // Committing first lets a cell still being typed in count as an unsaved edit.
    commit_open_editor();
    if (!unsaved_)
        return true;
    switch (seams().ask_yes_no_cancel(MESSAGE_TITLE, QStringLiteral("Salvare le modifiche al progetto?"))) {
    case answer::yes:
        // A yes lets the caller go on only if the save happened.
        return save();
    case answer::no:
        return true;
    case answer::cancel:
        break;
    }
    return false;
}

void data_entry_form::load_data()
{
    // If the user chooses to stay, or an asked-for save fails, the current project is kept.
    if (!may_drop_edits())
        return;
    const bool loaded = load_project(project_, [this](const project_file_question& q) {
        open_question_.title = QString::fromUtf8(q.title.data(), static_cast<qsizetype>(q.title.size()));
        open_question_.filter = QString::fromUtf8(q.filter.data(), static_cast<qsizetype>(q.filter.size()));
        return seams().open_file_name(open_question_).toStdString();
    });
    // A cancelled question leaves the grid as typed.
    if (!loaded)
        return;
    // fill_grid shows the loaded project, and its blocked signals keep the refill from counting as
    // an edit.
    fill_grid();
    unsaved_ = false;
}

void data_entry_form::open_sizing()
{
    commit_open_editor();
    // The sizing window works from the grid's current data, so the grid is read and committed
    // first. A refused cell throws before the window opens.
    read_grid();
    noting_changes([this] {
        // Only an accepted window brings new sections into rows 4 and 5, and noting_changes marks
        // that change as unsaved.
        if (seams().show_modal(sizing_form_) == QDialog::Accepted)
            show_section_rows();
    });
}

void data_entry_form::leave()
{
    reject();
}

void data_entry_form::reject()
{
    // Esc, the close box and the exit button all end here, and the dialog closes only when
    // may_drop_edits agrees.
    guarded([this] {
        if (may_drop_edits())
            QDialog::reject();
    });
}
