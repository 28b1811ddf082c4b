/*
 * Reads the archive into memory, compares its members with the manifest, and only when that finds
 * nothing wrong unpacks them into a scratch folder to check them as an installation. A failure to
 * read or unpack returns early, with the verdict still at its initial Unreadable; otherwise the
 * findings decide it.
 */
#include "tools/kwbackup/ArchiveVerify.h"

#include "platform/ScratchFolder.h"

namespace kw::kwbackup {

Verification VerifyArchive(const std::string& path, bool check) {
    Verification v;
    auto members = ReadArchive(path);
    if (!members) {
        v.unreadable = members.message();
        return v;
    }
    v.members = std::move(*members);
    // contents.files points into v.members, so the members are moved to their final place first
    // and must not be changed afterwards.
    v.contents = ReadContents(v.members, v.findings);
    if (v.findings.Sound() && check) {
        auto scratch = platform::ScratchFolder::Make("kwbackup");
        if (!scratch) {
            v.unreadable = scratch.message();
            return v;
        }
        if (auto s = WriteFiles(v.contents, scratch->Path(), false); !s) {
            v.unreadable = "cannot unpack the archive to check it: " + s.message();
            return v;
        }
        CheckInstallation(v.contents.manifest, scratch->Path(), v.findings);
    }
    v.verdict = v.findings.Sound() ? Verdict::Sound : Verdict::Unsound;
    return v;
}

std::string FindingLines(const kwcheck::Findings& findings) {
    std::string text;
    for (const kwcheck::Finding& f : findings.list) text += f.file + ": " + f.message + "\n";
    return text;
}

}  // namespace kw::kwbackup
