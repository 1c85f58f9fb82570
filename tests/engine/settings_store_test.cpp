/*
 * Runs the settings store against real files: values are set in memory, Commit writes them, and a
 * later Open shows what reached the disk. Every test has its own temporary folder, which is
 * removed at the end. Trouble is caused by real means, such as a killed child process, damaged
 * files, a folder without write permission and a limit on file size. Tests that read values back
 * close the store first, so the answer comes from the file and not from memory.
 */
#include "engine/settings_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>

#include "tests/engine/sync_counter.h"

namespace fp::engine {
namespace {

namespace fs = std::filesystem;
using Store = SettingsStore;

// The fixture takes the class's name so the tests read as SettingsStore.<sentence>; inside
// this namespace the store itself is `Store`.
class SettingsStore : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X in place, which is why it gets a string that may be written to.
    std::string tmpl = (fs::temp_directory_path() / "settings_store_test.XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    file_ = dir_ / "profile" / "settings.db";  // the parent directory does not exist yet
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Opens a store that must have nothing to complain about. The warning starts as "unset", so the
  // check also fails if Open leaves it untouched.
  std::unique_ptr<Store> Open() {
    std::string warning = "unset";
    auto store = Store::Open(file_, &warning);
    EXPECT_EQ(warning, "");
    return store;
  }

  // The whole file as raw bytes. A file that cannot be opened gives an empty string.
  static std::string Bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // The stream is a temporary, so the file is written out and closed when the statement ends.
  static void Write(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
  }

  fs::path dir_;
  fs::path file_;
};

TEST_F(SettingsStore, KeepsCommittedValuesAcrossClosingAndReopening) {
  // A key with a quote and SQL in it. Pasted into a statement it would end the string early, so it
  // must come back as an ordinary key.
  const std::string hostile = "x'); DROP TABLE settings; --";
  {
    auto store = Open();
    EXPECT_TRUE(store->SetInt("volume", 7));
    EXPECT_TRUE(store->SetInt("min", std::numeric_limits<std::int32_t>::min()));
    EXPECT_TRUE(store->SetFloat("sensitivity", 0.1f));
    EXPECT_TRUE(store->SetFloat("negative zero", -0.0f));
    EXPECT_TRUE(store->SetFloat("far", std::numeric_limits<float>::infinity()));
    EXPECT_TRUE(store->SetInt(hostile, 1));
    std::string error;
    ASSERT_TRUE(store->Commit(&error)) << error;
    EXPECT_EQ(store->commits(), 1);
  }
  auto store = Open();
  EXPECT_EQ(store->values().size(), 6u);
  EXPECT_EQ(store->GetInt("volume"), 7);
  EXPECT_EQ(store->GetInt("min"), std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(store->GetFloat("sensitivity"), 0.1f);  // exactly, not as a rounded double
  // -0.0 equals 0.0 in a comparison, so the sign bit is checked. The fallback 1 has no sign, so a
  // missing value fails too.
  EXPECT_TRUE(std::signbit(store->GetFloat("negative zero").value_or(1)));
  EXPECT_EQ(store->GetFloat("far"), std::numeric_limits<float>::infinity());
  EXPECT_EQ(store->GetInt(hostile), 1);
}

TEST_F(SettingsStore, AKilledProcessLosesOnlyWhatItHadNotCommitted) {
  pid_t child = fork();
  ASSERT_NE(child, -1);
  // The child leaves by _exit or by the signal, never by returning, so the test program's own
  // clean-up does not run twice.
  if (child == 0) {
    auto store = Store::Open(file_, nullptr);
    store->SetInt("committed", 1);
    store->SetFloat("also committed", 2.5f);
    if (!store->Commit()) _exit(3);
    store->SetInt("committed", 100);  // an uncommitted change of a committed key
    store->SetInt("uncommitted", 2);
    // SIGKILL cannot be caught: no destructor runs and the store gets no chance to save on its way
    // out.
    raise(SIGKILL);
    _exit(4);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // Requires death by that signal. An exit code of 3 would mean that the child's commit failed,
  // and the checks below would prove nothing.
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;

  auto store = Open();
  EXPECT_EQ(store->GetInt("committed"), 1);
  EXPECT_EQ(store->GetFloat("also committed"), 2.5f);
  EXPECT_FALSE(store->HasKey("uncommitted"));
}

TEST_F(SettingsStore, WritingAnUnchangedValueDoesNoDiskWork) {
  auto store = Open();
  store->SetInt("volume", 7);
  store->SetFloat("sensitivity", 0.5f);
  ASSERT_TRUE(store->Commit());
  // While the store is open its commits go to the log beside the database, so both files are
  // watched.
  const fs::path wal = fs::path(file_.string() + "-wal");
  const auto walSize = fs::file_size(wal);
  const auto walTime = fs::last_write_time(wal);
  const auto dbTime = fs::last_write_time(file_);

  EXPECT_FALSE(store->SetInt("volume", 7));
  EXPECT_FALSE(store->SetFloat("sensitivity", 0.5f));
  // Committing with nothing changed succeeds but is not counted, so commits() stays at 1.
  EXPECT_TRUE(store->Commit());
  EXPECT_TRUE(store->Commit());
  EXPECT_EQ(store->commits(), 1);
  EXPECT_EQ(fs::file_size(wal), walSize);
  EXPECT_EQ(fs::last_write_time(wal), walTime);
  EXPECT_EQ(fs::last_write_time(file_), dbTime);

  EXPECT_TRUE(store->SetInt("volume", 8));  // a real change does reach the disk
  EXPECT_TRUE(store->Commit());
  EXPECT_EQ(store->commits(), 2);
}

TEST_F(SettingsStore, CreatingAStoreAndCommittingToItCostFewSyncs) {
  // Made before the store, so that the syncs of creating the file are counted as well.
  test::SyncCounter counter;
  auto store = Open();
  // With the sync pragma set before the log switch and the schema, creating costs the
  // switch's two syncs and the new log's header; set after them, five.
  EXPECT_LE(counter.syncs(), 3);
  counter.Reset();
  // The value differs in every round, so all twenty commits have something to write.
  for (int frame = 0; frame < 20; ++frame) {
    store->SetInt("frame", frame);
    ASSERT_TRUE(store->Commit());
  }
  EXPECT_EQ(counter.syncs(), 0) << "a commit to the write-ahead log costs no sync";
}

TEST_F(SettingsStore, DeleteAllEmptiesTheFileAndKeepsWritesMadeAfterIt) {
  auto store = Open();
  EXPECT_FALSE(store->DeleteAll());  // an empty store has nothing to delete
  EXPECT_TRUE(store->Commit());
  EXPECT_EQ(store->commits(), 0);

  store->SetInt("a", 1);
  store->SetInt("b", 2);
  ASSERT_TRUE(store->Commit());
  EXPECT_TRUE(store->DeleteAll());
  EXPECT_FALSE(store->HasKey("a"));
  // b goes from 2 to deleted to 3 within one commit. Written in the wrong order, the delete would
  // take the 3 with it.
  store->SetInt("b", 3);  // in the same commit as the delete: it must come after it
  ASSERT_TRUE(store->Commit());
  store.reset();

  store = Open();
  EXPECT_FALSE(store->HasKey("a"));
  EXPECT_EQ(store->GetInt("b"), 3);
  EXPECT_EQ(store->values().size(), 1u);
}

// Both stores go through the same steps, so a store without a file has to give the same answers
// and counts as one on disk.
TEST_F(SettingsStore, AKeyHoldsEitherAnIntOrAFloatInMemoryAndOnDisk) {
  std::unique_ptr<Store> stores[2];
  stores[0] = std::make_unique<Store>();  // kept in memory only
  stores[1] = Open();
  for (auto& store : stores) {
    SCOPED_TRACE(&store == &stores[0] ? "in memory" : "on disk");
    EXPECT_TRUE(store->SetInt("k", 1));
    EXPECT_EQ(store->GetInt("k"), 1);
    EXPECT_EQ(store->GetFloat("k"), std::nullopt);  // the caller's fallback applies
    EXPECT_TRUE(store->SetFloat("k", 1.0f));        // same number, other kind: a change
    EXPECT_EQ(store->GetInt("k"), std::nullopt);
    EXPECT_EQ(store->GetFloat("k"), 1.0f);
    EXPECT_FALSE(store->SetFloat("k", 1.0f));
    EXPECT_TRUE(store->SetFloat("z", 0.0f));
    EXPECT_TRUE(store->SetFloat("z", -0.0f));           // differs in its bits, so it is kept
    EXPECT_FALSE(store->SetFloat("n", std::nanf("")));  // cannot be stored; ignored
    EXPECT_FALSE(store->HasKey("n"));
    EXPECT_FALSE(store->HasKey("absent"));
    EXPECT_EQ(store->GetInt("absent"), std::nullopt);
    EXPECT_TRUE(store->Commit());
    // All the changes above were gathered into one commit.
    EXPECT_EQ(store->commits(), 1);
    EXPECT_TRUE(store->DeleteAll());
    EXPECT_TRUE(store->values().empty());
    EXPECT_TRUE(store->SetInt("k", 2));
    EXPECT_TRUE(store->Commit());
    EXPECT_EQ(store->commits(), 2);
  }
  stores[1].reset();
  auto reopened = Open();
  // Only the last write is left: k was set again as an int after DeleteAll, which also removed z.
  EXPECT_EQ(reopened->GetInt("k"), 2);
  EXPECT_EQ(reopened->GetFloat("k"), std::nullopt);
  EXPECT_EQ(reopened->values().size(), 1u);
}

TEST_F(SettingsStore, MovesACorruptFileAsideIntactAndStartsEmpty) {
  std::string garbage;
  // 7919 is odd, so every 256 steps give each byte value once, zero bytes included. The first byte
  // is 13, so the file does not begin as an SQLite database does.
  for (int i = 0; i < 5000; ++i) garbage += static_cast<char>((i * 7919 + 13) % 256);
  Write(file_, garbage);
  // This log belongs to the bad file and has to move with it, rather than stay beside the new
  // database.
  Write(file_.string() + "-wal", "stale log");

  std::string warning;
  auto store = Store::Open(file_, &warning);
  const fs::path aside = file_.string() + ".unreadable-1";
  // The warning has to fit on one line.
  EXPECT_EQ(warning.find('\n'), std::string::npos);
  EXPECT_NE(warning.find(file_.string()), std::string::npos) << warning;
  EXPECT_NE(warning.find("not a database"), std::string::npos) << warning;
  EXPECT_NE(warning.find(aside.string()), std::string::npos) << warning;
  EXPECT_EQ(Bytes(aside), garbage);
  EXPECT_EQ(Bytes(aside.string() + "-wal"), "stale log");

  EXPECT_TRUE(store->values().empty());
  store->SetInt("volume", 3);
  ASSERT_TRUE(store->Commit());
  store.reset();
  EXPECT_EQ(Open()->GetInt("volume"), 3);

  // A second bad file takes the next free name and leaves the first one alone.
  fs::remove(file_.string() + "-wal");
  fs::remove(file_.string() + "-shm");
  // The 15 characters and the zero byte form a correct SQLite header, so this file starts well and
  // turns out bad only further on. The zero is added by hand because a string made from a literal
  // stops before it.
  Write(file_, "SQLite format 3" + std::string(1, '\0') + garbage);
  Store::Open(file_, &warning);
  EXPECT_NE(warning.find(file_.string() + ".unreadable-2"), std::string::npos) << warning;
  // Still the first file's bytes: the second move did not write over them.
  EXPECT_EQ(Bytes(aside), garbage);
}

// A sound database that even has a table called settings, but with other columns. The table's name
// alone must not be enough for the store to accept it.
TEST_F(SettingsStore, MovesAsideADatabaseThatIsNotASettingsStore) {
  fs::create_directories(file_.parent_path());
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file_.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE settings(name TEXT); INSERT INTO settings VALUES('x')",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  const std::string before = Bytes(file_);

  std::string warning;
  auto store = Store::Open(file_, &warning);
  EXPECT_NE(warning.find("not a settings store"), std::string::npos) << warning;
  // The bytes are the same, so the store examined the file without changing it before moving it
  // aside.
  EXPECT_EQ(Bytes(file_.string() + ".unreadable-1"), before);
  EXPECT_TRUE(store->values().empty());
  EXPECT_TRUE(store->SetInt("a", 1));
  EXPECT_TRUE(store->Commit());
}

TEST_F(SettingsStore, AFailedCommitKeepsItsChangesForTheNextCommit) {
  auto store = Open();
  store->SetInt("kept", 1);
  ASSERT_TRUE(store->Commit());
  // An open file can still be written after its name is gone, and the data would then vanish
  // without an error. The store therefore has to notice the removal itself.
  fs::remove_all(file_.parent_path());  // the file is removed under the running store

  store->SetInt("new", 2);
  std::string error;
  EXPECT_FALSE(store->Commit(&error));
  EXPECT_NE(error.find(file_.string()), std::string::npos) << error;
  EXPECT_NE(error.find("removed"), std::string::npos) << error;
  EXPECT_EQ(store->GetInt("new"), 2);  // still in memory

  // The new file has to hold "kept" as well, though it was committed before, because that commit
  // went with the removed file.
  ASSERT_TRUE(store->Commit(&error)) << error;  // the retry writes everything
  store.reset();
  auto reopened = Open();
  EXPECT_EQ(reopened->GetInt("kept"), 1);
  EXPECT_EQ(reopened->GetInt("new"), 2);
}

TEST_F(SettingsStore, MovesAsideAFileTooShortToBeADatabase) {
  Write(file_, "x");  // SQLite would take it for an empty database and write over it
  std::string warning;
  auto store = Store::Open(file_, &warning);
  EXPECT_NE(warning.find("not a database"), std::string::npos) << warning;
  // Even a single byte is kept aside rather than thrown away.
  EXPECT_EQ(Bytes(fs::path(file_.string() + ".unreadable-1")), "x");
  store->SetInt("Level", 2);
  ASSERT_TRUE(store->Commit());
  store.reset();
  EXPECT_EQ(Open()->GetInt("Level"), 2);
}

TEST_F(SettingsStore, ReadsAStoreInAReadOnlyFolderAndKeepsChangesInMemory) {
  {
    auto store = Open();
    store->SetInt("Level", 4);
    ASSERT_TRUE(store->Commit());
  }
  ASSERT_FALSE(fs::exists(file_.string() + "-wal")) << "closing folds the log into the file";
  const std::string before = Bytes(file_);
  // The folder's mode binds nobody who runs as root: the store is then opened by an
  // ordinary user, who may write the file itself but not make files beside it.
  const bool root = ::geteuid() == 0;
  constexpr uid_t kNobody = 65534;
  if (root) {
    // mkdtemp makes a folder that only its owner may enter, so the other user needs leave to pass
    // through it.
    fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
    ASSERT_EQ(::chown(file_.c_str(), kNobody, kNobody), 0);
  }
  const fs::perms readOnly = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                             fs::perms::group_exec | fs::perms::others_read |
                             fs::perms::others_exec;
  // Without write permission on the folder no log can be made beside the database.
  fs::permissions(file_.parent_path(), readOnly);
  // Giving up root cannot be taken back, so it is done in a child and the test program keeps its
  // rights.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The group goes first, since after setuid the process may no longer change it. Exit code 10
    // makes the parent skip the test.
    if (root && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) ::_exit(10);
    std::string warning;
    auto store = Store::Open(file_, &warning);
    // Each code marks one failed check, and the warning is printed because the parent cannot see
    // the child's memory.
    auto fail = [&](int code) {
      std::fprintf(stderr, "the store said: %s\n", warning.c_str());
      ::_exit(code);
    };
    if (store->GetInt("Level") != 4) fail(2);
    if (warning.find("changes are kept in memory") == std::string::npos) fail(3);
    // A file that was moved would mean the store took a readable database for a damaged one.
    if (warning.find("moved") != std::string::npos) fail(4);
    store->SetInt("Level", 5);
    // The commit reports success although the change lives in memory only; the parent compares the
    // file's bytes afterwards.
    if (!store->Commit() || store->GetInt("Level") != 5) fail(5);
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  // Given back before any check can end the test, since an ordinary user could not remove the
  // folder's contents in TearDown without it.
  fs::permissions(file_.parent_path(), fs::perms::owner_all);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 10) GTEST_SKIP() << "cannot run as nobody";
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "see what the store said above";
  EXPECT_EQ(Bytes(file_), before);
  for (const auto& f : fs::directory_iterator(file_.parent_path()))
    EXPECT_EQ(f.path().filename(), "settings.db") << "nothing was made or moved beside it";
}

TEST_F(SettingsStore, ReadsAStoreItCannotWriteAndKeepsChangesInMemory) {
  {
    auto store = Open();
    store->SetInt("Level", 4);
    store->SetFloat("MusicVolume", 0.5f);
    ASSERT_TRUE(store->Commit());
  }
  // A write-ahead-log store needs its shared-memory file; one that cannot be made (here a
  // folder stands in its place) leaves the file readable but not writable.
  fs::create_directory(file_.string() + "-shm");
  const std::string before = Bytes(file_);
  std::string warning;
  auto store = Store::Open(file_, &warning);
  EXPECT_EQ(store->GetInt("Level"), 4);
  EXPECT_EQ(store->GetFloat("MusicVolume"), 0.5f);
  EXPECT_NE(warning.find("changes are kept in memory"), std::string::npos) << warning;
  EXPECT_EQ(warning.find("moved"), std::string::npos) << warning;
  store->SetInt("Level", 5);
  // Having nowhere to write is not an error for the caller: the commit succeeds and the new value
  // is read back from memory.
  EXPECT_TRUE(store->Commit());
  EXPECT_EQ(store->GetInt("Level"), 5);
  // Closed before the bytes are compared, so a write made on closing would be caught as well.
  store.reset();
  EXPECT_EQ(Bytes(file_), before);
  for (const auto& f : fs::directory_iterator(file_.parent_path()))
    EXPECT_EQ(f.path().string().find("unreadable"), std::string::npos) << f.path();
}

TEST_F(SettingsStore, AFullDiskFailsCommitsUntilThereIsRoomAndLosesNothing) {
  auto store = Open();
  store->SetInt("first", 1);
  ASSERT_TRUE(store->Commit());
  // No file may grow past its size now: the log's next frame does not fit.
  const auto wal = fs::file_size(file_.string() + "-wal");
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  // By default this signal ends the process. Ignored, it lets the write fail with an error that
  // the store can report.
  auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);  // writes past the limit fail instead
  rlimit full = old;
  // Only the soft limit is lowered, so the process may raise it again without special rights.
  full.rlim_cur = wal;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &full), 0);
  std::string error;
  int failedAt = -1;
  // Which commit fails first is not fixed, so new keys are added until one does, 50 at most. Each
  // round has a new key and so something to write.
  for (int i = 0; i < 50 && failedAt < 0; ++i) {
    store->SetInt("key" + std::to_string(i), i);
    if (!store->Commit(&error)) failedAt = i;
  }
  // The limit holds for every file the process writes, so it is lifted before the checks that
  // follow.
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldSignal);
  ASSERT_GE(failedAt, 0) << "the commit never met the full disk";
  EXPECT_NE(error.find(file_.string()), std::string::npos) << error;
  ASSERT_TRUE(store->Commit(&error)) << error;  // room again: the kept changes go in
  store.reset();
  auto reopened = Open();
  // Runs up to and including failedAt, so the key whose commit failed must be there too, along
  // with those before it.
  for (int i = 0; i <= failedAt; ++i) EXPECT_EQ(reopened->GetInt("key" + std::to_string(i)), i);
}

}  // namespace
}  // namespace fp::engine
