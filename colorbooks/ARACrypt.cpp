#include "ARACrypt.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// Bit streams are kept as 32-bit words in little-endian byte order, so that bit j of a stream
// is bit j % 8 of its byte j / 8.
inline std::uint32_t littleEndian(std::uint32_t v)
{
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    return __builtin_bswap32(v);
#else
    return v;
#endif
}

// The three registers. A step with the lowest bit 1 gives ((r ^ feedback) >> 1) | mask1, with 0
// it gives (r >> 1) & mask0. As mask1 is the complement of mask0, every step is
// ((r >> 1) & mask0) XOR (bit ? mask1 | ((feedback >> 1) & mask0) : 0): a linear map of the 32
// bits over GF(2), and so is any number of steps.
struct Feedback
{
    std::uint32_t feedback, mask0, mask1;
};
constexpr Feedback kA{0x80000062, 0x7FFFFFFF, 0x80000000};
constexpr Feedback kB{0x40000020, 0x3FFFFFFF, 0xC0000000};
constexpr Feedback kC{0x10000002, 0x0FFFFFFF, 0xF0000000};

// One step; returns the bit given out (the lowest bit before the step).
inline std::uint32_t step(std::uint32_t& r, const Feedback& f)
{
    const std::uint32_t bit = r & 1u;
    r = bit ? ((r ^ f.feedback) >> 1) | f.mask1 : (r >> 1) & f.mask0;
    return bit;
}

// Thirty-two steps at once. By linearity the register after 32 steps, and the 32 bits given out
// on the way, are the XOR of what each of its four bytes alone gives: per byte position and
// value, the register after the steps (low half) and the bits, the first in bit 0 (high half).
struct Jump
{
    Feedback f;
    std::array<std::array<std::uint64_t, 256>, 4> byByte;

    explicit Jump(const Feedback& feedback) : f(feedback)
    {
        for (int k = 0; k < 4; ++k) {
            for (std::uint32_t x = 0; x < 256; ++x) {
                std::uint32_t r = x << (8 * k);
                std::uint64_t bits = 0;
                for (int j = 0; j < 32; ++j)
                    bits |= std::uint64_t(step(r, f)) << j;
                byByte[size_t(k)][x] = r | bits << 32;
            }
        }
    }

    // The 32 bits the next 32 steps give out; moves `r` on by those steps.
    std::uint32_t next32(std::uint32_t& r) const
    {
        const std::uint64_t v = byByte[0][r & 0xFFu] ^ byByte[1][(r >> 8) & 0xFFu] ^ byByte[2][(r >> 16) & 0xFFu]
                                ^ byByte[3][r >> 24];
        r = std::uint32_t(v);
        return std::uint32_t(v >> 32);
    }

    // Writes the bits of the next `words` * 32 steps (bit j of the stream in bit j % 32 of
    // word j / 32) and returns the register after the first `steps` of them
    // (steps <= words * 32).
    std::uint32_t run(std::uint32_t r, std::uint32_t* out, std::size_t words, std::size_t steps) const
    {
        const std::size_t whole = steps / 32;
        for (std::size_t m = 0; m < whole; ++m)
            out[m] = littleEndian(next32(r));
        std::uint32_t after = r;
        for (std::size_t m = whole; m < words; ++m)
            out[m] = littleEndian(next32(r));
        for (std::size_t j = 0; j < steps % 32; ++j)
            step(after, f);
        return after;
    }
};

// A byte of the key takes eight steps. A's bit at each step says whether B (1) or C (0) steps;
// bit 7 - j of the key byte is the XOR of the last bits B and C gave out by step j, where a
// register that has not stepped yet in this byte counts with its lowest bit (the bit its next
// step gives out). So a register's part of the key byte depends only on A's eight bits p and the
// next max(1, steps) bits of its stream, the first in bit 0: part[p][those bits].
struct Spread
{
    std::array<const std::uint8_t*, 256> part; // [p][bits]
    std::array<std::uint8_t, 256> mask; // the bits that take part
    std::array<std::uint8_t, 256> steps; // how many steps p gives the register
    std::array<std::uint8_t, 6562> parts; // sum over p of 2^max(1, steps)

    explicit Spread(int which)
    {
        int next = 0;
        for (int p = 0; p < 256; ++p) {
            int clocks = 0;
            for (int j = 0; j < 8; ++j)
                clocks += ((p >> j) & 1) == which;
            const int bits = std::max(1, clocks);
            part[size_t(p)] = parts.data() + next;
            mask[size_t(p)] = std::uint8_t((1 << bits) - 1);
            steps[size_t(p)] = std::uint8_t(clocks);
            for (int w = 0; w < (1 << bits); ++w) {
                std::uint8_t result = 0;
                int taken = 0;
                for (int j = 0; j < 8; ++j) {
                    taken += ((p >> j) & 1) == which;
                    const int bit = (w >> std::max(0, taken - 1)) & 1;
                    result = std::uint8_t(result | (bit << (7 - j)));
                }
                parts[size_t(next + w)] = result;
            }
            next += 1 << bits;
        }
    }
    Spread(const Spread&) = delete;
    Spread& operator=(const Spread&) = delete;
};

struct Tables
{
    Jump a{kA}, b{kB}, c{kC};
    Spread spreadB{1}, spreadC{0};
};

const Tables& tables()
{
    static const Tables t;
    return t;
}

