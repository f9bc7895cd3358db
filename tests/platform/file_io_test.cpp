/*
 * Exercises the file layer: read_file and its Italian error texts, write_file_atomic,
 * output_batch, refuse_output_over_inputs and the removal of temporaries on a signal. Each test
 * works in its own temp_folder and often ends by counting the folder's entries, which shows that
 * no temporary was left next to the targets. Failures are captured as text with error_text and
 * searched for the file name and the Italian cause, so the checks do not depend on the rest of the
 * message. One test lowers the file size limit and ignores a signal, then restores both; another
 * does its work in a forked child.
 */
#include "platform/file_io.h"
#include "platform/titled_error.h"

#include "error_text.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <thread>
#include <sys/stat.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Opening a FIFO for reading blocks until a writer opens it, and reading ends only when the writer
// closes, so the thread returns exactly what one write_file_atomic sent.
std::string read_fifo(const std::filesystem::path& pipe)
{
    std::ifstream in(pipe, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

TEST(file_io, missing_file_names_the_file_and_the_cause)
{
    temp_folder folder;
    try {
        // Expects the message to hold both the file's name and the Italian wording for a file that
        // does not exist.
        read_file(folder / "assente.dat");
        FAIL() << "no error";
    } catch (const io_error& e) {
        EXPECT_NE(std::string(e.what()).find("assente.dat"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("inesistente"), std::string::npos) << e.what();
    }
}

TEST(file_io, atomic_save_replaces_the_whole_file)
{
    temp_folder folder;
    // The old content is longer than the new, so any leftover tail would show in the comparison; a
    // single entry afterwards means the temporary is gone.
    folder.write("a.dat", std::string(5000, 'x'));
    write_file_atomic(folder / "a.dat", "nuovo");
    EXPECT_EQ(folder.read("a.dat"), "nuovo");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

// A write that fails half way (file size limit) leaves the old file whole and no temporary behind.
TEST(file_io, failed_save_leaves_the_old_file_whole)
{
    temp_folder folder;
    const std::string old_content(14400, 'v');
    folder.write("a.dat", old_content);

    rlimit previous{};
    getrlimit(RLIMIT_FSIZE, &previous);
    // Ignoring SIGXFSZ makes writing past the limit fail with an error instead of ending the
    // process with that signal.
    const auto previous_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = previous;
    // A 1000-byte limit lets the 14400-byte write start and then fail part way.
    small.rlim_cur = 1000;
    setrlimit(RLIMIT_FSIZE, &small);
    const std::string error = error_text<io_error>([&] { write_file_atomic(folder / "a.dat", std::string(14400, 'n')); });
    EXPECT_NE(error.find("il file supera la dimensione massima consentita"), std::string::npos) << error;
    // Restored so the rest of the process writes without the limit.
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previous_handler);

    // The target keeps all 14400 old bytes and is the only entry in the folder.
    EXPECT_EQ(folder.read("a.dat"), old_content);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

TEST(file_io, save_into_a_missing_folder_fails_with_the_file_name)
{
    temp_folder folder;
    try {
        write_file_atomic(folder / "manca" / "b.dat", "x");
        FAIL() << "no error";
    } catch (const io_error& e) {
        EXPECT_NE(std::string(e.what()).find("b.dat"), std::string::npos) << e.what();
    }
}

TEST(file_io, long_target_names_keep_their_temporary_within_the_limit)
{
    temp_folder folder;
    // Lengths at and just below 255 bytes, the usual Linux limit for one name, leave little or no
    // room for a temporary named by adding to the target's name; the write must still succeed and
    // leave nothing else behind.
    for (const std::size_t length : {244u, 250u, 255u}) {
        const std::string name(length, 'n');
        write_file_atomic(folder / name, "contenuto");
        EXPECT_EQ(folder.read(name), "contenuto") << length;
        std::filesystem::remove(folder / name);
        EXPECT_TRUE(std::filesystem::is_empty(folder.path())) << length;
    }
}

// Devices and pipes are written into; a regular file behind a symbolic link is replaced as any other.
TEST(file_io, targets_that_are_not_regular_files_are_written_into)
{
    temp_folder folder;
    const auto pipe = folder / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::string received;
    // The reader is started first because opening a FIFO for writing also waits for a reader.
    std::thread reader([&] { received = read_fifo(pipe); });
    write_file_atomic(pipe, "attraverso la pipe");
    reader.join();
    EXPECT_EQ(received, "attraverso la pipe");
    // The pipe is still a FIFO: it was written into, not replaced by a regular file.
    EXPECT_TRUE(std::filesystem::is_fifo(pipe));

    write_file_atomic("/dev/null", "niente");
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));

    folder.write("vero.dat", "vecchio");
    std::filesystem::create_symlink("vero.dat", folder / "collegamento.dat");
    // The link is relative, so it points to vero.dat in the same folder; afterwards the link name
    // holds the new text while vero.dat keeps the old, so the link itself was replaced by a
    // regular file and its target left alone.
    write_file_atomic(folder / "collegamento.dat", "nuovo");
    EXPECT_EQ(folder.read("collegamento.dat"), "nuovo");
    EXPECT_EQ(folder.read("vero.dat"), "vecchio");
}

// Every way of writing reports its system error as a titled error naming the file:
// a device written into and a descriptor named by its number (a new file: above).
TEST(file_io, failed_writes_name_the_file_and_the_system_error)
{
    // Each entry pairs a path with the Italian cause expected; /dev/full refuses every write for
    // lack of space, and descriptor 1000 is one the test process has not opened.
    const struct {
        std::filesystem::path file;
        const char* cause;
    } cases[] = {
        {.file = "/dev/full", .cause = "spazio esaurito sul disco"},
        {.file = "/dev/fd/1000", .cause = "il file non è aperto"},
    };
    for (const auto& c : cases) {
        const std::string error = error_text<titled_error>([&] { write_file_atomic(c.file, "dati"); });
        EXPECT_NE(error.find("Impossibile scrivere il file \"" + c.file.string() + "\": " + c.cause), std::string::npos)
            << error;
    }
}

TEST(file_io, reads_at_most_the_size_asked_and_only_regular_files)
{
    temp_folder folder;
    folder.write("lungo.dat", std::string(1000, 'a') + std::string(1000, 'b'));
    // A size cap of 1000 returns just the first 1000 bytes; without one all 2000 come back.
    EXPECT_EQ(read_file(folder / "lungo.dat", 1000), std::string(1000, 'a'));
    EXPECT_EQ(read_file(folder / "lungo.dat").size(), 2000u);

    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0); // no writer: opening must not wait for one
    // A link that names itself, so following it never ends.
    std::filesystem::create_symlink("giro", folder / "giro");
    const std::pair<std::filesystem::path, const char*> refused[] = {
        {folder / "pipe", "non è un file normale"},
        {"/dev/zero", "non è un file normale"},
        {folder.path(), "è una cartella"},
        {folder / "giro", "troppi collegamenti simbolici"},
    };
    for (const auto& [file, cause] : refused) {
        // Structured bindings are captured through an init-capture; each refused input must name
        // the file in quotes followed by its cause.
        const std::string error = error_text<io_error>([&file = file] { read_file(file, 384); });
        EXPECT_NE(error.find("\"" + file.string() + "\": " + cause), std::string::npos) << error;
    }
}

// Every cause the file layer can meet reads in Italian; the system's text is kept for the unknown.
TEST(file_io, system_errors_in_italian)
{
    // Every errno in this list has its own Italian text, different from the system's strerror text
    // and not empty.
    for (const int e : {ENOENT, EACCES, EPERM, EROFS, ENOSPC, EDQUOT, EISDIR, ENOTDIR, EIO, ENAMETOOLONG, EMFILE,
                        ENFILE, ELOOP, EFBIG, EOVERFLOW, ENOMEM, EEXIST, EBUSY, ETXTBSY, EXDEV, EINVAL, EBADF, EPIPE,
                        EAGAIN, EINTR, ENXIO, ENODEV, EOPNOTSUPP, EMLINK, ESTALE, ETIMEDOUT, EFAULT}) {
        const std::string text = system_error_text(e);
        EXPECT_NE(text, std::strerror(e)) << e;
        EXPECT_FALSE(text.empty()) << e;
    }
    // EDOM is not in the list, so its text is the system's own.
    EXPECT_EQ(system_error_text(EDOM), std::strerror(EDOM));
}

TEST(file_io, a_batch_puts_its_files_in_place_all_together_or_none)
{
    temp_folder folder;
    folder.write("old.rtf", "vecchio");
    {
        output_batch batch;
        batch.add(folder / "old.rtf", "nuovo");
        batch.add(folder / "new.pdf", "pdf");
        EXPECT_EQ(folder.read("old.rtf"), "vecchio"); // nothing in place before commit
        EXPECT_FALSE(std::filesystem::exists(folder / "new.pdf"));
        // Both files appear only here, and the old one is replaced rather than appended to.
        batch.commit();
    }
    EXPECT_EQ(folder.read("old.rtf"), "nuovo");
    EXPECT_EQ(folder.read("new.pdf"), "pdf");

    // One output that cannot be written: the other is not left behind, the old file stays.
    const std::string error = error_text<io_error>([&] {
        output_batch batch;
        batch.add(folder / "old.rtf", "ancora");
        // The folder no does not exist, so this target fails; the message names it and old.rtf
        // keeps the content of the first batch.
        batch.add(folder / "no" / "such.pdf", "pdf");
        batch.commit();
    });
    EXPECT_NE(error.find("no/such.pdf"), std::string::npos) << error;
    EXPECT_EQ(folder.read("old.rtf"), "nuovo");
    { // dropped before commit, as when drawing a later output throws
        output_batch batch;
        batch.add(folder / "dropped.rtf", "x");
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "dropped.rtf"));
    // Only old.rtf and new.pdf remain: none of the three batches left a temporary.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 2);
}

