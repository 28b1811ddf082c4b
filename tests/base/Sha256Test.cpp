/*
 * Checks SHA-256 by two routes against one table of texts and hex digests: Sha256Hex in a single
 * call, and a Sha256 object fed through Add and read with HexDigest. Both tests walk the same
 * table, so a row added there is tried whole and in pieces.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/Sha256.h"

namespace kw::base {
namespace {

// The published test vectors, and runs of 'x' on each side of the lengths
// where the padding takes one block or two (sums by sha256sum).
const struct {
    const char* name;
    // Padding needs at least 9 bytes, a marker and an 8-byte length: 55 + 9 fills one 64-byte
    // block, 56 spills into a second, and likewise 119 and 120 part two blocks from three.
    std::string text;
    const char* digest;
} kCases[] = {
    {"empty", "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    {"abc", "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
    {"two blocks", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
     "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
    {"a million a", std::string(1000000, 'a'),
     "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    {"55 bytes", std::string(55, 'x'),
     "d5e285683cd4efc02d021a5c62014694958901005d6f71e89e0989fac77e4072"},
    {"56 bytes", std::string(56, 'x'),
     "04c26261370ee7541549d16dee320c723e3fd14671e66a099afe0a377c16888e"},
    {"63 bytes", std::string(63, 'x'),
     "75220b47218278e656f2013bb8f0c455a25eaf01e86c64924e9d48d89776d6f2"},
    {"64 bytes", std::string(64, 'x'),
     "7ce100971f64e7001e8fe5a51973ecdfe1ced42befe7ee8d5fd6219506b5393c"},
    {"65 bytes", std::string(65, 'x'),
     "9537c5fdf120482f7d58d25e9ed583f52c02b4e304ea814db1633ad565aed7e9"},
    {"119 bytes", std::string(119, 'x'),
     "000b48d4edf0fa7bee3c6236ecd2785baa5db4eeb8bb54341b029e0d9fa5fb0c"},
    {"120 bytes", std::string(120, 'x'),
     "13f05a0b594787f5ecd315edc96141bd3243203d1b7d4f0836f37308b276ba98"},
};

TEST(Sha256Test, DigestsOfWholeTexts) {
    for (const auto& c : kCases) EXPECT_EQ(Sha256Hex(c.text), c.digest) << c.name;
}

// The same digests whatever the pieces the bytes come in.
TEST(Sha256Test, DigestsOfTextsFedInPieces) {
    // Pieces of 3 straddle block ends, 63 to 65 lie around one block, and 1000 covers 15 blocks
    // and 40 bytes more.
    for (std::size_t piece : {1, 3, 63, 64, 65, 1000}) {
        for (const auto& c : kCases) {
            Sha256 sum;
            // substr cuts the last piece short: 65 bytes in pieces of 64 go in as 64 and 1. The
            // empty text never reaches Add, so its digest comes from a fresh object.
            for (std::size_t at = 0; at < c.text.size(); at += piece)
                sum.Add(std::string_view(c.text).substr(at, piece));
            EXPECT_EQ(sum.HexDigest(), c.digest) << c.name << " in pieces of " << piece;
        }
    }
}

}  // namespace
}  // namespace kw::base