// The bits set in `words` (an even count of them).
std::size_t countOnes(const std::uint32_t* words, std::size_t count)
{
    std::size_t n = 0;
    for (std::size_t i = 0; i < count; i += 2) {
        std::uint64_t v = words[i] | std::uint64_t(words[i + 1]) << 32;
        v = v - ((v >> 1) & 0x5555555555555555u);
        v = (v & 0x3333333333333333u) + ((v >> 2) & 0x3333333333333333u);
        n += (((v + (v >> 4)) & 0x0F0F0F0F0F0F0F0Fu) * 0x0101010101010101u) >> 56;
    }
    return n;
}

// 64 bits of a bit stream from bit `at` on, the first in bit 0 (at least 57 of them are the
// stream's).
inline std::uint64_t bitsAt(const std::uint32_t* stream, std::size_t at)
{
    std::uint64_t eight;
    std::memcpy(&eight, reinterpret_cast<const unsigned char*>(stream) + (at >> 3), sizeof eight);
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    eight = __builtin_bswap64(eight);
#endif
    return eight >> (at & 7u);
}

// The bytes of a text are worked in blocks: A's bits for the block first, then as many bits of
// B and of C as the block steps them, then the key bytes, then the text.
constexpr std::size_t kBlock = 1024;

struct Streams
{
    std::array<std::uint32_t, kBlock / 4 + 1> a; // A's bits, step j of byte i in bit j of byte i
    // B's and C's bits; beyond the last step, one bit more, 64 for the look ahead of bitsAt, and
    // the steps of the bytes that fill up the last group of four.
    static constexpr std::size_t kWords = kBlock / 4 + 4;
    std::array<std::uint32_t, kWords> b, c;
    std::array<std::uint8_t, kBlock> key;
};

void keyBlock(std::uint32_t& a, std::uint32_t& b, std::uint32_t& c, std::size_t n, Streams& s, const Tables& t)
{
    const std::size_t wordsA = (n + 3) / 4;
    a = t.a.run(a, s.a.data(), wordsA, 8 * n);
    // Bits of a last, partial word beyond the block take no part.
    if (n % 4)
        s.a[wordsA - 1] &= littleEndian((1u << (8 * (n % 4))) - 1u);
    if (wordsA % 2)
        s.a[wordsA] = 0;
    const std::size_t stepsB = countOnes(s.a.data(), wordsA + wordsA % 2);
    const std::size_t stepsC = 8 * n - stepsB;
    b = t.b.run(b, s.b.data(), stepsB / 32 + 4, stepsB);
    c = t.c.run(c, s.c.data(), stepsC / 32 + 4, stepsC);

    // Four bytes step a register at most 32 times and read one bit beyond: one read of 57 bits
    // serves a group of four.
    const auto* patterns = reinterpret_cast<const std::uint8_t*>(s.a.data());
    std::size_t atB = 0;
    for (std::size_t i = 0; i < n; i += 4) {
        std::uint64_t bitsB = bitsAt(s.b.data(), atB);
        std::uint64_t bitsC = bitsAt(s.c.data(), 8 * i - atB);
        for (std::size_t k = i; k < i + 4; ++k) {
            const unsigned p = patterns[k];
            s.key[k] = std::uint8_t(t.spreadB.part[p][bitsB & t.spreadB.mask[p]]
                                    ^ t.spreadC.part[p][bitsC & t.spreadC.mask[p]]);
            bitsB >>= t.spreadB.steps[p];
            bitsC >>= t.spreadC.steps[p];
            atB += t.spreadB.steps[p];
        }
    }
}

} // namespace

ARACrypt::ARACrypt() = default;

void ARACrypt::setKey(const std::string& key)
{
    m_key = key;
    if (key.empty())
        return;
    unsigned char seed[12];
    for (std::size_t i = 0; i < 12; ++i)
        seed[i] = static_cast<unsigned char>(key[i % key.size()]);
    for (std::size_t i = 0; i < 4; ++i) {
        // Each seed byte counts as a signed byte, sign-extended to 32 bits.
        auto extended = [](unsigned char byte) {
            return static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<std::int8_t>(byte)));
        };
        m_a = (m_a << 8) | extended(seed[i]);
        m_b = (m_b << 8) | extended(seed[4 + i]);
        m_c = (m_c << 8) | extended(seed[8 + i]);
    }
    if (m_a == 0)
        m_a = kInitialA;
    if (m_b == 0)
        m_b = kInitialB;
    if (m_c == 0)
        m_c = kInitialC;
}

void ARACrypt::transformByte(unsigned char& c)
{
    transformBytes(&c, 1);
}

void ARACrypt::transformBytes(unsigned char* data, std::size_t size)
{
    const Tables& t = tables();
    Streams streams;
    for (std::size_t done = 0; done < size; done += kBlock) {
        const std::size_t n = std::min(kBlock, size - done);
        keyBlock(m_a, m_b, m_c, n, streams, t);
        // A byte equal to its key byte stays as it is.
        unsigned char* block = data + done;
        for (std::size_t i = 0; i < n; ++i) {
            const unsigned char k = streams.key[i];
            block[i] = static_cast<unsigned char>(block[i] ^ (block[i] == k ? 0 : k));
        }
    }
}

void ARACrypt::transform(const std::string& key, std::string& text)
{
    setKey(key);
    transformBytes(reinterpret_cast<unsigned char*>(text.data()), text.size());
}
