/*
 * Tmenusovelo is a main form built like main_menu, with six function buttons and an exit button.
 * It has the same start-up: the archives are loaded and the form is laid over the screen once, on
 * the first activation or just after the first showing. It is sized again when the window
 * manager's frame is known. The archive buttons share one editor and pass integer modes to it
 * through the shared state.
 */
#include "app/principmenu.h"

#include "app/forms.h"
#include "app/jpeg_picture.h"
#include "app/program_state.h"
#include "archives/archive_files.h"
#include "archives/input_canne.h"
#include "archives/input_tempest.h"
#include "charts/grafgen.h"
#include "input/data_entry.h"
#include "input/scelgo_discont2.h"
#include "platform/controls.h"
#include "platform/guard.h"
#include "platform/seams.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

namespace {

// Size of the form as designed, used until the start-up lays it over the screen.
constexpr int DESIGN_WIDTH = 800;
constexpr int DESIGN_HEIGHT = 600;

// The mode is stored before the modal editor is shown, because the same editor serves the three
// archive buttons.
void show_archive_editor(program_state& state, Tinputcanne& editor, int mode)
{
    state.editor_mode = mode;
    seams().show_modal(editor);
}

} // namespace

Tmenusovelo::Tmenusovelo(program_state& state, form_set& forms)
    : state_(state), forms_(forms)
{
    setObjectName(QStringLiteral("menusovelo"));
    setWindowTitle(QStringLiteral("Sovelo - canale da fumo e camino"));

    Image1 = named_control<QLabel>(this, "Image1");
    Image1->setScaledContents(true);
    Image1->setPixmap(QPixmap::fromImage(main_window_picture()));

    BitBtn2 = named_control<QPushButton>(this, "BitBtn2", QStringLiteral("&Immissione dati"));
    BitBtn3 = named_control<QPushButton>(this, "BitBtn3", QStringLiteral("&Archivio canne fumarie"));
    BitBtn6 = named_control<QPushButton>(this, "BitBtn6", QStringLiteral("&Canne rettangolari archivio"));
    BitBtn4 = named_control<QPushButton>(this, "BitBtn4", QStringLiteral("&Discontinuità archivio"));
    BitBtn5 = named_control<QPushButton>(this, "BitBtn5", QStringLiteral("&Dati climatici archivio"));
    BitBtn7 = named_control<QPushButton>(this, "BitBtn7", QStringLiteral("GRAFICI"));
    BitBtn1 = named_control<QPushButton>(this, "BitBtn1", QStringLiteral("&USCITA"));

    connect(BitBtn2, &QPushButton::clicked, this, [this] { guarded([this] { vai_immissione(); }); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { guarded([this] { vai_disc_canna(); }); });
    connect(BitBtn6, &QPushButton::clicked, this, [this] { guarded([this] { vai_canne_rett(); }); });
    connect(BitBtn4, &QPushButton::clicked, this, [this] { guarded([this] { vai_disc_camino(); }); });
    connect(BitBtn5, &QPushButton::clicked, this, [this] { guarded([this] { vai_temperatura(); }); });
    connect(BitBtn7, &QPushButton::clicked, this, [this] { guarded([this] { vai_grafico_portata(); }); });
    connect(BitBtn1, &QPushButton::clicked, this, &QWidget::close);

    resize(DESIGN_WIDTH, DESIGN_HEIGHT);
    lay_out(DESIGN_WIDTH, DESIGN_HEIGHT);
}

bool Tmenusovelo::event(QEvent* e)
{
    // The base handler runs first. inizia runs start-up once, whichever comes first: activation or
    // the deferred call after the first showing. A close also runs finisci, and moves are followed
    // only between start-up and the fitting of the frame.
    const bool handled = QWidget::event(e);
    // The first showing counts as the first activation too: without a window
    // manager (or with focus stealing prevention) activation may never come.
    if (e->type() == QEvent::WindowActivate)
        inizia();
    else if (e->type() == QEvent::Show && !started_)
        QTimer::singleShot(0, this, &Tmenusovelo::inizia);
    else if (e->type() == QEvent::Close)
        finisci();
    else if (e->type() == QEvent::Move && started_ && !framed_)
        fit_frame();
    return handled;
}

void Tmenusovelo::inizia()
{
    if (started_)
        return;
    // The flag is set before start_up runs, so a later activation never starts it again, even when
    // start-up failed inside guarded.
    started_ = true;
    guarded([this] { start_up(); });
}

void Tmenusovelo::finisci() {}

void Tmenusovelo::start_up()
{
    // The project's discontinuities are cleared and the three archives loaded before the form is
    // laid over the screen.
    clear_discontinuities(state_.project);
    load_discontinuity_archive(state_.archives);
    load_climate_archive(state_.archives);
    load_flue_archive(state_.archives);
    cover_screen(*this);
    lay_out(width(), height());
}

// The first form is shown before the window manager has framed any window:
// once its frame is known, it is sized again so that the frame fits the screen.
void Tmenusovelo::fit_frame()
{
    // Until the frame margins are known, framed_ stays false and each move tries again.
    if (windowHandle() == nullptr || windowHandle()->frameMargins().isNull())
        return;
    framed_ = true;
    cover_screen(*this);
    lay_out(width(), height());
}

void Tmenusovelo::lay_out(int w, int h)
{
    int top = 0;
    // Six buttons are stacked down the left edge, each a quarter of the width and a tenth of the
    // height, filling about six tenths of the height. The exit button sits at 0.553 of the width
    // and 0.68 of the height, and the picture fills the form behind them.
    for (QPushButton* button : {BitBtn2, BitBtn3, BitBtn6, BitBtn4, BitBtn5, BitBtn7}) {
        button->setGeometry(1, top, trunc_of(0.25, w), trunc_of(0.1, h));
        top += button->height();
    }
    BitBtn1->setGeometry(trunc_of(0.553, w), trunc_of(0.68, h), trunc_of(0.25, w), trunc_of(0.12, h));
    Image1->setGeometry(1, 0, w, h);
    Image1->lower();
}

void Tmenusovelo::vai_immissione()
{
    seams().show_modal(*forms_.data_entry);
}

void Tmenusovelo::vai_disc_canna()
{
    show_archive_editor(state_, *forms_.inputcanne, CIRCULAR_SECTIONS);
}

void Tmenusovelo::vai_canne_rett()
{
    show_archive_editor(state_, *forms_.inputcanne, RECTANGULAR_SECTIONS);
}

void Tmenusovelo::vai_disc_camino()
{
    show_archive_editor(state_, *forms_.inputcanne, DISCONTINUITIES);
}

void Tmenusovelo::vai_temperatura()
{
    seams().show_modal(*forms_.inputtest);
}

void Tmenusovelo::vai_grafico_portata()
{
    // The fuel list first; closing it without a choice keeps the charts' fuel.
    state_.list.list_mode = 2;
    // list_mode is set just before the chooser opens. Afterwards any nonzero list_result is the
    // row plus one, so 1 selects fuel row 0.
    seams().show_modal(*forms_.scelta_k);
    if (state_.list.list_result != 0)
        state_.project.fuel_index = static_cast<byte>(state_.list.list_result - 1); // a row of the fuel list
    show_property_charts(*forms_.form8, state_.project);
}
