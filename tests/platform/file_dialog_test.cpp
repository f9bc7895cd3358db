// The real file dialogs, answered through the event loop as a user would.
#include "platform/seams.h"

#include "temp_folder.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QListView>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

// A home folder of the test's own, and the settings kept in it.
class file_dialogs : public testing::Test {
protected:
    // Points HOME and the QSettings user files at this test's temporary folder, so settings
    // written during a test stay there and each test starts from none.
    void SetUp() override
    {
        old_home_ = qgetenv("HOME");
        old_config_ = qgetenv("XDG_CONFIG_HOME"); // the documents folder is named in the user's config
        qputenv("HOME", QByteArray::fromStdString(home.path().string()));
        // With XDG_CONFIG_HOME unset, the user's config is looked for under the new HOME, where
        // there is none, so the documents location comes out as HOME/Documents, which the first
        // test checks.
        qunsetenv("XDG_CONFIG_HOME");
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString((home / "settings").string()));
        // Created before the location is read, so the dialogs have an existing documents folder to
        // start in; the last test removes it to see the fallback.
        std::filesystem::create_directory(home / "Documents");
        documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    }
    void TearDown() override
    {
        // An XDG_CONFIG_HOME that was empty or unset before stays unset.
        qputenv("HOME", old_home_);
        if (!old_config_.isEmpty())
            qputenv("XDG_CONFIG_HOME", old_config_);
    }

    // Runs the question with the dialog answered by answer once it is shown.
    static QString ask(const std::function<QString(const file_question&)>& question, const file_question& q,
                       const std::function<void(QFileDialog&)>& answer)
    {
        // Set by the queued answer; if it is still false when the question returns, no modal
        // dialog was ever run.
        bool answered = false;
        // A zero-delay timer fires only once an event loop runs, here the modal dialog's own loop
        // started inside question, so the active modal widget at that moment is the dialog under
        // test.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            answered = true;
            answer(*dialog);
        });
        // Blocks until the answer accepts or rejects the dialog.
        const QString chosen = question(q);
        EXPECT_TRUE(answered);
        return chosen;
    }

    static QString path_of(const std::filesystem::path& p) { return QString::fromStdString(p.string()); }

    temp_folder home;
    QString documents;
    // Filled from real_seams(); its save_file_name and open_file_name open the dialogs being
    // tested.
    platform_seams real = real_seams();

private:
    QByteArray old_home_;
    QByteArray old_config_;
};

} // namespace

TEST_F(file_dialogs, start_in_the_documents_and_then_in_the_folder_last_used)
{
    ASSERT_EQ(documents, path_of(home / "Documents"));
    std::filesystem::create_directory(home / "progetti");
    const QString report = path_of(home / "progetti" / "relazione.rtf");
    const file_question rtf{.title = QStringLiteral("Salva"), .filter = QStringLiteral("Documenti RTF (*.rtf)")};

    // Nothing has been chosen yet, so the save dialog starts in the documents folder, and the
    // question's filter is followed by one for all files.
    const QString chosen = ask(real.save_file_name, rtf, [&](QFileDialog& dialog) {
        EXPECT_EQ(dialog.directory().absolutePath(), documents);
        EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
        EXPECT_EQ(dialog.nameFilters(),
                  (QStringList{QStringLiteral("Documenti RTF (*.rtf)"), QStringLiteral("Tutti i file (*)")}));
        dialog.selectFile(report);
        static_cast<QDialog&>(dialog).accept(); // as the dialog's own button does
    });
    EXPECT_EQ(chosen, report);

    home.write("progetti/PROVA.SVL", "x");
    const file_question project{.title = QStringLiteral("Leggi i dati"), .filter = QStringLiteral("progetti sovelo (*.svl)")};
    // After the save into progetti, the open dialog starts there, so the folder last used is
    // shared between saving and opening.
    const QString opened = ask(real.open_file_name, project, [&](QFileDialog& dialog) {
        EXPECT_EQ(dialog.directory().absolutePath(), path_of(home / "progetti"));
        EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFile);
        EXPECT_EQ(dialog.nameFilters(),
                  (QStringList{QStringLiteral("progetti sovelo (*.svl)"), QStringLiteral("Tutti i file (*)")}));
        dialog.selectFile(path_of(home / "progetti" / "PROVA.SVL"));
        static_cast<QDialog&>(dialog).accept(); // as the dialog's own button does
    });
    EXPECT_EQ(opened, path_of(home / "progetti" / "PROVA.SVL"));
}

