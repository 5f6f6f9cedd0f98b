// The book cipher against vectors worked out from its description: the seeding of the three
// registers (a short key repeated to 12 bytes, seed bytes of 0x80 and above sign-extended, a
// register left at zero falling back), the key bytes of the first steps, the rule that keeps a
// byte equal to its key byte, and the round trip.

#include "ARACrypt.h"
#include "ColorBookKey.h"
#include "ColorBookReader.h"

#include <QRandomGenerator>
#include <QtTest>

#include <algorithm>
#include <string>

Q_DECLARE_METATYPE(std::string)
Q_DECLARE_METATYPE(ARACrypt::Method)

namespace {

std::string bytes(const QByteArray& hex)
{
    return QByteArray::fromHex(hex).toStdString();
}

// The description read literally, one register step at a time.
struct Literal
{
    quint32 a = 0x13579BDF, b = 0x2468ACE0, c = 0xFDB97531;

    explicit Literal(const std::string& key)
    {
        std::string seed = key;
        while (seed.size() < 12)
            seed += seed[seed.size() - key.size()];
        for (int i = 0; i < 4; ++i) {
            a = (a << 8) | quint32(qint32(qint8(seed[size_t(i)])));
            b = (b << 8) | quint32(qint32(qint8(seed[size_t(4 + i)])));
            c = (c << 8) | quint32(qint32(qint8(seed[size_t(8 + i)])));
        }
        if (a == 0)
            a = 0x13579BDF;
        if (b == 0)
            b = 0x2468ACE0;
        if (c == 0)
            c = 0xFDB97531;
    }

    unsigned char transform(unsigned char byte)
    {
        quint32 outB = b & 1, outC = c & 1, k = 0;
        for (int i = 0; i < 8; ++i) {
            if (a & 1) {
                a = ((a ^ 0x80000062) >> 1) | 0x80000000;
                if (b & 1) {
                    b = ((b ^ 0x40000020) >> 1) | 0xC0000000;
                    outB = 1;
                } else {
                    b = (b >> 1) & 0x3FFFFFFF;
                    outB = 0;
                }
            } else {
                a = (a >> 1) & 0x7FFFFFFF;
                if (c & 1) {
                    c = ((c ^ 0x10000002) >> 1) | 0xF0000000;
                    outC = 1;
                } else {
                    c = (c >> 1) & 0x0FFFFFFF;
                    outC = 0;
                }
            }
            k = ((k << 1) & 0xFE) | (outB ^ outC);
        }
        return byte == k ? byte : static_cast<unsigned char>(byte ^ k);
    }
};

} // namespace

class TestARACrypt : public QObject
{
    Q_OBJECT
private slots:
    void seedsTheRegisters_data()
    {
        QTest::addColumn<std::string>("key");
        QTest::addColumn<quint32>("a");
        QTest::addColumn<quint32>("b");
        QTest::addColumn<quint32>("c");
        // "abc" repeated: abca bcab cabc.
        QTest::newRow("short key repeated") << std::string("abc") << 0x61626361u << 0x62636162u << 0x63616263u;
        // Bytes 0xE9, 0x80, 0xFF, 0x81 count as negative: each sets all higher bits, so only the
        // bytes after the last of them keep their place.
        QTest::newRow("seed bytes from 0x80 sign-extended")
            << bytes("5071e980" "78797aff" "4b816d6e") << 0xFFFFFF80u << 0xFFFFFFFFu << 0xFF816D6Eu;
        QTest::newRow("zero register falls back")
            << bytes("00000000" "41424344" "45464748") << ARACrypt::kInitialA << 0x41424344u << 0x45464748u;
        QTest::newRow("bytes after the 12th take no part")
            << std::string("ABCDEFGHIJKLmnop") << 0x41424344u << 0x45464748u << 0x494A4B4Cu;
    }
    void seedsTheRegisters()
    {
        QFETCH(std::string, key);
        ARACrypt cipher;
        cipher.setKey(key);
        QCOMPARE(cipher.key(), key);
        QTEST(cipher.registerA(), "a");
        QTEST(cipher.registerB(), "b");
        QTEST(cipher.registerC(), "c");
    }

