#pragma once
// The engine's saved settings: a persistent store of typed values (int, float, string) under
// string keys, kept in memory and written to one SQLite database file.
//
// Reads and writes act on memory at once; writes are kept as pending changes until Commit writes
// them all in one transaction, so a crash loses at most the uncommitted changes and never leaves
// a half-written store. The runtime commits at the end of every frame that changed something and
// at once on save, pause and quit; the destructor commits too.
//
// A value is read only by the getter of its own type; another type's getter returns the default.
// Keys and string values are arbitrary bytes (UTF-8 text, NUL bytes included).
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace Engine {

class SavedSettings {
  public:
    // Creates the folder and the database file (mode 0600) when missing and loads every value.
    // A file that cannot be opened or is not a valid store is logged, renamed aside with a
    // ".corrupt.N" suffix and replaced by a fresh store. When no store can be opened at all the
    // values live in memory only and every Commit fails.
    explicit SavedSettings(std::filesystem::path databaseFile);
    ~SavedSettings();
    SavedSettings(const SavedSettings&) = delete;
    SavedSettings& operator=(const SavedSettings&) = delete;

    [[nodiscard]] int GetInt(std::string_view key, int defaultValue = 0) const;
    [[nodiscard]] float GetFloat(std::string_view key, float defaultValue = 0.f) const;
    [[nodiscard]] std::string GetString(std::string_view key,
                                        std::string_view defaultValue = "") const;
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    [[nodiscard]] bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    [[nodiscard]] bool HasPendingChanges() const;
    // Writes every pending change in one transaction; returns whether it succeeded. On failure
    // nothing is written, the changes stay pending for the next Commit and the error is logged
    // (a run of identical failures once).
    bool Commit();
    bool Save() { return Commit(); }

    [[nodiscard]] const std::filesystem::path& DatabaseFile() const { return databaseFile_; }

  private:
    struct Impl;
    std::filesystem::path databaseFile_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace Engine
