/*
 * The main form builds its picture and buttons at the designed size, then starts up once: on the
 * first activation or, failing that, just after the first showing. Start-up clears the project's
 * discontinuities, loads the archives and lays the form over the screen. A later move, once the
 * window manager's frame is known, sizes the form again. Each button opens one of the forms
 * recorded in the form_set, most through show_modal, so every form must exist before a click.
 */
#include "app/main_menu.h"

#include "app/forms.h"
#include "app/jpeg_picture.h"
#include "app/program_state.h"
#include "archives/archive_editor.h"
#include "archives/archive_files.h"
#include "archives/climate_table.h"
#include "charts/chart_window.h"
#include "input/data_entry.h"
#include "input/selection_list.h"
#include "platform/controls.h"
#include "platform/guard.h"
#include "platform/seams.h"
#include "verification_window/verification_window.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

namespace {

void show_archive_editor(program_state& state, archive_editor& editor, archive_shown mode)
{
    // The one editor serves all three archive buttons, so the mode is put in the shared state
    // before it opens.
    state.editor_mode = mode;
    seams().show_modal(editor);
}

} // namespace

main_menu::main_menu(program_state& state, form_set& forms)
    : state_(state), forms_(forms)
{
    setObjectName(QStringLiteral("main_menu"));
    setWindowTitle(QStringLiteral("Sovelo - canale da fumo e camino"));

    picture_ = named_control<QLabel>(this, "picture");
    picture_->setScaledContents(true);
    picture_->setPixmap(QPixmap::fromImage(main_window_picture()));

    data_entry_button_ = named_control<QPushButton>(this, "data_entry_button", QStringLiteral("&Immissione dati"));
    circular_archive_button_ =
        named_control<QPushButton>(this, "circular_archive_button", QStringLiteral("&Archivio canne fumarie"));
    rectangular_archive_button_ =
        named_control<QPushButton>(this, "rectangular_archive_button", QStringLiteral("&Canne rettangolari archivio"));
    discontinuity_archive_button_ =
        named_control<QPushButton>(this, "discontinuity_archive_button", QStringLiteral("&Discontinuità archivio"));
    climate_archive_button_ =
        named_control<QPushButton>(this, "climate_archive_button", QStringLiteral("&Dati climatici archivio"));
    charts_button_ = named_control<QPushButton>(this, "charts_button", QStringLiteral("GRAFICI"));
    verification_button_ =
        named_control<QPushButton>(this, "verification_button", QStringLiteral("Verifica &EN 13384-1"));
    exit_button_ = named_control<QPushButton>(this, "exit_button", QStringLiteral("&USCITA"));

    connect(data_entry_button_, &QPushButton::clicked, this, [this] { guarded([this] { open_data_entry(); }); });
    connect(circular_archive_button_, &QPushButton::clicked, this,
            [this] { guarded([this] { edit_circular_sections(); }); });
    connect(rectangular_archive_button_, &QPushButton::clicked, this,
            [this] { guarded([this] { edit_rectangular_sections(); }); });
    connect(discontinuity_archive_button_, &QPushButton::clicked, this,
            [this] { guarded([this] { edit_discontinuities(); }); });
    connect(climate_archive_button_, &QPushButton::clicked, this,
            [this] { guarded([this] { show_climate_table(); }); });
    connect(charts_button_, &QPushButton::clicked, this, [this] { guarded([this] { show_charts(); }); });
    connect(verification_button_, &QPushButton::clicked, this, [this] { guarded([this] { open_verification(); }); });
    connect(exit_button_, &QPushButton::clicked, this, &QWidget::close);

    // As designed, until the start-up lays the form over the screen.
    resize(DESIGN_WIDTH, DESIGN_HEIGHT);
    lay_out(DESIGN_WIDTH, DESIGN_HEIGHT);
}

