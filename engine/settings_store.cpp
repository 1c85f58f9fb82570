#include "engine/settings_store.h"

#include <sqlite3.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <utility>
#include <vector>

// File layout: one table `settings(key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value NOT NULL)`
// where kind 0 is a 32-bit integer (value INTEGER) and kind 1 a float (value REAL, the float
// widened to double, so it reads back exactly). The file is marked as ours with
// `PRAGMA application_id` and carries its schema version in `PRAGMA user_version`.
//
// Journal: write-ahead log with synchronous=NORMAL, so a commit costs no fsync (a slider dragged
// across frames commits every frame). That keeps every commit across a killed process; only a
// power loss may drop the last commits, never corrupt the file.

namespace fp::engine {
namespace {

namespace fs = std::filesystem;

constexpr int kApplicationId = 0x46504D53;  // "FPMS", written as 1179667795 below
static_assert(kApplicationId == 1179667795);
constexpr int kSchemaVersion = 1;
constexpr int kKindInt = 0;
constexpr int kKindFloat = 1;
/// Companion files SQLite keeps next to the database; they travel with it when moved aside.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

fs::path WithSuffix(const fs::path& file, std::string_view suffix) {
  fs::path p = file;
  p += std::string(suffix);
  return p;
}

bool Exists(const fs::path& p) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(p, ec));
}

/// Same kind and the same bits: -0.0 differs from 0.0, and nothing is lost by "no change".
bool SameValue(const SettingsStore::Value& a, const SettingsStore::Value& b) {
  if (a.index() != b.index()) return false;
  if (const auto* i = std::get_if<std::int32_t>(&a)) return *i == std::get<std::int32_t>(b);
  return std::bit_cast<std::uint32_t>(std::get<float>(a)) ==
         std::bit_cast<std::uint32_t>(std::get<float>(b));
}

std::string Quoted(const fs::path& p) {
  std::string out = p.string();
  out.insert(out.begin(), '\'');
  out.push_back('\'');
  return out;
}

/// Warnings and errors are one line, whatever SQLite or a path put in them.
std::string OneLine(std::string text) {
  std::string out;
  for (char c : text) {
    if (c == '\n' || c == '\r') {
      if (!out.empty() && out.back() != ' ') out += "; ";
    } else {
      out += c;
    }
  }
  return out;
}

/// The open file; SettingsStore::Db is this under the header's private name.
struct Connection {
  fs::path path;
  sqlite3* handle = nullptr;
  sqlite3_stmt* begin = nullptr;
  sqlite3_stmt* commit = nullptr;
  sqlite3_stmt* rollback = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* remove = nullptr;
  sqlite3_stmt* clear = nullptr;

  ~Connection() { Close(); }

  void Close() {
    for (sqlite3_stmt** s : {&begin, &commit, &rollback, &upsert, &remove, &clear}) {
      sqlite3_finalize(*s);
      *s = nullptr;
    }
    if (handle) sqlite3_close_v2(handle);
    handle = nullptr;
  }

  std::string Error() const { return handle ? sqlite3_errmsg(handle) : "out of memory"; }

  /// Runs a statement without results; resets it so it can run again.
  bool Run(sqlite3_stmt* s) {
    int rc = sqlite3_step(s);
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    return rc == SQLITE_DONE;
  }

