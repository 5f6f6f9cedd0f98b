#pragma once
// The book cipher: a byte-wise stream cipher of three 32-bit shift registers. The same
// operation scrambles and unscrambles; the registers run on from byte to byte, so a text is
// always transformed from its first byte. A text that holds a zero byte does not survive the
// round trip (such a byte is never part of a book's JSON text).

#include <cstddef>
#include <cstdint>
#include <string>

class ARACrypt
{
public:
    ARACrypt();

    // Keeps `key` and seeds the registers from its first 12 bytes (a shorter key is repeated
    // from its first byte on). A register left at 0 takes its initial value. The key must not
    // be empty.
    void setKey(const std::string& key);
    const std::string& key() const { return m_key; }

    // Scrambles or unscrambles one byte in place and moves the registers on by eight steps.
    void transformByte(unsigned char& c);
    // transformByte over `size` bytes in order. Each call first sets up the registers' streams
    // (about a microsecond): give it whole texts, not a byte at a time.
    void transformBytes(unsigned char* data, std::size_t size);

    // setKey(key), then every byte of `text` in order, in place.
    void transform(const std::string& key, std::string& text);

    // How the key bytes are worked out: from tables on any processor, or by depositing bits
    // (x86-64 processors with BMI2 and carry-less multiplication, where depositing is quick),
    // which is chosen where the processor has it. Both give the same bytes; the choice is for
    // tests and benchmarks, and holds for the whole program. Asking for bit deposit on a
    // processor without it changes nothing and returns false.
    enum class Method { Tables, BitDeposit };
    static Method method();
    static bool setMethod(Method method);

    // The registers (for tests).
    std::uint32_t registerA() const { return m_a; }
    std::uint32_t registerB() const { return m_b; }
    std::uint32_t registerC() const { return m_c; }

    static constexpr std::uint32_t kInitialA = 0x13579BDF;
    static constexpr std::uint32_t kInitialB = 0x2468ACE0;
    static constexpr std::uint32_t kInitialC = 0xFDB97531;

private:
    std::string m_key;
    std::uint32_t m_a = kInitialA;
    std::uint32_t m_b = kInitialB;
    std::uint32_t m_c = kInitialC;
};