    void scramblesAsDescribed_data()
    {
        QTest::addColumn<std::string>("key");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("scrambled");
        QTest::addColumn<quint32>("a");
        QTest::addColumn<quint32>("b");
        QTest::addColumn<quint32>("c");
        // Key bytes of "abc": b9 0a 1e 70 46 20 c2 fa 02 fe 18 bb f0 ed.
        QTest::newRow("short key") << std::string("abc") << QByteArray("[{\"code\":\"A\"}]")
                                   << QByteArray::fromHex("e2713c132944a7d838dc59998db0") << 0x6BA47CC3u
                                   << 0x31D9811Au << 0xFB0B1318u;
        QTest::newRow("sign-extended seed") << bytes("5071e98078797aff4b816d6e") << QByteArray("[{\"code\":\"A\"}]")
                                            << QByteArray::fromHex("ff473ba368a5a9dfd64132027c5c") << 0x083A0F7Eu
                                            << 0x06018061u << 0xF816D6FEu;
        QTest::newRow("fallback register") << bytes("000000004142434445464748") << QByteArray("[{\"code\":\"A\"}]")
                                           << QByteArray::fromHex("57f8366bbb5aad2523038e10bdbd") << 0xA97D6527u
                                           << 0xC879507Eu << 0xF215191Cu;
        // The first key byte of "abc" is 0xb9: a byte equal to it stays; the next is 0x0a.
        QTest::newRow("byte equal to its key byte stays") << std::string("abc") << QByteArray::fromHex("b90a")
                                                         << QByteArray::fromHex("b90a") << 0u << 0u << 0u;
        QTest::newRow("empty text") << std::string("abc") << QByteArray() << QByteArray() << 0u << 0u << 0u;
    }
    void scramblesAsDescribed()
    {
        QFETCH(std::string, key);
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, scrambled);
        QFETCH(quint32, a);
        ARACrypt cipher;
        std::string data = text.toStdString();
        cipher.transform(key, data);
        QCOMPARE(QByteArray::fromStdString(data).toHex(), scrambled.toHex());
        if (a != 0) {
            QFETCH(quint32, b);
            QFETCH(quint32, c);
            QCOMPARE(cipher.registerA(), a);
            QCOMPARE(cipher.registerB(), b);
            QCOMPARE(cipher.registerC(), c);
        }
    }

    // The cipher gives what the literal reading of its description gives, for keys of every
    // length, bytes of every value and texts of any length, whole or in pieces of any size.
    void agreesWithTheLiteralReading_data()
    {
        QTest::addColumn<ARACrypt::Method>("method");
        QTest::newRow("tables") << ARACrypt::Method::Tables;
        const ARACrypt::Method before = ARACrypt::method();
        if (ARACrypt::setMethod(ARACrypt::Method::BitDeposit)) {
            QTest::newRow("bit deposit") << ARACrypt::Method::BitDeposit;
            ARACrypt::setMethod(before);
        } else {
            qInfo("This processor does not deposit bits; only the tables are tried.");
        }
    }
    void agreesWithTheLiteralReading()
    {
        QFETCH(ARACrypt::Method, method);
        const ARACrypt::Method before = ARACrypt::method();
        QVERIFY(ARACrypt::setMethod(method));
        auto restore = qScopeGuard([before] { ARACrypt::setMethod(before); });
        QRandomGenerator random(1353);
        for (int round = 0; round < 40; ++round) {
            std::string key(size_t(1 + random.bounded(20)), '\0');
            for (char& ch : key)
                ch = static_cast<char>(random.bounded(256));
            // Some texts long enough for the registers' bits to be read far from where they began.
            std::string text(size_t(random.bounded(1, round % 8 == 0 ? 60000 : 5000)), '\0');
            for (char& ch : text)
                ch = static_cast<char>(random.bounded(256));
            Literal literal(key);
            std::string expected = text;
            for (char& ch : expected)
                ch = static_cast<char>(literal.transform(static_cast<unsigned char>(ch)));

            std::string whole = text;
            ARACrypt cipher;
            cipher.transform(key, whole);
            QCOMPARE(QByteArray::fromStdString(whole).toHex(), QByteArray::fromStdString(expected).toHex());
            QCOMPARE(cipher.registerA(), literal.a);
            QCOMPARE(cipher.registerB(), literal.b);
            QCOMPARE(cipher.registerC(), literal.c);

            ARACrypt pieces;
            pieces.setKey(key);
            auto* data = reinterpret_cast<unsigned char*>(text.data());
            for (std::size_t done = 0; done < text.size();) {
                const std::size_t piece = std::min(text.size() - done, std::size_t(random.bounded(1, 1500)));
                pieces.transformBytes(data + done, piece);
                done += piece;
            }
            QCOMPARE(QByteArray::fromStdString(text).toHex(), QByteArray::fromStdString(expected).toHex());
            QCOMPARE(pieces.registerA(), literal.a);
        }
    }

    // The registers run on from byte to byte: one byte at a time gives the whole text's result.
    void bytesInTurnEqualTheWholeText()
    {
        std::string whole = "[{\"code\":\"PIGMENTA 185 C\"}]";
        std::string single = whole;
        ARACrypt all;
        all.transform(kColorBookKey, whole);
        ARACrypt one;
        one.setKey(kColorBookKey);
        for (char& ch : single) {
            unsigned char c = static_cast<unsigned char>(ch);
            one.transformByte(c);
            ch = static_cast<char>(c);
        }
        QCOMPARE(single, whole);
    }

    // Scrambling twice with the same key gives the text back when it holds no zero byte; the
    // zero byte is the one that does not come back.
    void roundTrip_data()
    {
        QTest::addColumn<std::string>("key");
        QTest::addColumn<int>("length");
        QTest::newRow("book key") << std::string(kColorBookKey) << 100000;
        QTest::newRow("one-byte key") << std::string("\xC3") << 4096;
        QTest::newRow("long key") << std::string(40, 'x') << 333;
    }
    void roundTrip()
    {
        QFETCH(std::string, key);
        QFETCH(int, length);
        QRandomGenerator random(20261213);
        std::string text(size_t(length), '\0');
        for (char& c : text)
            c = static_cast<char>(1 + random.bounded(255));
        const std::string scrambled = scrambleColorBook(text, key);
        QVERIFY(scrambled != text);
        QCOMPARE(unscrambleColorBook(scrambled, key), text);
        std::string other = key;
        other[0] = static_cast<char>(other[0] ^ 1);
        QVERIFY(unscrambleColorBook(scrambled, other) != text);
        // Only the first 12 characters take effect.
        if (key.size() >= 12)
            QCOMPARE(unscrambleColorBook(scrambled, key.substr(0, 12) + "other tail"), text);
    }

    void zeroByteDoesNotSurvive()
    {
        const std::string text("a\0b", 3);
        QVERIFY(unscrambleColorBook(scrambleColorBook(text, "abc"), "abc") != text);
    }

    void bookKeyIsNineteenPrintableCharacters()
    {
        const std::string key = kColorBookKey;
        QCOMPARE(key.size(), size_t(19));
        for (char c : key)
            QVERIFY(c >= 0x20 && c < 0x7F);
    }
};

QTEST_APPLESS_MAIN(TestARACrypt)
#include "tst_aracrypt.moc"
