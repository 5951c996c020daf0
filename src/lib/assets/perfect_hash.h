#pragma once
// The slot function of the embedded asset table. Header-only and free of dependencies because the build-time
// generator and the runtime lookup must agree bit for bit: both include this one file.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace velora_crm_lib::assets {

struct hash128 {
  std::uint64_t first;   // the first 64-bit half of the output
  std::uint64_t second;  // the second 64-bit half
};

// SipHash-1-3 with 128-bit output (one compression round, three finalisation rounds).
inline hash128 siphash13_128(std::uint64_t k0, std::uint64_t k1, const unsigned char* data,
                             std::size_t length) {
  std::uint64_t v0 = 0x736f6d6570736575ULL ^ k0;
  std::uint64_t v1 = 0x646f72616e646f6dULL ^ k1 ^ 0xeeULL;
  std::uint64_t v2 = 0x6c7967656e657261ULL ^ k0;
  std::uint64_t v3 = 0x7465646279746573ULL ^ k1;
  auto rotl = [](std::uint64_t x, int b) { return (x << b) | (x >> (64 - b)); };
  auto round = [&] {
    v0 += v1;
    v1 = rotl(v1, 13);
    v1 ^= v0;
    v0 = rotl(v0, 32);
    v2 += v3;
    v3 = rotl(v3, 16);
    v3 ^= v2;
    v0 += v3;
    v3 = rotl(v3, 21);
    v3 ^= v0;
    v2 += v1;
    v1 = rotl(v1, 17);
    v1 ^= v2;
    v2 = rotl(v2, 32);
  };
  auto load_le = [](const unsigned char* p, std::size_t n) {
    std::uint64_t word = 0;
    for (std::size_t i = 0; i < n; ++i) word |= std::uint64_t{p[i]} << (8 * i);
    return word;
  };
  const std::size_t whole = length - length % 8;
  for (std::size_t i = 0; i < whole; i += 8) {
    const std::uint64_t m = load_le(data + i, 8);
    v3 ^= m;
    round();
    v0 ^= m;
  }
  const std::uint64_t last = (std::uint64_t{length & 0xff} << 56) | load_le(data + whole, length % 8);
  v3 ^= last;
  round();
  v0 ^= last;

  v2 ^= 0xeeULL;
  round();
  round();
  round();
  const std::uint64_t first = v0 ^ v1 ^ v2 ^ v3;
  v1 ^= 0xddULL;
  round();
  round();
  round();
  const std::uint64_t second = v0 ^ v1 ^ v2 ^ v3;
  return {first, second};
}

// The three numbers a key contributes to its slot.
struct key_hashes {
  std::uint32_t g;  // selects the displacement pair
  std::uint32_t f1;
  std::uint32_t f2;
};

inline key_hashes hash_key(std::string_view key, std::uint64_t table_key) {
  const hash128 h =
      siphash13_128(0, table_key, reinterpret_cast<const unsigned char*>(key.data()), key.size());
  return {static_cast<std::uint32_t>(h.first >> 32), static_cast<std::uint32_t>(h.first),
          static_cast<std::uint32_t>(h.second)};
}

struct displacement {
  std::uint32_t d1;
  std::uint32_t d2;
};

// Wrapping 32-bit arithmetic is part of the format, not an accident.
inline std::uint32_t displace(std::uint32_t f1, std::uint32_t f2, std::uint32_t d1, std::uint32_t d2) {
  return d2 + f1 * d1 + f2;
}

inline std::size_t slot_of(const key_hashes& h, const displacement* pairs, std::size_t pair_count,
                           std::size_t slot_count) {
  const displacement& d = pairs[h.g % pair_count];
  return displace(h.f1, h.f2, d.d1, d.d2) % slot_count;
}

}  // namespace velora_crm_lib::assets
