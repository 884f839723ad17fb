#include "platform/UserDefaults.hpp"

#include "platform/BoundedJson.hpp"
#include "platform/GOwned.hpp"
#include "platform/Log.hpp"
#include "platform/Paths.hpp"
#include "platform/RepeatedLines.hpp"

#include <glib.h>
#include <glib/gstdio.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tav {

std::optional<std::string> UserDefaults::data(std::string_view key) const {
    StoredData stored = read(key);
    if (stored.status != StoredData::Status::present) return std::nullopt;
    return std::move(stored.bytes);
}

std::optional<nlohmann::json> UserDefaults::value(std::string_view key) const {
    auto bytes = data(key);
    if (!bytes) return std::nullopt;
    auto parsed = bounded_json::parse(*bytes);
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

FileUserDefaults::FileUserDefaults(std::string directory, DefaultsFailures* failures)
    : directory_(std::move(directory)),
      failures_(failures) {}

void FileUserDefaults::failed(const std::string& what, const std::string& reason) const {
    // A full disk fails every save of a run: counted, not a line each.
    RepeatedLines::shared().warning("user defaults: failed writes", "user defaults: cannot " + what + ": " + reason);
    if (failures_) failures_->defaultsNotSaved(directory_, reason);
}

bool FileUserDefaults::isValidKey(std::string_view key) {
    return paths::isSafePathComponent(key) && key.front() != '.';
}

std::string FileUserDefaults::pathFor(std::string_view key) const { return paths::join(directory_, key); }

namespace {

// GLib names the temporary file of a replacing write "<name>.XXXXXX" from [A-Za-z0-9]. A suffix that reads
// as a word (all lower case, or capitalised) is more likely a copy the user made, so it stays.
bool isWriteTemporaryOf(std::string_view name, std::string_view base) {
    if (name.size() != base.size() + 7 || name.substr(0, base.size()) != base || name[base.size()] != '.') return false;
    const std::string_view suffix = name.substr(base.size() + 1);
    bool restLower = true;
    for (std::size_t i = 0; i < suffix.size(); ++i) {
        if (!g_ascii_isalnum(suffix[i])) return false;
        if (i > 0 && !g_ascii_islower(suffix[i])) restLower = false;
    }
    return !(restLower && g_ascii_isalpha(suffix[0]));
}

std::string dirName(const std::string& path) {
    const GChars dir(g_path_get_dirname(path.c_str()));
    return dir.get();
}

std::string baseName(const std::string& path) {
    const GChars base(g_path_get_basename(path.c_str()));
    return base.get();
}

// Where a chain of symbolic links ends: the path itself when it is none. The end need not exist.
struct LinkEnd {
    std::string path;
    std::string error; // the link loops or cannot be read
};

LinkEnd linkEnd(const std::string& path) {
    std::string current = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return {current, {}};
        GErrorBox error;
        const GChars target(g_file_read_link(current.c_str(), into(error)));
        if (!target) return {{}, error->message};
        current =
            g_path_is_absolute(target.get()) ? std::string(target.get()) : paths::join(dirName(current), target.get());
    }
    return {{}, std::strerror(ELOOP)};
}

bool removeWriteTemporaries(const std::string& folder, const std::function<bool(std::string_view)>& isTemporary) {
    std::vector<std::string> found;
    {
        const GDirBox dir(g_dir_open(folder.c_str(), 0, nullptr));
        if (!dir) return false;
        while (const char* name = g_dir_read_name(dir.get()))
            if (isTemporary(name)) found.emplace_back(name);
    }
    for (const auto& name : found) {
        const std::string path = paths::join(folder, name);
        struct stat st {};
        if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (g_unlink(path.c_str()) == 0) log::info("user defaults: removed " + path + ", left by an interrupted write");
    }
    return true;
}

} // namespace

bool FileUserDefaults::ensureDirectory() const {
    if (g_mkdir_with_parents(directory_.c_str(), 0700) != 0) {
        const int code = errno;
        failed("create " + directory_, std::strerror(code));
        return false;
    }
    struct stat st {};
    if (stat(directory_.c_str(), &st) != 0) {
        const int code = errno;
        failed("use " + directory_, std::strerror(code));
        return false;
    }
    // A folder the user made read-only stays so; the system would still let root write in it.
    if ((st.st_mode & S_IWUSR) == 0) {
        failed("write in " + directory_, "the folder is read-only");
        return false;
    }
    // Stored documents are private to the user, whatever the umask made of a pre-existing folder. Permissions
    // are only taken away here, never given.
    if ((st.st_mode & 077) != 0) g_chmod(directory_.c_str(), st.st_mode & 0700);
    return true;
}

namespace {

// The file's bytes up to the bound; `tooLarge` when there are more.
struct BoundedRead {
    std::string bytes;
    std::string error;
    bool tooLarge = false;
};

BoundedRead readBounded(const std::string& path, std::size_t bound) {
    BoundedRead result;
    // Not blocking: a pipe put in the file's place after it was looked at must not hold the start.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        result.error = std::strerror(errno);
        return result;
    }
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        result.error = kNotAFileInPlace;
    } else if (static_cast<std::uint64_t>(st.st_size) > bound) {
        result.tooLarge = true;
    } else {
        // The size is only a hint: the file may grow while it is read.
        result.bytes.reserve(static_cast<std::size_t>(st.st_size));
        char chunk[64 * 1024];
        for (;;) {
            const ssize_t n = ::read(fd, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                result.error = std::strerror(errno);
                break;
            }
            if (n == 0) break;
            if (result.bytes.size() + static_cast<std::size_t>(n) > bound) {
                result.tooLarge = true;
                break;
            }
            result.bytes.append(chunk, static_cast<std::size_t>(n));
        }
        if (!result.error.empty() || result.tooLarge) std::string().swap(result.bytes);
    }
    close(fd);
    return result;
}

} // namespace

