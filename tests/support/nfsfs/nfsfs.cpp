// nfsfs: a FUSE file system for the tests that caches as one NFS client
// machine does. Each mount of a backing folder is one machine; two mounts of
// one folder are two machines sharing a file server.
//
//   nfsfs BACKING MOUNTPOINT [--actimeo SECONDS] [--writeback-ms MS] [--seed N]
//         [FUSE options, e.g. -f]
//
// What it keeps and when it goes to the backing folder (the "server"):
// - Its own page cache per file (4 KiB pages); the kernel keeps none (every
//   file is opened with direct I/O, attributes are never cached by the kernel).
// - At open, and at any access after the attribute timeout (--actimeo,
//   default 3 s), the file's size and modification time are compared with the
//   server's; when they changed, its dirty data is written back and its pages
//   are dropped. The client's own write-backs do not count as a change when
//   the server's attributes before them were the ones it knew.
// - Writes stay in the cache as dirty byte ranges (only the bytes written);
//   they are written back at fsync, at every close (flush and release), before
//   a lock or an unlock of that file, and otherwise late: a background thread
//   writes back some dirty ranges of some file at random moments (pauses of
//   up to --writeback-ms, default 200; 0: never), in random order.
// - A lock on a file (fcntl POSIX or OFD locks, flock) is taken on the
//   backing file by the daemon, one open file description per lock owner, so
//   locks conflict across mounts; once granted, that file's pages are dropped
//   and its attributes read anew. Only the locked file becomes coherent.
// - Shared maps are refused (the kernel refuses them on direct-I/O files).
#define FUSE_USE_VERSION 31
#include <dirent.h>
#include <fcntl.h>
#include <fuse.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

constexpr off_t kPage = 4096;
using Clock = std::chrono::steady_clock;

struct Options {
    std::string backing;
    double actimeo = 3.0;
    int writebackMs = 200;  // the background write-back's longest pause
    unsigned seed = 0;
};
Options options;

// One file as this client knows it: its pages, its dirty byte ranges, the
// server's attributes it last saw, and the lock owners' descriptors.
struct File {
    int fd = -1;  // a descriptor of the backing file while it is open here
    int openCount = 0;
    std::map<off_t, std::array<char, kPage>> pages;  // page number -> bytes
    std::map<off_t, off_t> dirty;                    // start -> end, disjoint, not touching
    struct timespec serverMtime {};
    off_t serverSize = 0;
    off_t clientSize = 0;
    Clock::time_point validatedAt{};
    std::map<std::uint64_t, int> owners;  // lock owner -> its own open file description
};

struct Handle {
    int fd;
    File* file;
    std::set<std::uint64_t> owners;  // lock owners seen through this open file
};

std::mutex mutex;  // guards every File and the table
std::map<std::pair<dev_t, ino_t>, std::unique_ptr<File>> files;
std::mt19937 shuffler;
std::condition_variable pauses;

std::string Backing(const char* path) { return options.backing + path; }
Handle* HandleOf(const fuse_file_info* fi) { return reinterpret_cast<Handle*>(fi->fh); }

