#include "ARACrypt.h"

#include <algorithm>
#include <array>
#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#include <emmintrin.h>
#include <immintrin.h>
#endif

namespace {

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
    std::array<std::array<std::uint64_t, 256>, 4> byByte;

    explicit Jump(const Feedback& f)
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
};

// Any number of steps at once: the maps of 2^i steps as their images of the 32 single bits.
struct Powers
{
    static constexpr std::size_t kCount = 48; // 2^48 steps: texts up to 32 TB
    std::array<std::array<std::uint32_t, 32>, kCount> ofBit;

    explicit Powers(const Feedback& f)
    {
        for (std::size_t j = 0; j < 32; ++j) {
            std::uint32_t r = 1u << j;
            step(r, f);
            ofBit[0][j] = r;
        }
        for (std::size_t i = 1; i < kCount; ++i)
            for (std::size_t j = 0; j < 32; ++j)
                ofBit[i][j] = apply(i - 1, ofBit[i - 1][j]);
    }

    std::uint32_t apply(std::size_t power, std::uint32_t r) const
    {
        std::uint32_t result = 0;
        for (std::size_t j = 0; j < 32; ++j)
            result ^= ofBit[power][j] & (0u - ((r >> j) & 1u));
        return result;
    }

    std::uint32_t advance(std::uint32_t r, std::uint64_t steps) const
    {
        for (std::size_t i = 0; steps != 0; ++i, steps >>= 1)
            if (steps & 1u)
                r = apply(i, r);
        return r;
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
    Jump jumpA{kA}, jumpB{kB}, jumpC{kC};
    Powers powersA{kA}, powersB{kB}, powersC{kC};
    Spread spreadB{1}, spreadC{0};
};

const Tables& tables()
{
    static const Tables t;
    return t;
}

// Bit streams are kept as 64-bit words in little-endian byte order, so that bit j of a stream
// is bit j % 8 of its byte j / 8.
inline std::uint64_t littleEndian(std::uint64_t v)
{
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    return __builtin_bswap64(v);
#else
    return v;
#endif
}

// The bits a register gives out obey a recurrence: bit t is the XOR of the bits `lags` places
// before it (the register's characteristic polynomial; A: 1, 5, 6, 31, 32; B: 5, 30, 31;
// C: 1, 28, 29), from bit 32 on. Over GF(2) squaring a polynomial squares each of its terms, so
// the recurrence holds as well with every lag 64 times as long: a 64-bit word of the stream is
// the XOR of whole earlier words, from word 32 on.
template <std::size_t... Lags>
struct Recurrence
{
    static std::uint64_t next(const std::uint64_t* words, std::size_t m) { return (words[m - Lags] ^ ...); }
};
using RecurrenceA = Recurrence<1, 5, 6, 31, 32>;
using RecurrenceB = Recurrence<5, 30, 31>;
using RecurrenceC = Recurrence<1, 28, 29>;

// A register's stream from where the text began, held from a little before the bits in use.
template <typename Rule>
class Stream
{
public:
    static constexpr std::size_t kHistory = 32;
    static constexpr std::size_t kCapacity = 512;

    // The first words from the register by table. Words are kept in little-endian byte order
    // (the recurrence's XOR does not mind the order).
    Stream(std::uint32_t r, const Jump& jump)
    {
        for (std::size_t m = 0; m < kHistory; ++m) {
            const std::uint64_t low = jump.next32(r);
            m_words[m] = littleEndian(low | std::uint64_t(jump.next32(r)) << 32);
        }
        m_count = kHistory;
    }

    // Makes the bits up to `end` (a stream position) readable, and those before `from` no
    // longer needed; `end` - `from` is at most 256 * 64.
    void hold(std::size_t from, std::size_t end)
    {
        const std::size_t words = (end + 63) / 64 - m_first;
        if (words > kCapacity) {
            const std::size_t drop = std::min(from / 64 - m_first, m_count - kHistory);
            std::memmove(m_words.data(), m_words.data() + drop, (m_count - drop) * sizeof(std::uint64_t));
            m_first += drop;
            m_count -= drop;
        }
        const std::size_t last = (end + 63) / 64 - m_first;
        for (std::size_t m = m_count; m < last; ++m)
            m_words[m] = Rule::next(m_words.data(), m);
        m_count = std::max(m_count, last);
    }

