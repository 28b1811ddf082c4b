"""The cases of nfsfs.sh: what one NFS-like machine sees of another's work.

    nfsfs_cases.py SERVER A B C ACTIMEO

SERVER is the backing folder; A and B are two machines (mounts) that write
back only when they must (no late write-back); C writes back late, at random
moments; A's attribute timeout is ACTIMEO seconds. Prints one line per case
and "FAIL: ..." for each fault; exits 1 when there was one.
"""
import errno
import fcntl
import mmap
import os
import signal
import struct
import subprocess
import sys
import time

SERVER, A, B, C = sys.argv[1:5]
ACTIMEO = float(sys.argv[5])
LOCK_AT = 1 << 30  # beyond any file's bytes, as the programs lock
failures = 0


def fail(message):
    global failures
    failures += 1
    print("FAIL: " + message)


def expect(what, got, wanted):
    if got != wanted:
        fail(f"{what}: {got!r:.120}, expected {wanted!r:.120}")


def flock_struct(kind, start=LOCK_AT, length=1):
    return struct.pack("hhxxxxqqixxxx", kind, os.SEEK_SET, start, length, 0)


def ofd(fd, kind, wait=False, start=LOCK_AT, length=1):
    """An OFD lock; True when granted."""
    try:
        fcntl.fcntl(fd, fcntl.F_OFD_SETLKW if wait else fcntl.F_OFD_SETLK, flock_struct(kind, start, length))
        return True
    except OSError as e:
        if e.errno in (errno.EAGAIN, errno.EACCES):
            return False
        raise


def ofd_holder(fd):
    """The type of the lock that stands in the way (F_UNLCK for none)."""
    got = fcntl.fcntl(fd, fcntl.F_OFD_GETLK, flock_struct(fcntl.F_WRLCK))
    return struct.unpack("hhxxxxqqixxxx", got)[0]


def eventually(attempt, seconds=3.0):
    """attempt() until it is true or the time is up; its last answer. A close's
    release reaches the file system after close() has returned."""
    deadline = time.time() + seconds
    while True:
        got = attempt()
        if got or time.time() > deadline:
            return got
        time.sleep(0.02)


def put(path, data):
    with open(path, "wb") as f:
        f.write(data)


def get(path):
    with open(path, "rb") as f:
        return f.read()


def opened(path, flags=os.O_RDWR):
    return os.open(path, flags)


def in_other_process(code):
    """Runs python code in a process of its own; its exit status."""
    return subprocess.run([sys.executable, "-c", "import fcntl, os, struct, sys\n" + code], timeout=20).returncode


def case(name):
    print("case: " + name)


# --- Stale without a lock, fresh after a lock on the same file ------------
case("stale without a lock, fresh after a lock on the same file")
put(f"{SERVER}/f", b"old old old")
fa = opened(f"{A}/f")
expect("A's first read", os.pread(fa, 100, 0), b"old old old")
put(f"{B}/f", b"new new new")  # written back at B's close
expect("the server after B's close", get(f"{SERVER}/f"), b"new new new")
expect("A's read without a lock (its cached page)", os.pread(fa, 100, 0), b"old old old")
if ofd(fa, fcntl.F_RDLCK):
    expect("A's read after its lock on the file", os.pread(fa, 100, 0), b"new new new")
    ofd(fa, fcntl.F_UNLCK)
else:
    fail("A's read lock on f was refused")
os.close(fa)

# --- Stale after a lock on another file; fresh at the next open -----------
case("stale after a lock on another file, fresh at open")
put(f"{SERVER}/g", b"first")
put(f"{SERVER}/lockfile", b"")
ga = opened(f"{A}/g")
la = opened(f"{A}/lockfile")
expect("A's first read of g", os.pread(ga, 100, 0), b"first")
put(f"{B}/g", b"later")
if not ofd(la, fcntl.F_WRLCK):
    fail("A's lock on the other file was refused")
expect("A's read of g under a lock on another file", os.pread(ga, 100, 0), b"first")
ofd(la, fcntl.F_UNLCK)
gb = opened(f"{A}/g", os.O_RDONLY)
expect("A's read of g at a new open", os.pread(gb, 100, 0), b"later")
os.close(gb)
os.close(ga)
os.close(la)