// Each target is checked when added, before any takes its place: a folder, a
// name beyond the system's limit, a device that cannot take the content. A
// rename that still fails at commit (a folder made meanwhile) names its file.
TEST(file_io, a_batch_refuses_a_bad_target_before_any_file_takes_its_place)
{
    temp_folder folder;
    folder.write("old.rtf", "vecchio");
    std::filesystem::create_directory(folder / "cartella");
    // A 300-character name: the message shortens the path to its first 100 and last 100 characters
    // joined by an ellipsis. With a 20-character folder path, the first part is that path, a slash
    // and 79 n's; long_name.substr(200) supplies the last 100.
    const std::string long_name(300, 'n');
    const struct {
        std::filesystem::path target;
        std::string message;
    } cases[] = {
        {folder / "cartella", "\"" + (folder / "cartella").string() + "\": è una cartella"},
        {folder / long_name, "/" + long_name.substr(0, 100 - folder.path().string().size() - 1) + "…" +
                                 long_name.substr(200) + "\": nome del file troppo lungo"},
        {"/dev/full", "\"/dev/full\": spazio esaurito sul disco"},
    };
    for (const auto& c : cases) {
        const std::string error = error_text<io_error>([&] {
            output_batch batch;
            batch.add(folder / "old.rtf", "nuovo");
            // The bad target is refused before old.rtf, added first, takes its place.
            batch.add(c.target, "contenuto");
            batch.commit();
        });
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_EQ(folder.read("old.rtf"), "vecchio") << c.target;
    }
    const std::string error = error_text<io_error>([&] {
        output_batch batch;
        batch.add(folder / "later", "contenuto");
        batch.add(folder / "old.rtf", "nuovo");
        // Made after both adds passed their checks: later is now a folder that is not empty, so
        // putting the file there fails only at commit.
        std::filesystem::create_directories(folder / "later" / "full");
        batch.commit();
    });
    EXPECT_NE(error.find("Impossibile scrivere il file \"" + (folder / "later").string() + "\": "), std::string::npos)
        << error;
    EXPECT_EQ(folder.read("old.rtf"), "vecchio");
    // old.rtf, cartella and later; old.rtf still holds vecchio, so the failed commit replaced
    // nothing.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 3);
}

