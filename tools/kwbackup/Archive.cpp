/*
 * Writes and reads compressed tar archives whose members are held whole in memory. Writing goes to
 * a partial file beside the target, which is flushed to disk and then renamed, so a failure before
 * the rename leaves an earlier archive of that name as it was. Reading takes in each member with
 * its type and link target and leaves it to the caller to judge them.
 */
#include "tools/kwbackup/Archive.h"

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <memory>

#include "platform/SharedFiles.h"
#include "platform/StopSignals.h"

namespace kw::kwbackup {
namespace {

struct WriterDeleter {
    void operator()(archive* a) const { archive_write_free(a); }
};
struct ReaderDeleter {
    void operator()(archive* a) const { archive_read_free(a); }
};
struct EntryDeleter {
    void operator()(archive_entry* e) const { archive_entry_free(e); }
};

// Far above any installation (65,535 records of a file at most), far below
// what would exhaust the memory of a workstation: an archive claiming more
// is refused rather than read.
constexpr std::size_t kMostBytes = std::size_t{1} << 30;

// Asks a throwaway writer whether this libarchive has zstd built in. WriteArchive makes the same
// test on its own writer, so the two must stay in step for the suffix to match the content.
bool HasZstd() {
    std::unique_ptr<archive, WriterDeleter> probe(archive_write_new());
    return archive_write_add_filter_zstd(probe.get()) == ARCHIVE_OK;
}

std::string Why(archive* a) {
    const char* text = archive_error_string(a);
    return text ? text : "unknown archive error";
}

}  // namespace

std::string ArchiveSuffix() { return HasZstd() ? ".tar.zst" : ".tar.gz"; }

platform::Status WriteArchive(const std::string& path, const std::vector<ArchiveMember>& members,
                              long long mtime) {
    // In the target's own directory, because rename cannot move a file to another file system.
    const std::string partial = path + ".partial";
    std::unique_ptr<archive, WriterDeleter> out(archive_write_new());
    archive_write_set_format_pax_restricted(out.get());
    if (archive_write_add_filter_zstd(out.get()) != ARCHIVE_OK &&
        archive_write_add_filter_gzip(out.get()) != ARCHIVE_OK)
        return platform::Status::Fail("no compression: " + Why(out.get()));
    // The partial file is made group-readable and -writable like everything else.
    const int fd =
        platform::OpenShared(partial, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return platform::Status::Fail("cannot write " + partial);
    auto fail = [&](const std::string& what) {
        // The writer goes first: freeing it can still write to the descriptor, which therefore has
        // to be open.
        out.reset();
        ::close(fd);
        std::remove(partial.c_str());
        return platform::Status::Fail(what);
    };
    if (archive_write_open_fd(out.get(), fd) != ARCHIVE_OK)
        return fail("cannot write " + partial + ": " + Why(out.get()));
    for (const ArchiveMember& m : members) {
        std::unique_ptr<archive_entry, EntryDeleter> entry(archive_entry_new());
        archive_entry_set_pathname(entry.get(), m.name.c_str());
        archive_entry_set_filetype(entry.get(), AE_IFREG);
        archive_entry_set_perm(entry.get(), 0664);
        // The tar header carries the size and precedes the data, so it must be known before
        // archive_write_header.
        archive_entry_set_size(entry.get(), static_cast<la_int64_t>(m.bytes.size()));
        archive_entry_set_mtime(entry.get(), mtime, 0);
        if (archive_write_header(out.get(), entry.get()) != ARCHIVE_OK)
            return fail("cannot write " + partial + ": " + Why(out.get()));
        if (!m.bytes.empty() && archive_write_data(out.get(), m.bytes.data(), m.bytes.size()) !=
                                    static_cast<la_ssize_t>(m.bytes.size()))
            return fail("cannot write " + partial + ": " + Why(out.get()));
    }
    // The compressor's last output and the end of the archive are written here, so a full disk may
    // show up only now.
    if (archive_write_close(out.get()) != ARCHIVE_OK)
        return fail("cannot write " + partial + ": " + Why(out.get()));
    // libarchive leaves a descriptor given to archive_write_open_fd open, so fd is still valid for
    // the sync below.
    out.reset();
    // Synced before the rename, so that the final name does not come to stand for data that never
    // reached the disk.
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        std::remove(partial.c_str());
        return platform::Status::Fail("cannot write " + partial);
    }
    // The last moment to give up: after the rename the new archive has replaced the old one.
    if (platform::StopSignal() != 0) {
        std::remove(partial.c_str());
        return platform::Status::Fail("stopped before the archive was put in place");
    }
    if (std::rename(partial.c_str(), path.c_str()) != 0) {
        std::remove(partial.c_str());
        return platform::Status::Fail("cannot put the archive in place as " + path);
    }
    return platform::Status::Ok();
}

platform::Result<std::vector<ArchiveMember>> ReadArchive(const std::string& path) {
    std::unique_ptr<archive, ReaderDeleter> in(archive_read_new());
    archive_read_support_filter_all(in.get());
    archive_read_support_format_tar(in.get());
    if (archive_read_open_filename(in.get(), path.c_str(), 1 << 16) != ARCHIVE_OK)
        return platform::Error{"cannot read " + path + ": " + Why(in.get())};
    std::vector<ArchiveMember> members;
    std::size_t total = 0;
    archive_entry* entry = nullptr;
    for (;;) {
        const int r = archive_read_next_header(in.get(), &entry);
        if (r == ARCHIVE_EOF) break;
        // Warnings end the read as well, so a partly understood header does not yield a member.
        if (r != ARCHIVE_OK) return platform::Error{"cannot read " + path + ": " + Why(in.get())};
        ArchiveMember m;
        const char* name = archive_entry_pathname(entry);
        m.name = name ? name : "";
        // A hard link can carry the file type of a regular file though it has no content of its
        // own, so the type alone does not settle it.
        m.regular =
            archive_entry_filetype(entry) == AE_IFREG && archive_entry_hardlink(entry) == nullptr;
        if (const char* link = archive_entry_symlink(entry)) m.linkTarget = link;
        if (const char* link = archive_entry_hardlink(entry)) m.linkTarget = link;
        char buffer[1 << 16];
        for (;;) {
            const la_ssize_t n = archive_read_data(in.get(), buffer, sizeof buffer);
            if (n < 0) return platform::Error{"cannot read " + path + ": " + Why(in.get())};
            if (n == 0) break;
            total += static_cast<std::size_t>(n);
            // The total runs over all members and counts bytes after decompression, so neither
            // many small members nor a small file that expands greatly gets past it. It is tested
            // before the append: at 1 GiB exactly the read goes on, one byte more and it fails
            // with "1024 MiB" in the message.
            if (total > kMostBytes)
                return platform::Error{"cannot read " + path + ": it holds more than " +
                                       std::to_string(kMostBytes >> 20) + " MiB"};
            m.bytes.append(buffer, static_cast<std::size_t>(n));
        }
        members.push_back(std::move(m));
    }
    return members;
}

}  // namespace kw::kwbackup
