#pragma once
// Reads the fields of one stored record, each on its own: a field that is missing, of the wrong kind or holds
// more than the stored texts' bound (text_bound::kMaxBytes) leaves its value as it was (the record's default)
// and is noted. A whole document is one whose every field read; of a
// damaged one, the fields that read are kept, so one bad value costs that value only.
#include "state/PadPosition.hpp"
#include "state/Rect.hpp"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tav {

class FieldReader {
  public:
    // A value that is no object reads no field, and says so once. Of a text that was cut short, an optional field
    // that is absent may have stood past the cut: it keeps its value instead of reading as none.
    FieldReader(const nlohmann::json& record, std::string what, bool cutShort);

    // Each answers whether the field read. A required field must be present, not null and of its kind; an
    // optional one absent or null reads as none.
    bool read(std::string_view key, std::string& out);
    bool read(std::string_view key, bool& out);
    bool read(std::string_view key, std::int64_t& out);
    bool read(std::string_view key, double& out);
    bool read(std::string_view key, Rect& out);
    bool read(std::string_view key, PadPosition& out);
    bool read(std::string_view key, std::vector<std::int64_t>& out);
    bool read(std::string_view key, std::vector<std::string>& out);
    bool read(std::string_view key, std::optional<std::string>& out);
    bool read(std::string_view key, std::optional<bool>& out);
    bool read(std::string_view key, std::optional<std::int64_t>& out);
    // An object of origins to answers.
    bool read(std::string_view key, std::map<std::string, bool>& out);
    // A raw value with a case of the enumeration.
    template <class E> bool read(std::string_view key, E& out, std::optional<E> (*fromRaw)(std::int64_t));
    template <class E>
    bool read(std::string_view key, std::optional<E>& out, std::optional<E> (*fromRaw)(std::int64_t));

    bool isObject() const { return record_.is_object(); }
    bool whole() const { return faults_.empty(); }
    // One text per field that did not read: what the record is, the key, and why.
    const std::vector<std::string>& faults() const { return faults_; }

    static constexpr const char* kOverTheBound = "more bytes than a stored text may hold";

  private:
    // The field's value; null when it is absent or null, which a required field notes.
    const nlohmann::json* field(std::string_view key, bool required);
    bool fault(std::string_view key, std::string_view why);
    template <class T, class Convert> bool required(std::string_view key, T& out, Convert&& convert);
    template <class T, class Convert> bool optional(std::string_view key, std::optional<T>& out, Convert&& convert);

    const nlohmann::json& record_;
    std::string what_;
    bool cutShort_;
    std::vector<std::string> faults_;
};

namespace field_kinds {
// Of one value, as the stored documents hold it; none when it is of another kind.
std::optional<std::int64_t> integer(const nlohmann::json& value);
} // namespace field_kinds

template <class E> bool FieldReader::read(std::string_view key, E& out, std::optional<E> (*fromRaw)(std::int64_t)) {
    std::int64_t raw = 0;
    if (!read(key, raw)) return false;
    const std::optional<E> value = fromRaw(raw);
    if (!value) return fault(key, "no case for the number");
    out = *value;
    return true;
}

template <class E>
bool FieldReader::read(std::string_view key, std::optional<E>& out, std::optional<E> (*fromRaw)(std::int64_t)) {
    std::optional<std::int64_t> raw;
    if (!read(key, raw)) return false;
    if (!raw) {
        out.reset();
        return true;
    }
    const std::optional<E> value = fromRaw(*raw);
    if (!value) return fault(key, "no case for the number");
    out = *value;
    return true;
}

} // namespace tav