bool main_menu::event(QEvent* e)
{
    // The base handler runs first. Activation and the first showing can both arrive, and
    // start_up_once lets start-up run only once. The zero timer defers the call until control
    // returns to the event loop, after the showing is done. Moves are watched only after start-up
    // and until the frame has been fitted.
    const bool handled = QWidget::event(e);
    // The first showing counts as the first activation too: without a window
    // manager (or with focus stealing prevention) activation may never come.
    if (e->type() == QEvent::WindowActivate)
        start_up_once();
    else if (e->type() == QEvent::Show && !started_)
        QTimer::singleShot(0, this, &main_menu::start_up_once);
    else if (e->type() == QEvent::Move && started_ && !framed_)
        fit_frame();
    return handled;
}

void main_menu::start_up_once()
{
    if (started_)
        return;
    // started_ is set before start_up runs, so an activation that arrives during start-up, or
    // after start-up failed inside guarded, does not start it again.
    started_ = true;
    guarded([this] { start_up(); });
}

void main_menu::start_up()
{
    // The archives are loaded before the form is sized; lay_out then places the controls for the
    // size cover_screen left.
    clear_discontinuities(state_.project);
    load_discontinuity_archive(state_.archives);
    load_climate_archive(state_.archives);
    load_flue_archive(state_.archives);
    cover_screen(*this);
    lay_out(width(), height());
}

// The first form is shown before the window manager has framed any window:
// once its frame is known, it is sized again so that the frame fits the screen.
void main_menu::fit_frame()
{
    // Null margins mean the frame is not known yet: framed_ stays false and the next move tries
    // again.
    if (windowHandle() == nullptr || windowHandle()->frameMargins().isNull())
        return;
    framed_ = true;
    cover_screen(*this);
    lay_out(width(), height());
}

void main_menu::lay_out(int w, int h)
{
    int top = 0;
    // Seven buttons are stacked down the left edge, one pixel in, each a quarter of the width and
    // a tenth of the height, so together they reach about seven tenths of the height. The exit
    // button sits apart at 0.553 of the width and 0.68 of the height. The picture covers the form
    // and is lowered behind the buttons.
    for (QPushButton* button : {data_entry_button_, circular_archive_button_, rectangular_archive_button_,
                                discontinuity_archive_button_, climate_archive_button_, charts_button_,
                                verification_button_}) {
        button->setGeometry(1, top, trunc_of(0.25, w), trunc_of(0.1, h));
        top += button->height();
    }
    exit_button_->setGeometry(trunc_of(0.553, w), trunc_of(0.68, h), trunc_of(0.25, w), trunc_of(0.12, h));
    picture_->setGeometry(1, 0, w, h);
    picture_->lower();
}

void main_menu::open_data_entry()
{
    seams().show_modal(*forms_.data_entry);
}

void main_menu::edit_circular_sections()
{
    show_archive_editor(state_, *forms_.editor, archive_shown::round_sections);
}

void main_menu::edit_rectangular_sections()
{
    show_archive_editor(state_, *forms_.editor, archive_shown::rectangular_sections);
}

void main_menu::edit_discontinuities()
{
    show_archive_editor(state_, *forms_.editor, archive_shown::discontinuities);
}

void main_menu::show_climate_table()
{
    seams().show_modal(*forms_.climate);
}

void main_menu::show_charts()
{
    // The fuel list first; closing it without a choice keeps the charts' fuel.
    state_.list.list_mode = chooser_mode::fuels;
    // list_result is read after the chooser closes. Zero leaves the fuel as it was; any other
    // value is the row plus one, so 3 sets fuel_index to 2.
    seams().show_modal(*forms_.chooser);
    if (state_.list.list_result != 0)
        state_.project.fuel_index = static_cast<byte>(state_.list.list_result - 1); // a row of the fuel list
    show_property_charts(*forms_.charts, state_.project);
}

void main_menu::open_verification()
{
    // The verification window opens as an ordinary window, brought to the front and activated,
    // rather than through show_modal.
    forms_.verification->show();
    forms_.verification->raise();
    forms_.verification->activateWindow();
}
