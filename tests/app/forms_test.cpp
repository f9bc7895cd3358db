#include "app/form_vedo.h"
#include "app/forms.h"
#include "app/principmenu.h"
#include "app/program_state.h"
#include "input/scelgo_discont2.h"
#include "platform/seams.h"

#include <QListWidget>
#include <QTextEdit>
#include <gtest/gtest.h>

#include <memory>

namespace {

class forms_test : public testing::Test {
protected:
    void SetUp() override
    {
        seams().screen_size = [] { return QSize(1024, 768); };
        seams().message_box = [](const QString&, const QString& text) {
            ADD_FAILURE() << "unexpected message: " << text.toStdString();
        };
    }
    void TearDown() override { seams() = real_seams(); }

    std::unique_ptr<program_state> state = std::make_unique<program_state>();
    form_set forms;
    std::unique_ptr<Tmenusovelo> menu = create_forms(*state, forms);
};

} // namespace

TEST_F(forms_test, a_discontinuity_choice_shows_its_summary_in_the_report_viewer)
{
    state->archives.discontinuity_archive[4] = {"gomito", 0.75};
    QStringList shown;
    seams().show_modal = [&](QDialog& form) {
        form.show();
        shown.push_back(form.windowTitle());
        if (&form == forms.scelta_k) {
            forms.scelta_k->ListBox1->item(3)->setSelected(true);
            form.close();
        } else {
            shown.push_back(forms.vedotesto->RichEdit1->toPlainText());
            form.close();
        }
        return 0;
    };
    state->list.list_mode = 3;
    seams().show_modal(*forms.scelta_k);

    EXPECT_EQ(shown, (QStringList{QStringLiteral("scelta discontinuità CAMINO"),
                                  QStringLiteral("Discontinuità selezionate CAMINO"),
                                  QStringLiteral("Progr....Cod.......descrizione......................................Numero\n"
                                                 "      1     4 gomito                                                1\n"
                                                 "Totale:   0.8")}));
    EXPECT_EQ(state->project.chimney_zeta_sum, 0.75);
}