// The older method's projects: written as ".SVL", met in either case on disks
// copied from other systems; the filter lists both and nothing else.
TEST_F(file_dialogs, the_project_filter_lists_projects_named_in_either_case)
{
    std::filesystem::create_directory(home / "progetti");
    // Three project names in different letter cases and one other file that the filter must hide.
    for (const char* name : {"PROVA.SVL", "vecchio.svl", "Misto.Svl", "relazione.txt"})
        home.write(std::string("progetti/") + name, "x");
    const file_question project{.title = QStringLiteral("Leggi i dati"), .filter = QStringLiteral("progetti sovelo (*.svl)")};
    QStringList listed;
    ask(real.open_file_name, project, [&](QFileDialog& dialog) {
        dialog.setDirectory(path_of(home / "progetti"));
        // The list view is looked up by its object name inside Qt's own widget-based dialog.
        const auto* view = dialog.findChild<QListView*>(QStringLiteral("listView"));
        ASSERT_NE(view, nullptr);
        const auto names = [&] {
            QStringList out;
            const QAbstractItemModel& model = *view->model();
            for (int row = 0; row < model.rowCount(view->rootIndex()); ++row)
                out << model.index(row, 0, view->rootIndex()).data().toString();
            // Sorted so the comparison does not depend on the order in which the model fills in.
            out.sort();
            return out;
        };
        // The folder is read in the background.
        EXPECT_TRUE(QTest::qWaitFor([&] { return names().size() >= 3; }, 5000));
        listed = names();
        dialog.reject();
    });
    // The sort is case-sensitive by code point, which puts the capitalised names before the
    // lowercase one.
    EXPECT_EQ(listed, (QStringList{QStringLiteral("Misto.Svl"), QStringLiteral("PROVA.SVL"), QStringLiteral("vecchio.svl")}));
}

TEST_F(file_dialogs, a_cancelled_dialog_remembers_nothing_and_a_lost_folder_falls_back)
{
    std::filesystem::create_directory(home / "sparita");
    const file_question q{.title = QStringLiteral("Salva"), .filter = QString()};
    // An empty filter leaves only the all-files entry; accepting in sparita makes it the folder
    // last used.
    ask(real.save_file_name, q, [&](QFileDialog& dialog) {
        EXPECT_EQ(dialog.nameFilters(), QStringList{QStringLiteral("Tutti i file (*)")});
        dialog.selectFile(path_of(home / "sparita" / "x.rtf"));
        static_cast<QDialog&>(dialog).accept(); // as the dialog's own button does
    });
    // Starts in sparita and is cancelled after a file in the home folder is picked; the result is
    // empty.
    const QString cancelled = ask(real.save_file_name, q, [&](QFileDialog& dialog) {
        EXPECT_EQ(dialog.directory().absolutePath(), path_of(home / "sparita"));
        dialog.selectFile(path_of(home / "y.rtf"));
        dialog.reject();
    });
    EXPECT_TRUE(cancelled.isEmpty());

    // With sparita gone the dialog starts in documents, not in the home folder picked in the
    // cancelled dialog, so that choice was never recorded.
    std::filesystem::remove(home / "sparita");
    ask(real.save_file_name, q, [&](QFileDialog& dialog) {
        EXPECT_EQ(dialog.directory().absolutePath(), documents) << "the folder last used is gone";
        dialog.reject();
    });
    // With no documents folder either, the dialog falls back to the home folder.
    std::filesystem::remove(home / "Documents");
    ask(real.save_file_name, q, [&](QFileDialog& dialog) {
        EXPECT_EQ(dialog.directory().absolutePath(), path_of(home.path())) << "no documents folder";
        dialog.reject();
    });
}
