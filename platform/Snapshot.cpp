/*
 * Renders a screen image as text and appends it to a file. FormatSnapshot writes a header line,
 * the characters as UTF-8 and then a grid of one-character attribute codes; SnapshotFile::Write
 * supplies the running number and bell count and puts the result on disk.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/CodePage437.h"
#include "platform/Display.h"
#include "platform/SharedFiles.h"
#include "platform/SnapshotFile.h"

namespace kw::platform {
namespace {

// The attribute bytes of the codes 0 to 9.
constexpr std::uint8_t kAttributeBytes[10] = {0x02, 0x0F, 0x70, 0x01, 0x09,
                                              0x82, 0xF0, 0x81, 0x8A, 0x89};

// The code is the position in the table, so 0x70, third in it, gives '2'. An attribute not in the
// table shows as '?'.
char AttributeCode(std::uint8_t attribute) {
    for (int code = 0; code < 10; ++code) {
        if (kAttributeBytes[code] == attribute) return static_cast<char>('0' + code);
    }
    return '?';
}

}  // namespace

std::string FormatSnapshot(const ScreenImage& image, int number, int bells) {
    std::string text = "=== screen " + std::to_string(number) + " cursor " +
                       std::to_string(image.cursorRow) + "," + std::to_string(image.cursorCol) +
                       (image.cursorVisible() ? " visible" : " hidden") + " bells " +
                       std::to_string(bells) + "\n";
    for (int row = 0; row < kScreenRows; ++row) {
        for (int col = 0; col < kScreenCols; ++col) {
            // Each cell takes two bytes, character then attribute: row 0, column 3 has its
            // character at byte 6 and its attribute at byte 7.
            text +=
                Cp437ToUtf8(image.cells[static_cast<std::size_t>((row * kScreenCols + col) * 2)]);
        }
        text += '\n';
    }
    text += "--- attributes\n";
    for (int row = 0; row < kScreenRows; ++row) {
        for (int col = 0; col < kScreenCols; ++col) {
            text += AttributeCode(
                image.cells[static_cast<std::size_t>((row * kScreenCols + col) * 2 + 1)]);
        }
        text += '\n';
    }
    return text;
}

void SnapshotFile::Write(const ScreenImage& image) {
    // The number goes up and the bells start again from zero even when no path is set or the write
    // fails.
    std::string text = FormatSnapshot(image, ++number_, bells_);
    bells_ = 0;
    if (path_.empty()) return;
    int fd = OpenShared(path_, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC);
    bool ok = fd >= 0;
    std::string_view rest = text;
    // write may take only part of the text, so the rest is offered again; an interrupted call is
    // repeated, and a result of zero counts as failure.
    while (ok && !rest.empty()) {
        ssize_t n = ::write(fd, rest.data(), rest.size());
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) rest.remove_prefix(static_cast<std::size_t>(n));
    }
    // Kept before close, which may change errno.
    int error = errno;
    if (fd >= 0) ::close(fd);
    if (!ok && !reported_) {
        reported_ = true;
        std::fprintf(stderr, "Cannot write the screen snapshot to %s: %s\n", path_.c_str(),
                     std::strerror(error));
    }
}

}  // namespace kw::platform
