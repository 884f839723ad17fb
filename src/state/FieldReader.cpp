/*
 * Converts JSON values to C++ types strictly: a value converts completely or not at all. The read
 * overloads hand a converter to required or optional, which look the field up, check its size,
 * convert it and write the result only on success. Failures gather in faults_ and do not stop
 * later reads, so a caller can read all fields and then ask whether the record was whole.
 */
#include "state/FieldReader.hpp"

#include "platform/TextBound.hpp"

#include <cmath>
#include <limits>
#include <utility>

namespace tav {

using nlohmann::json;

namespace field_kinds {

std::optional<std::int64_t> integer(const json& v) {
    // Must come first, since is_number_integer is true for unsigned values too:
    // 18446744073709551615 would otherwise come out as -1.
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
        return static_cast<std::int64_t>(u);
    }
    if (v.is_number_integer()) return v.get<std::int64_t>();
    // A real counts only when it is a whole number: 2.0 gives 2, 2.5 gives none. The lower bound
    // is inclusive because -2^63 is exact both as a double and as an int64.
    if (v.is_number_float()) {
        const double d = v.get<double>();
        // 1.0 and 1e2 parse as reals; 2^63 itself has no int64, hence the strict upper bound.
        if (std::isfinite(d) && d == std::trunc(d) && d >= -9223372036854775808.0 && d < 9223372036854775808.0)
            return static_cast<std::int64_t>(d);
    }
    return std::nullopt;
}

} // namespace field_kinds

namespace {

std::optional<std::string> text(const json& v) {
    if (!v.is_string()) return std::nullopt;
    return v.get<std::string>();
}

std::optional<bool> boolean(const json& v) {
    if (!v.is_boolean()) return std::nullopt;
    return v.get<bool>();
}

// Takes integers as well as reals; a result that is not finite is refused.
std::optional<double> real(const json& v) {
    if (!v.is_number()) return std::nullopt;
    const double d = v.get<double>();
    if (!std::isfinite(d)) return std::nullopt;
    return d;
}

// At least two pairs of at least two numbers; what follows is passed over.
std::optional<Rect> frame(const json& v) {
    // The sizes are checked before any indexing, because reading a const json array past its end
    // is undefined.
    if (!v.is_array() || v.size() < 2 || !v[0].is_array() || !v[1].is_array() || v[0].size() < 2 || v[1].size() < 2)
        return std::nullopt;
    // The first pair is the origin, the second the size: [[10, 20], [300, 400]] gives Rect{10, 20,
    // 300, 400}.
    const auto x = real(v[0][0]), y = real(v[0][1]), w = real(v[1][0]), h = real(v[1][1]);
    if (!x || !y || !w || !h) return std::nullopt;
    return Rect{*x, *y, *w, *h};
}

// One element that does not convert refuses the whole list, so [1, 2, "x"] gives none as integers.
// An empty array gives an empty list.
template <class T, class Element> std::optional<std::vector<T>> list(const json& v, Element&& element) {
    if (!v.is_array()) return std::nullopt;
    std::vector<T> out;
    for (const json& e : v) {
        auto value = element(e);
        if (!value) return std::nullopt;
        out.push_back(std::move(*value));
    }
    return out;
}

// The bytes a value holds as the stored texts count them: each text and key by its length, anything else as a
// few bytes. Past the bound it stops counting.
std::size_t heldBytes(const json& v, std::size_t counted = 0) {
    constexpr std::size_t kScalarBytes = 8;
    // The count is a running total handed down the recursion, so this also stops the descent into
    // nested values. ["ab", 5] counts 2 + 8 = 10, and so does {"ab": true}.
    if (counted > text_bound::kMaxBytes) return counted;
    if (v.is_string()) return counted + v.get_ref<const std::string&>().size();
    if (v.is_array()) {
        for (const json& e : v)
            if ((counted = heldBytes(e, counted)) > text_bound::kMaxBytes) break;
        return counted;
    }
    if (v.is_object()) {
        for (const auto& [key, value] : v.items())
            if ((counted = heldBytes(value, counted + key.size())) > text_bound::kMaxBytes) break;
        return counted;
    }
    return counted + kScalarBytes;
}

// Every stored text keeps to the bound the setters hold it to; a field of many values, to the same bound as a
// whole, or one damaged field would swell every save.
bool withinBound(const json& v) { return heldBytes(v) <= text_bound::kMaxBytes; }

} // namespace

