/*
 * Builds the tabbed pages where the user types or chooses a plant's figures: project, appliance,
 * site, fuel, combustion air, connector and chimney. Each field is bound to a getter and a setter
 * on the plant, and the bindings are kept in vectors (numbers, texts, flags, designations). A
 * user's edit copies the editor's current plant, applies the change and hands the copy to the
 * editor, whose returned refusal marks the field. show_plant runs the other way, writing a plant
 * into every widget while showing_ is set so that signals raised by the refresh do not become
 * edits. Static tables of pointers to members drive the load grid and the fuel coefficients, so
 * one loop builds both load columns.
 */
#include "verification_window/plant_pages.h"

#include "en13384/designation.h"
#include "platform/controls.h"
#include "platform/guard.h"
#include "platform/text.h"
#include "verification_window/archive_chooser.h"
#include "verification_window/segment_table.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QTabBar>
#include <QVBoxLayout>

using en13384::load_data;
using en13384::plant;

namespace {

// A page that scrolls when the window is small or the scale large.
QWidget* scrolled(QWidget* content)
{
    auto* area = new QScrollArea;
    area->setWidget(content);
    // The content follows the area's size and scrolls only when its minimum size does not fit.
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    return area;
}

// One quantity of the load grid. name builds the object names of both columns' fields and keys
// load_rows_. The two blank texts are appended to the help of the nominal and lowest column.
// member points into load_data, so the same row serves both loads.
struct load_field {
    const char* name;
    const char* key; // in the project file
    QString label;
    QString unit;
    QString help;
    QString blank_nominal; // what a blank field means at nominal load
    QString blank_lowest;  // and at the lowest load
    std::optional<double> load_data::*member;
};

// Texts for what a blank load figure means, shared by several rows of the table below.
const QString NEEDED = QStringLiteral("Obbligatorio: la norma non ne dà un valore.");
const QString AS_NOMINAL = QStringLiteral("Vuoto: il valore del carico nominale.");
const QString THIRD_OF_NOMINAL =
    QStringLiteral("Vuoto (con la potenza o il rendimento): portate dei fumi e dell'aria pari a un terzo di quelle nominali.");
const QString FROM_CO2 = QStringLiteral("Vuoto: calcolata dal CO₂ e dalla potenza.");

// Built once, on the first call. Its order is the grid's row order (entry i sits on grid row i +
// 1) and the order in which the key lookups scan.
const std::vector<load_field>& load_fields()
{
    static const std::vector<load_field> fields = {
        {"heat_output", "heat_output_kw", QStringLiteral("Potenza utile"), QStringLiteral("kW"),
         QStringLiteral("Potenza termica utile Q_N dell'apparecchio a questo carico, dalla sua scheda tecnica."), NEEDED,
         THIRD_OF_NOMINAL, &load_data::heat_output_kw},
        {"efficiency", "efficiency_percent", QStringLiteral("Rendimento"), QStringLiteral("%"),
         QStringLiteral("Rendimento η_W dell'apparecchio a questo carico, dalla sua scheda tecnica (per esempio 92 %)."),
         NEEDED, THIRD_OF_NOMINAL, &load_data::efficiency_percent},
        {"co2", "co2_percent", QStringLiteral("CO₂ nei fumi"), QStringLiteral("%"),
         QStringLiteral("Tenore σ(CO₂) dei fumi secchi, dalla scheda tecnica o dall'analisi dei fumi (gas naturale: di solito 8…10 %)."),
         NEEDED, AS_NOMINAL, &load_data::co2_percent},
        {"flue_gas_temperature", "flue_gas_temperature_c", QStringLiteral("Temperatura fumi"), QStringLiteral("°C"),
         QStringLiteral("Temperatura t_W dei fumi all'uscita dell'apparecchio, dalla sua scheda tecnica."), NEEDED,
         QStringLiteral("Vuoto: 2/3 di quella nominale."), &load_data::flue_gas_temperature_c},
        {"flue_gas_mass_flow", "flue_gas_mass_flow_g_s", QStringLiteral("Portata massica fumi"), QStringLiteral("g/s"),
         QStringLiteral("Portata ṁ dei fumi dichiarata dal costruttore."), FROM_CO2, FROM_CO2,
         &load_data::flue_gas_mass_flow_g_s},
        {"combustion_air_mass_flow", "combustion_air_mass_flow_g_s", QStringLiteral("Portata aria comburente"),
         QStringLiteral("g/s"), QStringLiteral("Portata ṁ_B dell'aria comburente dichiarata dal costruttore."), FROM_CO2,
         FROM_CO2, &load_data::combustion_air_mass_flow_g_s},
        {"draught", "draught_pa", QStringLiteral("Tiraggio minimo richiesto"), QStringLiteral("Pa"),
         QStringLiteral("P_W: tiraggio minimo che l'apparecchio richiede, dalla sua scheda tecnica (0 se non ne richiede)."),
         QStringLiteral("Obbligatorio in depressione."), AS_NOMINAL, &load_data::draught_pa},
        {"max_draught", "max_draught_pa", QStringLiteral("Tiraggio massimo ammesso"), QStringLiteral("Pa"),
         QStringLiteral("P_Wmax: tiraggio massimo che l'apparecchio ammette, dalla sua scheda tecnica."),
         QStringLiteral("Obbligatorio in depressione."), AS_NOMINAL, &load_data::max_draught_pa},
        {"pressure", "pressure_pa", QStringLiteral("Pressione disponibile"), QStringLiteral("Pa"),
         QStringLiteral("P_WO: pressione massima all'uscita dell'apparecchio, la prevalenza del suo ventilatore "
                        "dalla scheda tecnica."),
         QStringLiteral("Obbligatoria in sovrappressione."), AS_NOMINAL, &load_data::pressure_pa},
        {"min_pressure", "min_pressure_pa", QStringLiteral("Pressione minima"), QStringLiteral("Pa"),
         QStringLiteral("P_WOmin: la pressione più bassa che l'apparecchio ammette all'uscita, dalla sua scheda "
                        "tecnica; negativa quando ammette una depressione (per esempio -20 Pa). Con 0 non ne ammette "
                        "alcuna: un camino il cui tiraggio supera le resistenze non passa la verifica «Pressione minima»."),
         QStringLiteral("Obbligatoria in sovrappressione; se la scheda non la dà, chiederla al costruttore."),
         AS_NOMINAL, &load_data::min_pressure_pa},
    };
    return fields;
}

// One coefficient of the fuel row: name is the field's object name. The f_c rows carry an empty
// unit text.
struct coefficient_field {
    const char* name;
    QString label;
    QString unit;
    double en13384::fuel_row::*member;
};

// The order here is the order of the rows on the fuel page, below the fuel choice.
const std::vector<coefficient_field>& coefficient_fields()
{
    static const std::vector<coefficient_field> fields = {
        {"f_m1_field", QStringLiteral("f_m1"), QStringLiteral("g·%/(kW·s)"), &en13384::fuel_row::f_m1_g_percent_kw_s},
        {"f_m2_field", QStringLiteral("f_m2"), QStringLiteral("g/(kW·s)"), &en13384::fuel_row::f_m2_g_kw_s},
        {"f_m3_field", QStringLiteral("f_m3"), QStringLiteral("g/(kW·s)"), &en13384::fuel_row::f_m3_g_kw_s},
        {"f_w_field", QStringLiteral("f_w"), QStringLiteral("%"), &en13384::fuel_row::f_w_percent},
        {"f_r1_field", QStringLiteral("f_R1"), QStringLiteral("1/%"), &en13384::fuel_row::f_r1_per_percent},
        {"f_r2_field", QStringLiteral("f_R2"), QStringLiteral("1/%"), &en13384::fuel_row::f_r2_per_percent},
        {"f_c0_field", QStringLiteral("f_c0"), QString(), &en13384::fuel_row::f_c0},
        {"f_c1_field", QStringLiteral("f_c1"), QString(), &en13384::fuel_row::f_c1},
        {"f_c2_field", QStringLiteral("f_c2"), QString(), &en13384::fuel_row::f_c2},
        {"f_c3_field", QStringLiteral("f_c3"), QString(), &en13384::fuel_row::f_c3},
        {"dew_point_rise_field", QStringLiteral("Innalzamento del punto di rugiada ΔT_sp"), QStringLiteral("K"),
         &en13384::fuel_row::dew_point_rise_k},
    };
    return fields;
}

} // namespace

