#pragma once
// What the viewer page suites share besides PageTestSupport.h: the demo printer profiles in the
// test's colour directory, a folder for a case's own files, and an entry's values as a list.

#include "PageTestSupport.h"

#include <QTemporaryDir>

namespace support {

inline QList<double> values(const double* v, int n)
{
    QList<double> out;
    for (int i = 0; i < n; ++i)
        out.append(v[i]);
    return out;
}

// A suite derives from this besides QObject and calls installDemoProfiles() from its initTestCase.
class DemoProfiles
{
protected:
    // The demo printer profiles of the build in the test's colour directory (the RGB one in a
    // subfolder), the host's generic Lab profile where the host keeps it, the installed sRGB
    // profile as the display's.
    void installDemoProfiles()
    {
        QApplication::setApplicationDisplayName(QStringLiteral("Pravix Test"));
        QVERIFY(m_dir.isValid());
        const QString installed = installedProfilesFolder();
        const QString labPath = defaultLabProfilePath();
        QFile::remove(labPath);
        QVERIFY(QDir().mkpath(QFileInfo(labPath).absolutePath()));
        QVERIFY(QFile::copy(installed + QLatin1String(ProfileFiles::kGenericLab), labPath));
        m_display = ProfilesDirectory::instance()->srgbProfile();
        setDefaultDisplayProfile(m_display);

        // The test's own colour directory, emptied from an earlier run.
        QVERIFY(QDir(colorDirectory()).removeRecursively());
        const QString folder = colorDirectory();
        m_cmyk = folder + QStringLiteral("Demo-CMYK-Press-D50.icc");
        m_rgb = folder + QStringLiteral("rgb/Demo-RGB-Printer-D65.icc");
        m_noCxf = folder + QStringLiteral("Demo-CMYK-Press-NoCxF.icc");
        QVERIFY(QDir().mkpath(folder + QStringLiteral("rgb")));
        QVERIFY(QFile::copy(installed + QStringLiteral("Demo/Demo-CMYK-Press-D50.icc"), m_cmyk));
        QVERIFY(QFile::copy(installed + QStringLiteral("Demo/Demo-RGB-Printer-D65.icc"), m_rgb));
        QVERIFY(QFile::copy(installed + QStringLiteral("Demo/Demo-CMYK-Press-NoCxF.icc"), m_noCxf));
        QVERIFY(QFile::copy(m_display, folder + QStringLiteral("a display.icc")));
    }

    QTemporaryDir m_dir;
    QString m_cmyk, m_rgb, m_noCxf, m_display;
};

} // namespace support