StoredData FileUserDefaults::read(std::string_view key) const {
    if (!isValidKey(key)) return {};
    const std::string path = pathFor(key);
    auto unreadable = [&](const std::string& reason) {
        log::warning("user defaults: cannot read " + path + ": " + reason + "; it is left as it is");
        if (failures_) failures_->documentNotRead(path, reason);
        return StoredData{StoredData::Status::unreadable, {}, reason};
    };
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) {
        const int code = errno;
        if (code != ENOENT && code != ENOTDIR) return unreadable(std::strerror(code));
        // A link whose file is gone (it moved with its folder) still stands for the user's document.
        struct stat link {};
        if (lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
            const GChars target(g_file_read_link(path.c_str(), nullptr));
            log::warning("user defaults: " + path + " is a link to " + (target ? target.get() : "?") + " (" +
                         std::strerror(code) + ")");
            return unreadable(kLinkToNothingInPlace);
        }
        // Nothing stored there: no file, or no folder.
        return {};
    }
    // Something else in the document's place is no document, but not an absence either: taking it for one
    // would let the defaults, and what follows from them, replace what the other documents hold.
    if (!S_ISREG(st.st_mode)) return unreadable(S_ISDIR(st.st_mode) ? kFolderInPlace : kNotAFileInPlace);
    BoundedRead contents = readBounded(path, kMaxDocumentBytes);
    if (contents.tooLarge) return unreadable(kTooLargeInPlace);
    if (!contents.error.empty()) return unreadable(contents.error);
    return {StoredData::Status::present, std::move(contents.bytes), {}};
}

bool FileUserDefaults::setData(std::string_view key, std::string_view bytes) {
    if (!isValidKey(key)) {
        log::warning("user defaults: refused key " + std::string(key));
        return false;
    }
    if (!ensureDirectory()) return false;
    const std::string path = pathFor(key);
    // A document the user linked elsewhere (a dotfiles folder) stays a link: the target is replaced.
    const LinkEnd end = linkEnd(path);
    if (!end.error.empty()) {
        failed("follow " + path, end.error);
        return false;
    }
    const std::string& target = end.path;
    GErrorBox error;
    // Temporary file, fsync, rename: a crash leaves either the old or the new document, never a torn one.
    const gboolean ok = g_file_set_contents_full(
        target.c_str(), bytes.data(), static_cast<gssize>(bytes.size()),
        static_cast<GFileSetContentsFlags>(G_FILE_SET_CONTENTS_CONSISTENT | G_FILE_SET_CONTENTS_DURABLE), 0600,
        into(error));
    if (!ok) {
        failed("write " + target, error->message);
        return false;
    }
    return true;
}

void FileUserDefaults::remove(std::string_view key) {
    if (!isValidKey(key)) return;
    struct stat st {};
    if (stat(directory_.c_str(), &st) == 0 && (st.st_mode & S_IWUSR) == 0) {
        failed("remove " + std::string(key) + " from " + directory_, "the folder is read-only");
        return;
    }
    const std::string path = pathFor(key);
    if (g_unlink(path.c_str()) != 0 && errno != ENOENT) {
        const int code = errno;
        failed("remove " + path, std::strerror(code));
    }
}

void FileUserDefaults::removeStaleTemporaries() const {
    struct stat st {};
    if (stat(directory_.c_str(), &st) != 0 || (st.st_mode & S_IWUSR) == 0) return;
    std::vector<std::string> linkEnds;
    removeWriteTemporaries(directory_, [&](std::string_view name) {
        const std::size_t dot = name.rfind('.');
        if (dot != std::string_view::npos && isValidKey(name.substr(0, dot)) &&
            isWriteTemporaryOf(name, name.substr(0, dot)))
            return true;
        const std::string path = pathFor(name);
        if (isValidKey(name) && lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
            if (LinkEnd end = linkEnd(path); end.error.empty()) linkEnds.push_back(std::move(end.path));
        return false;
    });
    // Writes through a link leave theirs beside the target.
    for (const auto& end : linkEnds) {
        const std::string base = baseName(end);
        removeWriteTemporaries(dirName(end), [&](std::string_view name) { return isWriteTemporaryOf(name, base); });
    }
}

StoredData MemoryUserDefaults::read(std::string_view key) const {
    if (auto bad = unreadable_.find(key); bad != unreadable_.end())
        return StoredData{StoredData::Status::unreadable, {}, bad->second};
    auto it = values_.find(key);
    if (it == values_.end()) return {};
    return StoredData{StoredData::Status::present, it->second, {}};
}

bool MemoryUserDefaults::setData(std::string_view key, std::string_view bytes) {
    for (const auto& prefix : failingPrefixes_)
        if (key.substr(0, prefix.size()) == prefix) return false;
    values_[std::string(key)] = std::string(bytes);
    ++writes_[std::string(key)];
    return true;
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
