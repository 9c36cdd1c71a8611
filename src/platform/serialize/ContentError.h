#pragma once
#include <stdexcept>
#include <string>

namespace eng {

// A refusal of a content file: which file, where in it (a JSON pointer), and why.
class ContentError : public std::runtime_error {
public:
    ContentError(std::string file, std::string path, std::string message)
        : std::runtime_error(Format(file, path, message)), m_File(std::move(file)), m_Path(std::move(path)), m_Message(std::move(message)) {
    }

    const std::string& file() const { return m_File; }
    const std::string& path() const { return m_Path; }
    const std::string& message() const { return m_Message; }

    static std::string Format(const std::string& file, const std::string& path, const std::string& message) {
        std::string s = file.empty() ? std::string("<memory>") : file;
        if (!path.empty()) s += ": " + path;
        return s + ": " + message;
    }

private:
    std::string m_File, m_Path, m_Message;
};

} // namespace eng
