#include "app/form_vedo.h"
#include "app/forms.h"
#include "app/principmenu.h"
#include "app/program_state.h"
#include "input/dimensiona.h"
#include "input/scelgo_discont2.h"

#include "seam_script.h"
#include "sizing_fixture.h"
#include "temp_folder.h"

#include <QListWidget>
#include <QPushButton>
#include <QTextEdit>
#include <gtest/gtest.h>

#include <memory>

namespace {

class forms_test : public testing::Test {
protected:
    void SetUp() override
    {
        script->screen_size = [] { return QSize(1024, 768); };
    }

    seam_script script;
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

// The sizing table is saved by the viewer's own saving, and the viewer keeps the calculation's report.
TEST_F(forms_test, the_sizing_table_is_saved_as_rtf_and_the_report_stays)
{
    state->archives = *hand_made_archive();
    state->report.lines = {{.text = "relazione del calcolo", .style = {}}};
    temp_folder folder;
    script->save_file_name = [&](const file_question&) { return QString::fromStdString((folder / "tabella").string()); };
    forms.dimensiona->show();
    forms.dimensiona->BitBtn3->click();

    const std::string saved = folder.read("tabella.rtf");
    EXPECT_TRUE(saved.starts_with("{\\rtf1")) << saved.substr(0, 40);
    EXPECT_NE(saved.find("Dimensionamento"), std::string::npos);
    ASSERT_EQ(state->report.lines.size(), 1u);
    EXPECT_EQ(state->report.lines[0].text, "relazione del calcolo");
}
