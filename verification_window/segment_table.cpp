/*
 * Edits the segments of one section of the plant (air supply, connecting pipe or chimney) in three
 * grids: a segment grid with the first eight columns, a one-row detail grid with the remaining
 * columns for the chosen segment, and a layer grid with that segment's wall. Each cell edit, row
 * button, shortcut or archive choice copies the editor's current plant, changes the section's
 * segment vector through edit and hands the whole plant to editor_.change; a refused cell edit
 * gets its previous text back. show_section and show_chosen refill the grids with showing_ set, so
 * the grids' own change signals are not taken as edits. The texts and parsing of the segment
 * columns come from one static table that both segment grids share.
 */
#include "verification_window/segment_table.h"

#include "archives/archive_files.h"
#include "archives/wall_materials.h"
#include "en13384/sizing.h"
#include "en13384/wall.h"
#include "method_base/archive_rows.h"
#include "platform/controls.h"
#include "platform/guard.h"
#include "platform/text.h"
#include "verification_window/archive_chooser.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

using en13384::segment;
using en13384::wall_layer;

namespace {

// Segments store metres; the grids show millimetres, so a stored 0.2 m shows as 200.
constexpr double MM = 1000;

// One column of the segment grids: its title, its help, how it shows a segment and how it reads
// typed text into a copy of the segment.
struct segment_column {
    QString title;
    QString help;
    std::function<QString(const segment&)> text;
    // Puts a figure typed in the column into the segment: the refusal, or empty.
    std::function<QString(segment&, const QString& typed, const QString& label)> set;
};

// A column of one figure: shown = stored × scale.
segment_column figure(const QString& title, const QString& help, double segment::*member, double scale)
{
    // Typed text is divided by scale before it is stored: with scale 1000, a roughness typed as
    // 0,5 stores 0.0005 m. Whenever read_field returns no refusal, the code reads its value, and
    // the segment is touched only then.
    return {title, help, [=](const segment& s) { return number_text(s.*member * scale); },
            [=](segment& s, const QString& typed, const QString& label) {
                const field_reading r = read_field(typed, label, false);
                if (r.refusal.isEmpty())
                    s.*member = *r.value / scale;
                return r.refusal;
            }};
}

// A zone in the metres of the segment that run through it; the project keeps
// each zone's share of the segment's length.
segment_column zone(const QString& title, double en13384::zone_shares::*member)
{
    // A zone is stored as a fraction of the segment's length and shown in metres rounded to the
    // millimetre: a share of 1/3 on 4 m shows 1.333. Typing 1.5 on a 6 m segment stores 0.25, so
    // the length must be positive first; a later change of the length keeps the shares, and the
    // metres shown scale with it.
    return {title, QStringLiteral("Metri del tratto in questo ambiente; le zone sommano alla lunghezza del tratto."),
            // To the millimetre: a share of a length is seldom a round figure.
            [=](const segment& s) { return number_text(std::round(s.zones.*member * s.length_m * MM) / MM); },
            [=](segment& s, const QString& typed, const QString& label) {
                const field_reading r = read_field(typed, label, false);
                if (!r.refusal.isEmpty())
                    return r.refusal;
                if (s.length_m <= 0)
                    return QStringLiteral("«%1»: indicare prima la lunghezza del tratto").arg(label);
                s.zones.*member = *r.value / s.length_m;
                return QString();
            }};
}

// size_m holds either one diameter or two sides; a round section's diameter serves as side a.
double side_a(const segment& s)
{
    const auto* sides = std::get_if<std::array<double, 2>>(&s.size_m);
    return sides ? (*sides)[0] : std::get<double>(s.size_m);
}

const std::vector<segment_column>& segment_columns()
{
    // Built once; the order is the grids' column order: the first GRID_COLUMNS entries go to the
    // segment grid and the rest to the detail grid, and edit_segment_cell finds an entry by adding
    // GRID_COLUMNS to a detail cell's column.
    static const std::vector<segment_column> columns = {
        figure(QStringLiteral("Lunghezza\n[m]"), QStringLiteral("Lunghezza L del tratto lungo il suo asse."),
               &segment::length_m, 1),
        figure(QStringLiteral("Dislivello\n[m]"), QStringLiteral("Altezza H guadagnata dal tratto (0 per un tratto orizzontale)."),
               &segment::height_m, 1),
        {QStringLiteral("Ø o lato a\n[mm]"), QStringLiteral("Diametro interno, o primo lato interno di una sezione rettangolare."),
         [](const segment& s) { return number_text(side_a(s) * MM); },
         [](segment& s, const QString& typed, const QString& label) {
             const field_reading r = read_field(typed, label, false);
             if (!r.refusal.isEmpty())
                 return r.refusal;
             // Side a keeps the section's shape: a rectangle keeps its side b, a round section
             // gets a new diameter.
             if (auto* sides = std::get_if<std::array<double, 2>>(&s.size_m))
                 (*sides)[0] = *r.value / MM;
             else
                 s.size_m = *r.value / MM;
             return QString();
         }},
        {QStringLiteral("Lato b\n[mm]"), QStringLiteral("Secondo lato interno; vuoto per una sezione circolare."),
         [](const segment& s) {
             const auto* sides = std::get_if<std::array<double, 2>>(&s.size_m);
             return sides ? number_text((*sides)[1] * MM) : QString();
         },
         [](segment& s, const QString& typed, const QString& label) {
             // Side b may be left empty: a figure makes the section rectangular with the current
             // side a, an empty field makes it round with side a as its diameter; Ø 200 with 150
             // typed here becomes 0.2 × 0.15 m.
             const field_reading r = read_field(typed, label, true);
             if (!r.refusal.isEmpty())
                 return r.refusal;
             const double a = side_a(s);
             if (r.value)
                 s.size_m = std::array{a, *r.value / MM};
             else
                 s.size_m = a;
             return QString();
         }},
        zone(QStringLiteral("Locale\ncaldaia\n[m]"), &en13384::zone_shares::boiler_room),
        zone(QStringLiteral("Riscaldato\n[m]"), &en13384::zone_shares::heated),
        zone(QStringLiteral("Non\nriscaldato\n[m]"), &en13384::zone_shares::unheated),
        zone(QStringLiteral("Esterno\n[m]"), &en13384::zone_shares::outside),
        figure(QStringLiteral("Scabrezza [mm]"), QStringLiteral("Rugosità media r della parete interna."),
               &segment::roughness_m, MM),
        {QStringLiteral("ζ (separati da ;)"), QStringLiteral("Coefficienti di perdita localizzata del tratto, separati da punto e virgola."),
         [](const segment& s) {
             QStringList texts;
             for (double z : s.zetas)
                 texts << number_text(z);
             return texts.join(QStringLiteral("; "));
         },
         [](segment& s, const QString& typed, const QString& label) {
             // Empty parts are skipped, so "a;;b" gives two coefficients and an empty field clears
             // them all. The first part refused returns at once and leaves the segment's
             // coefficients as they were.
             std::vector<double> zetas;
             for (const QString& part : typed.split(u';', Qt::SkipEmptyParts)) {
                 const field_reading r = read_field(part, label, false);
                 if (!r.refusal.isEmpty())
                     return r.refusal;
                 zetas.push_back(*r.value);
             }
             s.zetas = std::move(zetas);
             return QString();
         }},
        {QStringLiteral("Ø esterno [mm]"), QStringLiteral("Diametro esterno del tratto; vuoto: dagli strati della parete."),
         [](const segment& s) { return s.outer_diameter_m ? number_text(*s.outer_diameter_m * MM) : QString(); },
         [](segment& s, const QString& typed, const QString& label) {
             // An empty field clears the outer diameter, which the help says then comes from the
             // wall layers.
             const field_reading r = read_field(typed, label, true);
             if (r.refusal.isEmpty())
                 s.outer_diameter_m = r.value ? std::optional(*r.value / MM) : std::nullopt;
             return r.refusal;
         }},
        figure(QStringLiteral("1/Λo [m²·K/W]"), QStringLiteral("Isolamento aggiunto sopra il tetto (solo per il tratto esterno)."),
               &segment::roof_insulation_m2k_w, 1),
    };
    return columns;
}

// The grid shows the columns that tell the segments apart; the detail grid
// below it the others, for the chosen segment.
constexpr std::size_t GRID_COLUMNS = 8;

// The combo index is used as the wall_layer alternative's index both ways: show_chosen sets it
// from index() and layer_of_kind builds from it, so this order has to match theirs.
const QStringList LAYER_KINDS = {QStringLiteral("Strato conduttivo"), QStringLiteral("Resistenza dichiarata"),
                                 QStringLiteral("Intercapedine d'aria")};

// An air gap has no conductivity or resistance, so its property cell shows empty.
QString layer_property(const wall_layer& l)
{
    if (const auto* c = std::get_if<en13384::conducting_layer>(&l))
        return number_text(c->conductivity_w_mk);
    if (const auto* r = std::get_if<en13384::resistance_layer>(&l))
        return number_text(r->resistance_m2k_w);
    return {};
}

// A layer changed to another kind keeps its thickness as thickness or gap width; a new λ or R
// starts at 0, and any kind past 1 gives an air gap.
wall_layer layer_of_kind(int kind, double thickness_m)
{
    if (kind == 0)
        return en13384::conducting_layer{.thickness_m = thickness_m, .conductivity_w_mk = 0};
    if (kind == 1)
        return en13384::resistance_layer{.thickness_m = thickness_m, .resistance_m2k_w = 0};
    return en13384::air_gap_layer{.width_m = thickness_m};
}

QTableWidget* grid(QWidget* parent, const std::string& name, const QStringList& titles)
{
    // Single selection of one cell: the row buttons and archive choices act on the current row
    // alone.
    auto* g = named_control<QTableWidget>(parent, name.c_str(), 0, static_cast<int>(titles.size()));
    g->setHorizontalHeaderLabels(titles);
    g->setSelectionBehavior(QAbstractItemView::SelectItems);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    return g;
}

// A grid of figures: each column as wide as its title or a four-digit figure
// with its decimals (a column widens to what it holds), set before the grid
// is first shown so the window can give the pages their room.
QTableWidget* figure_grid(QWidget* parent, const std::string& name, const QStringList& titles)
{
    QTableWidget* g = grid(parent, name, titles);
    QHeaderView* header = g->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Interactive);
    // The room for a figure is the advance of "8888,88" plus 12 pixels; each column gets the
    // larger of that and its title's hint, and stays resizable by hand.
    const int figure = g->fontMetrics().horizontalAdvance(QStringLiteral("8888,88")) + 12;
    for (int c = 0; c < g->columnCount(); ++c)
        header->resizeSection(c, std::max(header->sectionSizeHint(c), figure));
    return g;
}