// The record is held by reference, so it must outlive the reader.
FieldReader::FieldReader(const json& record, std::string what, bool cutShort)
    : record_(record),
      what_(std::move(what)),
      cutShort_(cutShort) {
    if (!record_.is_object()) faults_.push_back(what_ + ": expected an object");
}

const json* FieldReader::field(std::string_view key, bool required) {
    // The constructor has already noted this, so no further fault is added for each field.
    if (!record_.is_object()) return nullptr;
    const auto it = record_.find(key);
    if (it == record_.end() || it->is_null()) {
        if (required) fault(key, "missing value");
        return nullptr;
    }
    // Points into the record, so it holds only while the record is unchanged.
    return &*it;
}

bool FieldReader::fault(std::string_view key, std::string_view why) {
    // For a record called pad this reads: pad: missing value for key "id".
    faults_.push_back(what_ + ": " + std::string(why) + " for key \"" + std::string(key) + "\"");
    return false;
}

template <class T, class Convert> bool FieldReader::required(std::string_view key, T& out, Convert&& convert) {
    const json* v = field(key, true);
    if (!v) return false;
    // Checked before the conversion, so an oversized value is not copied. Until the conversion has
    // succeeded, out is untouched.
    if (!withinBound(*v)) return fault(key, kOverTheBound);
    auto value = convert(*v);
    if (!value) return fault(key, "a value of the wrong kind");
    out = std::move(*value);
    return true;
}

template <class T, class Convert>
bool FieldReader::optional(std::string_view key, std::optional<T>& out, Convert&& convert) {
    if (!record_.is_object()) return false;
    const json* v = field(key, false);
    if (!v) {
        // An explicit null resets the value even in a text that was cut short, because the key is
        // there. If out holds true and the key is absent, a whole text resets it and a cut one
        // leaves it true. Neither case is a fault.
        if (!cutShort_ || record_.contains(key)) out.reset();
        return true;
    }
    if (!withinBound(*v)) return fault(key, kOverTheBound);
    auto value = convert(*v);
    if (!value) return fault(key, "a value of the wrong kind");
    out = std::move(*value);
    return true;
}

bool FieldReader::read(std::string_view key, std::string& out) { return required(key, out, text); }
bool FieldReader::read(std::string_view key, bool& out) { return required(key, out, boolean); }
bool FieldReader::read(std::string_view key, std::int64_t& out) { return required(key, out, field_kinds::integer); }
bool FieldReader::read(std::string_view key, double& out) { return required(key, out, real); }
bool FieldReader::read(std::string_view key, Rect& out) { return required(key, out, frame); }

bool FieldReader::read(std::string_view key, PadPosition& out) {
    std::int64_t raw = 0;
    if (!read(key, raw)) return false;
    // No integer is refused here, unlike in the overloads that take fromRaw.
    out = PadPosition(raw);
    return true;
}

bool FieldReader::read(std::string_view key, std::vector<std::int64_t>& out) {
    return required(key, out, [](const json& v) { return list<std::int64_t>(v, field_kinds::integer); });
}
bool FieldReader::read(std::string_view key, std::vector<std::string>& out) {
    return required(key, out, [](const json& v) { return list<std::string>(v, text); });
}
bool FieldReader::read(std::string_view key, std::optional<std::string>& out) { return optional(key, out, text); }
bool FieldReader::read(std::string_view key, std::optional<bool>& out) { return optional(key, out, boolean); }
bool FieldReader::read(std::string_view key, std::optional<std::int64_t>& out) {
    return optional(key, out, field_kinds::integer);
}

bool FieldReader::read(std::string_view key, std::map<std::string, bool>& out) {
    std::optional<std::map<std::string, bool>> answers;
    const bool read = optional(key, answers, [](const json& v) -> std::optional<std::map<std::string, bool>> {
        if (!v.is_object()) return std::nullopt;
        std::map<std::string, bool> byOrigin;
        for (const auto& [origin, answer] : v.items()) {
            // One answer that is not a boolean refuses the whole object: {"a": true, "b": 1} keeps
            // neither and leaves out as it was.
            if (!answer.is_boolean()) return std::nullopt;
            byOrigin[origin] = answer.get<bool>();
        }
        return byOrigin;
    });
    // A null field gives an empty map.
    if (read) out = answers.value_or(std::map<std::string, bool>{});
    return read;
}

} // namespace tav
