#pragma once
// SHA-256 of a run of bytes (FIPS 180-4), for the sums a backup's manifest
// keeps of its files. Fed in pieces of any size; the digest as 64 lower-case
// hex digits.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kw::base {

class Sha256 {
  public:
    Sha256();
    void Add(std::string_view bytes);
    // The digest of everything added; the object is spent afterwards.
    std::string HexDigest();

  private:
    void Block(const std::uint8_t* block);

    std::array<std::uint32_t, 8> state_;
    std::array<std::uint8_t, 64> pending_{};
    std::size_t pendingLength_ = 0;
    std::uint64_t totalLength_ = 0;
};

// The digest of one text, at once.
std::string Sha256Hex(std::string_view bytes);

}  // namespace kw::base