void set_cell(QTableWidget& g, int row, int column, const QString& text, const QString& help)
{
    // An existing item is reused and only its text and help change, so a refill leaves the grid's
    // current cell as it was.
    QTableWidgetItem* item = g.item(row, column);
    if (item == nullptr) {
        item = new QTableWidgetItem;
        g.setItem(row, column, item);
    }
    item->setText(text);
    item->setToolTip(help);
    item->setData(Qt::WhatsThisRole, help);
}

// The section's segments in a plant, as const as the plant; null when the plant has no such section.
template <class plant_type>
auto* segments_of(plant_type& p, en13384::section_kind section)
{
    // Only the air supply can be missing: supply is a variant, and get_if gives null when it holds
    // no segment vector. The template serves the const plant of shown_section and the copy that
    // edit changes alike; chimney falls past the switch so every kind returns.
    switch (section) {
    case en13384::section_kind::air_supply: return std::get_if<std::vector<segment>>(&p.supply);
    case en13384::section_kind::connector: return &p.connector;
    case en13384::section_kind::chimney: break;
    }
    return &p.chimney;
}

const char* prefix_of(en13384::section_kind section)
{
    // The prefix begins the object name of every control of the table, such as
    // "chimney_segment_grid".
    switch (section) {
    case en13384::section_kind::air_supply: return "air_duct";
    case en13384::section_kind::connector: return "connector";
    case en13384::section_kind::chimney: break;
    }
    return "chimney";
}

