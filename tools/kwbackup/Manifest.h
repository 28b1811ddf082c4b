#pragma once
// The manifest of a backup, its first member: what program made it and when,
// which drives were the installation folder, and each file's size and
// SHA-256. As text, one fact a line:
//   kw backup manifest 1
//   version <the --version line of kwbackup>
//   time <YYYY-MM-DD HH:MM:SS>
//   drive <letter> here|own          here: the drive was the installation folder
//   file <member> <size> <sha256>    member: <drive letter>/<name>
#include <map>
#include <string>
#include <vector>

#include "platform/Result.h"

namespace kw::kwbackup {

constexpr const char* kManifestMember = "MANIFEST";

struct ManifestFile {
    std::string member;
    unsigned long long size = 0;
    std::string sha256;
};

struct Manifest {
    std::string version;
    std::string time;
    std::map<char, bool> driveIsFolder;  // every drive of the files: the installation folder?
    std::vector<ManifestFile> files;

    const ManifestFile* Find(const std::string& member) const;
};

std::string ManifestText(const Manifest& manifest);
// The manifest of a text, or what is wrong with it (a line it cannot read, a
// member outside the layout, a member named twice).
platform::Result<Manifest> ParseManifest(const std::string& text);

// Whether a member name is a file of the layout: one drive letter (A-Z), "/",
// then a plain file name (no "/", no "..", no blank or control character).
bool MemberInLayout(const std::string& member);

}  // namespace kw::kwbackup
