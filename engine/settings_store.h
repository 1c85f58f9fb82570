#pragma once
// Stored settings in an SQLite file. Writes go to memory at once; Commit() puts every
// change since the last commit into the file in one transaction (write-ahead log), so
// a killed process loses at most the writes of its last frame. Writing a value that
// is already stored costs no disk work.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace fp::engine {

class SettingsStore {
 public:
  using Value = std::variant<std::int32_t, float>;

  /// A store kept in memory only (tests, --data-dir none).
  SettingsStore();
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  /// Opens or creates the store file. A file that cannot be read as a store is moved
  /// aside (its new path is told in `warning`) and the store starts empty; it is
  /// never overwritten.
  static std::unique_ptr<SettingsStore> Open(const std::filesystem::path& file,
                                             std::string* warning);

  bool HasKey(std::string_view key) const;
  /// The integer under `key`; empty when absent or stored as a float.
  std::optional<std::int32_t> GetInt(std::string_view key) const;
  /// The float under `key`; empty when absent or stored as an integer.
  std::optional<float> GetFloat(std::string_view key) const;
  /// Returns whether the stored value changed.
  bool SetInt(std::string_view key, std::int32_t value);
  bool SetFloat(std::string_view key, float value);
  /// Returns whether anything was stored.
  bool DeleteAll();
  /// Writes pending changes in one transaction; does nothing when there are none.
  /// Returns false (with `error`) when the file could not be written.
  bool Commit(std::string* error = nullptr);

  const std::map<std::string, Value, std::less<>>& values() const { return values_; }
  /// Number of transactions written so far (no disk work when nothing changed).
  long commits() const { return commits_; }

 private:
  struct Db;
  std::unique_ptr<Db> db_;
  std::map<std::string, Value, std::less<>> values_;
  std::map<std::string, std::optional<Value>, std::less<>> pending_;  ///< empty = delete
  bool pendingDeleteAll_ = false;
  long commits_ = 0;
};

}  // namespace fp::engine