const QString SEGMENT_KEYS_HELP = QStringLiteral("Ins aggiunge, Canc elimina, Ctrl+↑ e Ctrl+↓ spostano la riga scelta.");

} // namespace

segment_table::segment_table(en13384::section_kind section, plant_editor editor, const archive_tables& archives,
                             QWidget* parent)
    : QWidget(parent), section_(section), prefix_(QString::fromLatin1(prefix_of(section))),
      editor_(std::move(editor)), archives_(archives)
{
    setObjectName(prefix_ + QStringLiteral("_table"));
    const std::string p = prefix_of(section);
    QStringList titles;
    QStringList detail_titles;
    // Columns up to GRID_COLUMNS head the segment grid, the rest the detail grid.
    for (std::size_t c = 0; c < segment_columns().size(); ++c)
        (c < GRID_COLUMNS ? titles : detail_titles) << segment_columns()[c].title;
    segment_grid_ = figure_grid(this, p + "_segment_grid", titles);
    detail_grid_ = figure_grid(this, p + "_detail_grid", detail_titles);
    // The detail grid holds one row, and its height is fixed to header, one row and frame, so it
    // never scrolls.
    detail_grid_->setRowCount(1);
    detail_grid_->verticalHeader()->hide();
    detail_grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    detail_grid_->setFixedHeight(detail_grid_->horizontalHeader()->sizeHint().height() +
                                 detail_grid_->verticalHeader()->defaultSectionSize() + 2 * detail_grid_->frameWidth());
    set_help(*detail_grid_, QStringLiteral("Le altre grandezze del tratto scelto."));
    set_help(*segment_grid_, QStringLiteral("Tratti della sezione, dall'apparecchio verso lo sbocco. ") + SEGMENT_KEYS_HELP);
    layer_grid_ = grid(this, p + "_layer_grid",
                       {QStringLiteral("Strato"), QStringLiteral("Spessore [mm]"),
                        QStringLiteral("λ [W/(m·K)] o R [m²·K/W]")});
    set_help(*layer_grid_, QStringLiteral("Strati della parete del tratto scelto, dall'interno verso l'esterno. ") +
                               SEGMENT_KEYS_HELP);

    archive_section_button_ = named_control<QPushButton>(this, (p + "_archive_section_button").c_str(),
                                                         QStringLiteral("Se&zione dall'archivio…"));
    set_help(*archive_section_button_, QStringLiteral("Prende dall'archivio delle canne fumarie dimensione, scabrezza e resistenza termica del tratto scelto."));
    archive_zeta_button_ = named_control<QPushButton>(this, (p + "_archive_zeta_button").c_str(),
                                                      QStringLiteral("ζ dall'arc&hivio…"));
    set_help(*archive_zeta_button_, QStringLiteral("Aggiunge al tratto scelto il coefficiente ζ di una discontinuità dell'archivio."));

    material_button_ = named_control<QPushButton>(this, (p + "_layer_material_button").c_str(),
                                                  QStringLiteral("λ da &un materiale…"));
    set_help(*material_button_, QStringLiteral("Dà allo strato scelto la conduttività λ di un materiale dell'elenco, "
                                               "ciascuno con la fonte del suo valore; il valore resta modificabile."));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* splitter = new QSplitter(Qt::Vertical, this);
    auto* segments = new QWidget(splitter);
    auto* segments_layout = new QVBoxLayout(segments);
    segments_layout->setContentsMargins(0, 0, 0, 0);
    segments_layout->addWidget(new QLabel(QStringLiteral("Tratti:"), segments));
    segments_layout->addWidget(segment_grid_);
    segments_layout->addWidget(row_buttons(rows::segments, segment_grid_));
    auto* archive_buttons = new QHBoxLayout;
    archive_buttons->addWidget(archive_section_button_);
    archive_buttons->addWidget(archive_zeta_button_);
    archive_buttons->addWidget(material_button_);
    archive_buttons->addStretch();
    segments_layout->addLayout(archive_buttons);
    auto* layers = new QWidget(splitter);
    auto* layers_layout = new QVBoxLayout(layers);
    layers_layout->setContentsMargins(0, 0, 0, 0);
    layers_layout->addWidget(new QLabel(QStringLiteral("Tratto scelto:"), layers));
    layers_layout->addWidget(detail_grid_);
    layers_layout->addWidget(new QLabel(QStringLiteral("Parete del tratto scelto:"), layers));
    layers_layout->addWidget(layer_grid_);
    layers_layout->addWidget(row_buttons(rows::layers, layer_grid_));
    layout->addWidget(splitter);

    // Refills set showing_, so only a user's typing reaches edit_segment_cell.
    connect(segment_grid_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (!showing_)
            guarded([&] { edit_segment_cell(item); });
    });
    connect(detail_grid_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (!showing_)
            guarded([&] { edit_segment_cell(item); });
    });
    connect(layer_grid_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (!showing_)
            guarded([&] { edit_layer_cell(item); });
    });
    // The new current row comes first in the signal; choosing a row refills the detail and layer
    // grids from the current plant, or clears them for a row outside the section. During
    // show_section the signal is skipped, as show_section calls show_chosen itself.
    connect(segment_grid_, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (showing_)
            return;
        const auto* shown = shown_section();
        show_chosen(shown && row >= 0 && row < static_cast<int>(shown->size()) ? &(*shown)[static_cast<std::size_t>(row)] : nullptr);
    });
    connect(archive_section_button_, &QPushButton::clicked, this, [this] { guarded([this] { take_archive_section(); }); });
    connect(archive_zeta_button_, &QPushButton::clicked, this, [this] { guarded([this] { take_archive_zeta(); }); });
    connect(material_button_, &QPushButton::clicked, this, [this] { guarded([this] { take_wall_material(); }); });
}