bool SameTime(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// Writes one dirty range back; keeps the server's attributes current when
// nobody else changed the file meanwhile (weak cache consistency).
int WriteRange(File& f, off_t start, off_t end) {
    struct stat before {};
    if (::fstat(f.fd, &before) != 0) return -errno;
    for (off_t at = start; at < end;) {
        off_t page = at / kPage;
        off_t in = at - page * kPage;
        off_t n = std::min(end - at, kPage - in);
        const char* bytes = f.pages.at(page).data() + in;
        ssize_t w = ::pwrite(f.fd, bytes, n, at);
        if (w < 0) return -errno;
        at += w;
    }
    struct stat after {};
    if (::fstat(f.fd, &after) != 0) return -errno;
    if (SameTime(before.st_mtim, f.serverMtime) && before.st_size == f.serverSize) {
        f.serverMtime = after.st_mtim;
        f.serverSize = after.st_size;
        f.clientSize = std::max(f.clientSize, after.st_size);
    }
    return 0;
}

// Writes back every dirty range of the file, in random order.
int WriteBack(File& f) {
    std::vector<std::pair<off_t, off_t>> ranges(f.dirty.begin(), f.dirty.end());
    std::shuffle(ranges.begin(), ranges.end(), shuffler);
    for (const auto& [start, end] : ranges) {
        if (int e = WriteRange(f, start, end)) return e;
        f.dirty.erase(start);
    }
    return 0;
}

void TakeAttributes(File& f, const struct stat& st) {
    f.serverMtime = st.st_mtim;
    f.serverSize = st.st_size;
    f.clientSize = st.st_size;
    f.validatedAt = Clock::now();
}

// Drops the pages (after writing back what is dirty) and reads the server's
// attributes anew.
int DropPages(File& f) {
    if (int e = WriteBack(f)) return e;
    f.pages.clear();
    struct stat st {};
    if (::fstat(f.fd, &st) != 0) return -errno;
    TakeAttributes(f, st);
    return 0;
}

// The server's attributes against the ones this client knows: the pages go
// when the file changed there.
int Revalidate(File& f, const struct stat& st) {
    if (!SameTime(st.st_mtim, f.serverMtime) || st.st_size != f.serverSize) {
        if (int e = WriteBack(f)) return e;
        f.pages.clear();
        TakeAttributes(f, st);
    }
    f.validatedAt = Clock::now();
    return 0;
}

int RevalidateIfOld(File& f) {
    std::chrono::duration<double> age = Clock::now() - f.validatedAt;
    if (age.count() < options.actimeo) return 0;
    struct stat st {};
    if (::fstat(f.fd, &st) != 0) return -errno;
    return Revalidate(f, st);
}

// The page, read from the server when this client does not hold it.
std::array<char, kPage>* Page(File& f, off_t page, int* error) {
    auto it = f.pages.find(page);
    if (it != f.pages.end()) return &it->second;
    std::array<char, kPage> bytes{};
    ssize_t n = ::pread(f.fd, bytes.data(), kPage, page * kPage);
    if (n < 0) {
        *error = -errno;
        return nullptr;
    }
    return &f.pages.emplace(page, bytes).first->second;
}

void MarkDirty(File& f, off_t start, off_t end) {
    auto it = f.dirty.upper_bound(start);
    if (it != f.dirty.begin()) {
        auto before = std::prev(it);
        if (before->second >= start) {
            start = before->first;
            end = std::max(end, before->second);
            it = f.dirty.erase(before);
        }
    }
    while (it != f.dirty.end() && it->first <= end) {
        end = std::max(end, it->second);
        it = f.dirty.erase(it);
    }
    f.dirty.emplace(start, end);
}

// The background write-back: now and then some dirty ranges of one file.
void WriteBackLater() {
    std::mt19937 pause(options.seed + 1);
    std::unique_lock<std::mutex> hold(mutex);
    for (;;) {
        int ms = static_cast<int>(pause() % options.writebackMs);
        pauses.wait_for(hold, std::chrono::milliseconds(ms + 1));
        std::vector<File*> withDirt;
        for (auto& [key, f] : files)
            if (f->fd >= 0 && !f->dirty.empty()) withDirt.push_back(f.get());
        if (withDirt.empty()) continue;
        File& f = *withDirt[shuffler() % withDirt.size()];
        std::vector<std::pair<off_t, off_t>> ranges(f.dirty.begin(), f.dirty.end());
        std::shuffle(ranges.begin(), ranges.end(), shuffler);
        ranges.resize(1 + shuffler() % ranges.size());
        for (const auto& [start, end] : ranges)
            if (WriteRange(f, start, end) == 0) f.dirty.erase(start);
    }
}

// The File of an open backing descriptor (made on its first open).
File* FileFor(int fd, int* error) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        *error = -errno;
        return nullptr;
    }
    auto& slot = files[{st.st_dev, st.st_ino}];
    if (!slot) {
        slot = std::make_unique<File>();
        TakeAttributes(*slot, st);
    }
    File& f = *slot;
    if (f.fd < 0) {
        f.fd = ::open(("/proc/self/fd/" + std::to_string(fd)).c_str(), O_RDWR | O_CLOEXEC);
        if (f.fd < 0) f.fd = ::dup(fd);
    }
    // Close-to-open: the server's attributes at every open.
    if (int e = Revalidate(f, st)) {
        *error = e;
        return nullptr;
    }
    return &f;
}

