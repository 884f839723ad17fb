#include "ui/panels/RtfReader.hpp"

#include <array>
#include <cctype>

namespace tav {

namespace {

// cp1252 0x80 to 0x9F; the rest of the upper half is Latin-1.
constexpr std::array<char32_t, 32> kCp1252High = {0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
                                                  0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

// Byte 0x93, for example, takes table entry 0x13 and becomes U+201C, while 0xE9 is its own code
// point.
char32_t fromCp1252(unsigned char byte) {
    if (byte >= 0x80 && byte < 0xA0) return kCp1252High[byte - 0x80];
    return byte;
}

// U+20AC takes the three-byte branch and becomes E2 82 AC. Surrogates have no UTF-8 form, so they
// turn into U+FFFD here.
void appendUtf8(std::string& out, char32_t c) {
    if (c >= 0xD800 && c < 0xE000) c = 0xFFFD; // a lone surrogate
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// What a group inherits and gives back: an opening brace saves a copy and the closing one restores
// it, so a skipped group also skips the groups inside it.
struct GroupState {
    RtfStyle style;
    int unicodeSkip = 1;
    bool skipped = false;
};

bool isSkippedDestination(std::string_view word) {
    return word == "fonttbl" || word == "colortbl" || word == "stylesheet" || word == "info" || word == "pict" ||
           word == "object";
}

// Good for one run(): the result is moved out at the end, and in_ is a view, so the input must
// outlive the parser.
class Parser {
  public:
    explicit Parser(std::string_view in) : in_(in) {}

    std::optional<RtfText> run() {
        if (in_.substr(0, 5) != "{\\rtf") return std::nullopt;
        while (pos_ < in_.size()) {
            const char c = in_[pos_++];
            if (c == '{') {
                if (int(stack_.size()) >= RtfReader::maxGroupDepth) return std::nullopt;
                stack_.push_back(state_);
            } else if (c == '}') {
                if (stack_.empty()) return std::nullopt;
                state_ = stack_.back();
                stack_.pop_back();
                pendingSkip_ = 0;
            } else if (c == '\\') {
                controlSymbol();
            } else if (c == '\r' || c == '\n') {
                continue;
            } else {
                character(fromCp1252(static_cast<unsigned char>(c)));
            }
        }
        // The outer group closes the document.
        if (!stack_.empty()) return std::nullopt;
        if (highSurrogate_) emit(0xFFFD);
        return std::move(out_);
    }

  private:
    // A character of the text; after \uN it may be one of the fallbacks to drop.
    void character(char32_t c) {
        if (pendingSkip_ > 0) {
            --pendingSkip_;
            return;
        }
        emit(c);
    }

    // Adds one code point under the current style. A high surrogate is held back until the next
    // character: D83D then DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
    void emit(char32_t c) {
        if (state_.skipped) return;
        if (highSurrogate_) {
            const char32_t high = *highSurrogate_;
            // Reset before the nested emit(), which would otherwise find the same half again and
            // never end.
            highSurrogate_.reset();
            if (c >= 0xDC00 && c < 0xE000) {
                c = 0x10000 + ((high - 0xD800) << 10) + (c - 0xDC00);
            } else {
                emit(0xFFFD);
            }
        }
        if (c >= 0xD800 && c < 0xDC00) {
            highSurrogate_ = c;
            return;
        }
        // The same style lengthens the last run and another style starts a new one, so the runs
        // cover the text without gaps.
        if (!out_.runs.empty() && out_.runs.back().style == state_.style &&
            out_.runs.back().start + out_.runs.back().length == length_) {
            ++out_.runs.back().length;
        } else {
            out_.runs.push_back({length_, 1, state_.style});
        }
        appendUtf8(out_.text, c);
        ++length_;
    }

    void controlSymbol() {
        if (pos_ >= in_.size()) return;
        const char c = in_[pos_];
        if (std::isalpha(static_cast<unsigned char>(c))) {
            controlWord();
            return;
        }
        ++pos_;
        switch (c) {
        case '\\':
        case '{':
        case '}':
            character(char32_t(c));
            break;
        case '~':
            character(0x00A0);
            break;
        case '_':
            character(0x2011);
            break;
        case '\'':
            // Both digits must be there before they are converted, since std::stoi throws when it
            // finds none. \'80 gives byte 0x80 and so U+20AC.
            if (pos_ + 2 <= in_.size() && std::isxdigit(static_cast<unsigned char>(in_[pos_])) &&
                std::isxdigit(static_cast<unsigned char>(in_[pos_ + 1]))) {
                const auto byte = static_cast<unsigned char>(std::stoi(std::string(in_.substr(pos_, 2)), nullptr, 16));
                pos_ += 2;
                character(fromCp1252(byte));
            }
            break;
        case '*':
            state_.skipped = true;
            break;
        case '\r':
        case '\n':
            character('\n');
            break;
        default: // optional hyphen and the rest: nothing to show
            break;
        }
    }

    void controlWord() {
        const std::size_t start = pos_;
        while (pos_ < in_.size() && std::isalpha(static_cast<unsigned char>(in_[pos_])) && pos_ - start < 32)
            ++pos_;
        const std::string_view word = in_.substr(start, pos_ - start);
        std::optional<long> param;
        bool negative = false;
        if (pos_ < in_.size() && in_[pos_] == '-') {
            negative = true;
            ++pos_;
        }
        long value = 0;
        int digits = 0;
        while (pos_ < in_.size() && std::isdigit(static_cast<unsigned char>(in_[pos_]))) {
            // Digits past the tenth are left out of the value but still consumed, so they do not
            // turn up as text.
            if (digits < 10) value = value * 10 + (in_[pos_] - '0');
            ++digits;
            ++pos_;
        }
        if (digits) param = negative ? -value : value;
        if (pos_ < in_.size() && in_[pos_] == ' ') ++pos_; // the delimiter belongs to the word
        apply(word, param);
    }

    void apply(std::string_view word, std::optional<long> param) {
        const bool on = !param || *param != 0;
        if (word == "par" || word == "line") {
            character('\n');
        } else if (word == "tab") {
            character('\t');
        } else if (word == "b") {
            state_.style.bold = on;
        } else if (word == "i") {
            state_.style.italic = on;
        } else if (word == "ul") {
            state_.style.underline = on;
        } else if (word == "ulnone") {
            state_.style.underline = false;
        } else if (word == "fs") {
            // The parameter is in half points: \fs24 gives 12. Values outside 1 to 3276 leave the
            // size alone.
            if (param && *param > 0 && *param <= 3276) state_.style.fontSize = double(*param) / 2;
        } else if (word == "plain") {
            state_.style = RtfStyle{};
        } else if (word == "uc") {
            if (param && *param >= 0 && *param <= 10) state_.unicodeSkip = int(*param);
        } else if (word == "u") {
            if (!param) return;
            long code = *param;
            // RTF writes code units above 32767 as negative 16-bit numbers: -10179 becomes 55357,
            // or 0xD83D.
            if (code < 0) code += 65536;
            pendingSkip_ = 0;
            emit(code >= 0 && code <= 0xFFFF ? char32_t(code) : char32_t(0xFFFD));
            pendingSkip_ = state_.unicodeSkip;
        } else if (isSkippedDestination(word)) {
            state_.skipped = true;
        }
    }

    std::string_view in_;
    std::size_t pos_ = 0;
    GroupState state_;
    std::vector<GroupState> stack_;
    int pendingSkip_ = 0;
    std::optional<char32_t> highSurrogate_;
    RtfText out_;
    // Code points so far, not bytes, which text.size() would give.
    std::size_t length_ = 0;
};

} // namespace

std::optional<RtfText> RtfReader::read(std::string_view rtf) {
    if (rtf.size() > maxInputSize) return std::nullopt;
    return Parser(rtf).run();
}

} // namespace tav