TEST(file_io, outputs_over_a_file_being_read_are_refused_through_any_name)
{
    temp_folder folder;
    folder.write("progetto.json", "{}");
    // A hard link and a symbolic link give progetto.json two more names; ./progetto.json is a
    // third spelling of the same path.
    std::filesystem::create_hard_link(folder / "progetto.json", folder / "collegamento.rtf");
    std::filesystem::create_symlink(folder / "progetto.json", folder / "simbolico.pdf");
    // archivio.dat is never created, so the inputs mix a missing file with a present one.
    const std::filesystem::path read[] = {folder / "archivio.dat", folder / "progetto.json"};
    for (const char* output : {"progetto.json", "collegamento.rtf", "simbolico.pdf", "./progetto.json"}) {
        const std::string error = error_text<io_error>([&] { refuse_output_over_inputs(folder / output, read); });
        EXPECT_NE(error.find("che viene letto"), std::string::npos) << output << ": " << error;
    }
    folder.write("altro.rtf", "");
    // A different existing file and one not yet created are both allowed.
    EXPECT_NO_THROW(refuse_output_over_inputs(folder / "altro.rtf", read));
    EXPECT_NO_THROW(refuse_output_over_inputs(folder / "nuovo.rtf", read));
}

// A run ended by a signal while its outputs are being written leaves no temporary file.
TEST(file_io, an_end_signal_removes_the_temporaries_being_written)
{
    temp_folder folder;
    // The child sets up the signal handling, stages one output and ends itself with SIGTERM; the
    // parent only checks how it ended and what it left.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        remove_temporaries_on_signal();
        output_batch batch;
        // Staged but not committed, so only a temporary exists when the signal arrives.
        batch.add(folder / "relazione.rtf", "testo");
        ::kill(::getpid(), SIGTERM);
        _exit(0); // not reached: the signal ends the run
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The process still ends by SIGTERM after the handler has run; the empty folder shows that
    // neither the temporary nor relazione.rtf exists.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 0);
}