# --- The attribute timeout -------------------------------------------------
case("fresh after the attribute timeout")
put(f"{SERVER}/t", b"before")
ta = opened(f"{A}/t")
expect("A's first read of t", os.pread(ta, 100, 0), b"before")
put(f"{B}/t", b"after!")
expect("A's read of t at once", os.pread(ta, 100, 0), b"before")
time.sleep(ACTIMEO + 0.5)
expect(f"A's read of t after {ACTIMEO} s", os.pread(ta, 100, 0), b"after!")
os.close(ta)

# --- Locks conflict across machines ----------------------------------------
case("locks conflict across machines")
put(f"{SERVER}/k", b"k")
ka = opened(f"{A}/k")
kb = opened(f"{B}/k")
kb2 = opened(f"{B}/k")
if not ofd(ka, fcntl.F_WRLCK):
    fail("A's write lock on k was refused")
expect("B's write lock while A holds one", ofd(kb, fcntl.F_WRLCK), False)
expect("B's read lock while A holds a write lock", ofd(kb, fcntl.F_RDLCK), False)
expect("the lock B is shown", ofd_holder(kb), fcntl.F_WRLCK)
expect("B's lock on another byte", ofd(kb, fcntl.F_WRLCK, start=LOCK_AT + 1), True)
expect("a second descriptor on B, that byte", ofd(kb2, fcntl.F_WRLCK, start=LOCK_AT + 1), False)
ofd(kb, fcntl.F_UNLCK, start=LOCK_AT + 1)
# A POSIX lock of another process on B meets A's lock too.
posix = in_other_process(
    f"fd = os.open('{B}/k', os.O_RDWR)\n"
    f"try:\n"
    f"    fcntl.lockf(fd, fcntl.LOCK_EX | fcntl.LOCK_NB, 1, {LOCK_AT})\n"
    f"except OSError:\n"
    f"    sys.exit(1)\n")
expect("a POSIX lock on B while A holds the byte (1: refused)", posix, 1)
# Closing another descriptor of the file on A keeps A's lock.
other = opened(f"{A}/k")
os.close(other)
expect("B's lock after A closed another descriptor of k", ofd(kb, fcntl.F_WRLCK), False)
ofd(ka, fcntl.F_UNLCK)
expect("B's write lock once A gave its lock back", ofd(kb, fcntl.F_WRLCK), True)
ofd(kb, fcntl.F_UNLCK)
# flock locks too.
fcntl.flock(ka, fcntl.LOCK_EX)
try:
    fcntl.flock(kb, fcntl.LOCK_EX | fcntl.LOCK_NB)
    fail("B's flock while A holds one was granted")
except BlockingIOError:
    pass
fcntl.flock(ka, fcntl.LOCK_UN)
fcntl.flock(kb, fcntl.LOCK_EX | fcntl.LOCK_NB)
fcntl.flock(kb, fcntl.LOCK_UN)
# A lock's owner closing its last descriptor gives the lock back.
ofd(ka, fcntl.F_WRLCK)
os.close(ka)
expect("B's lock once A closed the file it locked", eventually(lambda: ofd(kb, fcntl.F_WRLCK)), True)
ofd(kb, fcntl.F_UNLCK)

# --- A waiter killed while it waits ----------------------------------------
case("a waiter killed while it waits")
ka = opened(f"{A}/k")
ofd(ka, fcntl.F_WRLCK)
waiter = subprocess.Popen([sys.executable, "-c",
                           "import fcntl, os, struct\n"
                           f"fd = os.open('{B}/k', os.O_RDWR)\n"
                           f"fcntl.fcntl(fd, fcntl.F_OFD_SETLKW, struct.pack('hhxxxxqqixxxx', fcntl.F_WRLCK, 0, {LOCK_AT}, 1, 0))\n"
                           "print('granted', flush=True)\n"])
