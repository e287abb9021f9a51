/*
 * Wraps POSIX calls and std::filesystem so that failures come back as a result plus an optional
 * message. Writing goes through a temporary file, a flush and a rename, with the helpers above the
 * class methods doing the low-level steps. The filesystem calls use their error_code forms, which
 * report errors without throwing filesystem_error.
 */
#include "platform/resources/Files.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

void SetError(std::string* error, const std::string& text) {
    if (error) *error = text;
}

// Reads errno, so it has to run before another system call can overwrite the cause.
std::string ErrnoText(const std::string& what, const fs::path& path) {
    return what + " '" + path.string() + "': " + std::strerror(errno);
}

// write may take only part of the data, so the loop goes on from the bytes already done and
// retries when a signal interrupts it. Empty data succeeds without a write.
bool WriteFully(int fd, std::string_view data) {
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// Makes a finished rename durable; a failure here is not worth failing the write for.
void SyncFolder(const fs::path& folder) {
    // The folder is empty when the target is a bare file name; its entry then lies in the working
    // directory.
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

bool Files::Exists(const fs::path& path) {
    std::error_code ec;
    // A lookup that fails, for example for lack of permission, counts as not existing.
    return fs::exists(path, ec);
}

std::optional<std::string> Files::ReadAll(const fs::path& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        SetError(error, ErrnoText("Cannot open", path));
        return std::nullopt;
    }
    std::ostringstream out;
    // An empty file sets the fail bit on out, not on in, so it comes back as an empty string and
    // not as a failure.
    out << in.rdbuf();
    if (in.bad()) {
        SetError(error, "Cannot read '" + path.string() + "'");
        return std::nullopt;
    }
    return std::move(out).str();
}

bool Files::WriteAtomic(const fs::path& path, std::string_view data, std::string* error) {
    fs::path folder = path.parent_path();
    if (!folder.empty() && !CreateDirectories(folder, error)) return false;

    // The process id keeps two processes writing the same file from sharing a temporary file.
    fs::path temp = path;
    // For "prefs.json" and process 4242 this gives "prefs.json.4242.tmp". Staying in the target's
    // folder lets rename replace the target in one step, which does not work across file systems.
    temp += "." + std::to_string(::getpid()) + std::string(TEMP_SUFFIX);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        SetError(error, ErrnoText("Cannot create", temp));
        return false;
    }
    // The data must reach the disk before the rename, or a crash could leave the new name pointing
    // at incomplete content.
    bool ok = WriteFully(fd, data) && ::fsync(fd) == 0;
    // The reason is taken before close, which may change errno.
    std::string reason = ok ? std::string() : ErrnoText("Cannot write", temp);
    // The descriptor is closed in either case, but a close error is reported only if nothing
    // failed earlier, so the first cause is kept.
    if (::close(fd) != 0 && ok) {
        ok = false;
        reason = ErrnoText("Cannot close", temp);
    }
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        reason = ErrnoText("Cannot replace", path);
    }
    if (!ok) {
        ::unlink(temp.c_str());
        SetError(error, reason);
        return false;
    }
    SyncFolder(folder);
    return true;
}

bool Files::Remove(const fs::path& path, std::string* error) {
    std::error_code ec;
    // A path that does not exist sets no error, so removing it counts as success; RemoveAll
    // behaves the same.
    fs::remove(path, ec);
    if (ec) SetError(error, "Cannot delete '" + path.string() + "': " + ec.message());
    return !ec;
}

bool Files::RemoveAll(const fs::path& path, std::string* error) {
    std::error_code ec;
    fs::remove_all(path, ec);
    if (ec) SetError(error, "Cannot delete '" + path.string() + "': " + ec.message());
    return !ec;
}

bool Files::CreateDirectories(const fs::path& path, std::string* error) {
    std::error_code ec;
    fs::create_directories(path, ec);
    if (ec) SetError(error, "Cannot create folder '" + path.string() + "': " + ec.message());
    return !ec;
}

std::optional<Files::Clock::time_point> Files::LastWriteTime(const fs::path& path, std::string* error) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        SetError(error, ErrnoText("Cannot read the time of", path));
        return std::nullopt;
    }
    auto since = std::chrono::seconds(st.st_mtim.tv_sec) + std::chrono::nanoseconds(st.st_mtim.tv_nsec);
    return Clock::time_point(std::chrono::duration_cast<Clock::duration>(since));
}

bool Files::SetLastWriteTime(const fs::path& path, Clock::time_point time, std::string* error) {
    auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(time.time_since_epoch()).count();
    struct timespec times[2];
    times[0].tv_sec = static_cast<time_t>(ns / 1000000000);
    times[0].tv_nsec = static_cast<long>(ns % 1000000000);
    // utimensat wants nanoseconds in 0..999999999, but division truncates toward zero for times
    // before 1970. For ns = -1 the parts are 0 and -1, which become -1 second and 999999999
    // nanoseconds.
    if (times[0].tv_nsec < 0) {
        times[0].tv_sec -= 1;
        times[0].tv_nsec += 1000000000;
    }
    // The access time is set to the same moment as the modification time.
    times[1] = times[0];
    if (::utimensat(AT_FDCWD, path.c_str(), times, 0) != 0) {
        SetError(error, ErrnoText("Cannot set the time of", path));
        return false;
    }
    return true;
}
