/*
 * Tests the manifest of a backup archive at two levels. The first tests work on text alone: which
 * member names fit the layout, whether a written manifest parses back to the same values, and
 * which texts the parser refuses with what message. The fixture tests then set a sound manifest
 * beside archive members held in memory and hand both to ReadContents, which reports faults as
 * findings.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/Sha256.h"
#include "tools/kwbackup/BackupContents.h"
#include "tools/kwbackup/Manifest.h"

namespace kw::kwbackup {
namespace {

// A name fits when it is one capital letter, a slash and one plain file name. A lower-case,
// doubled or numeric drive, a leading slash, a deeper folder, the names . and .., and a space,
// backslash or control byte are all refused.
TEST(ManifestTest, MemberNamesInTheLayout) {
    const struct {
        const char* name;
        bool inLayout;
    } cases[] = {
        {"C/KWC1.DAT", true},   {"F/Kwc3.Idx", true},  {"C/KW3.MAS", true},
        {"KWC1.DAT", false},    {"c/KWC1.DAT", false}, {"CC/KWC1.DAT", false},
        {"/C/KWC1.DAT", false}, {"C/../x", false},     {"C/..", false},
        {"C/.", false},         {"C/a/b", false},      {"C/", false},
        {"C/a b", false},       {"C/a\\b", false},     {"C/\x01x", false},
        {"1/KWC1.DAT", false},  {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(MemberInLayout(c.name), c.inLayout) << c.name;
}

// The size 722 does not belong to the one-byte text that was summed; the parser cannot notice,
// because it sees the manifest's text and no file.
TEST(ManifestTest, ReadsBackWhatItWrites) {
    Manifest m;
    m.version = "kwbackup (kw) 1.0.0, commit abc";
    m.time = "2026-12-29 18:00:00";
    m.driveIsFolder = {{'C', true}, {'F', false}};
    m.files = {{"C/Kw1.Mas", 722, base::Sha256Hex("a")}, {"F/KWA1.DAT", 0, base::Sha256Hex("")}};
    auto back = ParseManifest(ManifestText(m));
    ASSERT_TRUE(back) << back.message();
    EXPECT_EQ(back->version, m.version);
    EXPECT_EQ(back->time, m.time);
    EXPECT_EQ(back->driveIsFolder, m.driveIsFolder);
    ASSERT_EQ(back->files.size(), 2u);
    EXPECT_EQ(back->files[1].member, "F/KWA1.DAT");
    EXPECT_EQ(back->files[0].size, 722u);
    EXPECT_EQ(back->files[0].sha256, base::Sha256Hex("a"));
}

TEST(ManifestTest, RefusesManifestsItCannotTrust) {
    const std::string sum = base::Sha256Hex("x");
    // Valid as far as it goes and listing drive C alone, so a case built on it fails in the lines
    // added. F/A fits the layout and is refused because no line lists drive F.
    const std::string head = "kw backup manifest 1\ndrive C here\n";
    const struct {
        const char* name;
        std::string text;
        const char* said;
    } cases[] = {
        {"no heading", "drive C here\n", "does not begin"},
        {"outside the layout", head + "file C/../x 1 " + sum + "\n", "outside the layout"},
        {"absolute", head + "file /etc/passwd 1 " + sum + "\n", "outside the layout"},
        {"twice", head + "file C/A 1 " + sum + "\nfile C/A 1 " + sum + "\n", "a second time"},
        {"short sum", head + "file C/A 1 abc\n", "size and sum"},
        {"upper-case sum", head + "file C/A 1 " + std::string(64, 'A') + "\n", "size and sum"},
        {"negative size", head + "file C/A -1 " + sum + "\n", "size and sum"},
        {"drive not listed", head + "file F/A 1 " + sum + "\n", "drive of F/A"},
        {"bad drive line", "kw backup manifest 1\ndrive C there\n", "not a drive"},
        {"unknown line", head + "link C/A C/B\n", "cannot be read"},
    };
    for (const auto& c : cases) {
        auto parsed = ParseManifest(c.text);
        ASSERT_FALSE(parsed) << c.name;
        EXPECT_NE(parsed.message().find(c.said), std::string::npos)
            << c.name << ": " << parsed.message();
    }
}

// The archive's members against a sound manifest, spoilt one way at a time.
class ContentsTest : public ::testing::Test {
  protected:
    // Sizes and sums are worked out from the same bytes that Members() puts in the archive, so the
    // two agree until a test spoils one.
    void SetUp() override {
        manifest.version = "v";
        manifest.time = "t";
        manifest.driveIsFolder = {{'C', true}};
        for (const auto& [name, bytes] : files)
            manifest.files.push_back({name, bytes.size(), base::Sha256Hex(bytes)});
    }
    // The spoilers below count on this order: the manifest is at 0, C/Kw1.Mas at 1 and C/KWC1.DAT
    // at 2. A call builds new copies, so damage done in one case does not reach the next.
    std::vector<ArchiveMember> Members() const {
        std::vector<ArchiveMember> members;
        ArchiveMember m;
        m.name = kManifestMember;
        m.bytes = ManifestText(manifest);
        members.push_back(m);
        for (const auto& [name, bytes] : files) {
            m.name = name;
            m.bytes = bytes;
            members.push_back(m);
        }
        return members;
    }

    std::vector<std::pair<std::string, std::string>> files = {
        {"C/Kw1.Mas", "table"}, {"C/KWC1.DAT", std::string(496, 'c')}};
    Manifest manifest;
};

TEST_F(ContentsTest, ASoundArchiveGivesItsFilesInTheManifestsOrder) {
    const auto members = Members();
    kwcheck::Findings findings;
    BackupContents contents = ReadContents(members, findings);
    // The streamed text is evaluated on failure alone, so list[0] is not touched while the list is
    // empty.
    EXPECT_TRUE(findings.Sound()) << findings.list[0].file << ": " << findings.list[0].message;
    ASSERT_EQ(contents.files.size(), 2u);
    EXPECT_EQ(contents.files[0]->name, "C/Kw1.Mas");
    EXPECT_EQ(contents.files[1]->bytes, std::string(496, 'c'));
}

TEST_F(ContentsTest, EachFaultIsAFindingNamingTheMember) {
    using Spoil = void (*)(std::vector<ArchiveMember>&);
    // Flipping a bit of byte 100 leaves the length at 496, so the sum alone can show the change,
    // while dropping the last byte leaves 495 and is reported by size.
    const struct {
        const char* name;
        Spoil spoil;
        const char* member;
        const char* said;
    } cases[] = {
        {"one changed byte", [](auto& m) { m[2].bytes[100] ^= 1; }, "C/KWC1.DAT", "SHA-256"},
        {"one byte short", [](auto& m) { m[2].bytes.pop_back(); }, "C/KWC1.DAT", "holds 495 bytes"},
        {"missing", [](auto& m) { m.pop_back(); }, "C/KWC1.DAT", "missing from the archive"},
        {"not listed",
         [](auto& m) {
             m.push_back({"C/EXTRA", "x", true, ""});
         },
         "C/EXTRA", "not listed"},
        {"a link",
         [](auto& m) {
             // A link and a folder are both marked not regular; the link target tells them apart,
             // being empty for the folder below.
             m[2].regular = false;
             m[2].linkTarget = "/etc/passwd";
         },
         "C/KWC1.DAT", "is a link"},
        {"a folder",
         [](auto& m) {
             m.push_back({"C/SUB", "", false, ""});
         },
         "C/SUB", "not a plain file"},
        {"absolute",
         [](auto& m) {
             m.push_back({"/etc/cron.d/x", "x", true, ""});
         },
         "/etc/cron.d/x", "outside the layout"},
        {"dot dot",
         [](auto& m) {
             m.push_back({"C/../../x", "x", true, ""});
         },
         "C/../../x", "outside the layout"},
        {"twice", [](auto& m) { m.push_back(m[1]); }, "C/Kw1.Mas", "twice"},
        {"no manifest", [](auto& m) { m.erase(m.begin()); }, "MANIFEST", "missing"},
        {"manifest spoilt", [](auto& m) { m[0].bytes = "kw backup manifest 1\nfile C/x\n"; },
         "MANIFEST", "line 2"},
    };
    for (const auto& c : cases) {
        auto members = Members();
        c.spoil(members);
        kwcheck::Findings findings;
        ReadContents(members, findings);
        // One fault may bring further findings, so a case passes if some finding has both the
        // expected member and the expected words.
        bool named = false;
        for (const auto& f : findings.list)
            named = named || (f.file == c.member && f.message.find(c.said) != std::string::npos);
        EXPECT_TRUE(named) << c.name << ": "
                           << (findings.list.empty()
                                   ? "no findings"
                                   : findings.list[0].file + ": " + findings.list[0].message);
    }
}

}  // namespace
}  // namespace kw::kwbackup