// Linear scan by project-file key; a key not in the table gives an empty label.
QString load_field_label(std::string_view key)
{
    for (const load_field& f : load_fields())
        if (key == f.key)
            return f.label;
    return {};
}

// Same scan as the label lookup; an unknown key gives an empty unit.
QString load_field_unit(std::string_view key)
{
    for (const load_field& f : load_fields())
        if (key == f.key)
            return f.unit;
    return {};
}

namespace {

// Both the last item of the fuel choice and the name written into a fuel whose coefficients the
// user gives.
const QString USER_FUEL = QStringLiteral("Coefficienti dell'utente");
const QString PRESSURE_OVERRIDE = QStringLiteral("Sovrappressione ammessa, se diversa");
// Flue gas this close to its dew point at nominal load condenses in the chimney.
constexpr int DEW_POINT_MARGIN_K = 10;

} // namespace

// The three segment tables are created first because air_supply_page and section_page put them
// into their layouts. Only the chimney page gets the pressure override rows, through the lambda
// passed to section_page.
plant_pages::plant_pages(plant_editor editor, const archive_tables& archives, QWidget* parent)
    : QTabWidget(parent), editor_(std::move(editor)), archives_(archives)
{
    setObjectName(QStringLiteral("plant_pages"));
    connector_table_ = new segment_table(en13384::section_kind::connector, editor_, archives_, this);
    chimney_table_ = new segment_table(en13384::section_kind::chimney, editor_, archives_, this);
    supply_table_ = new segment_table(en13384::section_kind::air_supply, editor_, archives_, this);
    // Short names, whole: the window gives the pages the width of their tabs,
    // and only a window narrower than a laptop's screen scrolls them.
    tabBar()->setElideMode(Qt::ElideNone);
    tabBar()->setExpanding(false);
    addTab(scrolled(project_page()), QStringLiteral("&Progetto"));
    addTab(scrolled(appliance_page()), QStringLiteral("&Apparecchio"));
    addTab(scrolled(site_page()), QStringLiteral("&Sito"));
    addTab(scrolled(fuel_page()), QStringLiteral("Com&bustibile"));
    addTab(air_supply_page(), QStringLiteral("A&ria"));
    addTab(section_page(connector_table_, "connector_designation_field", QStringLiteral("Designazione del canale da fumo"),
                        &en13384::designation_texts::connector),
           QStringLiteral("Ca&nale"));
    addTab(section_page(chimney_table_, "chimney_designation_field", QStringLiteral("Designazione del camino"),
                        &en13384::designation_texts::chimney, [this](QFormLayout* form) { add_pressure_override(form); }),
           QStringLiteral("Cam&ino"));
    // Index 4 is the air tab and 5 the connector tab; moving an addTab call above would put these
    // tips on other tabs.
    setTabToolTip(4, QStringLiteral("Aria comburente"));
    setTabToolTip(5, QStringLiteral("Canale da fumo"));
    // A right click on a field's label explains the field, as F1 on it does.
    for (QLabel* label : findChildren<QLabel*>()) {
        // The loop runs after every page is built so that findChildren reaches all labels. Labels
        // with no buddy, or whose field has no what's-this text, keep their default menu.
        QWidget* field = label->buddy();
        if (field == nullptr || field->whatsThis().isEmpty())
            continue;
        label->setContextMenuPolicy(Qt::CustomContextMenu);
        // With the field as context object, the connection goes away with the field.
        connect(label, &QWidget::customContextMenuRequested, field, [field] { show_field_help(*field); });
    }
}