time.sleep(0.5)
expect("the waiter while A holds the lock", waiter.poll(), None)
waiter.send_signal(signal.SIGKILL)
try:
    waiter.wait(timeout=5)
except subprocess.TimeoutExpired:
    fail("the killed waiter did not end within 5 s")
ofd(ka, fcntl.F_UNLCK)
expect("B's lock after the killed waiter (no lock left to a dead process)",
       eventually(lambda: ofd(kb, fcntl.F_WRLCK)), True)
ofd(kb, fcntl.F_UNLCK)
os.close(ka)
os.close(kb)
os.close(kb2)

# --- Written back at close, lock, unlock and fsync; only the bytes written ---
case("written back at close, lock, unlock and fsync, not before")
put(f"{SERVER}/w", b"." * 32)
wa = opened(f"{A}/w")
os.pwrite(wa, b"AB", 4)
time.sleep(0.3)
expect("the server before A's close", get(f"{SERVER}/w"), b"." * 32)
expect("B's read before A's close", get(f"{B}/w"), b"." * 32)
os.close(wa)
expect("the server after A's close", get(f"{SERVER}/w"), b"....AB" + b"." * 26)

wa = opened(f"{A}/w")
os.pwrite(wa, b"L", 0)
expect("the server before A's lock", get(f"{SERVER}/w")[:1], b".")
ofd(wa, fcntl.F_WRLCK)
expect("the server once A holds its lock", get(f"{SERVER}/w")[:1], b"L")
os.pwrite(wa, b"U", 1)
expect("the server before A's unlock", get(f"{SERVER}/w")[1:2], b".")
ofd(wa, fcntl.F_UNLCK)
expect("the server after A's unlock", get(f"{SERVER}/w")[1:2], b"U")
os.pwrite(wa, b"S", 2)
expect("the server before A's fsync", get(f"{SERVER}/w")[2:3], b".")
os.fsync(wa)
expect("the server after A's fsync", get(f"{SERVER}/w")[2:3], b"S")
os.close(wa)

case("only the bytes written are written back")
put(f"{SERVER}/p", b"a" * 8192)
pa = opened(f"{A}/p")
expect("A's read of p", os.pread(pa, 8192, 0), b"a" * 8192)
os.pwrite(pa, b"BBBB", 10)
pb = opened(f"{B}/p")
os.pwrite(pb, b"CCCC", 100)
os.pwrite(pb, b"DDDD", 4100)
os.close(pb)
os.close(pa)
wanted = bytearray(b"a" * 8192)
wanted[10:14] = b"BBBB"
wanted[100:104] = b"CCCC"
wanted[4100:4104] = b"DDDD"
expect("the server after both closed", get(f"{SERVER}/p"), bytes(wanted))

case("a file grown on one machine, read on the other")
put(f"{SERVER}/grow", b"")
ga = opened(f"{A}/grow", os.O_RDWR | os.O_APPEND)
os.write(ga, b"one,")
os.write(ga, b"two")
expect("A's size of its own file", os.fstat(ga).st_size, 7)
os.close(ga)
expect("B's read after A's close", get(f"{B}/grow"), b"one,two")

# --- Late write-back -------------------------------------------------------
case("late write-back, without a close")
put(f"{SERVER}/late", b"-" * 16)
lc = opened(f"{C}/late")
os.pwrite(lc, b"late", 3)
deadline = time.time() + 10
while time.time() < deadline and get(f"{SERVER}/late")[3:7] != b"late":
    time.sleep(0.05)
expect("the server while C keeps the file open", get(f"{SERVER}/late"), b"---late" + b"-" * 9)
os.close(lc)

# --- Shared maps -----------------------------------------------------------
case("shared maps refused")
put(f"{SERVER}/m", b"m" * 4096)
ma = opened(f"{A}/m")
for prot, what in ((mmap.PROT_READ | mmap.PROT_WRITE, "a shared writable map"), (mmap.PROT_READ, "a shared map")):
    try:
        mmap.mmap(ma, 4096, mmap.MAP_SHARED, prot).close()
        fail(f"{what} was granted")
    except OSError:
        pass
os.close(ma)

sys.exit(1 if failures else 0)
