#include "platform/file_io.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string failure(std::string_view what, const std::filesystem::path& file, int error_number)
{
    return std::string(what) + " \"" + display_name(file) + "\": " + system_error_text(error_number);
}

// Closes the descriptor on every path out of a function.
class fd_guard {
public:
    explicit fd_guard(int fd) : fd_(fd) {}
    ~fd_guard() { if (fd_ >= 0) ::close(fd_); }
    fd_guard(const fd_guard&) = delete;
    fd_guard& operator=(const fd_guard&) = delete;
    int get() const { return fd_; }
    int release() { const int fd = fd_; fd_ = -1; return fd; }
private:
    int fd_;
};

// The system's error number of the first failing write, 0 when all is written.
int write_all(int fd, std::string_view content)
{
    while (!content.empty()) {
        const ssize_t n = ::write(fd, content.data(), content.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        content.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

// The error number of a close, 0 when it succeeded.
int close_error(fd_guard& fd)
{
    return ::close(fd.release()) == 0 ? 0 : errno;
}

} // namespace

std::string display_name(const std::filesystem::path& file)
{
    // A name too long to read in a message keeps its start and its end, cut
    // between characters, never inside one.
    constexpr std::size_t KEPT = 100;
    const std::string name = file.string();
    if (name.size() <= 2 * KEPT + 1)
        return name;
    const auto inside_character = [&](std::size_t i) { return (static_cast<unsigned char>(name[i]) & 0xC0) == 0x80; };
    std::size_t head = KEPT, tail = name.size() - KEPT;
    while (head > 0 && inside_character(head))
        --head;
    while (tail < name.size() && inside_character(tail))
        ++tail;
    return name.substr(0, head) + "…" + name.substr(tail);
}

std::string system_error_text(int error_number)
{
    switch (error_number) {
    case ENOENT: return "file o cartella inesistente";
    case EACCES:
    case EPERM: return "accesso negato";
    case EROFS: return "il disco è in sola lettura";
    case ENOSPC: return "spazio esaurito sul disco";
    case EDQUOT: return "quota del disco superata";
    case EISDIR: return "è una cartella, non un file";
    case ENOTDIR: return "un elemento del percorso non è una cartella";
    case EIO: return "errore di lettura o scrittura del disco";
    case ENAMETOOLONG: return "nome del file troppo lungo";
    case EMFILE:
    case ENFILE: return "troppi file aperti";
    case ELOOP: return "troppi collegamenti simbolici nel percorso (forse un collegamento che rimanda a sé stesso)";
    case EFBIG: return "il file supera la dimensione massima consentita";
    case EOVERFLOW: return "il file è troppo grande per essere letto";
    case ENOMEM: return "memoria insufficiente";
    case EEXIST: return "il file esiste già";
    case EBUSY: return "il file o il dispositivo è occupato";
    case ETXTBSY: return "il file è un programma in esecuzione";
    case EXDEV: return "il file temporaneo e il file da scrivere sono su dischi diversi";
    case EINVAL: return "operazione non valida per questo file";
    case EBADF: return "il file non è aperto";
    case EPIPE: return "chi leggeva i dati ha chiuso la comunicazione";
    case EAGAIN: return "il file non è pronto, riprovare";
    case EINTR: return "operazione interrotta";
    case ENXIO:
    case ENODEV: return "dispositivo inesistente o non collegato";
    case EOPNOTSUPP: return "operazione non supportata da questo file system";
    case EMLINK: return "troppi collegamenti al file";
    case ESTALE: return "il file su disco di rete non è più disponibile";
    case ETIMEDOUT: return "tempo scaduto nell'accesso al file";
    case EFAULT: return "indirizzo dei dati non valido";
    default: return std::strerror(error_number);
    }
}

std::string read_file(const std::filesystem::path& file, std::size_t max_size)
{
    // Non-blocking, so that opening a named pipe with no writer does not hang
    // before the check below refuses it.
    fd_guard fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0)
        throw io_error(failure("Impossibile aprire il file", file, errno));
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0)
        throw io_error(failure("Impossibile aprire il file", file, errno));
    // Devices and pipes may never end (/dev/zero) or never answer: only regular files are data files.
    if (S_ISDIR(status.st_mode))
        throw io_error(failure("Impossibile aprire il file", file, EISDIR));
    if (!S_ISREG(status.st_mode))
        throw io_error("Impossibile aprire il file \"" + display_name(file) +
                       "\": non è un file normale ma un dispositivo, una pipe o un socket");
    std::string content;
    char buffer[65536];
    while (content.size() < max_size) {
        const std::size_t wanted = std::min(sizeof buffer, max_size - content.size());
        const ssize_t n = ::read(fd.get(), buffer, wanted);
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw io_error(failure("Errore di lettura del file", file, errno));
        }
        content.append(buffer, static_cast<std::size_t>(n));
    }
    return content;
}