QWidget* segment_table::row_buttons(rows which, QTableWidget* g)
{
    // The same four actions serve segments and layers; a layer action still takes its segment from
    // the segment grid's current row.
    const bool seg = which == rows::segments;
    const std::string p = prefix_.toStdString() + (seg ? "_segment" : "_layer");
    auto* box = new QWidget(this);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    struct button {
        const char* role;
        QString text;
        QKeySequence key;
        std::function<void()> act;
    };
    const std::vector<button> buttons = {
        {"_add_button", seg ? QStringLiteral("Aggiungi &tratto") : QStringLiteral("Aggiungi strat&o"),
         QKeySequence(Qt::Key_Insert), [this, which] { add_row(which); }},
        {"_remove_button", seg ? QStringLiteral("&Elimina tratto") : QStringLiteral("E&limina strato"),
         QKeySequence(Qt::Key_Delete), [this, which] { remove_row(which); }},
        {"_up_button", QStringLiteral("Su"), QKeySequence(Qt::CTRL | Qt::Key_Up), [this, which] { move_row(which, -1); }},
        {"_down_button", QStringLiteral("Giù"), QKeySequence(Qt::CTRL | Qt::Key_Down), [this, which] { move_row(which, 1); }},
    };
    for (const button& b : buttons) {
        auto* control = named_control<QPushButton>(box, (p + b.role).c_str(), b.text);
        set_help(*control, SEGMENT_KEYS_HELP);
        layout->addWidget(control);
        // The action is copied into the lambdas because buttons is a local vector that ends with
        // this call.
        const auto act = b.act;
        connect(control, &QPushButton::clicked, this, [act] { guarded(act); });
        // The key works where the grid has the focus, not in a cell being edited.
        auto* shortcut = new QShortcut(b.key, g, nullptr, nullptr, Qt::WidgetShortcut);
        connect(shortcut, &QShortcut::activated, this, [act] { guarded(act); });
    }
    layout->addStretch();
    return box;
}