  /// Fixed SQL only (no outside input): pragmas and schema.
  bool Exec(const char* sql) {
    return sqlite3_exec(handle, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
  }

  /// The first column of the first row of fixed SQL, or empty on failure.
  std::optional<std::string> Text(const char* sql) {
    sqlite3_stmt* s = nullptr;
    std::optional<std::string> out;
    if (sqlite3_prepare_v2(handle, sql, -1, &s, nullptr) == SQLITE_OK) {
      int rc = sqlite3_step(s);
      if (rc == SQLITE_ROW) {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        out = t ? t : "";
      } else if (rc == SQLITE_DONE) {
        out = "";
      }
    }
    sqlite3_finalize(s);
    return out;
  }

  bool Prepare(const char* sql, sqlite3_stmt** s) {
    return sqlite3_prepare_v3(handle, sql, -1, SQLITE_PREPARE_PERSISTENT, s, nullptr) == SQLITE_OK;
  }
};

enum class Outcome {
  Ok,
  CannotOpen,  ///< nothing could be opened or created at the path
  Unreadable,  ///< a file is there but it is not a store we can read
  ReadOnly,    ///< a readable store we may not write
};

struct Loaded {
  Outcome outcome = Outcome::Ok;
  std::string reason;
};

using Values = std::map<std::string, SettingsStore::Value, std::less<>>;

Loaded Fail(Outcome o, std::string reason) { return {o, std::move(reason)}; }

/// An empty file, or one that begins with SQLite's header.
bool LooksLikeADatabase(const fs::path& file) {
  static constexpr char kHeader[] = "SQLite format 3";  // and its terminating zero byte
  std::error_code ec;
  const auto size = fs::file_size(file, ec);
  if (ec || size == 0) return true;  // unreadable ones are told by SQLite itself
  std::FILE* f = std::fopen(file.c_str(), "rb");
  if (!f) return true;
  char head[sizeof kHeader] = {};
  const std::size_t got = std::fread(head, 1, sizeof head, f);
  std::fclose(f);
  return got == sizeof head && std::memcmp(head, kHeader, sizeof head) == 0;
}

/// The path as an SQLite file URI, for opening with parameters.
std::string FileUri(const fs::path& file) {
  std::string uri = "file:";
  for (char c : fs::absolute(file).string()) {
    if (c == '%' || c == '?' || c == '#') {
      static constexpr char kHex[] = "0123456789ABCDEF";
      uri += '%';
      uri += kHex[static_cast<unsigned char>(c) >> 4];
      uri += kHex[static_cast<unsigned char>(c) & 15];
    } else {
      uri += c;
    }
  }
  return uri;
}

/// Reads every row, rejecting any the store could not have written.
Loaded ReadRows(sqlite3* db, Values* out) {
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT key, kind, value FROM settings", -1, &s, nullptr) !=
      SQLITE_OK) {
    return Fail(Outcome::Unreadable, std::string("wrong schema: ") + sqlite3_errmsg(db));
  }
  Loaded result;
  int rc;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    if (sqlite3_column_type(s, 0) != SQLITE_TEXT || sqlite3_column_type(s, 1) != SQLITE_INTEGER) {
      result = Fail(Outcome::Unreadable, "a row has a key that is not text or a bad kind");
      break;
    }
    std::string key(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)),
                    static_cast<std::size_t>(sqlite3_column_bytes(s, 0)));
    std::int64_t kind = sqlite3_column_int64(s, 1);
    int type = sqlite3_column_type(s, 2);
    if (kind == kKindInt && type == SQLITE_INTEGER) {
      std::int64_t v = sqlite3_column_int64(s, 2);
      if (v < INT32_MIN || v > INT32_MAX) {
        result = Fail(Outcome::Unreadable, "the integer under '" + key + "' is out of range");
        break;
      }
      (*out)[std::move(key)] = static_cast<std::int32_t>(v);
    } else if (kind == kKindFloat && (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
      double v = sqlite3_column_double(s, 2);
      if (std::isfinite(v) && std::fabs(v) > FLT_MAX) {
        result = Fail(Outcome::Unreadable, "the float under '" + key + "' is out of range");
        break;
      }
      (*out)[std::move(key)] = static_cast<float>(v);
    } else {
      result = Fail(Outcome::Unreadable, "the value under '" + key + "' has a bad kind or type");
      break;
    }
  }
  if (result.outcome == Outcome::Ok && rc != SQLITE_DONE) {
    result = Fail(Outcome::Unreadable, sqlite3_errmsg(db));
  }
  sqlite3_finalize(s);
  return result;
}

