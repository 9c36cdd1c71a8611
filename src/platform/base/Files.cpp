/*
 * Wraps stdio, POSIX calls and std::filesystem so that failures come back as false plus an
 * optional message, mostly built by Fail. Plain writes go straight into the target, while atomic
 * writes fill a temporary file beside it, sync it, rename it over the target and then sync the
 * folder. The error code has to be read before any cleanup call, since closing or deleting can
 * overwrite errno.
 */
#include "platform/base/Files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace eng {

namespace {

bool Fail(std::string* error, std::string_view what, const Files::Path& path,
          const std::string& reason) {
    if (error) *error = std::string(what) + " '" + path.string() + "': " + reason;
    return false;
}

// A code of 0 means the call set no errno; strerror would then describe success inside an error
// message.
std::string ErrnoReason(int code) { return code ? std::strerror(code) : "unknown error"; }

bool WriteAll(int fd, std::string_view text) {
    // write may accept only part of the data, so the loop drops what was taken and offers the
    // rest. Empty text succeeds without a call.
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0) {
            // A signal arrived before any byte was written, so the same data can be offered again.
            if (errno == EINTR) continue;
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Makes a finished rename durable; failing here does not undo the write, so it is not reported.
void SyncFolder(const Files::Path& folder) {
    // A bare name such as "save.json" has an empty parent path, which means the current folder.
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

bool Files::ReadText(const Path& path, std::string& out, std::string* error, std::string* reason) {
    auto fail = [&](const std::string& why) {
        if (reason) *reason = why;
        return Fail(error, "cannot read", path, why);
    };
    std::error_code ec;
    // Asked first because fopen can open a folder for reading on some systems and fail only at the
    // first read, with a less clear reason.
    if (std::filesystem::is_directory(path, ec)) return fail("is a folder, not a file");
    errno = 0;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return fail(ErrnoReason(errno));
    std::string text;
    char buffer[1 << 14];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, got);
    // Saved before fclose, which may change errno.
    const int readError = std::ferror(file) ? errno : 0;
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) return fail(ErrnoReason(readError));
    // Assigned only after a complete read, so on failure the caller's text is unchanged.
    out = std::move(text);
    return true;
}

bool Files::WriteText(const Path& path, std::string_view text, std::string* error) {
    // O_TRUNC empties an existing file at once, so a later failure here loses the old content;
    // WriteTextAtomic avoids that.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return Fail(error, "cannot write", path, ErrnoReason(errno));
    if (!WriteAll(fd, text)) {
        const int code = errno;
        ::close(fd);
        return Fail(error, "cannot write", path, ErrnoReason(code));
    }
    // Some file systems report a failed write only at close, so its result counts as part of the
    // write.
    if (::close(fd) != 0) return Fail(error, "cannot write", path, ErrnoReason(errno));
    return true;
}

Files::Path Files::TempPathFor(const Path& path) {
    Path temp = path;
    temp += ".tmp";
    return temp;
}

bool Files::WriteTextAtomic(const Path& path, std::string_view text, std::string* error) {
    // A path ending in a slash has no file name, and adding the suffix would create "folder/.tmp"
    // inside it.
    if (path.empty() || !path.has_filename()) {
        return Fail(error, "cannot write", path, "the path names no file");
    }
    const Path temp = TempPathFor(path);
    // O_EXCL keeps us from writing into, or later deleting, something we did not create; a
    // stale temp file from an interrupted run is plain data and is replaced.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0 && errno == EEXIST) {
        std::error_code ec;
        // symlink_status looks at the link itself, not its target, so a link or folder with the
        // temporary name is left alone.
        if (std::filesystem::is_regular_file(std::filesystem::symlink_status(temp, ec))) {
            ::unlink(temp.c_str());
            // Still exclusive: if something else takes the name between the unlink and this call,
            // the open fails instead of sharing the file.
            fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        } else {
            // The status query may have changed errno, and the message below should say that the
            // file exists.
            errno = EEXIST;
        }
    }
    if (fd < 0) return Fail(error, "cannot write temporary file", temp, ErrnoReason(errno));

    auto abandon = [&](std::string_view what, const Path& named, int code) {
        ::unlink(temp.c_str());
        return Fail(error, what, named, ErrnoReason(code));
    };
    // The data must be on disk before the rename, or a crash could leave the target's name on
    // incomplete content.
    if (!WriteAll(fd, text) || ::fsync(fd) != 0) {
        const int code = errno;
        ::close(fd);
        return abandon("cannot write temporary file", temp, code);
    }
    if (::close(fd) != 0) return abandon("cannot write temporary file", temp, errno);
    // Both names are in one folder, so the rename replaces the target in a single step. Until then
    // the old file is untouched.
    if (::rename(temp.c_str(), path.c_str()) != 0) return abandon("cannot replace", path, errno);
    SyncFolder(path.parent_path());
    return true;
}

bool Files::Exists(const Path& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

bool Files::CheckWritable(const Path& path, std::string* error) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        if (error) *error = "is a folder, not a file";
        return false;
    }
    const bool existed = std::filesystem::exists(path, ec);
    errno = 0;
    // Append mode creates a missing file but does not truncate an existing one, so the probe
    // changes no content.
    std::FILE* probe = std::fopen(path.c_str(), "a");
    if (!probe) {
        if (error) *error = "cannot be written: " + ErrnoReason(errno);
        return false;
    }
    std::fclose(probe);
    if (!existed) std::filesystem::remove(path, ec);
    return true;
}

bool Files::CreateDirectories(const Path& path, std::string* error) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (ec) return Fail(error, "cannot create folder", path, ec.message());
    // Success means that a folder is there, so this is checked apart from the error code.
    if (!std::filesystem::is_directory(path, ec)) {
        return Fail(error, "cannot create folder", path, "a file is in the way");
    }
    return true;
}

bool Files::Remove(const Path& path, std::string* error) {
    std::error_code ec;
    std::filesystem::remove(path, ec);
    if (ec) return Fail(error, "cannot remove", path, ec.message());
    return true;
}

bool Files::Rename(const Path& from, const Path& to, std::string* error) {
    std::error_code ec;
    std::filesystem::rename(from, to, ec);
    if (ec) {
        if (error) {
            *error = "cannot rename '" + from.string() + "' to '" + to.string() + "': " +
                     ec.message();
        }
        return false;
    }
    return true;
}

} // namespace eng
