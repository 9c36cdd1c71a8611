#include "platform/base/Files.h"

#include "platform/base/FaultPoints.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace eng {

namespace {

bool Fail(std::string* error, std::string_view what, const Files::Path& path, const std::string& reason) {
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
#ifdef __EMSCRIPTEN__
    // In the browser a folder lives in memory; the page copies it to its lasting storage.
    EM_ASM(
        {
            if (Module["onFolderWritten"]) Module["onFolderWritten"](UTF8ToString($0));
        },
        folder.c_str());
#endif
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
    // O_NONBLOCK so that a FIFO put in place of the file cannot hold the game at open; the type
    // is checked on what was opened, before any read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int code = errno;
        std::error_code ec;
        if (code == EISDIR || std::filesystem::is_directory(path, ec)) return fail("is a folder, not a file");
        return fail(ErrnoReason(code));
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const bool folder = S_ISDIR(st.st_mode);
        ::close(fd);
        return fail(folder ? "is a folder, not a file" : "is not a regular file");
    }
    std::string text;
    char buffer[1 << 14];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            const int code = errno;
            ::close(fd);
            return fail(ErrnoReason(code));
        }
        text.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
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
    temp += ".tmp-" + std::to_string(::getpid());
    return temp;
}

bool Files::IsTempName(const std::string& name) {
    const size_t at = name.rfind(".tmp-");
    if (at == std::string::npos || at + 5 >= name.size()) return false;
    for (size_t i = at + 5; i < name.size(); ++i)
        if ((name[i] < '0' || name[i] > '9') && name[i] != '-') return false;
    return true;
}

Files::Kind Files::KindOf(const Path& path, std::string* reason) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return Kind::Missing;
        if (reason) *reason = ErrnoReason(errno);
        return Kind::Unknown;
    }
    if (S_ISREG(st.st_mode)) return Kind::Regular;
    if (S_ISDIR(st.st_mode)) return Kind::Folder;
    return Kind::Other;
}

bool Files::WriteTextAtomic(const Path& path, std::string_view text, std::string* error) {
    if (path.empty() || !path.has_filename()) {
        return Fail(error, "cannot write", path, "the path names no file");
    }
    // Only a regular file is replaced: a folder, FIFO, device or link in its place is someone
    // else's and stays.
    std::string why;
    switch (KindOf(path, &why)) {
    case Kind::Missing:
    case Kind::Regular: break;
    case Kind::Folder: return Fail(error, "cannot replace", path, "is a folder, not a file");
    case Kind::Other: return Fail(error, "cannot replace", path, "is not a regular file");
    case Kind::Unknown: return Fail(error, "cannot replace", path, why);
    }
    const std::string name = path.filename().string();
    // The temporary file is this process's own (its pid in the name), made with O_EXCL so that
    // nothing we did not create is written into or later deleted. One of ours left by an earlier
    // process of the same pid is plain data and is replaced; anything else in the way makes us
    // pick another name.
    Path temp = TempPathFor(path);
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        if (attempt > 0) {
            temp = TempPathFor(path);
            temp += "-" + std::to_string(attempt);
        }
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (fd < 0 && errno == EEXIST && KindOf(temp) == Kind::Regular) {
            ::unlink(temp.c_str());
            fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
        }
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return Fail(error, "cannot write temporary file", temp, ErrnoReason(errno));

    auto abandon = [&](std::string_view what, const Path& named, int code) {
        ::unlink(temp.c_str());
        return Fail(error, what, named, ErrnoReason(code));
    };
    if (FaultPoints::Fail("write/" + name)) {
        ::close(fd);
        return abandon("cannot write temporary file", temp, ENOSPC);
    }
    if (!WriteAll(fd, text) || ::fsync(fd) != 0) {
        const int code = errno;
        ::close(fd);
        return abandon("cannot write temporary file", temp, code);
    }
    if (::close(fd) != 0) return abandon("cannot write temporary file", temp, errno);
    FaultPoints::Reach("before-rename/" + name);
    if (::rename(temp.c_str(), path.c_str()) != 0) return abandon("cannot replace", path, errno);
    FaultPoints::Reach("after-rename/" + name);
    SyncFolder(path.parent_path());
    return true;
}

void Files::RemoveStaleTemps(const Path& folder) {
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (IsTempName(name) && KindOf(it->path()) == Kind::Regular) ::unlink(it->path().c_str());
    }
}

bool Files::Exists(const Path& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

bool Files::CheckWritable(const Path& path, std::string* error) {
    std::string why;
    switch (KindOf(path, &why)) {
    case Kind::Folder:
        if (error) *error = "is a folder, not a file";
        return false;
    case Kind::Other:
        if (error) *error = "is not a regular file";
        return false;
    case Kind::Unknown:
        if (error) *error = "cannot be written: " + why;
        return false;
    case Kind::Regular:
        // A file the user made read-only is theirs to keep so.
        if (::access(path.c_str(), W_OK) != 0) {
            if (error) *error = "cannot be written: " + ErrnoReason(errno);
            return false;
        }
        break;
    case Kind::Missing: break;
    }
    // A save replaces the file by renaming a temporary one over it: what must work is creating
    // a file of our own beside it. The file itself is not touched.
    const Path temp = TempPathFor(path.empty() ? Path("probe") : path);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        if (errno == EEXIST) return true; // one of ours, left behind: the folder takes files
        if (error) *error = "cannot be written: " + ErrnoReason(errno);
        return false;
    }
    ::close(fd);
    ::unlink(temp.c_str());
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
            *error = "cannot rename '" + from.string() + "' to '" + to.string() + "': " + ec.message();
        }
        return false;
    }
    return true;
}

} // namespace eng