QSize segment_table::sizeHint() const
{
    // Room for the rows' numbers up to 999 and a scroll bar, whether there are rows yet or not.
    const QTableWidget& g = *segment_grid_;
    // The width is every column's width plus the frame, the row header sized for "999" with its
    // margins, and a vertical scroll bar.
    int width = 2 * g.frameWidth() + g.fontMetrics().horizontalAdvance(QStringLiteral("999")) +
                2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &g) +
                style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &g);
    for (int c = 0; c < g.columnCount(); ++c)
        width += g.columnWidth(c);
    return QWidget::sizeHint().expandedTo(QSize(width, 0));
}

const std::vector<segment>* segment_table::shown_section() const
{
    // Read from the editor's current plant each time, so it reflects the last edit the editor
    // took; null while the supply holds no segments.
    return segments_of(editor_.current(), section_);
}

QString segment_table::edit(const QString& what, const QString& field,
                            const std::function<void(std::vector<segment>&)>& change, int segment_row, int layer_row)
{
    // The change works on a copy of the whole plant, and the editor gets that copy with what as
    // the description and field as the cell key, empty for a row change. Without a segment section
    // nothing changes and the result is empty.
    en13384::plant after = editor_.current();
    std::vector<segment>* s = segments_of(after, section_);
    if (s == nullptr)
        return {};
    change(*s);
    const QString refusal = editor_.change(what, field, std::move(after));
    // The segment and layer rows are chosen again only when they lie within their grids; a layer
    // keeps at least column 1, past the kind combo in column 0.
    if (segment_row >= 0 && segment_row < segment_grid_->rowCount())
        segment_grid_->setCurrentCell(segment_row, std::max(0, segment_grid_->currentColumn()));
    if (layer_row >= 0 && layer_row < layer_grid_->rowCount())
        layer_grid_->setCurrentCell(layer_row, std::max(1, layer_grid_->currentColumn()));
    return refusal;
}

void segment_table::focus_cell(QTableWidget* g, int row, int column)
{
    // A row outside the grid leaves the focus where it is.
    if (row < 0 || row >= g->rowCount())
        return;
    g->setCurrentCell(row, column);
    g->setFocus(Qt::OtherFocusReason);
}

void segment_table::add_row(rows which)
{
    const int row = segment_grid_->currentRow();
    const auto* shown = shown_section();
    if (shown == nullptr)
        return;
    // Example: with three segments and row 1 chosen, the new segment goes to index 2 and becomes
    // current; with no row chosen it goes at the end, and into an empty section as a default
    // segment.
    const bool has_row = row >= 0 && row < static_cast<int>(shown->size());
    if (which == rows::segments) {
        // A new segment goes on as the chosen one does: its size, wall, roughness and zones; its own
        // length, rise and fittings are the user's to give.
        segment copy = has_row ? (*shown)[static_cast<std::size_t>(row)] : segment{};
        copy.length_m = 0;
        copy.height_m = 0;
        copy.zetas.clear();
        const int at = has_row ? row + 1 : static_cast<int>(shown->size());
        edit(QStringLiteral("Aggiunta di un tratto"), QString(),
             [&](std::vector<segment>& s) { s.insert(s.begin() + at, copy); }, at, -1);
        focus_cell(segment_grid_, at, 0);
        return;
    }
    // A layer needs a chosen segment; it goes after the chosen layer, or at the end of the wall
    // when none is chosen.
    if (!has_row)
        return;
    const int layer = layer_grid_->currentRow();
    const auto& wall = (*shown)[static_cast<std::size_t>(row)].wall;
    const int at = layer >= 0 && layer < static_cast<int>(wall.size()) ? layer + 1 : static_cast<int>(wall.size());
    edit(QStringLiteral("Aggiunta di uno strato"), QString(), [&](std::vector<segment>& s) {
        auto& w = s[static_cast<std::size_t>(row)].wall;
        w.insert(w.begin() + at, en13384::conducting_layer{});
    }, row, at);
    // The thickness: the layer's kind beside it keeps the kind of a new layer, a conducting one.
    focus_cell(layer_grid_, at, 1);
}

void segment_table::remove_row(rows which)
{
    // A segment is needed even to remove a layer, since the layer grid shows the chosen segment's
    // wall.
    const int row = segment_grid_->currentRow();
    const auto* shown = shown_section();
    if (shown == nullptr || row < 0 || row >= static_cast<int>(shown->size()))
        return;
    if (which == rows::segments) {
        // The row chosen next is min(row, size − 2): removing row 2 of three chooses row 1;
        // removing the only segment gives −1, which edit leaves unchosen. Layers follow the same
        // rule.
        edit(QStringLiteral("Eliminazione di un tratto"), QString(),
             [&](std::vector<segment>& s) { s.erase(s.begin() + row); }, std::min(row, static_cast<int>(shown->size()) - 2), -1);
        return;
    }
    const int layer = layer_grid_->currentRow();
    const auto& wall = (*shown)[static_cast<std::size_t>(row)].wall;
    if (layer < 0 || layer >= static_cast<int>(wall.size()))
        return;
    edit(QStringLiteral("Eliminazione di uno strato"), QString(), [&](std::vector<segment>& s) {
        auto& w = s[static_cast<std::size_t>(row)].wall;
        w.erase(w.begin() + layer);
    }, row, std::min(layer, static_cast<int>(wall.size()) - 2));
}

