// Application paths and the profile folders, against temporary XDG folders.

#include "ApplicationPaths.h"
#include "Exception.h"
#include "ProfilesDirectory.h"

#include <QtTest>

namespace {

// Returns true only when the file opens and every byte is written; it makes both fixture files and
// plain files that block a folder path.
bool writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// An unreadable or missing file reads as an empty array.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Every case gets a new XDG_DATA_HOME under m_home, so folders made in one case never satisfy
// another.
class TestApplicationPaths : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        QVERIFY(m_home.isValid());
        // m_round++ gives a folder name no earlier case used, so commonAppDataFolder must create
        // it.
        m_dataHome = m_home.path() + QStringLiteral("/data-%1").arg(m_round++); // not there yet
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_dataHome));
    }

    // The display profile is process-wide: every case starts without one.
    void cleanup() { setDefaultDisplayProfile(QString()); }

    void commonFoldersFollowDataHome()
    {
        // The folder is returned with a trailing '/', and every folder built on it keeps one.
        const QString common = m_dataHome + QLatin1Char('/');
        QCOMPARE(commonAppDataFolder(), common);
        QVERIFY(QFileInfo(m_dataHome).isDir()); // created when missing
        QCOMPARE(sharedProfilesFolder(), common + QStringLiteral("Profiles/"));
        QCOMPARE(colorBookFolder(), common + QStringLiteral("Kelvra/PigmentaBooks/"));
        QCOMPARE(colorDirectory(), common + QStringLiteral("icc/"));
        QVERIFY(QFileInfo(m_dataHome + QStringLiteral("/icc")).isDir());
    }

    void unavailableDataHome()
    {
        const QString blocker = m_home.path() + QStringLiteral("/a-file");
        QVERIFY(writeFile(blocker, "not a folder"));
        // A regular file as parent makes the data home impossible to create.
        qputenv("XDG_DATA_HOME", QFile::encodeName(blocker + QStringLiteral("/data")));

        // The common folder then falls back to "/", and the colour book folder is its fixed suffix
        // after "/". colorDirectory instead throws Exception with the text checked below.
        QCOMPARE(commonAppDataFolder(), QStringLiteral("/"));
        QCOMPARE(colorBookFolder(), QStringLiteral("/Kelvra/PigmentaBooks/"));
        try {
            colorDirectory();
            QFAIL("colorDirectory() did not throw");
        } catch (const Exception& e) {
            QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("Unable to get color directory."));
        }
    }

    void installedProfilesUnderApplicationFolder_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("fileName");
        // The shared instance supplies every path when the rows are built.
        ProfilesDirectory* d = ProfilesDirectory::instance();
        QTest::newRow("Lab") << d->labProfile() << "Lab-Profile.icm";
        QTest::newRow("sRGB") << d->srgbProfile() << "sRGB-Profile.icc";
        QTest::newRow("CMYK") << d->cmykProfile() << "CMYK-Profile.icc";
        QTest::newRow("XYZ") << d->xyzProfile() << "XYZ-Profile.icc";
        QTest::newRow("Lab preview") << d->labPreviewProfile() << "labpreview.icc";
        QTest::newRow("CMYK preview") << d->cmykPreviewProfile() << "cmykPreview.icc";
        QTest::newRow("linear") << d->linearProfile() << "Kelvra_LinearProfile.icc";
    }

    void installedProfilesUnderApplicationFolder()
    {
        QFETCH(QString, path);
        QFETCH(QString, fileName);
        // absolutePath gives the normalised form that the profile paths are compared in.
        const QString appDir = QDir(QCoreApplication::applicationDirPath()).absolutePath();
        QCOMPARE(path, appDir + QStringLiteral("/Profiles/") + fileName);
        QCOMPARE(installedProfilesFolder(), appDir + QStringLiteral("/Profiles/"));
    }

    void sharedProfileCopiedOnceNeverReplaced()
    {
        // m_round differs in each case, so installed and shared folders from earlier cases never
        // collide.
        const QString installed = m_home.path() + QStringLiteral("/installed-%1/").arg(m_round);
        // The extra "deeper" level means the copy must create more than one folder.
        const QString shared = m_home.path() + QStringLiteral("/shared-%1/deeper/").arg(m_round);
        QVERIFY(QDir().mkpath(installed));
        QVERIFY(writeFile(installed + QStringLiteral("CMYK_2-Profile.icc"), "installed 2"));
        QVERIFY(writeFile(installed + QStringLiteral("CMYK_3-Profile.icc"), "installed 3"));
        ProfilesDirectory directory(installed, shared);

        // Missing: copied into the newly made shared folder.
        const QString plus2 = directory.cmykPlus2Profile();
        QCOMPARE(plus2, shared + QStringLiteral("CMYK_2-Profile.icc"));
        QCOMPARE(readFile(plus2), QByteArray("installed 2"));
        // Present, even if it differs: left as it is.
        QVERIFY(writeFile(plus2, "user's own"));
        QCOMPARE(directory.cmykPlus2Profile(), plus2);
        QCOMPARE(readFile(plus2), QByteArray("user's own"));

        QVERIFY(writeFile(shared + QStringLiteral("CMYK_3-Profile.icc"), "differs"));
        QCOMPARE(directory.cmykPlus3Profile(), shared + QStringLiteral("CMYK_3-Profile.icc"));
        QCOMPARE(readFile(shared + QStringLiteral("CMYK_3-Profile.icc")), QByteArray("differs"));

        // The installed one is missing: the shared path all the same, and nothing there.
        QCOMPARE(directory.cmykPlus1Profile(), shared + QStringLiteral("CMYK_1-Profile.icc"));
        QVERIFY(!QFileInfo::exists(shared + QStringLiteral("CMYK_1-Profile.icc")));
        // ensureSharedProfile reports true here, with no installed CMYK_4 in this folder.
        QVERIFY(directory.ensureSharedProfile(shared + QStringLiteral("CMYK_4-Profile.icc"),
                                              QStringLiteral("CMYK_4-Profile.icc")));
    }

    void sharedFolderThatCannotBeMade()
    {
        const QString installed = m_home.path() + QStringLiteral("/installed-%1/").arg(m_round);
        QVERIFY(QDir().mkpath(installed));
        QVERIFY(writeFile(installed + QStringLiteral("CMYK_4-Profile.icc"), "installed 4"));
        const QString blocker = m_home.path() + QStringLiteral("/blocker-%1").arg(m_round);
        QVERIFY(writeFile(blocker, "a file"));
        const QString shared = blocker + QStringLiteral("/Profiles/");
        ProfilesDirectory directory(installed, shared);

        const QString path = shared + QStringLiteral("CMYK_4-Profile.icc");
        // The shared folder sits under a regular file, so it cannot be made: ensureSharedProfile
        // returns false, yet cmykPlus4Profile still returns the shared path.
        QVERIFY(!directory.ensureSharedProfile(path, QStringLiteral("CMYK_4-Profile.icc")));
        QCOMPARE(directory.cmykPlus4Profile(), path);
    }

    void genericLabAndDisplayProfile()
    {
        QVERIFY(defaultLabProfilePath().endsWith(
            QStringLiteral("/Kelvra/Pravix/Profiles/Kelvra Generic Lab Profile.icc")));
        // cleanup clears the process-wide display profile, so it reads empty until it is set here.
        QVERIFY(defaultDisplayProfile().isEmpty());
        setDefaultDisplayProfile(QStringLiteral("/usr/share/color/icc/display.icc"));
        QCOMPARE(defaultDisplayProfile(), QStringLiteral("/usr/share/color/icc/display.icc"));
    }

private:
    QTemporaryDir m_home;
    QString m_dataHome;
    int m_round = 0;
};

// No widgets are needed, so the GUI-less main is enough.
QTEST_GUILESS_MAIN(TestApplicationPaths)
#include "tst_applicationpaths.moc"