namespace {

// Beside the target, and within the system's limit for one name however long
// the target's name is: the target's name is shortened, never the target.
std::string temporary_pattern(const std::filesystem::path& file)
{
    constexpr std::string_view suffix = ".tmp-XXXXXX";
    std::string name = file.filename().string();
    name.resize(std::min(name.size(), static_cast<std::size_t>(NAME_MAX) - suffix.size()));
    return (file.parent_path() / (name + std::string(suffix))).string();
}

// Opens an existing file that is not a regular one, to be written into.
int open_in_place(const std::filesystem::path& file)
{
    const int fd = ::open(file.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        throw io_error(failure("Impossibile scrivere il file", file, errno));
    return fd;
}

std::string absolute_name(const std::filesystem::path& file)
{
    return std::filesystem::absolute(file).lexically_normal().string();
}

// /dev/stdout, /dev/fd/N and /proc/self/fd/N name a descriptor this process
// already holds. Opening them anew would start a second offset at zero in a
// redirected file, and the program's own output would overwrite what was written.
std::optional<int> descriptor_named(const std::filesystem::path& file)
{
    const std::string name = absolute_name(file);
    if (name == "/dev/stdout")
        return STDOUT_FILENO;
    if (name == "/dev/stderr")
        return STDERR_FILENO;
    for (const std::string_view folder : {"/dev/fd/", "/proc/self/fd/"}) {
        if (!name.starts_with(folder))
            continue;
        const std::string_view digits = std::string_view(name).substr(folder.size());
        int fd = -1;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), fd);
        if (error == std::errc() && end == digits.data() + digits.size())
            return fd;
    }
    return std::nullopt;
}

// Other names under /dev and /proc are devices or system links even when they
// resolve to a regular file: renaming over them would replace the system's entry.
bool names_system_file(const std::filesystem::path& file)
{
    const std::string name = absolute_name(file);
    return name.starts_with("/dev/") || name.starts_with("/proc/");
}

void require_open(int fd, const std::filesystem::path& file)
{
    if (::fcntl(fd, F_GETFD) < 0)
        throw io_error(failure("Impossibile scrivere il file", file, errno));
}

// Gives the temporary file its mode and content and closes it; the error
// number of the first step that failed, 0 when all did.
int fill_temporary(fd_guard& fd, mode_t mode, std::string_view content)
{
    if (::fchmod(fd.get(), mode) != 0)
        return errno;
    if (const int error_number = write_all(fd.get(), content); error_number != 0)
        return error_number;
    if (::fsync(fd.get()) != 0)
        return errno;
    return close_error(fd);
}


// Temporary files being written, kept where a signal handler may read them:
// fixed slots of plain characters, claimed and freed atomically.
class temporary_registry {
public:
    int claim(const std::string& name)
    {
        if (name.size() >= NAME_SIZE)
            return -1;
        for (int i = 0; i < SLOTS; ++i) {
            bool expected = false;
            if (busy_[i].compare_exchange_strong(expected, true)) {
                std::memcpy(names_[i], name.c_str(), name.size() + 1);
                ready_[i].store(true);
                return i;
            }
        }
        return -1; // beyond the slots, such a file is removed only by the program itself
    }
    void release(int slot)
    {
        if (slot < 0)
            return;
        ready_[slot].store(false);
        busy_[slot].store(false);
    }
    // Async-signal-safe.
    void remove_all()
    {
        for (int i = 0; i < SLOTS; ++i)
            if (ready_[i].load())
                ::unlink(names_[i]);
    }

private:
    static constexpr int SLOTS = 32;
    static constexpr std::size_t NAME_SIZE = PATH_MAX;
    std::atomic<bool> busy_[SLOTS]{};
    std::atomic<bool> ready_[SLOTS]{};
    char names_[SLOTS][NAME_SIZE]{};
};

temporary_registry& temporaries()
{
    static temporary_registry registry;
    return registry;
}

// The file-size limit ends a run half way through a write, as the others do.
constexpr int END_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGXFSZ};

extern "C" void remove_temporaries_and_end(int signal_number)
{
    temporaries().remove_all();
    ::signal(signal_number, SIG_DFL);
    ::raise(signal_number);
}

// A temporary file beside the target, filled and flushed, with its slot in
// the registry; or the error number of the step that failed (nothing left).
struct temporary_file {
    std::string name;
    int slot = -1;
    int error_number = 0;
};

temporary_file write_temporary(const std::filesystem::path& file, mode_t mode, std::string_view content)
{
    std::string pattern = temporary_pattern(file);
    fd_guard fd(::mkstemp(pattern.data()));
    if (fd.get() < 0)
        return {.name = {}, .slot = -1, .error_number = errno};
    const int slot = temporaries().claim(pattern);
    const int error_number = fill_temporary(fd, mode, content);
    if (error_number == 0)
        return {.name = pattern, .slot = slot, .error_number = 0};
    ::unlink(pattern.c_str());
    temporaries().release(slot);
    return {.name = {}, .slot = -1, .error_number = error_number};
}

} // namespace

