#include "ARACrypt.h"

namespace {

// Feedback masks and the masks applied after a 0 or a 1 bit, per register.
constexpr std::uint32_t kFeedbackA = 0x80000062, kMask0A = 0x7FFFFFFF, kMask1A = 0x80000000;
constexpr std::uint32_t kFeedbackB = 0x40000020, kMask0B = 0x3FFFFFFF, kMask1B = 0xC0000000;
constexpr std::uint32_t kFeedbackC = 0x10000002, kMask0C = 0x0FFFFFFF, kMask1C = 0xF0000000;

// One step of a register, without branches: with its lowest bit 1 the register takes
// ((r ^ feedback) >> 1) | mask1, with 0 it takes (r >> 1) & mask0. `all` is 0 or ~0 by that bit.
inline std::uint32_t step(std::uint32_t r, std::uint32_t all, std::uint32_t feedback, std::uint32_t mask0,
                          std::uint32_t mask1)
{
    const std::uint32_t shifted = (r ^ (feedback & all)) >> 1;
    return (shifted & (mask0 | all)) | (mask1 & all);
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

inline unsigned char ARACrypt::nextKeyByte()
{
    std::uint32_t a = m_a, b = m_b, c = m_c;
    std::uint32_t outB = b & 1u;
    std::uint32_t outC = c & 1u;
    std::uint32_t k = 0;
    for (int i = 0; i < 8; ++i) {
        const std::uint32_t bitA = a & 1u;
        const std::uint32_t allA = 0u - bitA;
        a = step(a, allA, kFeedbackA, kMask0A, kMask1A);
        // A 1 clocks B, a 0 clocks C; the other register and its output stay.
        const std::uint32_t bitB = b & 1u;
        const std::uint32_t nextB = step(b, 0u - bitB, kFeedbackB, kMask0B, kMask1B);
        const std::uint32_t bitC = c & 1u;
        const std::uint32_t nextC = step(c, 0u - bitC, kFeedbackC, kMask0C, kMask1C);
        b = (nextB & allA) | (b & ~allA);
        outB = (bitB & allA) | (outB & ~allA);
        c = (nextC & ~allA) | (c & allA);
        outC = (bitC & ~allA) | (outC & allA);
        k = ((k << 1) & 0xFEu) | (outB ^ outC);
    }
    m_a = a;
    m_b = b;
    m_c = c;
    return static_cast<unsigned char>(k);
}

void ARACrypt::transformByte(unsigned char& c)
{
    const unsigned char k = nextKeyByte();
    // A byte equal to the key byte stays as it is.
    c = static_cast<unsigned char>(c ^ (c != k ? k : 0u));
}

void ARACrypt::transformBytes(unsigned char* data, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i)
        transformByte(data[i]);
}

void ARACrypt::transform(const std::string& key, std::string& text)
{
    setKey(key);
    transformBytes(reinterpret_cast<unsigned char*>(text.data()), text.size());
}
