#pragma once
// std::source_location where the standard library offers it; clang 14 lacks the builtin libstdc++ 12 builds
// it on, so there the same few fields come from the older builtins every compiler here has.
#include <version>

#if defined(__cpp_lib_source_location)
#include <source_location>
namespace tav {
using SourceLocation = std::source_location;
}
#else
#include <cstdint>
namespace tav {
struct SourceLocation {
    static constexpr SourceLocation current(const char* file = __builtin_FILE(), int line = __builtin_LINE(),
                                            int column = __builtin_COLUMN()) noexcept {
        SourceLocation where;
        where.file_ = file;
        where.line_ = line;
        where.column_ = column;
        return where;
    }
    constexpr const char* file_name() const noexcept { return file_; }
    constexpr std::uint_least32_t line() const noexcept { return line_; }
    constexpr std::uint_least32_t column() const noexcept { return column_; }

  private:
    const char* file_ = "";
    std::uint_least32_t line_ = 0;
    std::uint_least32_t column_ = 0;
};
} // namespace tav
#endif
