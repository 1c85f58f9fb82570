/*
 * Puts a counting layer between SQLite and its default VFS. The constructor finds the current
 * default, fills gCounting with functions that forward to it, and registers gCounting as the new
 * default. From then on Open places a File in front of the real handle and gives it kMethods, so
 * later calls on that file reach the real one through R. Sync and Delete raise gSyncs on the way;
 * the other functions only forward. All state is at file level, so one SyncCounter may be alive at
 * a time, and its destructor makes the real layer the default again.
 */
#include "tests/engine/sync_counter.h"

#include <sqlite3.h>

#include <atomic>
#include <stdexcept>

namespace fp::test {
namespace {

// Atomic because SQLite may sync from whichever thread uses a connection.
std::atomic<int> gSyncs{0};
sqlite3_vfs* gReal = nullptr;
sqlite3_vfs gCounting{};

/// Our handle of an open file; the system's own handle follows it in the same block.
struct File {
  // Must stay the first member: SQLite sees only a sqlite3_file* and reads pMethods through it,
  // and the casts back to File rely on both having the same address.
  sqlite3_file base;
  sqlite3_file* Real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

// Each forwarded call needs this twice, to find the real method table and to pass the real handle,
// as the real layer keeps its own fields there.
sqlite3_file* R(sqlite3_file* f) { return reinterpret_cast<File*>(f)->Real(); }

int Close(sqlite3_file* f) { return R(f)->pMethods->xClose(R(f)); }
int Read(sqlite3_file* f, void* b, int n, sqlite3_int64 at) {
  return R(f)->pMethods->xRead(R(f), b, n, at);
}
int Write(sqlite3_file* f, const void* b, int n, sqlite3_int64 at) {
  return R(f)->pMethods->xWrite(R(f), b, n, at);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) { return R(f)->pMethods->xTruncate(R(f), size); }
// Counted before the call, so a sync that fails still counts as one asked for.
int Sync(sqlite3_file* f, int flags) {
  ++gSyncs;
  return R(f)->pMethods->xSync(R(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return R(f)->pMethods->xFileSize(R(f), size); }
int Lock(sqlite3_file* f, int level) { return R(f)->pMethods->xLock(R(f), level); }
int Unlock(sqlite3_file* f, int level) { return R(f)->pMethods->xUnlock(R(f), level); }
int CheckReservedLock(sqlite3_file* f, int* out) {
  return R(f)->pMethods->xCheckReservedLock(R(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
  return R(f)->pMethods->xFileControl(R(f), op, arg);
}
int SectorSize(sqlite3_file* f) { return R(f)->pMethods->xSectorSize(R(f)); }
int DeviceCharacteristics(sqlite3_file* f) { return R(f)->pMethods->xDeviceCharacteristics(R(f)); }
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
  return R(f)->pMethods->xShmMap(R(f), region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
  return R(f)->pMethods->xShmLock(R(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) { R(f)->pMethods->xShmBarrier(R(f)); }
int ShmUnmap(sqlite3_file* f, int remove) { return R(f)->pMethods->xShmUnmap(R(f), remove); }
int Fetch(sqlite3_file* f, sqlite3_int64 at, int n, void** out) {
  return R(f)->pMethods->xFetch(R(f), at, n, out);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 at, void* p) {
  return R(f)->pMethods->xUnfetch(R(f), at, p);
}

// Filled by position, so the order must be that of sqlite3_io_methods. Version 3 tells SQLite that
// the shared memory entries and the Fetch pair are there to use.
const sqlite3_io_methods kMethods = {
    3,
    Close,
    Read,
    Write,
    Truncate,
    Sync,
    FileSize,
    Lock,
    Unlock,
    CheckReservedLock,
    FileControl,
    SectorSize,
    DeviceCharacteristics,
    ShmMap,
    ShmLock,
    ShmBarrier,
    ShmUnmap,
    Fetch,
    Unfetch,
};

// SQLite hands over raw memory of szOsFile bytes; the real layer opens into the part behind our
// File. The result code goes back unchanged.
int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
  auto* file = reinterpret_cast<File*>(f);
  file->base.pMethods = nullptr;
  int rc = gReal->xOpen(gReal, name, file->Real(), flags, outFlags);
  // SQLite closes a file only through our methods, and only when they are set.
  if (file->Real()->pMethods) file->base.pMethods = &kMethods;
  return rc;
}

// The rest goes straight to the system's layer, which reads its own private data.
int Delete(sqlite3_vfs*, const char* name, int syncDir) {
  // A non-zero syncDir asks for the folder to be synced after the removal. That never passes
  // through Sync, so it is counted here.
  if (syncDir) ++gSyncs;
  return gReal->xDelete(gReal, name, syncDir);
}
int Access(sqlite3_vfs*, const char* name, int flags, int* out) {
  return gReal->xAccess(gReal, name, flags, out);
}
int FullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
  return gReal->xFullPathname(gReal, name, n, out);
}
void* DlOpen(sqlite3_vfs*, const char* name) { return gReal->xDlOpen(gReal, name); }
void DlError(sqlite3_vfs*, int n, char* out) { gReal->xDlError(gReal, n, out); }
void (*DlSym(sqlite3_vfs*, void* lib, const char* sym))(void) {
  return gReal->xDlSym(gReal, lib, sym);
}
void DlClose(sqlite3_vfs*, void* lib) { gReal->xDlClose(gReal, lib); }
int Randomness(sqlite3_vfs*, int n, char* out) { return gReal->xRandomness(gReal, n, out); }
int Sleep(sqlite3_vfs*, int micros) { return gReal->xSleep(gReal, micros); }
int CurrentTime(sqlite3_vfs*, double* out) { return gReal->xCurrentTime(gReal, out); }
int GetLastError(sqlite3_vfs*, int n, char* out) { return gReal->xGetLastError(gReal, n, out); }
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) {
  return gReal->xCurrentTimeInt64(gReal, out);
}

}  // namespace

SyncCounter::SyncCounter() {
  // Has to come before registering: afterwards the default would be gCounting itself and every
  // call would forward to itself.
  gReal = sqlite3_vfs_find(nullptr);
  // Version 2 is the first with xCurrentTimeInt64, which gCounting offers and forwards. Throwing
  // here leaves SQLite's list of layers untouched.
  if (!gReal || gReal->iVersion < 2) throw std::runtime_error("no file layer to count syncs of");
  gCounting = {};
  gCounting.iVersion = 2;
  // SQLite allocates this much per open file, so it must hold both handles: with an 8-byte File
  // and a real handle of 120 bytes, 128.
  gCounting.szOsFile = static_cast<int>(sizeof(File)) + gReal->szOsFile;
  gCounting.mxPathname = gReal->mxPathname;
  gCounting.zName = "fp-sync-counter";
  gCounting.xOpen = Open;
  gCounting.xDelete = Delete;
  gCounting.xAccess = Access;
  gCounting.xFullPathname = FullPathname;
  gCounting.xDlOpen = DlOpen;
  gCounting.xDlError = DlError;
  gCounting.xDlSym = DlSym;
  gCounting.xDlClose = DlClose;
  gCounting.xRandomness = Randomness;
  gCounting.xSleep = Sleep;
  gCounting.xCurrentTime = CurrentTime;
  gCounting.xGetLastError = GetLastError;
  gCounting.xCurrentTimeInt64 = CurrentTimeInt64;
  gSyncs = 0;
  // The 1 makes it the default. A connection keeps the layer it was opened with, so databases
  // opened earlier are not counted.
  sqlite3_vfs_register(&gCounting, 1);
}

SyncCounter::~SyncCounter() {
  sqlite3_vfs_unregister(&gCounting);
  // Registering a known layer again only moves it, here back to being the default, which the
  // unregistering above left open.
  sqlite3_vfs_register(gReal, 1);
}

int SyncCounter::syncs() const { return gSyncs; }
void SyncCounter::Reset() { gSyncs = 0; }

}  // namespace fp::test
