#pragma once
// What the page suites share: prompts that record the messages and give
// scripted answers, a tracker that records analytics events, the test's own profiles where
// the page looks for them, a shown page, and the answering of a modal dialog.

#include "AnalyticsTracker.h"
#include "AdobeColor.h"
#include "ApplicationPaths.h"
#include "ColorObjectWidget.h"
#include "ColorPickerViewerPage.h"
#include "ProfilesDirectory.h"
#include "UserPrompts.h"
#include "WorkflowEvents.h"

#include "../ModalAnswer.h"

#include <QApplication>
#include <QDir>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

namespace support {

class ScriptedPrompts : public UserPrompts
{
public:
    void information(QWidget* parent, const QString& title, const QString& text) override
    {
        parents.append(parent);
        titles.append(title);
        informations.append(text);
    }
    QMessageBox::StandardButton critical(QWidget*, const QString&, const QString& text,
                                         QMessageBox::StandardButtons) override
    {
        criticals.append(text);
        return QMessageBox::Ok;
    }
    QString openFileName(QWidget*, const QString&, const QString&, const QString&) override { return QString(); }
    // Records when it beeps, in milliseconds since the prompts were made.
    void beep() override { beeps.append(clock.elapsed()); }
    QString saveFileName(QWidget* parent, const QString& caption, const QString& directory,
                         const QString& filter) override
    {
        saveDialogs.append({caption, directory, filter});
        saveParents.append(parent);
        return fileToSave;
    }

    QList<QWidget*> parents;
    QStringList titles;
    QStringList informations;
    QStringList criticals;
    QList<QStringList> saveDialogs;
    QList<QWidget*> saveParents;
    QString fileToSave;
    QList<qint64> beeps;
    QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
};

class RecordingTracker : public AnalyticsTracker
{
public:
    void sendEvent(const std::string& category, const std::string& action, const std::string& label) override
    {
        events.append(QStringList{QString::fromStdString(category), QString::fromStdString(action),
                                  QString::fromStdString(label)});
    }
    QList<QStringList> events;
};

// The host's generic Lab profile where the host keeps it and the installed sRGB profile as the
// display's; returns the folder of the build's demo printer profiles.
inline QString installProfiles()
{
    QApplication::setApplicationDisplayName(QStringLiteral("Pravix Test"));
    const QString labPath = defaultLabProfilePath();
    QFile::remove(labPath);
    QDir().mkpath(QFileInfo(labPath).absolutePath());
    QFile::copy(installedProfilesFolder() + QLatin1String(ProfileFiles::kGenericLab), labPath);
    setDefaultDisplayProfile(ProfilesDirectory::instance()->srgbProfile());
    return installedProfilesFolder() + QStringLiteral("Demo/");
}

// A shown page with scripted prompts and a recording tracker.
struct Page
{
    std::shared_ptr<WorkflowEvents> events = std::make_shared<WorkflowEvents>();
    RecordingTracker tracker;
    std::shared_ptr<ScriptedPrompts> prompts = std::make_shared<ScriptedPrompts>();
    ColorPickerViewerPage page{events};

    Page()
    {
        events->setAttribute(QStringLiteral("AnalyticsTracker"), &tracker);
        page.setPrompts(prompts);
        page.resize(968, 714);
        page.show();
    }

    template<typename T> T* child(const char* name) const
    {
        T* w = page.findChild<T*>(QLatin1String(name));
        if (!w)
            qFatal("no %s", name);
        return w;
    }
    void click(const char* button) const { QTest::mouseClick(child<QPushButton>(button), Qt::LeftButton); }
    void click(ColorObjectWidget* e, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const
    {
        QTest::mouseClick(e, Qt::LeftButton, modifiers, QPoint(10, 10));
    }
    // Replaces a spin box's text by `text` as typed.
    void type(const char* box, const QString& text) const
    {
        QDoubleSpinBox* spin = child<QDoubleSpinBox>(box);
        spin->setFocus();
        spin->selectAll();
        QTest::keyClicks(spin, text);
        QTest::keyClick(spin, Qt::Key_Enter);
    }
    ColorObjectWidget* entry(int row) const { return page.colorEntries().value(row); }
};

// A swatch file read back by the swatch library.
struct SwatchFile
{
    int status = -1;
    QStringList names;
    QList<int> spaces;
    QList<QList<double>> values;
};

inline SwatchFile readSwatches(const QString& path)
{
    SwatchFile file;
    ACStringRef p = ACStringCreateWithCharacters(reinterpret_cast<const char16_t*>(path.utf16()), size_t(path.size()));
    ACPaletteRef palette = ACPaletteReadASEFromFile(p, &file.status);
    ACStringRelease(p);
    for (int i = 0; palette && i < ACPaletteGetColorCount(palette); ++i) {
        ACColorRef color = ACPaletteGetColorAtIndex(palette, i);
        ACStringRef name = ACColorCopyName(color);
        QString text(int(ACStringGetLength(name)), Qt::Uninitialized);
        ACStringGetCharacters(name, reinterpret_cast<char16_t*>(text.data()), size_t(text.size()));
        ACStringRelease(name);
        file.names.append(text);
        file.spaces.append(ACColorGetColorSpace(color));
        double v[4] = {};
        const int n = ACColorGetCoordinates(color, v, 4);
        QList<double> list;
        for (int k = 0; k < n; ++k)
            list.append(v[k]);
        file.values.append(list);
    }
    ACPaletteRelease(palette);
    return file;
}

} // namespace support