void segment_table::move_row(rows which, int step)
{
    const int row = segment_grid_->currentRow();
    const auto* shown = shown_section();
    if (shown == nullptr || row < 0 || row >= static_cast<int>(shown->size()))
        return;
    // A swap past either end returns false; the move is first tried on a probe copy, so a move off
    // the end makes no call to the editor at all, and the selection follows the moved row to row +
    // step.
    const auto swap_within = [step](auto& v, int at) {
        const int to = at + step;
        if (to < 0 || to >= static_cast<int>(v.size()))
            return false;
        std::swap(v[static_cast<std::size_t>(at)], v[static_cast<std::size_t>(to)]);
        return true;
    };
    if (which == rows::segments) {
        std::vector<segment> probe = *shown;
        if (swap_within(probe, row))
            edit(QStringLiteral("Spostamento di un tratto"), QString(),
                 [&](std::vector<segment>& s) { swap_within(s, row); }, row + step, -1);
        return;
    }
    const int layer = layer_grid_->currentRow();
    std::vector<wall_layer> probe = (*shown)[static_cast<std::size_t>(row)].wall;
    if (layer >= 0 && swap_within(probe, layer))
        edit(QStringLiteral("Spostamento di uno strato"), QString(),
             [&](std::vector<segment>& s) { swap_within(s[static_cast<std::size_t>(row)].wall, layer); }, row,
             layer + step);
}

QString segment_table::cell_key(const QTableWidget* g, int row, int column) const
{
    // Gives "grid name[row,column]", such as "chimney_layer_grid[2,1]", as the field that edit
    // passes to the editor.
    return QStringLiteral("%1[%2,%3]").arg(g->objectName()).arg(row).arg(column);
}

void segment_table::restore_cell(QTableWidgetItem* item, const QString& refusal, const QString& previous)
{
    // Setting the text raises itemChanged; showing_ keeps that from being taken as a new edit. The
    // user is then told the refusal and the text put back.
    showing_ = true;
    item->setText(previous);
    showing_ = false;
    editor_.tell(restored_text(refusal, previous));
}

void segment_table::edit_segment_cell(QTableWidgetItem* item)
{
    const bool detail = item->tableWidget() == detail_grid_;
    // A detail cell belongs to the segment chosen in the segment grid, and its column is shifted
    // by GRID_COLUMNS into the shared column table.
    const int row = detail ? segment_grid_->currentRow() : item->row();
    const int column = item->column() + (detail ? static_cast<int>(GRID_COLUMNS) : 0);
    const segment_column& c = segment_columns()[static_cast<std::size_t>(column)];
    // The label reads like "Lunghezza [m], tratto 3": the title on one line, the row counted from
    // 1.
    const QString label = QStringLiteral("%1, tratto %2").arg(QString(c.title).replace(u'\n', u' ')).arg(row + 1);
    const auto* shown = shown_section();
    if (shown == nullptr || row < 0 || row >= static_cast<int>(shown->size()))
        return;
    segment changed = (*shown)[static_cast<std::size_t>(row)];
    const QString previous = c.text(changed);
    // A refusal while reading stops before the editor; otherwise the editor may still refuse the
    // plant. Either refusal restores the text the segment showed before.
    QString refusal = c.set(changed, item->text(), label);
    if (refusal.isEmpty())
        refusal = edit(QStringLiteral("Modifica «%1»").arg(label), cell_key(item->tableWidget(), item->row(), item->column()),
                       [&](std::vector<segment>& s) { s[static_cast<std::size_t>(row)] = changed; }, row, -1);
    if (!refusal.isEmpty())
        restore_cell(item, refusal, previous);
}

void segment_table::edit_layer_cell(QTableWidgetItem* item)
{
    // Column 0 holds the kind combo, so items come from column 1 (thickness) or 2 (λ or R).
    const int row = segment_grid_->currentRow();
    const int layer = item->row();
    const auto* shown = shown_section();
    if (shown == nullptr || row < 0 || row >= static_cast<int>(shown->size()))
        return;
    const QString label = QStringLiteral("%1, strato %2 del tratto %3")
                              .arg(layer_grid_->horizontalHeaderItem(item->column())->text())
                              .arg(layer + 1)
                              .arg(row + 1);
    const wall_layer& shown_layer = (*shown)[static_cast<std::size_t>(row)].wall[static_cast<std::size_t>(layer)];
    const bool thickness = item->column() == 1;
    // The previous text is rebuilt from the stored layer, thickness in mm, to restore it on a
    // refusal.
    const QString previous = thickness ? number_text(en13384::layer_thickness(shown_layer) * MM) : layer_property(shown_layer);
    const field_reading r = read_field(item->text(), label, false);
    if (!r.refusal.isEmpty()) {
        restore_cell(item, r.refusal, previous);
        return;
    }
    const double value = *r.value;
    const QString refusal = edit(QStringLiteral("Modifica «%1»").arg(label), cell_key(layer_grid_, layer, item->column()),
         [&](std::vector<segment>& s) {
             // Thickness is typed in mm and stored in metres: 50 becomes 0.05. An air gap takes
             // only its width, and its property cell is not editable; a conducting layer takes λ
             // and a resistance layer R from column 2.
             std::visit([&](auto& l) {
                 if constexpr (requires { l.width_m; })
                     l.width_m = thickness ? value / MM : l.width_m;
                 else if (thickness)
                     l.thickness_m = value / MM;
                 else if constexpr (requires { l.conductivity_w_mk; })
                     l.conductivity_w_mk = value;
                 else
                     l.resistance_m2k_w = value;
             }, s[static_cast<std::size_t>(row)].wall[static_cast<std::size_t>(layer)]);
         }, row, layer);
    if (!refusal.isEmpty())
        restore_cell(item, refusal, previous);
}

