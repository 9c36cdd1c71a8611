#include "platform/serialize/JsonFile.h"

#include <filesystem>
#include <vector>

#include "platform/base/Files.h"
#include "platform/serialize/ContentError.h"

namespace eng {

namespace {

using nlohmann::json;

// Builds the document as the library's own parser does, and keeps the JSON pointer of the
// value being read, so that a fault the library finds inside a value (a number past the range
// of a double) can be named by where it is.
class TrackingBuilder {
public:
    explicit TrackingBuilder(json& root) : m_Root(root) {}

    bool null() { return Put(nullptr); }
    bool boolean(bool v) { return Put(v); }
    bool number_integer(json::number_integer_t v) { return Put(v); }
    bool number_unsigned(json::number_unsigned_t v) { return Put(v); }
    bool number_float(json::number_float_t v, const json::string_t&) { return Put(v); }
    bool string(json::string_t& v) { return Put(std::move(v)); }
    bool binary(json::binary_t& v) { return Put(json::binary(std::move(v))); }
    bool start_object(std::size_t) { return Open(json::object(), false); }
    bool key(json::string_t& k) {
        m_Open.back().key = k;
        return true;
    }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open(json::array(), true); }
    bool end_array() { return Close(); }
    bool parse_error(std::size_t position, const std::string& token, const json::exception& e) {
        m_ErrorAt = position;
        m_ErrorToken = token;
        m_ErrorId = e.id;
        return false;
    }

    // Where the value being read sits; inner containers already hold it as their last element.
    std::string Pointer() const {
        std::string out;
        for (size_t i = 0; i < m_Open.size(); ++i) {
            const Frame& f = m_Open[i];
            out += '/';
            if (f.array) {
                const size_t n = f.value->size();
                out += std::to_string(i + 1 == m_Open.size() ? n : n - 1);
            } else {
                for (char c : f.key) out += c == '~' ? "~0" : c == '/' ? "~1" : std::string(1, c);
            }
        }
        return out;
    }

    size_t m_ErrorAt = 0;
    std::string m_ErrorToken;
    int m_ErrorId = 0;

private:
    struct Frame {
        json* value;
        bool array;
        std::string key;
    };

    json* Place(json v) {
        if (m_Open.empty()) {
            m_Root = std::move(v);
            return &m_Root;
        }
        Frame& f = m_Open.back();
        if (f.array) {
            f.value->push_back(std::move(v));
            return &f.value->back();
        }
        json& slot = (*f.value)[f.key];
        slot = std::move(v);
        return &slot;
    }
    bool Put(json v) {
        Place(std::move(v));
        return true;
    }
    bool Open(json v, bool array) {
        json* at = Place(std::move(v));
        m_Open.push_back({at, array, {}});
        return true;
    }
    bool Close() {
        m_Open.pop_back();
        return true;
    }

    json& m_Root;
    std::vector<Frame> m_Open;
};

} // namespace

nlohmann::json ParseJsonText(const std::string& text, const std::string& name) {
    // Good content takes the library's own, faster parser; only a refused text is read again
    // with the tracking builder, to say where the fault is.
    json fast = json::parse(text, nullptr, false);
    if (!fast.is_discarded()) return fast;
    json doc;
    TrackingBuilder builder(doc);
    if (json::sax_parse(text, &builder)) return doc;
    // The library reports a number it cannot hold (406) at the number itself; an infinity in a
    // document would be written back as null and never be read the same again.
    if (builder.m_ErrorId == 406) throw ContentError(name, builder.Pointer(), "number " + builder.m_ErrorToken + " is out of range");
    // Turn the byte offset into a line and column a person can find.
    size_t line = 1, col = 1;
    for (size_t i = 0; i < builder.m_ErrorAt && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            col = 1;
        } else {
            ++col;
        }
    }
    throw ContentError(name, "", "not valid JSON (line " + std::to_string(line) + ", column " + std::to_string(col) + ")");
}

nlohmann::json ReadJsonFile(const std::string& path) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (status.type() == std::filesystem::file_type::not_found) throw ContentError(path, "", "file not found");
    if (std::filesystem::is_directory(status)) throw ContentError(path, "", "is a folder, not a file");
    std::string text, reason;
    if (!Files::ReadText(path, text, nullptr, &reason)) throw ContentError(path, "", "cannot be read: " + reason);
    return ParseJsonText(text, path);
}

bool IsSafeContentName(const std::string& name, bool allowFolders) {
    if (name.empty() || name.size() > 200) return false;
    if (name.front() == '/' || name.back() == '/') return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end != std::string::npos && !allowFolders) return false;
        std::string part = name.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part.empty() || part == "." || part == "..") return false;
        for (char c : part) {
            const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '_' ||
                            c == '-' || c == '.' || c == '(' || c == ')';
            if (!ok) return false;
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return true;
}

} // namespace eng