// Width that shows every page without scrolling. It takes the widest of the tab bar's hint and
// each page's hint, then adds the frame, measured as this widget's width less the current page's
// width. Example: tab bar 600, widest page 700, widget 720 around a current page of 700: 700 + 20
// = 720.
int plant_pages::full_width() const
{
    // A tab widget's own hint leaves out the tabs that its arrows can reach.
    int width = tabBar()->sizeHint().width();
    for (int i = 0; i < count(); ++i) {
        // A hidden page's layout may hold the hint of its grids before they had rows.
        if (QLayout* layout = widget(i)->layout())
            layout->invalidate();
        width = std::max(width, widget(i)->sizeHint().width());
    }
    // The tab widget's frame around the page it shows, laid out already.
    return width + this->width() - currentWidget()->width();
}

// Finishes a binding and registers it in numbers_ so show_plant can refresh the field. The lambdas
// hold a copy of the binding with field set. textEdited fires only for the user's typing, not for
// setText, so a refresh never records an edit; editingFinished fires on Return or when focus
// leaves.
QLineEdit* plant_pages::bind_number(number_binding binding, const QString& help, const char* name)
{
    // Made without a parent; it gets one when the caller puts it into a layout.
    binding.field = named_control<QLineEdit>(nullptr, name);
    binding.field->setAccessibleName(binding.label);
    set_help(*binding.field, help);
    fit_figures(*binding.field);
    numbers_.push_back(binding);
    connect(binding.field, &QLineEdit::textEdited, this, [this, binding](const QString& text) {
        guarded([&] { edit_number(binding, text); });
    });
    connect(binding.field, &QLineEdit::editingFinished, this, [this, binding] { guarded([&] { leave_number(binding); }); });
    return binding.field;
}

// Puts the field, its unit and a stretch in one row widget, and gives the row a label whose buddy
// is the field, which lets the right-click help in the constructor find it. The override rows
// later hide the whole row through field->parentWidget().
QLineEdit* plant_pages::add_number(QFormLayout* form, number_binding binding, const QString& unit,
                                   const QString& help, const char* name)
{
    // Read before the binding is moved into bind_number below.
    const QString label_text = binding.label + QStringLiteral(":");
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    QLineEdit* field = bind_number(std::move(binding), help, name);
    layout->addWidget(field);
    layout->addWidget(new QLabel(unit, row));
    layout->addStretch();
    auto* label = new QLabel(label_text);
    label->setBuddy(field);
    form->addRow(label, row);
    return field;
}

// Project text fields have only a textEdited handler: there is no refused figure to restore on
// leaving them.
void plant_pages::add_text(QFormLayout* form, const char* name, const QString& label,
                           std::string en13384::project_sheet::*member)
{
    text_binding b{.field = named_control<QLineEdit>(nullptr, name), .label = label, .member = member};
    set_help(*b.field, QStringLiteral("%1 del progetto, riportato nella relazione.").arg(label));
    form->addRow(label + QStringLiteral(":"), b.field);
    texts_.push_back(b);
    connect(b.field, &QLineEdit::textEdited, this, [this, b](const QString& text) {
        guarded([&] { edit_text(b, text); });
    });
}

// toggled fires for setChecked too, so the lambda records an edit only while showing_ is clear.
// The undo text uses the label without its mnemonic ampersand; the object name is passed as the
// edit's field.
void plant_pages::add_flag(QFormLayout* form, const char* name, const QString& label, const QString& help,
                           bool en13384::site_data::*member)
{
    auto* box = named_control<QCheckBox>(nullptr, name, label);
    set_help(*box, help);
    form->addRow(box);
    flags_.push_back({.box = box, .member = member});
    const QString words = QString(label).remove(u'&');
    connect(box, &QCheckBox::toggled, this, [this, words, name, member](bool on) {
        if (!showing_)
            guarded([&] { edit(QStringLiteral("Modifica «%1»").arg(words), QString::fromLatin1(name),
                               [&](plant& p) { p.site.*member = on; }); });
    });
}