/// Opens the file at db->path (creating an empty store when nothing is there) and reads its
/// values. Writes nothing to a file it then rejects: the schema is only created in a file
/// with no tables, and WAL is left alone until the file is accepted.
Loaded Load(Connection* db, Values* out) {
  std::error_code ec;
  if (db->path.has_parent_path()) {
    fs::create_directories(db->path.parent_path(), ec);
    if (ec) {
      return Fail(Outcome::CannotOpen, "cannot create directory " + Quoted(db->path.parent_path()) +
                                           ": " + ec.message());
    }
  }
  const bool existed = Exists(db->path);
  const Outcome broken = existed ? Outcome::Unreadable : Outcome::CannotOpen;
  // SQLite takes a file too short for its header as an empty database and would write a
  // store over it; any bytes that are not a database are somebody's data to keep.
  if (existed && !LooksLikeADatabase(db->path))
    return Fail(Outcome::Unreadable, "not a database (no SQLite header)");
  int rc = sqlite3_open_v2(db->path.c_str(), &db->handle,
                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) return Fail(broken, db->Error());
  sqlite3_extended_result_codes(db->handle, 1);
  // Closing a rejected file must not fold its log into it.
  sqlite3_db_config(db->handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

  // Reads the header and every page of the schema: "file is not a database", corruption...
  std::optional<std::string> check = db->Text("PRAGMA quick_check(1)");
  if (!check) return Fail(broken, db->Error());
  if (*check != "ok") return Fail(broken, "corrupt: " + *check);

  std::optional<std::string> app = db->Text("PRAGMA application_id");
  std::optional<std::string> version = db->Text("PRAGMA user_version");
  std::optional<std::string> tables = db->Text("SELECT count(*) FROM sqlite_schema");
  if (!app || !version || !tables) return Fail(broken, db->Error());

  const bool blank = *app == "0" && *version == "0" && *tables == "0";
  if (blank) {
    if (sqlite3_db_readonly(db->handle, "main") == 1) {
      return Fail(Outcome::CannotOpen, "the file is read-only");
    }
    // The pragmas come first, so the log switch and the schema commit go through the
    // write-ahead log without a sync each.
    db->Exec("PRAGMA synchronous=NORMAL");
    if (db->Text("PRAGMA journal_mode=WAL").value_or("") != "wal" ||
        !db->Exec("BEGIN IMMEDIATE;"
                  "CREATE TABLE settings(key TEXT PRIMARY KEY, kind INTEGER NOT NULL,"
                  " value NOT NULL) WITHOUT ROWID;"
                  "PRAGMA application_id=1179667795;"
                  "PRAGMA user_version=1;"
                  "COMMIT;")) {
      std::string reason = db->Error();
      db->Exec("ROLLBACK");
      return Fail(broken, "cannot create the store: " + reason);
    }
  } else {
    if (*app != std::to_string(kApplicationId)) {
      return Fail(Outcome::Unreadable, "not a settings store (SQLite application id " + *app + ")");
    }
    if (*version != std::to_string(kSchemaVersion)) {
      return Fail(Outcome::Unreadable, "unsupported settings schema version " + *version);
    }
  }

  if (!db->Prepare("BEGIN IMMEDIATE", &db->begin) || !db->Prepare("COMMIT", &db->commit) ||
      !db->Prepare("ROLLBACK", &db->rollback) ||
      !db->Prepare("INSERT INTO settings(key, kind, value) VALUES(?1, ?2, ?3)"
                   " ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                   &db->upsert) ||
      !db->Prepare("DELETE FROM settings WHERE key = ?1", &db->remove) ||
      !db->Prepare("DELETE FROM settings", &db->clear)) {
    return Fail(Outcome::Unreadable, "wrong schema: " + db->Error());
  }
  Values values;
  Loaded rows = ReadRows(db->handle, &values);
  if (rows.outcome != Outcome::Ok) return rows;
  *out = std::move(values);

  if (sqlite3_db_readonly(db->handle, "main") == 1) {
    return Fail(Outcome::ReadOnly, "the file is read-only");
  }
  if (db->Text("PRAGMA journal_mode=WAL").value_or("") != "wal") {
    return Fail(Outcome::ReadOnly, "cannot switch to write-ahead logging: " + db->Error());
  }
  db->Exec("PRAGMA synchronous=NORMAL");
  // SQLite may open the log's shared memory read-only and say so only at the first
  // write: try one now, so a store that cannot take changes is known from the start.
  if (!db->Run(db->begin)) return Fail(Outcome::ReadOnly, "cannot write: " + db->Error());
  db->Run(db->rollback);
  sqlite3_db_config(db->handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  return {};
}

/// Reads a store that cannot be opened for writing, touching nothing. Read-only first, so
/// a log left by a killed run is read with it where its shared memory can be opened; then
/// immutable, for a read-only folder where that shared memory cannot even be made.
bool ReadWithoutWriting(const fs::path& file, Values* out) {
  if (!LooksLikeADatabase(file)) return false;
  for (const char* query : {"", "?immutable=1"}) {
    Connection db;
    db.path = file;
    const std::string uri = FileUri(file) + query;
    if (sqlite3_open_v2(uri.c_str(), &db.handle, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) !=
        SQLITE_OK)
      continue;
    if (db.Text("PRAGMA quick_check(1)").value_or("") != "ok") continue;
    if (db.Text("PRAGMA application_id").value_or("") != std::to_string(kApplicationId) ||
        db.Text("PRAGMA user_version").value_or("") != std::to_string(kSchemaVersion))
      return false;
    Values values;
    if (ReadRows(db.handle, &values).outcome != Outcome::Ok) return false;
    *out = std::move(values);
    return true;
  }
  return false;
}

/// Renames `file` (and its companions) to `<file>.unreadable-<N>` with the first N for which
/// none of the names is taken. Puts everything back when a part cannot be moved.
std::optional<fs::path> MoveAside(const fs::path& file, std::string* why) {
  for (int n = 1; n < 10000; ++n) {
    fs::path target = WithSuffix(file, ".unreadable-" + std::to_string(n));
    bool taken = Exists(target);
    for (const char* c : kCompanions) taken = taken || Exists(WithSuffix(target, c));
    if (taken) continue;

    std::error_code ec;
    fs::rename(file, target, ec);
    if (ec) {
      *why = ec.message();
      return std::nullopt;
    }
    std::vector<const char*> moved;
    for (const char* c : kCompanions) {
      if (!Exists(WithSuffix(file, c))) continue;
      fs::rename(WithSuffix(file, c), WithSuffix(target, c), ec);
      if (ec) {
        *why = "cannot move " + Quoted(WithSuffix(file, c)) + ": " + ec.message();
        std::error_code ignored;
        for (const char* m : moved) fs::rename(WithSuffix(target, m), WithSuffix(file, m), ignored);
        fs::rename(target, file, ignored);
        return std::nullopt;
      }
      moved.push_back(c);
    }
    return target;
  }
  *why = "no free name to move it to";
  return std::nullopt;
}

}  // namespace

struct SettingsStore::Db : Connection {};

SettingsStore::SettingsStore() = default;
SettingsStore::~SettingsStore() = default;

std::unique_ptr<SettingsStore> SettingsStore::Open(const std::filesystem::path& file,
                                                   std::string* warning) {
  auto store = std::make_unique<SettingsStore>();
  std::string note;
  auto db = std::make_unique<Db>();
  db->path = file;
  Loaded loaded = Load(db.get(), &store->values_);

  if (loaded.outcome == Outcome::Unreadable) {
    db->Close();
    store->values_.clear();
    // A store that reads well when nothing is written is not moved aside: played with,
    // its changes kept in memory.
    if (ReadWithoutWriting(file, &store->values_)) loaded = Fail(Outcome::ReadOnly, loaded.reason);
  }
  if (loaded.outcome == Outcome::Unreadable) {
    std::string why;
    std::optional<fs::path> aside = MoveAside(file, &why);
    if (!aside) {
      note = "settings file " + Quoted(file) + " cannot be read (" + loaded.reason +
             ") and cannot be moved aside (" + why + "); settings are kept in memory only";
    } else {
      note = "settings file " + Quoted(file) + " cannot be read (" + loaded.reason +
             "); moved it to " + Quoted(*aside) + " and started with empty settings";
      db = std::make_unique<Db>();
      db->path = file;
      loaded = Load(db.get(), &store->values_);
      if (loaded.outcome != Outcome::Ok) {
        note += ", but a new file cannot be created (" + loaded.reason +
                "); settings are kept in memory only";
      }
    }
  } else if (loaded.outcome == Outcome::CannotOpen) {
    note = "settings file " + Quoted(file) + " cannot be opened or created (" + loaded.reason +
           "); settings are kept in memory only";
  } else if (loaded.outcome == Outcome::ReadOnly) {
    note = "settings file " + Quoted(file) + " cannot be written (" + loaded.reason +
           "); its settings were read, changes are kept in memory only";
  }
  if (loaded.outcome == Outcome::Ok) store->db_ = std::move(db);
  if (warning) *warning = OneLine(std::move(note));
  return store;
}

bool SettingsStore::HasKey(std::string_view key) const {
  return values_.find(key) != values_.end();
}

std::optional<std::int32_t> SettingsStore::GetInt(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  if (const auto* v = std::get_if<std::int32_t>(&it->second)) return *v;
  return std::nullopt;
}

std::optional<float> SettingsStore::GetFloat(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  if (const auto* v = std::get_if<float>(&it->second)) return *v;
  return std::nullopt;
}

namespace {

using Pending = std::map<std::string, std::optional<SettingsStore::Value>, std::less<>>;

bool Store(Values& values, Pending& pending, std::string_view key, SettingsStore::Value value) {
  auto it = values.find(key);
  if (it != values.end() && SameValue(it->second, value)) return false;
  if (it == values.end()) {
    values.emplace(std::string(key), value);
  } else {
    it->second = value;
  }
  auto p = pending.find(key);
  if (p == pending.end()) {
    pending.emplace(std::string(key), value);
  } else {
    p->second = value;
  }
  return true;
}

}  // namespace

bool SettingsStore::SetInt(std::string_view key, std::int32_t value) {
  return Store(values_, pending_, key, value);
}

bool SettingsStore::SetFloat(std::string_view key, float value) {
  // SQLite stores NaN as NULL; a NaN setting is a bug upstream, so the last good value stays.
  if (std::isnan(value)) return false;
  return Store(values_, pending_, key, value);
}

bool SettingsStore::DeleteAll() {
  if (values_.empty()) return false;
  values_.clear();
  pending_.clear();
  pendingDeleteAll_ = true;
  return true;
}

bool SettingsStore::Commit(std::string* error) {
  if (pending_.empty() && !pendingDeleteAll_) return true;
  auto done = [&] {
    pending_.clear();
    pendingDeleteAll_ = false;
    ++commits_;
    return true;
  };
  if (!db_) return done();
  auto fail = [&](std::string message) {
    if (error) *error = OneLine("settings file " + Quoted(db_->path) + ": " + std::move(message));
    return false;
  };

  // A removed or replaced file would take our writes into an unlinked inode.
  int moved = 0;
  if (db_->handle) {
    sqlite3_file_control(db_->handle, "main", SQLITE_FCNTL_HAS_MOVED, &moved);
  }
  if (!db_->handle || moved) {
    db_->Close();
    if (Exists(db_->path)) {
      return fail("the file was replaced by another; changes are kept in memory");
    }
    auto fresh = std::make_unique<Db>();
    fresh->path = db_->path;
    Values none;
    Loaded loaded = Load(fresh.get(), &none);
    if (loaded.outcome != Outcome::Ok) {
      return fail("the file was removed and cannot be created again (" + loaded.reason + ")");
    }
    db_ = std::move(fresh);
    // The new file holds nothing: everything is written at the next commit.
    pendingDeleteAll_ = false;
    for (const auto& [key, value] : values_) pending_.insert_or_assign(key, value);
    return fail(
        "the file was removed; created it again, all settings are written at the next commit");
  }

  Db& db = *db_;
  auto abort = [&](std::string what) {
    std::string message = what + ": " + db.Error();
    if (!sqlite3_get_autocommit(db.handle)) db.Run(db.rollback);
    return fail(std::move(message));
  };
  if (!db.Run(db.begin)) return abort("cannot begin a transaction");
  if (pendingDeleteAll_ && !db.Run(db.clear)) return abort("cannot delete all settings");
  for (const auto& [key, value] : pending_) {
    sqlite3_stmt* s = value ? db.upsert : db.remove;
    int rc = sqlite3_bind_text64(s, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (rc == SQLITE_OK && value) {
      if (const auto* i = std::get_if<std::int32_t>(&*value)) {
        rc = sqlite3_bind_int(s, 2, kKindInt);
        if (rc == SQLITE_OK) rc = sqlite3_bind_int(s, 3, *i);
      } else {
        rc = sqlite3_bind_int(s, 2, kKindFloat);
        if (rc == SQLITE_OK) rc = sqlite3_bind_double(s, 3, std::get<float>(*value));
      }
    }
    if (rc != SQLITE_OK || !db.Run(s)) {
      sqlite3_reset(s);
      sqlite3_clear_bindings(s);
      return abort("cannot write '" + key + "'");
    }
  }
  if (!db.Run(db.commit)) return abort("cannot commit");
  return done();
}

}  // namespace fp::engine