    // The stream's bytes from the byte that holds bit `at` on.
    const unsigned char* bytesFrom(std::size_t at) const
    {
        return reinterpret_cast<const unsigned char*>(m_words.data()) + (at / 8 - m_first * 8);
    }

private:
    std::array<std::uint64_t, kCapacity> m_words;
    std::size_t m_first = 0; // stream word of m_words[0]
    std::size_t m_count = 0;
};

// 64 bits of a stream from bit `shift` (< 8) of `bytes` on, the first in bit 0 (at least 57 of
// them are the stream's).
inline std::uint64_t bitsAt(const unsigned char* bytes, unsigned shift)
{
    std::uint64_t eight;
    std::memcpy(&eight, bytes, sizeof eight);
    return littleEndian(eight) >> shift;
}

// Key bytes by table, four at a time from one read of each stream. `b` and `c` point to the
// byte holding the first bit to read, `atB` and `atC` (< 8) are its place in that byte.
void keyBytesByTable(const std::uint8_t* patterns, const unsigned char* b, unsigned atB, const unsigned char* c,
                     unsigned atC, std::size_t n, std::uint8_t* key)
{
    const Tables& t = tables();
    // Four bytes step a register at most 32 times and read one bit beyond: one read of 57 bits
    // serves a group of four.
    std::size_t readB = atB, readC = atC;
    for (std::size_t i = 0; i < n; i += 4) {
        std::uint64_t bitsB = bitsAt(b + readB / 8, readB % 8);
        std::uint64_t bitsC = bitsAt(c + readC / 8, readC % 8);
        for (std::size_t k = i; k < i + 4; ++k) {
            const unsigned p = patterns[k];
            key[k] = std::uint8_t(t.spreadB.part[p][bitsB & t.spreadB.mask[p]]
                                  ^ t.spreadC.part[p][bitsC & t.spreadC.mask[p]]);
            bitsB >>= t.spreadB.steps[p];
            bitsC >>= t.spreadC.steps[p];
            readB += t.spreadB.steps[p];
            readC += t.spreadC.steps[p];
        }
    }
}

#if defined(__x86_64__) && defined(__GNUC__)
#define ARACRYPT_BIT_DEPOSIT 1

// Key bytes by bit deposit, eight at a time. Over the 64 steps of eight bytes, step t uses bit
// `at + count(t)` of a register's stream, where count(t) is how often the index moved on up to
// t: at each of the register's steps but the first of a byte (before that the byte reads the
// next bit, which the first step then gives out), and at the start of a byte after a byte in
// which the register stepped (the bit it gave out last is behind it). So the 64 bits are the
// stream's first bit, changed wherever the stream's next bit differs: the changes between
// neighbouring stream bits deposited at the places where the index moves, then summed up by XOR
// from the first place on. The key bits are B's XOR C's; as the sum is linear, one sum serves
// both.
struct Deposited
{
    std::uint64_t changes;
    std::uint64_t first; // the stream's first bit in every place
};

__attribute__((target("bmi2"))) inline Deposited deposit(const unsigned char* stream, std::size_t at,
                                                         std::uint64_t steps)
{
    // Per byte, the places from its register's first step on.
    std::uint64_t from = steps;
    from |= (from << 1) & 0xFEFEFEFEFEFEFEFEu;
    from |= (from << 2) & 0xFCFCFCFCFCFCFCFCu;
    from |= (from << 4) & 0xF0F0F0F0F0F0F0F0u;
    const std::uint64_t moves = (from << 1) & (steps | 0x0101010101010101u);

    // 64 bits of the stream from bit `at` on (nine bytes hold them).
    const unsigned char* bytes = stream + at / 8;
    std::uint64_t low;
    std::memcpy(&low, bytes, sizeof low);
    const unsigned shift = at % 8;
    const std::uint64_t bits = (low >> shift) | ((std::uint64_t(bytes[8]) << 1) << (63 - shift));
    return {_pdep_u64(bits ^ (bits >> 1), moves), 0 - (bits & 1u)};
}

__attribute__((target("bmi2,pclmul,popcnt"))) void keyBytesByDeposit(const std::uint8_t* patterns,
                                                                     const unsigned char* b, std::size_t atB,
                                                                     const unsigned char* c, std::size_t atC,
                                                                     std::size_t n, std::uint8_t* key)
{
    const __m128i ones = _mm_set1_epi64x(-1);
    for (std::size_t i = 0; i < n; i += 8) {
        std::uint64_t a;
        std::memcpy(&a, patterns + i, sizeof a);
        const Deposited fromB = deposit(b, atB, a);
        const Deposited fromC = deposit(c, atC, ~a);
        const __m128i summed =
            _mm_clmulepi64_si128(_mm_cvtsi64_si128(static_cast<long long>(fromB.changes ^ fromC.changes)), ones, 0);
        std::uint64_t k = std::uint64_t(_mm_cvtsi128_si64(summed)) ^ fromB.first ^ fromC.first;
        const std::size_t stepsB = std::size_t(_mm_popcnt_u64(a));
        atB += stepsB;
        atC += 64 - stepsB;
        // Step j of a byte gives its bit 7 - j.
        k = ((k >> 1) & 0x5555555555555555u) | ((k & 0x5555555555555555u) << 1);
        k = ((k >> 2) & 0x3333333333333333u) | ((k & 0x3333333333333333u) << 2);
        k = ((k >> 4) & 0x0F0F0F0F0F0F0F0Fu) | ((k & 0x0F0F0F0F0F0F0F0Fu) << 4);
        std::memcpy(key + i, &k, sizeof k);
    }
}

bool processorDeposits()
{
    __builtin_cpu_init();
    // The first two Zen generations deposit bits in microcode, far slower than the tables.
    return __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("popcnt")
           && !__builtin_cpu_is("znver1") && !__builtin_cpu_is("znver2");
}
#else
bool processorDeposits()
{
    return false;
}
#endif

ARACrypt::Method& chosenMethod()
{
    static ARACrypt::Method method = processorDeposits() ? ARACrypt::Method::BitDeposit : ARACrypt::Method::Tables;
    return method;
}

// The bits set in `bytes` (a multiple of 8 of them).
std::size_t countOnes(const unsigned char* bytes, std::size_t count)
{
    std::size_t n = 0;
    for (std::size_t i = 0; i < count; i += 8) {
        std::uint64_t v;
        std::memcpy(&v, bytes + i, sizeof v);
        v = v - ((v >> 1) & 0x5555555555555555u);
        v = (v & 0x3333333333333333u) + ((v >> 2) & 0x3333333333333333u);
        n += (((v + (v >> 4)) & 0x0F0F0F0F0F0F0F0Fu) * 0x0101010101010101u) >> 56;
    }
    return n;
}

// A byte equal to its key byte stays as it is.
void applyKey(unsigned char* data, const std::uint8_t* key, std::size_t n)
{
    std::size_t i = 0;
#if defined(__SSE2__)
    for (; i + 16 <= n; i += 16) {
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        const __m128i k = _mm_loadu_si128(reinterpret_cast<const __m128i*>(key + i));
        const __m128i used = _mm_andnot_si128(_mm_cmpeq_epi8(d, k), k);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(data + i), _mm_xor_si128(d, used));
    }
#endif
    for (; i < n; ++i)
        data[i] = static_cast<unsigned char>(data[i] ^ (data[i] == key[i] ? 0 : key[i]));
}