// Project texts and notes, all copied into the plant's project sheet.
QWidget* plant_pages::project_page()
{
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    add_text(form, "title_field", QStringLiteral("Titolo"), &en13384::project_sheet::title);
    add_text(form, "client_field", QStringLiteral("Committente"), &en13384::project_sheet::client);
    add_text(form, "address_field", QStringLiteral("Indirizzo"), &en13384::project_sheet::address);
    add_text(form, "designer_field", QStringLiteral("Progettista"), &en13384::project_sheet::designer);
    add_text(form, "date_field", QStringLiteral("Data"), &en13384::project_sheet::date);
    notes_field_ = named_control<QPlainTextEdit>(page, "notes_field");
    set_help(*notes_field_, QStringLiteral("Note del progetto, riportate nella relazione."));
    form->addRow(QStringLiteral("Note:"), notes_field_);
    // textChanged also fires on setPlainText, hence the showing_ check; each change stores the
    // whole text.
    connect(notes_field_, &QPlainTextEdit::textChanged, this, [this] {
        if (!showing_)
            guarded([this] {
                edit(QStringLiteral("Modifica «Note»"), QStringLiteral("notes_field"),
                     [this](plant& p) { p.project.notes = notes_field_->toPlainText().toStdString(); });
            });
    });
    return page;
}

// The two loads side by side, one row a quantity: the nominal load's column
// first in the focus chain, then the lowest load's.
void plant_pages::add_load_fields(QGridLayout* grid)
{
    const std::vector<load_field>& fields = load_fields();
    grid->addWidget(new QLabel(QStringLiteral("<b>Carico nominale</b>")), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("<b>Carico minimo</b>")), 0, 2);
    // Nominal column first, over all rows, then the lowest column, so focus runs down each column.
    for (const bool lowest : {false, true})
        for (std::size_t i = 0; i < fields.size(); ++i) {
            const load_field& f = fields[i];
            const auto member = f.member;
            // The suffix tells the two columns apart in the undo text and the accessible name.
            number_binding b{.field = nullptr,
                             .label = f.label + (lowest ? QStringLiteral(" (carico minimo)") : QStringLiteral(" (carico nominale)")),
                             .optional = true, .get = {}, .set = {}};
            if (lowest) {
                // With no lowest load every lowest figure reads as blank.
                b.get = [member](const plant& p) { return p.lowest ? (*p.lowest).*member : std::nullopt; };
                b.set = [member](plant& p, std::optional<double> v) {
                    // Typing any lowest figure creates the lowest load. Once its last figure is
                    // cleared the load is reset, so p.lowest is never left as an all-blank
                    // load_data.
                    load_data& l = p.lowest ? *p.lowest : p.lowest.emplace();
                    l.*member = v;
                    // A lowest load with no figure left is the method's own.
                    bool blank = true;
                    for (const load_field& each : load_fields())
                        blank = blank && !(l.*(each.member)).has_value();
                    if (blank)
                        p.lowest.reset();
                };
            } else {
                b.get = [member](const plant& p) { return p.nominal.*member; };
                b.set = [member](plant& p, std::optional<double> v) { p.nominal.*member = v; };
            }
            // For example "lowest_co2_field" or "nominal_heat_output_field".
            const std::string name = std::string(lowest ? "lowest" : "nominal") + "_" + f.name + "_field";
            // Row 0 holds the column headings.
            const int row = static_cast<int>(i) + 1;
            QLineEdit* field = bind_number(b, f.help + u' ' + (lowest ? f.blank_lowest : f.blank_nominal), name.c_str());
            grid->addWidget(field, row, lowest ? 2 : 1);
            // load_rows_ gathers every widget of a quantity's row so show_plant can hide the row
            // whole.
            load_rows_[f.name].push_back(field);
            // The lowest column adds the unit in column 3; only the nominal column adds the row
            // label in column 0.
            if (lowest) {
                auto* unit = new QLabel(f.unit);
                grid->addWidget(unit, row, 3);
                load_rows_[f.name].push_back(unit);
                continue;
            }
            auto* label = new QLabel(f.label + QStringLiteral(":"));
            label->setBuddy(field);
            grid->addWidget(label, row, 0);
            load_rows_[f.name].push_back(label);
        }
    // The spare column takes the extra width, keeping the fields packed to the left.
    grid->setColumnStretch(4, 1);
}

// Pressure mode and wet operation above the grid of the two loads.
QWidget* plant_pages::appliance_page()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* general = new QFormLayout;
    pressure_choice_ = named_control<QComboBox>(page, "pressure_choice");
    pressure_choice_->addItems({QStringLiteral("In depressione"), QStringLiteral("In sovrappressione")});
    set_help(*pressure_choice_, QStringLiteral("Funzionamento del camino: in depressione (tiraggio naturale) o in sovrappressione."));
    general->addRow(QStringLiteral("Funzionamento:"), pressure_choice_);
    // activated fires only on the user's choice, not on setCurrentIndex, so show_plant does not
    // record an edit.
    connect(pressure_choice_, &QComboBox::activated, this, [this](int i) { guarded([&] { choose_pressure(i); }); });
    // Beside the appliance, as the appliance decides it: a condensing boiler works wet.
    add_flag(general, "wet_box", QStringLiteral("Funzionamento a &umido (condensazione ammessa)"),
             QStringLiteral("A umido la temperatura limite di parete è 0 °C; a secco il punto di rugiada."), &en13384::site_data::wet);
    wet_hint_ = named_control<QLabel>(page, "wet_hint_label");
    wet_hint_->setWordWrap(true);
    // Hidden until show_dew_point finds the flue gas close to its dew point.
    wet_hint_->hide();
    general->addRow(wet_hint_);
    layout->addLayout(general);
    auto* loads = new QGridLayout;
    add_load_fields(loads);
    layout->addLayout(loads);
    layout->addStretch();
    return page;
}

