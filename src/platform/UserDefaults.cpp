#include "platform/UserDefaults.hpp"

#include "platform/Log.hpp"
#include "platform/Paths.hpp"

#include <glib.h>
#include <glib/gstdio.h>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace tav {

std::optional<nlohmann::json> UserDefaults::value(std::string_view key) const {
    auto bytes = data(key);
    if (!bytes) return std::nullopt;
    auto parsed = nlohmann::json::parse(*bytes, nullptr, false);
    if (parsed.is_discarded()) return std::nullopt;
    return parsed;
}

void UserDefaults::setValue(std::string_view key, const nlohmann::json& value) {
    setData(key, value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

std::optional<std::int64_t> UserDefaults::integer(std::string_view key) const {
    auto v = value(key);
    if (!v || !v->is_number_integer()) return std::nullopt;
    return v->get<std::int64_t>();
}

std::optional<bool> UserDefaults::boolean(std::string_view key) const {
    auto v = value(key);
    if (!v || !v->is_boolean()) return std::nullopt;
    return v->get<bool>();
}

std::optional<std::string> UserDefaults::string(std::string_view key) const {
    auto v = value(key);
    if (!v || !v->is_string()) return std::nullopt;
    return v->get<std::string>();
}

FileUserDefaults::FileUserDefaults(std::string directory, DefaultsWriteFailures* failures)
    : directory_(std::move(directory)), failures_(failures) {}

void FileUserDefaults::failed(const std::string& what, const std::string& reason) const {
    log::warning("user defaults: cannot " + what + ": " + reason);
    if (failures_) failures_->defaultsNotSaved(directory_, reason);
}

bool FileUserDefaults::isValidKey(std::string_view key) {
    return paths::isSafePathComponent(key) && key.front() != '.';
}

std::string FileUserDefaults::pathFor(std::string_view key) const { return paths::join(directory_, key); }

bool FileUserDefaults::ensureDirectory() const {
    if (g_mkdir_with_parents(directory_.c_str(), 0700) != 0) {
        const int code = errno;
        failed("create " + directory_, std::strerror(code));
        return false;
    }
    // Stored documents are private to the user, whatever the umask made of a pre-existing folder.
    g_chmod(directory_.c_str(), 0700);
    return true;
}

std::optional<std::string> FileUserDefaults::data(std::string_view key) const {
    if (!isValidKey(key)) return std::nullopt;
    const std::string path = pathFor(key);
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) {
        if (errno != ENOENT) log::warning("user defaults: cannot read " + path + ": " + std::strerror(errno));
        return std::nullopt;
    }
    if (!S_ISREG(st.st_mode)) {
        log::warning("user defaults: " + path + " is not a regular file");
        return std::nullopt;
    }
    gchar* contents = nullptr;
    gsize length = 0;
    GError* error = nullptr;
    if (!g_file_get_contents(path.c_str(), &contents, &length, &error)) {
        log::warning("user defaults: cannot read " + path + ": " + error->message);
        g_error_free(error);
        return std::nullopt;
    }
    std::string bytes(contents, length);
    g_free(contents);
    return bytes;
}

void FileUserDefaults::setData(std::string_view key, std::string_view bytes) {
    if (!isValidKey(key)) {
        log::warning("user defaults: refused key " + std::string(key));
        return;
    }
    if (!ensureDirectory()) return;
    const std::string path = pathFor(key);
    GError* error = nullptr;
    // Temporary file, fsync, rename: a crash leaves either the old or the new document, never a torn one.
    const gboolean ok = g_file_set_contents_full(
        path.c_str(), bytes.data(), static_cast<gssize>(bytes.size()),
        static_cast<GFileSetContentsFlags>(G_FILE_SET_CONTENTS_CONSISTENT | G_FILE_SET_CONTENTS_DURABLE), 0600, &error);
    if (!ok) {
        failed("write " + path, error->message);
        g_error_free(error);
    }
}

void FileUserDefaults::remove(std::string_view key) {
    if (!isValidKey(key)) return;
    const std::string path = pathFor(key);
    if (g_unlink(path.c_str()) != 0 && errno != ENOENT) {
        const int code = errno;
        failed("remove " + path, std::strerror(code));
    }
}

std::optional<std::string> MemoryUserDefaults::data(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

void MemoryUserDefaults::setData(std::string_view key, std::string_view bytes) {
    values_[std::string(key)] = std::string(bytes);
    ++writes_[std::string(key)];
}

void MemoryUserDefaults::remove(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
}

int MemoryUserDefaults::writeCount(std::string_view key) const {
    auto it = writes_.find(key);
    return it == writes_.end() ? 0 : it->second;
}

int MemoryUserDefaults::totalWrites() const {
    int total = 0;
    for (const auto& [key, count] : writes_)
        total += count;
    return total;
}

} // namespace tav
