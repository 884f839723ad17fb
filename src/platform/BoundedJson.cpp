#include "platform/BoundedJson.hpp"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace tav::bounded_json {

using nlohmann::json;

namespace {

// Builds the value as the library's own reader does. At the first level too many it stops the parse, or, when
// it passes over deep values, puts null in the deep value's place and builds nothing until it has ended.
class BoundedBuilder {
  public:
    enum class TooDeep { stop, passOver };
    BoundedBuilder(json& root, std::size_t maxDepth, TooDeep tooDeep = TooDeep::stop)
        : root_(root),
          maxDepth_(maxDepth),
          tooDeep_(tooDeep) {}

    bool null() { return put(nullptr) != nullptr; }
    bool boolean(bool value) { return put(value) != nullptr; }
    bool number_integer(json::number_integer_t value) { return put(value) != nullptr; }
    bool number_unsigned(json::number_unsigned_t value) { return put(value) != nullptr; }
    bool number_float(json::number_float_t value, const json::string_t&) { return put(value) != nullptr; }
    bool string(json::string_t& value) { return put(std::move(value)) != nullptr; }
    bool binary(json::binary_t& value) { return put(json::binary(std::move(value))) != nullptr; }
    bool start_object(std::size_t) { return open(json::value_t::object); }
    bool key(json::string_t& name) {
        if (passingOver_ == 0) slot_ = &(*open_.back())[name];
        return true;
    }
    bool end_object() { return close(); }
    bool start_array(std::size_t) { return open(json::value_t::array); }
    bool end_array() { return close(); }
    bool parse_error(std::size_t position, const std::string&, const json::exception&) {
        faultAt_ = position;
        return false;
    }

    // Just past the first fault; none when the text read to its end.
    std::optional<std::size_t> faultAt() const { return faultAt_; }

  private:
    // Where the next value goes: the root, the end of the open array, or the slot of the key just read.
    json* put(json value) {
        // Inside a value passed over nothing is kept; the parse goes on.
        if (passingOver_ > 0) return &passedOver_;
        if (open_.empty()) {
            root_ = std::move(value);
            return &root_;
        }
        json& parent = *open_.back();
        if (parent.is_array()) {
            parent.push_back(std::move(value));
            return &parent.back();
        }
        *slot_ = std::move(value);
        return slot_;
    }
    bool open(json::value_t type) {
        if (passingOver_ > 0 || open_.size() >= maxDepth_) {
            if (tooDeep_ == TooDeep::stop) return false;
            if (passingOver_ == 0) put(nullptr);
            ++passingOver_;
            return true;
        }
        json* value = put(json(type));
        open_.push_back(value);
        return true;
    }
    bool close() {
        if (passingOver_ > 0)
            --passingOver_;
        else
            open_.pop_back();
        return true;
    }

    json& root_;
    std::size_t maxDepth_;
    TooDeep tooDeep_;
    // The levels of the value passed over that are open.
    std::size_t passingOver_ = 0;
    json passedOver_;
    std::optional<std::size_t> faultAt_;
    // A parent is only appended to while it is the innermost open value, so these stay valid.
    std::vector<json*> open_;
    json* slot_ = nullptr;
};

} // namespace

json parse(std::string_view text, std::size_t maxDepth) noexcept {
    try {
        json root;
        BoundedBuilder builder(root, maxDepth);
        if (!json::sax_parse(text.begin(), text.end(), &builder)) return json(json::value_t::discarded);
        return root;
    } catch (...) {
        // Only memory running out is left to throw.
        return json(json::value_t::discarded);
    }
}

json readablePart(std::string_view text, std::size_t* faultAt, std::size_t maxDepth) noexcept {
    json root(json::value_t::discarded);
    if (faultAt) *faultAt = text.size();
    try {
        BoundedBuilder builder(root, maxDepth, BoundedBuilder::TooDeep::passOver);
        json::sax_parse(text.begin(), text.end(), &builder);
        if (faultAt && builder.faultAt()) *faultAt = std::min(*builder.faultAt(), text.size());
    } catch (...) {
        // Only memory running out is left to throw: what was built stands.
        if (faultAt) *faultAt = 0;
    }
    return root;
}

} // namespace tav::bounded_json