// Locality, altitude, outdoor temperatures and the site's flags.
QWidget* plant_pages::site_page()
{
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    auto* locality_button = named_control<QPushButton>(page, "locality_button", QStringLiteral("&Località dall'archivio…"));
    set_help(*locality_button, QStringLiteral("Sceglie una località dell'archivio climatico: ne prende l'altitudine e la temperatura esterna di progetto."));
    connect(locality_button, &QPushButton::clicked, this, [this] { guarded([this] { choose_locality(); }); });
    form->addRow(locality_button);
    locality_field_ = named_control<QLineEdit>(page, "locality_field");
    set_help(*locality_field_, QStringLiteral("Nome della località, riportato nella relazione; l'archivio lo dà con la località scelta."));
    auto* locality_label = new QLabel(QStringLiteral("Località:"));
    locality_label->setBuddy(locality_field_);
    form->addRow(locality_label, locality_field_);
    // Each keystroke stores the whole locality text.
    connect(locality_field_, &QLineEdit::textEdited, this, [this](const QString& text) {
        guarded([&] {
            edit(QStringLiteral("Modifica «Località»"), QStringLiteral("locality_field"),
                 [&](plant& p) { p.site.locality = text.toStdString(); });
        });
    });
    // A required figure: when the reading gives no value, 0 is stored.
    add_number(form,
               {.field = nullptr, .label = QStringLiteral("Altitudine"), .optional = false,
                .get = [](const plant& p) { return p.site.altitude_m; },
                .set = [](plant& p, std::optional<double> v) { p.site.altitude_m = v.value_or(0); }},
               QStringLiteral("m"), QStringLiteral("Altitudine del luogo sul livello del mare: dà la pressione dell'aria."),
               "altitude_field");
    add_number(form,
               {.field = nullptr, .label = QStringLiteral("Temperatura esterna, tiraggio minimo"), .optional = false,
                .get = [](const plant& p) { return p.site.air_temperature_min_draught_c; },
                .set = [](plant& p, std::optional<double> v) { p.site.air_temperature_min_draught_c = v.value_or(0); }},
               QStringLiteral("°C"), QStringLiteral("T_L della verifica di pressione (condizione di tiraggio minimo): di norma 15 °C."),
               "air_temperature_min_draught_field");
    add_number(form,
               {.field = nullptr, .label = QStringLiteral("Temperatura esterna, tiraggio massimo"), .optional = false,
                .get = [](const plant& p) { return p.site.air_temperature_max_draught_c; },
                .set = [](plant& p, std::optional<double> v) { p.site.air_temperature_max_draught_c = v.value_or(0); }},
               QStringLiteral("°C"), QStringLiteral("T_L delle verifiche di tiraggio massimo e di temperatura: la temperatura esterna di progetto."),
               "air_temperature_max_draught_field");
    // Optional: a blank field stores no value.
    add_number(form,
               {.field = nullptr, .label = QStringLiteral("Temperatura esterna di parete"), .optional = true,
                .get = [](const plant& p) { return p.site.outdoor_wall_temperature_c; },
                .set = [](plant& p, std::optional<double> v) { p.site.outdoor_wall_temperature_c = v; }},
               QStringLiteral("°C"), QStringLiteral("T_uo nazionale per la condizione di tiraggio massimo; vuoto: il valore di norma."),
               "outdoor_wall_temperature_field");
    add_flag(form, "coastal_box", QStringLiteral("Entro 20 km dal mare"),
             QStringLiteral("Con sbocco sfavorevole, la pressione del vento sale da 25 a 40 Pa."), &en13384::site_data::coastal);
    add_flag(form, "adverse_outlet_box", QStringLiteral("Sbocco in posizione sfavorevole"),
             QStringLiteral("Sbocco esposto al vento (5.10.4): conta la pressione del vento P_L."), &en13384::site_data::adverse_outlet);
    add_flag(form, "ventilated_gap_box", QStringLiteral("Intercapedine ventilata nel senso dei fumi"),
             QStringLiteral("Camino con intercapedine d'aria ventilata nel senso dei fumi."), &en13384::site_data::ventilated_gap);
    add_flag(form, "supervised_box", QStringLiteral("Impianto sorvegliato in permanenza"),
             QStringLiteral("Coefficiente di sicurezza S_E 1,2 invece di 1,5."), &en13384::site_data::supervised);
    return page;
}

// The fuel choice lists the tabled fuels in order, then the user entry at index
// tabled_fuels().size(); choose_fuel and show_plant rely on that numbering.
QWidget* plant_pages::fuel_page()
{
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    fuel_choice_ = named_control<QComboBox>(page, "fuel_choice");
    for (const en13384::fuel_choice& fuel : en13384::tabled_fuels())
        fuel_choice_->addItem(QString::fromStdString(fuel.row.name));
    fuel_choice_->addItem(USER_FUEL);
    set_help(*fuel_choice_, QStringLiteral("Un combustibile della tabella B.1, o coefficienti dati dall'utente."));
    form->addRow(QStringLiteral("Combustibile:"), fuel_choice_);
    connect(fuel_choice_, &QComboBox::activated, this, [this](int i) { guarded([&] { choose_fuel(i); }); });
    for (const coefficient_field& c : coefficient_fields()) {
        const auto member = c.member;
        add_number(form,
                   {.field = nullptr, .label = c.label, .optional = false,
                    .get = [member](const plant& p) { return p.fuel.row.*member; },
                    .set = [member](plant& p, std::optional<double> v) { p.fuel.row.*member = v.value_or(0); }},
                   c.unit, QStringLiteral("Coefficiente %1 del combustibile (tabella B.1).").arg(c.label), c.name);
        // A copy of the binding add_number just registered, so show_plant can enable the
        // coefficients for a user fuel only.
        coefficients_.push_back(numbers_.back());
    }
    return page;
}

