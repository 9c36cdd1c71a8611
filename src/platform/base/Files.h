#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace eng {

// File helpers that report failures instead of throwing. Each error message names the path
// and the reason the system gave.
class Files {
public:
    using Path = std::filesystem::path;

    // reason, when given, gets the reason alone ("is a folder, not a file", "No such file or
    // directory", ...) for messages that name the file their own way.
    static bool ReadText(const Path& path, std::string& out, std::string* error = nullptr, std::string* reason = nullptr);
    static bool WriteText(const Path& path, std::string_view text, std::string* error = nullptr);

    // Writes TempPathFor(path), flushes it to disk and renames it over path, so the target is
    // either the old file or the whole new one, never a truncated mix. Only a regular file (or
    // none) at path is replaced. ReadText reads regular files only and never blocks at open.
    static bool WriteTextAtomic(const Path& path, std::string_view text, std::string* error = nullptr);
    // The temporary file WriteTextAtomic uses: the target's name plus ".tmp-<pid>", same folder,
    // so that two processes never write into or remove each other's.
    static Path TempPathFor(const Path& path);
    // Whether a file name is one of those temporary files (of any process).
    static bool IsTempName(const std::string& name);
    // Removes the regular temporary files left in a folder by writers that are gone; only call
    // it while no other process writes there (the data folder's lock held).
    static void RemoveStaleTemps(const Path& folder);

    enum class Kind { Missing, Regular, Folder, Other, Unknown };
    // What is at path, the link itself for a symlink (Other); Unknown (reason given) when the
    // system cannot tell, e.g. a folder that may not be searched.
    static Kind KindOf(const Path& path, std::string* reason = nullptr);

    static bool Exists(const Path& path);
    // True when a file can be written at path; tried, then left as it was. The error says
    // "is a folder, not a file" or "cannot be written: <reason>", without the path.
    static bool CheckWritable(const Path& path, std::string* error = nullptr);
    // True when the folder exists afterwards, also when it already did.
    static bool CreateDirectories(const Path& path, std::string* error = nullptr);
    // Removes a file or an empty folder. A path that does not exist is not an error.
    static bool Remove(const Path& path, std::string* error = nullptr);
    // Moves from over to, replacing a file already at to.
    static bool Rename(const Path& from, const Path& to, std::string* error = nullptr);
};

} // namespace eng