// The bytes of a text are worked in blocks: the key bytes of a block, then the text.
constexpr std::size_t kBlock = 1024;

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

ARACrypt::Method ARACrypt::method()
{
    return chosenMethod();
}

bool ARACrypt::setMethod(Method method)
{
    if (method == Method::BitDeposit && !processorDeposits())
        return false;
    chosenMethod() = method;
    return true;
}

void ARACrypt::transformByte(unsigned char& c)
{
    transformBytes(&c, 1);
}

void ARACrypt::transformBytes(unsigned char* data, std::size_t size)
{
    if (size == 0)
        return;
    const Tables& t = tables();
    Stream<RecurrenceA> a(m_a, t.jumpA);
    Stream<RecurrenceB> b(m_b, t.jumpB);
    Stream<RecurrenceC> c(m_c, t.jumpC);
    std::array<std::uint8_t, kBlock> key;
    std::array<std::uint8_t, kBlock> patterns;
    const bool deposits = chosenMethod() == Method::BitDeposit;
    std::size_t atB = 0, atC = 0;
    for (std::size_t done = 0; done < size; done += kBlock) {
        const std::size_t n = std::min(kBlock, size - done);
        // A's bits for the block, step j of byte i in bit j of byte i; bits beyond the block's
        // end take no part.
        const std::size_t rounded = (n + 7) / 8 * 8;
        a.hold(8 * done, 8 * (done + rounded));
        std::memcpy(patterns.data(), a.bytesFrom(8 * done), n);
        std::memset(patterns.data() + n, 0, rounded - n);
        const std::size_t stepsB = countOnes(patterns.data(), rounded);
        // Eight bytes step a register at most 64 times and read up to 72 bits beyond where they
        // began; the bytes that fill up the last group step C.
        b.hold(atB, atB + stepsB + 128);
        c.hold(atC, atC + 8 * rounded - stepsB + 128);
#ifdef ARACRYPT_BIT_DEPOSIT
        if (deposits)
            keyBytesByDeposit(patterns.data(), b.bytesFrom(atB), atB % 8, c.bytesFrom(atC), atC % 8, n, key.data());
        else
#endif
            keyBytesByTable(patterns.data(), b.bytesFrom(atB), unsigned(atB % 8), c.bytesFrom(atC),
                            unsigned(atC % 8), n, key.data());
        applyKey(data + done, key.data(), n);
        atB += stepsB;
        atC += 8 * n - stepsB;
    }
    m_a = t.powersA.advance(m_a, 8 * std::uint64_t(size));
    m_b = t.powersB.advance(m_b, atB);
    m_c = t.powersC.advance(m_c, atC);
}

void ARACrypt::transform(const std::string& key, std::string& text)
{
    setKey(key);
    transformBytes(reinterpret_cast<unsigned char*>(text.data()), text.size());
}
