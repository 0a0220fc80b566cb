/*
 * Loads a whole regular file into a string or byte vector under a size cap. Both public overloads
 * go to one template, which opens the path, checks type and size on the open descriptor, and then
 * reads until end of file. The checks use the descriptor and not the path, so they hold for the
 * very file that is read. The buffer is cleared on entry and again when a read fails, so bytes are
 * left in it just for a Read result.
 */
#include "engine/core/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace engine {

namespace {

// Owns one descriptor and closes it on each return path of readInto; copying is deleted because
// two owners would close the same number twice.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

std::string kindProblem(mode_t mode) {
    if (S_ISDIR(mode)) return "is a directory, not a file";
    if (S_ISFIFO(mode)) return "is a named pipe, not a file";
    if (S_ISCHR(mode)) return "is a character device, not a file";
    if (S_ISBLK(mode)) return "is a block device, not a file";
    if (S_ISSOCK(mode)) return "is a socket, not a file";
    return "is not a regular file";
}

std::string tooLarge(std::size_t maxBytes) { return "is larger than " + std::to_string(maxBytes) + " bytes"; }

template <typename Bytes>
FileRead readInto(const std::filesystem::path& file, std::size_t maxBytes, Bytes& into, std::string& whyNot) {
    into.clear();
    // O_NONBLOCK: opening a pipe with no writer would wait for one.
    const Descriptor fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0) {
        // An absent file leaves whyNot untouched, so callers must look at the result before the
        // text.
        if (errno == ENOENT) return FileRead::Absent;
        whyNot = std::string("cannot be opened: ") + std::strerror(errno);
        return FileRead::Refused;
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) {
        whyNot = std::string("cannot be checked: ") + std::strerror(errno);
        return FileRead::Refused;
    }
    if (!S_ISREG(info.st_mode)) {
        whyNot = kindProblem(info.st_mode);
        return FileRead::Refused;
    }
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        whyNot = tooLarge(maxBytes);
        return FileRead::Refused;
    }
    into.resize(static_cast<std::size_t>(info.st_size));
    std::size_t done = 0;
    // One byte past the cap shows a file that grew since fstat.
    for (;;) {
        if (done == into.size()) {
            if (into.size() > maxBytes) {
                into.clear();
                whyNot = tooLarge(maxBytes);
                return FileRead::Refused;
            }
            // A 100-byte file under a cap of 1000 is filled at 100, grows to min(1001, 4196) =
            // 1001, and the next read returns 0. Only a file that fills byte 1001 reaches the
            // refusal above.
            into.resize(std::min(maxBytes + 1, into.size() + 4096));
        }
        const ssize_t n = ::read(fd.get(), into.data() + done, into.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            into.clear();
            whyNot = std::string("cannot be read: ") + std::strerror(errno);
            return FileRead::Refused;
        }
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    // Cuts off the unfilled tail, also when the file shrank after fstat.
    into.resize(done);
    return FileRead::Read;
}

}  // namespace

FileRead readRegularFile(const std::filesystem::path& file, std::size_t maxBytes, std::string& into,
                         std::string& whyNot) {
    return readInto(file, maxBytes, into, whyNot);
}

FileRead readRegularFile(const std::filesystem::path& file, std::size_t maxBytes, std::vector<unsigned char>& into,
                         std::string& whyNot) {
    return readInto(file, maxBytes, into, whyNot);
}

}  // namespace engine