// The choice's items follow the order of the supply variant's alternatives (none, fixed
// resistance, duct), so show_plant can use p.supply.index() as the item index.
QWidget* plant_pages::air_supply_page()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* form = new QFormLayout;
    supply_choice_ = named_control<QComboBox>(page, "supply_choice");
    supply_choice_->addItems({QStringLiteral("Nessuna resistenza (aria dal locale)"),
                              QStringLiteral("Resistenza data P_B"), QStringLiteral("Condotto dell'aria")});
    set_help(*supply_choice_, QStringLiteral("Come arriva l'aria comburente: senza resistenza, con una resistenza P_B data, o da un condotto calcolato."));
    form->addRow(QStringLiteral("Aria comburente:"), supply_choice_);
    connect(supply_choice_, &QComboBox::activated, this, [this](int i) { guarded([&] { choose_supply(i); }); });
    fixed_supply_field_ = add_number(
        form,
        {.field = nullptr, .label = QStringLiteral("Resistenza dell'aria comburente"), .optional = false,
         .get = [](const plant& p) -> std::optional<double> {
             // Blank unless the supply holds a fixed resistance.
             const double* fixed = std::get_if<double>(&p.supply);
             return fixed ? std::optional(*fixed) : std::nullopt;
         },
         .set = [](plant& p, std::optional<double> v) { p.supply = v.value_or(0); }},
        QStringLiteral("Pa"), QStringLiteral("P_B: resistenza dell'aria comburente (aperture, griglie)."),
        "fixed_supply_field");
    layout->addLayout(form);
    layout->addWidget(supply_table_);
    return page;
}

// The section's product designation above its segments.
QWidget* plant_pages::section_page(segment_table* table, const char* designation_name, const QString& designation_label,
                                   std::string en13384::designation_texts::*designation,
                                   const std::function<void(QFormLayout*)>& more_rows)
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* form = new QFormLayout;
    // Kept in designations_ so show_plant can refresh it and clear its refusal.
    designation_binding b{.field = named_control<QLineEdit>(page, designation_name), .label = designation_label,
                          .member = designation};
    b.field->setAccessibleName(designation_label);
    b.field->setPlaceholderText(QStringLiteral("es. EN 1856-1 T200 P1 W V2-L50040 O(50)"));
    set_help(*b.field,
             QStringLiteral("%1 secondo UNI EN 1443 / UNI EN 1856, come sull'etichetta del prodotto: classe di "
                            "temperatura, di pressione, di resistenza alla condensa (W, D) e alla corrosione, "
                            "resistenza al fuoco di fuliggine (G, O) con la distanza dai materiali combustibili in mm. "
                            "Ogni classe è verificata accanto alle verifiche della norma; vuota: nessuna verifica. "
                            "La classe di pressione di quella del camino dà la sovrappressione ammessa P_Zexcess "
                            "(N: nessuna, P: 200 Pa, H: 5000 Pa), salvo un valore diverso indicato a parte.")
                 .arg(designation_label));
    auto* label = new QLabel(designation_label + QStringLiteral(":"), page);
    label->setBuddy(b.field);
    form->addRow(label, b.field);
    designations_.push_back(b);
    connect(b.field, &QLineEdit::textEdited, this, [this, b](const QString& text) {
        guarded([&] { edit_designation(b, text); });
    });
    // Only the chimney page passes extra rows.
    if (more_rows)
        more_rows(form);
    layout->addLayout(form);
    layout->addWidget(table);
    return page;
}

// P_Zexcess comes from the chimney's designation; a figure typed here takes
// its place (a maker's declared value), and matters in positive pressure only.
void plant_pages::add_pressure_override(QFormLayout* form)
{
    // Optional: a blank field stores no value, and pressure_override_blank says what blank then
    // means.
    QLineEdit* field = add_number(
        form,
        {.field = nullptr, .label = PRESSURE_OVERRIDE, .optional = true,
         .get = [](const plant& p) { return p.chimney_pressure_class_pa; },
         .set = [](plant& p, std::optional<double> v) { p.chimney_pressure_class_pa = v; }},
        QStringLiteral("Pa"),
        QStringLiteral("P_Zexcess: la sovrappressione che il camino ammette. Vuoto: quella della classe di pressione "
                       "della designazione del camino (N: nessuna, P: 200 Pa, H: 5000 Pa); senza designazione, "
                       "nessun limite. Un valore qui sostituisce quello della designazione."),
        "pressure_override_field");
    pressure_override_hint_ = named_control<QLabel>(nullptr, "pressure_override_hint");
    pressure_override_hint_->setWordWrap(true);
    form->addRow(pressure_override_hint_);
    // The row widget, its form label and the hint: show_plant hides all three in negative
    // pressure. labelForField takes the row widget because add_number added that, not the field.
    pressure_override_row_ = {field->parentWidget(), form->labelForField(field->parentWidget()), pressure_override_hint_};
}

