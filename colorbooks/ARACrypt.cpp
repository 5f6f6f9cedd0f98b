#include "ARACrypt.h"

#include <array>

namespace {

// Feedback masks and the masks applied after a 0 or a 1 bit, per register.
constexpr std::uint32_t kFeedbackA = 0x80000062, kMask0A = 0x7FFFFFFF, kMask1A = 0x80000000;
constexpr std::uint32_t kFeedbackB = 0x40000020, kMask0B = 0x3FFFFFFF, kMask1B = 0xC0000000;
constexpr std::uint32_t kFeedbackC = 0x10000002, kMask0C = 0x0FFFFFFF, kMask1C = 0xF0000000;

// One step of a register: with its lowest bit 1 it takes ((r ^ feedback) >> 1) | mask1, with 0
// it takes (r >> 1) & mask0. Returns the bit.
inline std::uint32_t step(std::uint32_t& r, std::uint32_t feedback, std::uint32_t mask0, std::uint32_t mask1)
{
    const std::uint32_t bit = r & 1u;
    r = bit ? ((r ^ feedback) >> 1) | mask1 : (r >> 1) & mask0;
    return bit;
}

// The eight steps of a byte, worked out in advance.
//
// A step of any register is (r >> 1) & mask0, XOR a constant when the lowest bit was 1:
// n steps give ((r >> n) & (mask0 >> (n - 1))) XOR a value that depends only on the bits the
// register gave out, and those bits depend only on its lowest eight bits. So for each register,
// each number of steps n (0 to 8) and each lowest byte, a table holds the bits given out and
// the value to XOR. A's eight bits then say which steps clock B (1) and which clock C (0); a
// second table spreads the bits B gave out over the eight steps of the key byte, each step
// holding B's last output (B's lowest bit before the first clock counts as output), and the
// same for C. The key byte is the XOR of the two.
struct Steps
{
    std::uint8_t bits; // the bits given out, the first in bit 0
    std::uint8_t ones; // how many of them are 1
    std::uint32_t xorValue;
};

struct Register
{
    std::array<std::array<Steps, 256>, 9> steps; // [n][lowest byte]
    std::array<std::uint32_t, 9> keep; // mask0 >> (n - 1), all bits for n = 0
};

Register makeRegister(std::uint32_t feedback, std::uint32_t mask0, std::uint32_t mask1)
{
    Register reg;
    for (int n = 0; n <= 8; ++n) {
        reg.keep[size_t(n)] = n == 0 ? 0xFFFFFFFFu : mask0 >> (n - 1);
        for (std::uint32_t low = 0; low < 256; ++low) {
            std::uint32_t r = low;
            std::uint8_t bits = 0, ones = 0;
            for (int j = 0; j < n; ++j) {
                const std::uint32_t bit = step(r, feedback, mask0, mask1);
                bits = std::uint8_t(bits | (bit << j));
                ones = std::uint8_t(ones + bit);
            }
            reg.steps[size_t(n)][low] = {bits, ones, r ^ ((low >> n) & reg.keep[size_t(n)])};
        }
    }
    return reg;
}

struct Tables
{
    Register a, b, c;
    // For A's pattern p (step j in bit j) and the bits g that B gave out: the key byte's B part
    // (step j in bit 7 - j), with B's lowest bit before the first clock taken as 0; at
    // offsetB[p] + g. `beforeB[p]`: the steps before B's first clock (to flip when that bit is 1).
    std::array<std::uint16_t, 256> offsetB, offsetC;
    std::array<std::uint8_t, 256> beforeB, beforeC;
    std::array<std::uint8_t, 6561> spreadB, spreadC; // 3^8 = sum over p of 2^popcount(p)

    Tables()
        : a(makeRegister(kFeedbackA, kMask0A, kMask1A))
        , b(makeRegister(kFeedbackB, kMask0B, kMask1B))
        , c(makeRegister(kFeedbackC, kMask0C, kMask1C))
    {
        int nextB = 0, nextC = 0;
        for (int p = 0; p < 256; ++p) {
            int clocksB = 0;
            for (int j = 0; j < 8; ++j)
                clocksB += (p >> j) & 1;
            const int clocksC = 8 - clocksB;
            offsetB[size_t(p)] = std::uint16_t(nextB);
            offsetC[size_t(p)] = std::uint16_t(nextC);
            beforeB[size_t(p)] = spread(p, 1, 0, true);
            beforeC[size_t(p)] = spread(p, 0, 0, true);
            for (int g = 0; g < (1 << clocksB); ++g)
                spreadB[size_t(nextB + g)] = spread(p, 1, g, false);
            for (int g = 0; g < (1 << clocksC); ++g)
                spreadC[size_t(nextC + g)] = spread(p, 0, g, false);
            nextB += 1 << clocksB;
            nextC += 1 << clocksC;
        }
    }

    // The key byte part of the register that A's bit `which` clocks. With `before`, the steps
    // that come before its first clock; otherwise its last output at each step.
    static std::uint8_t spread(int pattern, int which, int outputs, bool before)
    {
        std::uint8_t result = 0;
        int out = 0;
        int used = 0;
        for (int j = 0; j < 8; ++j) {
            if (((pattern >> j) & 1) == which)
                out = (outputs >> used++) & 1;
            const int bit = before ? (used == 0 ? 1 : 0) : out;
            result = std::uint8_t(result | (bit << (7 - j)));
        }
        return result;
    }
};

const Tables& tables()
{
    static const Tables t;
    return t;
}

// The next key byte; moves the registers on by eight steps.
inline unsigned keyByte(std::uint32_t& a, std::uint32_t& b, std::uint32_t& c, const Tables& t)
{
    const Steps& sa = t.a.steps[8][a & 0xFFu];
    const unsigned pattern = sa.bits;
    const unsigned clocksB = sa.ones;
    const unsigned clocksC = 8 - clocksB;
    const std::uint32_t firstB = b & 1u;
    const std::uint32_t firstC = c & 1u;

    a = (a >> 8) ^ sa.xorValue;
    const Steps& sb = t.b.steps[clocksB][b & 0xFFu];
    b = ((b >> clocksB) & t.b.keep[clocksB]) ^ sb.xorValue;
    const Steps& sc = t.c.steps[clocksC][c & 0xFFu];
    c = ((c >> clocksC) & t.c.keep[clocksC]) ^ sc.xorValue;

    const unsigned partB = t.spreadB[t.offsetB[pattern] + sb.bits] ^ (firstB ? t.beforeB[pattern] : 0u);
    const unsigned partC = t.spreadC[t.offsetC[pattern] + sc.bits] ^ (firstC ? t.beforeC[pattern] : 0u);
    return partB ^ partC;
}

// A byte equal to its key byte stays as it is.
inline unsigned char transformed(unsigned char byte, unsigned k)
{
    return static_cast<unsigned char>(byte ^ (byte != k ? k : 0u));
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
    c = transformed(c, keyByte(m_a, m_b, m_c, tables()));
}

void ARACrypt::transformBytes(unsigned char* data, std::size_t size)
{
    // The registers stay in local variables: the bytes written could otherwise alias them.
    const Tables& t = tables();
    std::uint32_t a = m_a, b = m_b, c = m_c;
    for (std::size_t i = 0; i < size; ++i)
        data[i] = transformed(data[i], keyByte(a, b, c, t));
    m_a = a;
    m_b = b;
    m_c = c;
}

void ARACrypt::transform(const std::string& key, std::string& text)
{
    setKey(key);
    transformBytes(reinterpret_cast<unsigned char*>(text.data()), text.size());
}