// The open-file description of a lock owner on the file.
int OwnerFd(Handle& h, std::uint64_t owner) {
    File& f = *h.file;
    h.owners.insert(owner);
    auto it = f.owners.find(owner);
    if (it != f.owners.end()) return it->second;
    std::string self = "/proc/self/fd/" + std::to_string(h.fd);
    int fd = ::open(self.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) fd = ::open(self.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -errno;
    f.owners[owner] = fd;
    return fd;
}

// Waits for a lock on the backing file without holding the table, giving up
// when the caller is interrupted (a killed process).
int WaitForLock(bool wait, const std::function<int()>& attempt) {
    for (;;) {
        int r = attempt();
        if (r == 0) return 0;
        if ((errno != EAGAIN && errno != EWOULDBLOCK && errno != EACCES) || !wait) return -errno;
        if (fuse_interrupted()) return -EINTR;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// A lock taken or given back on the file: dirty data written back first; once
// granted, the pages go.
int Lock(Handle& h, std::uint64_t owner, bool unlock, bool wait,
         const std::function<int(int)>& call) {
    std::unique_lock<std::mutex> hold(mutex);
    File& f = *h.file;
    if (int e = WriteBack(f)) return e;
    if (unlock) {
        auto it = f.owners.find(owner);
        if (it == f.owners.end()) return 0;
        return call(it->second) == 0 ? 0 : -errno;
    }
    int fd = OwnerFd(h, owner);
    if (fd < 0) return fd;
    hold.unlock();
    int r = WaitForLock(wait, [&] { return call(fd); });
    hold.lock();
    if (r != 0) return r;
    return DropPages(f);
}

// ---- the operations ---------------------------------------------------------

void* Init(fuse_conn_info* conn, fuse_config* cfg) {
    conn->want &= ~FUSE_CAP_WRITEBACK_CACHE;
    cfg->direct_io = 1;
    cfg->kernel_cache = 0;
    cfg->auto_cache = 0;
    cfg->attr_timeout = 0;
    cfg->entry_timeout = 0;
    cfg->negative_timeout = 0;
    cfg->ac_attr_timeout_set = 0;
    cfg->hard_remove = 1;
    cfg->nullpath_ok = 1;
    cfg->use_ino = 1;
    if (options.writebackMs > 0) std::thread(WriteBackLater).detach();
    return nullptr;
}

int GetAttr(const char* path, struct stat* st, fuse_file_info* fi) {
    std::lock_guard<std::mutex> hold(mutex);
    if (fi) {
        File& f = *HandleOf(fi)->file;
        if (int e = RevalidateIfOld(f)) return e;
        if (::fstat(f.fd, st) != 0) return -errno;
        st->st_size = f.clientSize;
        st->st_mtim = f.serverMtime;
        return 0;
    }
    if (::lstat(Backing(path).c_str(), st) != 0) return -errno;
    auto it = files.find({st->st_dev, st->st_ino});
    if (it != files.end() && S_ISREG(st->st_mode)) {
        File& f = *it->second;
        std::chrono::duration<double> age = Clock::now() - f.validatedAt;
        if (age.count() >= options.actimeo && f.fd >= 0) {
            if (int e = Revalidate(f, *st)) return e;
        }
        st->st_size = f.clientSize;
        st->st_mtim = f.serverMtime;
    }
    return 0;
}

int OpenCommon(int fd, fuse_file_info* fi) {
    if (fd < 0) return -errno;
    std::lock_guard<std::mutex> hold(mutex);
    int error = 0;
    File* f = FileFor(fd, &error);
    if (!f) {
        ::close(fd);
        return error;
    }
    ++f->openCount;
    fi->direct_io = 1;
    fi->keep_cache = 0;
    fi->fh = reinterpret_cast<std::uint64_t>(new Handle{fd, f, {}});
    return 0;
}

int BackingFlags(int flags) {
    // Write-only opens are read too: a page is read before part of it is written.
    if ((flags & O_ACCMODE) == O_WRONLY) flags = (flags & ~O_ACCMODE) | O_RDWR;
    return (flags & ~O_APPEND) | O_CLOEXEC;
}

int Open(const char* path, fuse_file_info* fi) {
    int fd = ::open(Backing(path).c_str(), BackingFlags(fi->flags));
    if (fd < 0 && (fi->flags & O_ACCMODE) == O_WRONLY)
        fd = ::open(Backing(path).c_str(), (fi->flags & ~O_APPEND) | O_CLOEXEC);
    return OpenCommon(fd, fi);
}

int Create(const char* path, mode_t mode, fuse_file_info* fi) {
    int fd = ::open(Backing(path).c_str(), BackingFlags(fi->flags) | O_CREAT, mode);
    return OpenCommon(fd, fi);
}

int Read(const char*, char* buf, size_t size, off_t off, fuse_file_info* fi) {
    std::lock_guard<std::mutex> hold(mutex);
    File& f = *HandleOf(fi)->file;
    if (int e = RevalidateIfOld(f)) return e;
    if (off >= f.clientSize) return 0;
    off_t end = std::min<off_t>(off + static_cast<off_t>(size), f.clientSize);
    for (off_t at = off; at < end;) {
        off_t page = at / kPage, in = at - page * kPage;
        off_t n = std::min(end - at, kPage - in);
        int error = 0;
        auto* bytes = Page(f, page, &error);
        if (!bytes) return error;
        std::memcpy(buf + (at - off), bytes->data() + in, n);
        at += n;
    }
    return static_cast<int>(end - off);
}

int Write(const char*, const char* buf, size_t size, off_t off, fuse_file_info* fi) {
    std::lock_guard<std::mutex> hold(mutex);
    File& f = *HandleOf(fi)->file;
    off_t end = off + static_cast<off_t>(size);
    for (off_t at = off; at < end;) {
        off_t page = at / kPage, in = at - page * kPage;
        off_t n = std::min(end - at, kPage - in);
        int error = 0;
        auto* bytes = Page(f, page, &error);
        if (!bytes) return error;
        std::memcpy(bytes->data() + in, buf + (at - off), n);
        at += n;
    }
    MarkDirty(f, off, end);
    f.clientSize = std::max(f.clientSize, end);
    return static_cast<int>(size);
}

int Flush(const char*, fuse_file_info* fi) {
    std::lock_guard<std::mutex> hold(mutex);
    return WriteBack(*HandleOf(fi)->file);
}

int Fsync(const char*, int datasync, fuse_file_info* fi) {
    std::lock_guard<std::mutex> hold(mutex);
    File& f = *HandleOf(fi)->file;
    if (int e = WriteBack(f)) return e;
    int r = datasync ? ::fdatasync(f.fd) : ::fsync(f.fd);
    return r == 0 ? 0 : -errno;
}

int Release(const char*, fuse_file_info* fi) {
    std::lock_guard<std::mutex> hold(mutex);
    Handle* h = HandleOf(fi);
    File& f = *h->file;
    int e = WriteBack(f);
    // The locks of the owners of this open file go with it: an OFD lock's
    // owner is the open file; a process's POSIX locks went at its flush.
    for (std::uint64_t owner : h->owners) {
        auto it = f.owners.find(owner);
        if (it != f.owners.end()) {
            ::close(it->second);
            f.owners.erase(it);
        }
    }
    ::close(h->fd);
    delete h;
    if (--f.openCount == 0) {
        for (auto& [owner, fd] : f.owners) ::close(fd);
        f.owners.clear();
        ::close(f.fd);
        f.fd = -1;
    }
    return e;
}

int PosixLock(const char*, fuse_file_info* fi, int cmd, struct flock* lock) {
    Handle& h = *HandleOf(fi);
    std::uint64_t owner = fi->lock_owner;
    if (cmd == F_GETLK) {
        std::lock_guard<std::mutex> hold(mutex);
        int fd = OwnerFd(h, owner);
        if (fd < 0) return fd;
        struct flock probe = *lock;
        probe.l_pid = 0;
        if (::fcntl(fd, F_OFD_GETLK, &probe) != 0) return -errno;
        *lock = probe;
        return 0;
    }
    struct flock request = *lock;
    request.l_pid = 0;
    return Lock(h, owner, request.l_type == F_UNLCK, cmd == F_SETLKW,
                [&](int fd) { return ::fcntl(fd, F_OFD_SETLK, &request); });
}

int Flock(const char*, fuse_file_info* fi, int op) {
    Handle& h = *HandleOf(fi);
    bool unlock = (op & LOCK_UN) != 0;
    bool wait = (op & LOCK_NB) == 0;
    int kind = op & (LOCK_SH | LOCK_EX | LOCK_UN);
    return Lock(h, fi->lock_owner, unlock, wait,
                [&](int fd) { return ::flock(fd, kind | LOCK_NB); });
}

int Truncate(const char* path, off_t size, fuse_file_info* fi) {
    std::lock_guard<std::mutex> hold(mutex);
    std::string backing = path ? Backing(path) : "";
    struct stat st {};
    File* f = nullptr;
    if (fi) {
        f = HandleOf(fi)->file;
    } else if (::stat(backing.c_str(), &st) == 0) {
        auto it = files.find({st.st_dev, st.st_ino});
        if (it != files.end() && it->second->fd >= 0) f = it->second.get();
    }
    if (f) {
        if (int e = WriteBack(*f)) return e;
        if (::ftruncate(f->fd, size) != 0) return -errno;
        return DropPages(*f);
    }
    return ::truncate(backing.c_str(), size) == 0 ? 0 : -errno;
}

int Opendir(const char* path, fuse_file_info* fi) {
    DIR* dir = ::opendir(Backing(path).c_str());
    if (!dir) return -errno;
    fi->fh = reinterpret_cast<std::uint64_t>(dir);
    return 0;
}

int Readdir(const char*, void* buf, fuse_fill_dir_t fill, off_t, fuse_file_info* fi,
            fuse_readdir_flags) {
    DIR* dir = reinterpret_cast<DIR*>(fi->fh);
    ::rewinddir(dir);
    while (dirent* e = ::readdir(dir)) {
        struct stat st {};
        st.st_ino = e->d_ino;
        st.st_mode = static_cast<mode_t>(e->d_type) << 12;
        if (fill(buf, e->d_name, &st, 0, static_cast<fuse_fill_dir_flags>(0))) break;
    }
    return 0;
}

int Releasedir(const char*, fuse_file_info* fi) {
    ::closedir(reinterpret_cast<DIR*>(fi->fh));
    return 0;
}

int Result(int r) { return r == 0 ? 0 : -errno; }

int Mkdir(const char* path, mode_t mode) { return Result(::mkdir(Backing(path).c_str(), mode)); }
int Rmdir(const char* path) { return Result(::rmdir(Backing(path).c_str())); }
int Unlink(const char* path) { return Result(::unlink(Backing(path).c_str())); }
int Mknod(const char* path, mode_t mode, dev_t dev) {
    return Result(::mknod(Backing(path).c_str(), mode, dev));
}
int Symlink(const char* to, const char* path) {
    return Result(::symlink(to, Backing(path).c_str()));
}
int Link(const char* from, const char* to) {
    return Result(::link(Backing(from).c_str(), Backing(to).c_str()));
}
int Rename(const char* from, const char* to, unsigned int flags) {
    return Result(
        ::renameat2(AT_FDCWD, Backing(from).c_str(), AT_FDCWD, Backing(to).c_str(), flags));
}
int Chmod(const char* path, mode_t mode, fuse_file_info* fi) {
    if (fi) return Result(::fchmod(HandleOf(fi)->fd, mode));
    return Result(::chmod(Backing(path).c_str(), mode));
}
int Chown(const char* path, uid_t uid, gid_t gid, fuse_file_info* fi) {
    if (fi) return Result(::fchown(HandleOf(fi)->fd, uid, gid));
    return Result(::lchown(Backing(path).c_str(), uid, gid));
}
int Utimens(const char* path, const struct timespec tv[2], fuse_file_info* fi) {
    if (fi) return Result(::futimens(HandleOf(fi)->fd, tv));
    return Result(::utimensat(AT_FDCWD, Backing(path).c_str(), tv, AT_SYMLINK_NOFOLLOW));
}
int Readlink(const char* path, char* buf, size_t size) {
    ssize_t n = ::readlink(Backing(path).c_str(), buf, size - 1);
    if (n < 0) return -errno;
    buf[n] = 0;
    return 0;
}
int Access(const char* path, int mask) { return Result(::access(Backing(path).c_str(), mask)); }
int Statfs(const char* path, struct statvfs* st) {
    return Result(::statvfs(Backing(path).c_str(), st));
}

int Usage() {
    std::fprintf(
        stderr,
        "usage: nfsfs BACKING MOUNTPOINT [--actimeo SECONDS] [--writeback-ms MS] [--seed N] "
        "[FUSE options]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> fuseArgs{argv[0]};
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if ((a == "--actimeo" || a == "--writeback-ms" || a == "--seed") && i + 1 < argc) {
            std::string v = argv[++i];
            char* end = nullptr;
            double number = std::strtod(v.c_str(), &end);
            if (*end || number < 0) return Usage();
            if (a == "--actimeo") options.actimeo = number;
            if (a == "--writeback-ms") options.writebackMs = static_cast<int>(number);
            if (a == "--seed") options.seed = static_cast<unsigned>(number);
        } else if (a == "--help") {
            return Usage();
        } else if (a[0] != '-' && positional.size() < 2) {
            positional.push_back(a);
        } else {
            fuseArgs.push_back(argv[i]);
            if ((a == "-o") && i + 1 < argc) fuseArgs.push_back(argv[++i]);
        }
    }
    if (positional.size() != 2) return Usage();
    char resolved[PATH_MAX];
    if (!::realpath(positional[0].c_str(), resolved)) {
        std::perror(positional[0].c_str());
        return 2;
    }
    options.backing = resolved;
    shuffler.seed(options.seed);
    fuseArgs.push_back(const_cast<char*>(positional[1].c_str()));

    fuse_operations ops{};
    ops.init = Init;
    ops.getattr = GetAttr;
    ops.open = Open;
    ops.create = Create;
    ops.read = Read;
    ops.write = Write;
    ops.flush = Flush;
    ops.fsync = Fsync;
    ops.release = Release;
    ops.lock = PosixLock;
    ops.flock = Flock;
    ops.truncate = Truncate;
    ops.opendir = Opendir;
    ops.readdir = Readdir;
    ops.releasedir = Releasedir;
    ops.mkdir = Mkdir;
    ops.rmdir = Rmdir;
    ops.unlink = Unlink;
    ops.mknod = Mknod;
    ops.symlink = Symlink;
    ops.link = Link;
    ops.rename = Rename;
    ops.chmod = Chmod;
    ops.chown = Chown;
    ops.utimens = Utimens;
    ops.readlink = Readlink;
    ops.access = Access;
    ops.statfs = Statfs;
    umask(0);
    int r = fuse_main(static_cast<int>(fuseArgs.size()), fuseArgs.data(), &ops, nullptr);
    // The write-back thread may be mid-pause: leave without tearing down the table under it.
    std::_Exit(r);
}