// What an empty override stands for: the designation's class, or no limit.
QString plant_pages::pressure_override_blank(const plant& p)
{
    // With no chimney designation the hint says there is no limit. With an unreadable one it is
    // empty. Otherwise it gives the class's positive pressure.
    if (p.designation.chimney.empty())
        return QStringLiteral("vuoto: nessun limite, il camino non ha designazione");
    const en13384::designation_reading r = en13384::read_designation(p.designation.chimney);
    if (!r.designation)
        return {};
    return QStringLiteral("vuoto: %1 Pa dalla classe %2 della designazione")
        .arg(number_text(r.designation->positive_pressure_pa), QString::fromStdString(r.designation->pressure_class));
}

// The change is applied to a copy of the editor's current plant, and the copy goes to the editor
// with the undo text and the field's name; the choices pass an empty field name. The returned
// string is the refusal, empty when the change is taken.
QString plant_pages::edit(const QString& what, const QString& field, const std::function<void(plant&)>& change)
{
    plant after = editor_.current();
    change(after);
    return editor_.change(what, field, std::move(after));
}

// Text that cannot be read never reaches the plant: its refusal from read_field is shown instead.
// Readable text is stored, and the editor's own refusal, if any, is shown.
void plant_pages::edit_number(const number_binding& b, const QString& text)
{
    const field_reading r = read_field(text, b.label, b.optional);
    // Marked before the window hears of it: the refusal takes the visit's
    // earlier figures out of the plant, and the refresh keeps this text.
    const QString refusal = r.refusal.isEmpty() ? edit(QStringLiteral("Modifica «%1»").arg(b.label), b.field->objectName(),
                                                      [&](plant& p) { b.set(p, r.value); })
                                                : r.refusal;
    mark_field(*b.field, refusal);
    editor_.refuse(b.field->objectName(), refusal);
}

// Leaving a field that holds refused text brings back the figure the plant holds, and says so.
void plant_pages::leave_number(const number_binding& b)
{
    // The status tip carries the field's refusal; empty means nothing to restore.
    const QString refusal = b.field->statusTip();
    if (refusal.isEmpty())
        return;
    const QString previous = number_text(b.get(editor_.current()));
    b.field->setText(previous);
    mark_field(*b.field, {});
    editor_.refuse(b.field->objectName(), {});
    editor_.tell(restored_text(refusal, previous));
}

// Each keystroke stores the whole text into the bound project member.
void plant_pages::edit_text(const text_binding& b, const QString& text)
{
    edit_marked(*b.field, b.label, [&](plant& p) { p.project.*(b.member) = text.toStdString(); });
}

// A label that cannot be read is kept: the verdicts show it as a failing check.
void plant_pages::edit_designation(const designation_binding& b, const QString& text)
{
    // Stored trimmed; show_plant compares the trimmed text, so spaces the user is typing are not
    // rewritten.
    edit_marked(*b.field, b.label, [&](plant& p) { p.designation.*(b.member) = text.trimmed().toStdString(); });
}

// A text field is marked only when there is a refusal to show or to clear.
void plant_pages::edit_marked(QLineEdit& field, const QString& label, const std::function<void(plant&)>& change)
{
    // The change is always sent; marking runs only when a refusal is to be shown or a previous one
    // cleared.
    const QString refusal = edit(QStringLiteral("Modifica «%1»").arg(label), field.objectName(), change);
    if (refusal.isEmpty() && field.statusTip().isEmpty())
        return;
    mark_field(field, refusal);
    editor_.refuse(field.objectName(), refusal);
}

// An index below the table's size copies that fuel whole. The last index keeps the current
// coefficients and clears the key, and an empty key is what show_plant reads as the user entry,
// enabling the coefficient fields.
void plant_pages::choose_fuel(int index)
{
    const auto& fuels = en13384::tabled_fuels();
    edit(QStringLiteral("Scelta del combustibile"), QString(), [&](plant& p) {
        if (index < static_cast<int>(fuels.size())) {
            p.fuel = fuels[static_cast<std::size_t>(index)];
            return;
        }
        // User coefficients start from those of the fuel shown.
        p.fuel.key.clear();
        p.fuel.row.name = USER_FUEL.toStdString();
        p.fuel.source = en13384::fuel_source::declared;
    });
}

// Item 0 is negative pressure, any other positive.
void plant_pages::choose_pressure(int index)
{
    edit(QStringLiteral("Scelta del funzionamento"), QString(), [&](plant& p) {
        p.pressure = index == 0 ? en13384::pressure_mode::negative : en13384::pressure_mode::positive;
    });
}

// A fixed resistance starts at 0 Pa and a duct with no segments.
void plant_pages::choose_supply(int index)
{
    edit(QStringLiteral("Scelta dell'aria comburente"), QString(), [&](plant& p) {
        if (index == 0)
            p.supply = std::monostate();
        else if (index == 1)
            p.supply = 0.0;
        else
            p.supply = std::vector<en13384::segment>();
    });
}