void segment_table::set_layer_kind(int layer, int kind)
{
    const int row = segment_grid_->currentRow();
    // The segment comes from the segment grid's current row and the layer from the row the combo
    // was made for; layer_of_kind keeps the thickness.
    edit(QStringLiteral("Tipo di strato"), QString(), [&](std::vector<segment>& s) {
        wall_layer& l = s[static_cast<std::size_t>(row)].wall[static_cast<std::size_t>(layer)];
        l = layer_of_kind(kind, en13384::layer_thickness(l));
    }, row, layer);
}

void segment_table::take_archive_section()
{
    const int row = segment_grid_->currentRow();
    const auto* shown = shown_section();
    if (shown == nullptr || row < 0 || row >= static_cast<int>(shown->size()))
        return;
    std::vector<archive_row> offered;
    // Only records with a name are offered, numbered by their archive index so the choice is that
    // index, with 0 for none; names are read as CP-1252. A section of shape 0 shows one diameter,
    // any other two sides.
    for (int k = 1; k <= FLUE_ARCHIVE_SIZE; ++k) {
        const flue_section_record& r = archives_.flue_archive[k];
        if (r.name.empty())
            continue;
        // What tells one section from another: its size, its thermal resistance and its roughness.
        const QString size = shape_of_flue_row(k) == 0
                                 ? QStringLiteral("Ø %1 mm").arg(number_text(r.size_a))
                                 : QStringLiteral("%1 × %2 mm").arg(number_text(r.size_a), number_text(r.size_b));
        offered.emplace_back(k, QStringLiteral("%1: %2 — %3, R %4 m²·K/W, scabrezza %5 mm")
                                    .arg(k)
                                    .arg(QString::fromStdString(cp1252_to_utf8(r.name)), size,
                                         number_text(r.thermal_resistance), number_text(r.roughness / 1000)));
    }
    const int chosen = choose_row(QStringLiteral("Sezione dall'archivio delle canne fumarie"), offered, this);
    if (chosen != 0)
        edit(QStringLiteral("Sezione dall'archivio, tratto %1").arg(row + 1), QString(), [&](std::vector<segment>& s) {
            auto& changed = s[static_cast<std::size_t>(row)];
            // with_flue_row rebuilds the chosen segment from the archive record.
            changed = en13384::with_flue_row(std::move(changed), archives_, chosen);
        }, row, -1);
}

void segment_table::take_archive_zeta()
{
    const int row = segment_grid_->currentRow();
    const auto* shown = shown_section();
    if (shown == nullptr || row < 0 || row >= static_cast<int>(shown->size()))
        return;
    std::vector<archive_row> offered;
    for (int k = 1; k <= DISCONTINUITY_ARCHIVE_SIZE; ++k) {
        const discontinuity_record& r = archives_.discontinuity_archive[k];
        if (!r.name.empty())
            offered.emplace_back(k, QStringLiteral("%1 (ζ = %2)")
                                     .arg(QString::fromStdString(cp1252_to_utf8(r.name)), number_text(r.coefficient)));
    }
    // Several fittings at once: a tee, an inspection tee and a bend of one segment.
    const std::vector<int> chosen = choose_rows(QStringLiteral("ζ dall'archivio delle discontinuità"), offered, this);
    if (!chosen.empty())
        edit(QStringLiteral("ζ dall'archivio, tratto %1").arg(row + 1), QString(), [&](std::vector<segment>& s) {
            for (const int k : chosen)
                s[static_cast<std::size_t>(row)].zetas.push_back(archives_.discontinuity_archive[k].coefficient);
        }, row, -1);
}

