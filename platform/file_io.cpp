#include "platform/file_io.h"

#include <cerrno>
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

void write_all(int fd, std::string_view content)
{
    while (!content.empty()) {
        const ssize_t n = ::write(fd, content.data(), content.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw errno;
        }
        content.remove_prefix(static_cast<std::size_t>(n));
    }
}

} // namespace

std::string display_name(const std::filesystem::path& file)
{
    return file.string();
}

std::string system_error_text(int error_number)
{
    switch (error_number) {
    case ENOENT: return "file o cartella inesistente";
    case EACCES:
    case EPERM: return "accesso negato";
    case EROFS: return "il disco è in sola lettura";
    case ENOSPC: return "spazio esaurito sul disco";
    case EISDIR: return "è una cartella, non un file";
    case ENOTDIR: return "un elemento del percorso non è una cartella";
    case EIO: return "errore di lettura o scrittura del disco";
    case ENAMETOOLONG: return "nome del file troppo lungo";
    case EMFILE:
    case ENFILE: return "troppi file aperti";
    case EDQUOT: return "quota del disco superata";
    default: return std::strerror(error_number);
    }
}

std::string read_file(const std::filesystem::path& file)
{
    fd_guard fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0)
        throw io_error(failure("Impossibile aprire il file", file, errno));
    std::string content;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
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

void write_file_atomic(const std::filesystem::path& file, std::string_view content)
{
    // A file the user made read-only stays protected although rename could replace it.
    struct stat existing {};
    const bool exists = ::stat(file.c_str(), &existing) == 0;
    if (exists && ::access(file.c_str(), W_OK) != 0)
        throw io_error(failure("Impossibile scrivere il file", file, errno));
    std::filesystem::path temp = file;
    temp += ".tmp-XXXXXX";
    std::string pattern = temp.string();
    fd_guard fd(::mkstemp(pattern.data()));
    if (fd.get() < 0)
        throw io_error(failure("Impossibile scrivere il file", file, errno));
    try {
        if (::fchmod(fd.get(), exists ? (existing.st_mode & 07777) : 0644) != 0)
            throw errno;
        write_all(fd.get(), content);
        if (::fsync(fd.get()) != 0)
            throw errno;
        if (::close(fd.release()) != 0)
            throw errno;
        if (::rename(pattern.c_str(), file.c_str()) != 0)
            throw errno;
    } catch (int error_number) {
        ::unlink(pattern.c_str());
        throw io_error(failure("Impossibile scrivere il file", file, error_number));
    }
}