// Archive entries are read from index 1 to CLIMATE_ARCHIVE_SIZE inclusive, and entries with an
// empty locality are skipped. Each row carries its archive index, and a chosen 0 is taken as no
// choice. Names are converted from CP1252 for display and storage.
void plant_pages::choose_locality()
{
    std::vector<archive_row> rows;
    for (int k = 1; k <= CLIMATE_ARCHIVE_SIZE; ++k) {
        const climate_entry& e = archives_.climate_archive[k];
        if (!e.locality.empty())
            rows.emplace_back(k, QStringLiteral("%1 (%2 m, %3 °C)")
                                     .arg(QString::fromStdString(cp1252_to_utf8(e.locality)), number_text(e.altitude),
                                          number_text(e.winter_temperature)));
    }
    const int chosen = choose_row(QStringLiteral("Località"), rows, this);
    if (chosen == 0)
        return;
    const climate_entry& e = archives_.climate_archive[chosen];
    // One edit, so one undo takes back locality, altitude and temperature together. Only the
    // maximum-draught temperature comes from the archive; the minimum-draught one is left as it
    // was.
    edit(QStringLiteral("Località %1").arg(QString::fromStdString(cp1252_to_utf8(e.locality))), QString(),
         [&](plant& p) {
             p.site.locality = cp1252_to_utf8(e.locality);
             p.site.altitude_m = e.altitude;
             p.site.air_temperature_max_draught_c = e.winter_temperature;
         });
}

// The margin is the nominal flue gas temperature less the dew point t_sp. Example: 52 °C against
// 47 °C gives 5 K, below the 10 K margin, so the hint shows unless the plant works wet. With no
// verification the hint is hidden.
void plant_pages::show_dew_point(const en13384::verification* v, bool wet)
{
    const double margin = v ? v->nominal.appliance.flue_gas_temperature_c - v->nominal.maximum.t_sp_c : 0;
    wet_hint_->setVisible(v != nullptr && !wet && margin < DEW_POINT_MARGIN_K);
    // isVisibleTo holds even when the appliance page is not the current tab, so the text is kept
    // up to date there too.
    if (wet_hint_->isVisibleTo(this))
        wet_hint_->setText(QStringLiteral("⚠ I fumi a %1 °C sono entro %2 K dal punto di rugiada (%3 °C): "
                                          "l'apparecchio condensa, valutare il funzionamento a umido.")
                               .arg(fixed_figure(v->nominal.appliance.flue_gas_temperature_c, 1))
                               .arg(DEW_POINT_MARGIN_K)
                               .arg(fixed_figure(v->nominal.maximum.t_sp_c, 1)));
}

// The whole refresh runs with showing_ set, so handlers fed by signals that setText, setChecked
// and setPlainText raise do not record edits.
void plant_pages::show_plant(const plant& p, bool keep_refused)
{
    showing_ = true;
    for (const number_binding& b : numbers_) {
        const std::optional<double> value = b.get(p);
        const bool refused = !b.field->statusTip().isEmpty();
        // A refused field is rewritten only when keep_refused is false. Any other field is
        // rewritten only when its text does not already show the value. A rewrite clears both the
        // mark and the editor's refusal.
        if (refused ? !keep_refused : !shows(b.field->text(), value)) {
            b.field->setText(number_text(value));
            mark_field(*b.field, {});
            editor_.refuse(b.field->objectName(), {});
        }
    }
    // Rewritten only when they differ, so text that already matches is left as the user has it.
    for (const text_binding& b : texts_)
        if (b.field->text().toStdString() != p.project.*(b.member))
            b.field->setText(QString::fromStdString(p.project.*(b.member)));
    if (locality_field_->text().toStdString() != p.site.locality)
        locality_field_->setText(QString::fromStdString(p.site.locality));
    if (notes_field_->toPlainText().toStdString() != p.project.notes)
        notes_field_->setPlainText(QString::fromStdString(p.project.notes));
    // Set unconditionally; showing_ keeps the toggled handler from recording an edit.
    for (const flag_binding& f : flags_)
        f.box->setChecked(p.site.*(f.member));
    for (const designation_binding& b : designations_) {
        const bool refused = !b.field->statusTip().isEmpty();
        if (refused ? !keep_refused : b.field->text().trimmed().toStdString() != p.designation.*(b.member)) {
            b.field->setText(QString::fromStdString(p.designation.*(b.member)));
            mark_field(*b.field, {});
            editor_.refuse(b.field->objectName(), {});
        }
    }
    const auto& fuels = en13384::tabled_fuels();
    // Starts at the user entry's index; a key found in the table replaces it.
    int fuel = static_cast<int>(fuels.size());
    for (std::size_t i = 0; i < fuels.size(); ++i)
        if (fuels[i].key == p.fuel.key)
            fuel = static_cast<int>(i);
    fuel_choice_->setCurrentIndex(fuel);
    // Coefficients can be typed only for a user fuel, whose key is empty.
    for (const number_binding& c : coefficients_)
        c.field->setEnabled(p.fuel.key.empty());
    const bool negative = p.pressure == en13384::pressure_mode::negative;
    pressure_choice_->setCurrentIndex(negative ? 0 : 1);
    // The override matters in positive pressure only.
    for (QWidget* w : pressure_override_row_)
        w->setVisible(!negative);
    pressure_override_hint_->setText(pressure_override_blank(p));
    // The appliance gives draughts to a chimney in negative pressure, pressures to one in positive pressure.
    for (const auto& [quantity, shown] : {std::pair{"draught", negative}, std::pair{"max_draught", negative},
                                          std::pair{"pressure", !negative}, std::pair{"min_pressure", !negative}})
        for (QWidget* w : load_rows_[quantity])
            w->setVisible(shown);
    // The item index equals the variant's alternative index.
    supply_choice_->setCurrentIndex(static_cast<int>(p.supply.index()));
    fixed_supply_field_->setEnabled(std::holds_alternative<double>(p.supply));
    // The segment tables refresh from the same plant.
    supply_table_->show_section(p);
    connector_table_->show_section(p);
    chimney_table_->show_section(p);
    showing_ = false;
}