void segment_table::take_wall_material()
{
    const int row = segment_grid_->currentRow();
    const int layer = layer_grid_->currentRow();
    const auto* shown = shown_section();
    if (shown == nullptr || row < 0 || row >= static_cast<int>(shown->size()) || layer < 0 ||
        layer >= static_cast<int>((*shown)[static_cast<std::size_t>(row)].wall.size()))
        return;
    // The material list is read from its file on each use; rows are numbered from 1, so the choice
    // minus one indexes materials and 0 means none was chosen.
    const std::vector<wall_material> materials = read_wall_materials(archive_to_read(WALL_MATERIALS_FILE));
    std::vector<archive_row> offered;
    for (std::size_t i = 0; i < materials.size(); ++i)
        offered.emplace_back(static_cast<int>(i) + 1, QStringLiteral("%1 — λ %2 W/(m·K) — %3")
                                                          .arg(QString::fromStdString(materials[i].name),
                                                               number_text(materials[i].conductivity_w_mk),
                                                               QString::fromStdString(materials[i].source)));
    const int chosen = choose_row(QStringLiteral("Materiale dello strato %1 del tratto %2").arg(layer + 1).arg(row + 1),
                                  offered, this);
    if (chosen == 0)
        return;
    const wall_material& m = materials[static_cast<std::size_t>(chosen - 1)];
    // A material makes the layer a conducting one of the same thickness.
    edit(QStringLiteral("λ di «%1», strato %2 del tratto %3").arg(QString::fromStdString(m.name)).arg(layer + 1).arg(row + 1),
         QString(), [&](std::vector<segment>& s) {
             wall_layer& l = s[static_cast<std::size_t>(row)].wall[static_cast<std::size_t>(layer)];
             l = en13384::conducting_layer{.thickness_m = en13384::layer_thickness(l),
                                           .conductivity_w_mk = m.conductivity_w_mk};
         }, row, layer);
}

void segment_table::show_section(const en13384::plant& p)
{
    // A plant whose supply holds no segments disables the whole table and empties its grids.
    const auto* s = segments_of(p, section_);
    const int count = s ? static_cast<int>(s->size()) : 0;
    showing_ = true;
    setEnabled(s != nullptr);
    segment_grid_->setRowCount(count);
    const auto& columns = segment_columns();
    for (int r = 0; r < count; ++r)
        for (int c = 0; c < static_cast<int>(GRID_COLUMNS); ++c) {
            set_cell(*segment_grid_, r, c, columns[static_cast<std::size_t>(c)].text((*s)[static_cast<std::size_t>(r)]),
                     columns[static_cast<std::size_t>(c)].help);
        }
    // The first row is chosen when none is, so the detail and layer grids show a segment as soon
    // as there is one.
    if (count > 0 && segment_grid_->currentRow() < 0)
        segment_grid_->setCurrentCell(0, 0);
    const int row = segment_grid_->currentRow();
    show_chosen(row >= 0 && row < count ? &(*s)[static_cast<std::size_t>(row)] : nullptr);
    showing_ = false;
}

void segment_table::show_chosen(const segment* s)
{
    // show_chosen runs both inside show_section and from the current-cell signal, so it keeps the
    // caller's showing_ and restores it at the end.
    const bool was_showing = showing_;
    showing_ = true;
    const auto& columns = segment_columns();
    detail_grid_->setEnabled(s != nullptr);
    for (std::size_t c = GRID_COLUMNS; c < columns.size(); ++c) {
        const int column = static_cast<int>(c - GRID_COLUMNS);
        set_cell(*detail_grid_, 0, column, s ? columns[c].text(*s) : QString(), columns[c].help);
    }
    const int count = s ? static_cast<int>(s->wall.size()) : 0;
    layer_grid_->setRowCount(count);
    material_button_->setEnabled(count > 0);
    // The first layer's thickness cell is chosen when no layer is.
    if (count > 0 && layer_grid_->currentRow() < 0)
        layer_grid_->setCurrentCell(0, 1);
    for (int r = 0; r < count; ++r) {
        const wall_layer& l = s->wall[static_cast<std::size_t>(r)];
        auto* kind = qobject_cast<QComboBox*>(layer_grid_->cellWidget(r, 0));
        // Each row's combo is made once and kept; it is named by row and bound to that row number
        // for good.
        if (kind == nullptr) {
            kind = new QComboBox;
            kind->setObjectName(QStringLiteral("%1_layer_kind_%2").arg(prefix_).arg(r));
            kind->addItems(LAYER_KINDS);
            set_help(*kind, QStringLiteral("Strato conduttivo (spessore e λ), resistenza termica dichiarata (spessore e R) o intercapedine d'aria chiusa."));
            layer_grid_->setCellWidget(r, 0, kind);
            // activated comes only from the user's choice, not from setCurrentIndex below, so a
            // refill sets no layer kind.
            connect(kind, &QComboBox::activated, this, [this, r](int k) { guarded([&] { set_layer_kind(r, k); }); });
        }
        kind->setCurrentIndex(static_cast<int>(l.index()));
        set_cell(*layer_grid_, r, 1, number_text(en13384::layer_thickness(l) * MM),
                 QStringLiteral("Spessore dello strato, o larghezza dell'intercapedine."));
        set_cell(*layer_grid_, r, 2, layer_property(l),
                 QStringLiteral("Conduttività λ di uno strato conduttivo, o resistenza R dichiarata."));
        QTableWidgetItem* property = layer_grid_->item(r, 2);
        const bool gap = std::holds_alternative<en13384::air_gap_layer>(l);
        // An air gap's property cell can be neither selected nor edited, as the gap has no λ or R.
        property->setFlags(gap ? Qt::ItemIsEnabled : Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
    }
    showing_ = was_showing;
}
