// SPDX-License-Identifier: MIT
#pragma once

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <unistd.h>
#include <utility>
#include <vector>

namespace numvane::test {

// A locale whose decimal separator is a comma (German), compiled with localedef into a folder of its own that
// LOCPATH names, so that tests need no locale installed on the machine. Empty where localedef or the locale
// sources are missing: the test then skips.
inline std::optional<std::filesystem::path> CompileCommaLocale(const std::filesystem::path& Folder) {
    std::error_code Error;
    std::filesystem::create_directories(Folder, Error);
    const std::filesystem::path Locale = Folder / "de_DE";
    if (std::filesystem::exists(Locale / "LC_NUMERIC", Error)) {
        return Folder;
    }
    // Made apart and renamed into place, so that tests running at once never read a locale half written.
    // ISO-8859-1 compiles in a fraction of the time of UTF-8; the numeric data is the same.
    const std::filesystem::path Made = Folder / ("de_DE." + std::to_string(::getpid()));
    const std::string Command = "localedef -i de_DE -f ISO-8859-1 '" + Made.string() + "' >/dev/null 2>&1";
    if (std::system(Command.c_str()) == 0 && std::filesystem::exists(Made / "LC_NUMERIC", Error)) {
        std::filesystem::rename(Made, Locale, Error);
    }
    std::filesystem::remove_all(Made, Error);
    if (!std::filesystem::exists(Locale / "LC_NUMERIC", Error)) {
        return std::nullopt;
    }
    return Folder;
}

// The name of the locale CompileCommaLocale makes.
inline constexpr const char* CommaLocaleName = "de_DE";

// Sets environment variables for as long as it lives, then puts back what was there.
class TScopedEnvironment {
public:
    TScopedEnvironment() = default;
    TScopedEnvironment(const TScopedEnvironment&) = delete;
    TScopedEnvironment& operator=(const TScopedEnvironment&) = delete;
    ~TScopedEnvironment() {
        // Newest first, so that a variable set twice gets its first value back.
        while (!FSaved.empty()) {
            const auto& [Name, Old] = FSaved.back();
            if (Old) {
                ::setenv(Name.c_str(), Old->c_str(), 1);
            } else {
                ::unsetenv(Name.c_str());
            }
            FSaved.pop_back();
        }
    }

    // Value nullptr unsets the variable.
    void Set(const std::string& Name, const char* Value) {
        const char* Old = std::getenv(Name.c_str());
        FSaved.emplace_back(Name, Old != nullptr ? std::optional<std::string>(Old) : std::nullopt);
        if (Value != nullptr) {
            ::setenv(Name.c_str(), Value, 1);
        } else {
            ::unsetenv(Name.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> FSaved;
};

} // namespace numvane::test