output_batch::~output_batch()
{
    discard();
}

void output_batch::discard()
{
    for (staged& f : files_) {
        if (!f.temporary.empty())
            ::unlink(f.temporary.c_str());
        temporaries().release(f.slot);
        if (f.opened)
            ::close(f.fd);
    }
    files_.clear();
}

void output_batch::add(const std::filesystem::path& file, std::string_view content)
{
    if (const std::optional<int> fd = descriptor_named(file)) {
        require_open(*fd, file);
        files_.push_back({.target = file, .temporary = {}, .content = std::string(content), .slot = -1, .fd = *fd,
                          .opened = false});
        return;
    }
    // A file the user made read-only stays protected although rename could replace it.
    struct stat existing {};
    const bool exists = ::stat(file.c_str(), &existing) == 0;
    if (exists && ::access(file.c_str(), W_OK) != 0)
        throw io_error(failure("Impossibile scrivere il file", file, errno));
    // Every target is checked here, before any takes its place at commit.
    if (exists && S_ISDIR(existing.st_mode))
        throw io_error(failure("Impossibile scrivere il file", file, EISDIR));
    // Only a regular file can be replaced: renaming over a device or a named
    // pipe would put a plain file in its place (as root, over a system device
    // node). Those are written into, as a shell redirection or cp would.
    if (exists && (!S_ISREG(existing.st_mode) || names_system_file(file))) {
        const int fd = open_in_place(file);
        files_.push_back({.target = file, .temporary = {}, .content = std::string(content), .slot = -1, .fd = fd,
                          .opened = true});
        return;
    }
    if (file.filename().string().size() > NAME_MAX)
        throw io_error(failure("Impossibile scrivere il file", file, ENAMETOOLONG));
    temporary_file written = write_temporary(file, exists ? (existing.st_mode & 07777) : 0644, content);
    if (written.error_number != 0)
        throw io_error(failure("Impossibile scrivere il file", file, written.error_number));
    files_.push_back({.target = file, .temporary = std::move(written.name), .content = {}, .slot = written.slot,
                      .fd = -1, .opened = false});
}

void output_batch::fail(std::filesystem::path target, int error_number)
{
    // target is a copy: discarding destroys the staged file it came from.
    const std::string message = failure("Impossibile scrivere il file", target, error_number);
    discard();
    throw io_error(message);
}

void output_batch::commit()
{
    // What is written into cannot be taken back: it goes first, and a failure
    // there leaves every file that would be replaced as it was.
    for (staged& f : files_) {
        if (f.fd < 0)
            continue;
        int error_number = write_all(f.fd, f.content);
        if (f.opened) {
            const int closed = ::close(f.fd);
            if (error_number == 0 && closed != 0)
                error_number = errno;
            f.opened = false;
        }
        f.fd = -1;
        if (error_number != 0)
            fail(f.target, error_number);
    }
    for (staged& f : files_) {
        if (f.temporary.empty())
            continue;
        if (::rename(f.temporary.c_str(), f.target.c_str()) != 0)
            fail(f.target, errno);
        f.temporary.clear();
        temporaries().release(f.slot);
        f.slot = -1;
    }
    files_.clear();
}

void write_file_atomic(const std::filesystem::path& file, std::string_view content)
{
    output_batch batch;
    batch.add(file, content);
    batch.commit();
}

bool same_file(const std::filesystem::path& a, const std::filesystem::path& b)
{
    if (a.empty() || b.empty())
        return false;
    struct stat first {}, second {};
    const bool a_exists = ::stat(a.c_str(), &first) == 0, b_exists = ::stat(b.c_str(), &second) == 0;
    if (a_exists && b_exists)
        return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
    return !a_exists && !b_exists && absolute_name(a) == absolute_name(b);
}

void refuse_output_over_inputs(const std::filesystem::path& output, std::span<const std::filesystem::path> inputs)
{
    struct stat out {};
    if (output.empty() || ::stat(output.c_str(), &out) != 0)
        return;
    for (const std::filesystem::path& input : inputs) {
        if (same_file(output, input))
            throw io_error("Il file di uscita \"" + display_name(output) + "\" è il file \"" + display_name(input) +
                           "\", che viene letto: scegliere un altro nome. Nessun file è stato scritto.");
    }
}

void remove_temporaries_on_signal()
{
    temporaries(); // made before any signal can need it
    // A signal the caller ignores (nohup's hang-up) stays ignored.
    for (const int signal_number : END_SIGNALS)
        if (::signal(signal_number, remove_temporaries_and_end) == SIG_IGN)
            ::signal(signal_number, SIG_IGN);
}
