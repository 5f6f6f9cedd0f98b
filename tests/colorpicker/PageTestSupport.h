#pragma once
// What the page suites share: prompts that record the messages and give
// scripted answers, a tracker that records analytics events, the test's own profiles where
// the page looks for them, a shown page (with no list kept from an earlier page), and the
// answering of a modal dialog.

#include "AnalyticsTracker.h"
#include "AdobeColor.h"
#include "ApplicationPaths.h"
#include "ColorObjectWidget.h"
#include "ColorPickerViewerPage.h"
#include "CombinedColorsWidget.h"
#include "ProfilesDirectory.h"
#include "SessionFile.h"
#include "UserPrompts.h"
#include "WorkflowEvents.h"

#include <ModalAnswer.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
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
    // Answers the questions with `answers` in turn, then with Ok.
    QMessageBox::StandardButton critical(QWidget*, const QString& title, const QString& text,
                                         QMessageBox::StandardButtons buttons) override
    {
        titles.append(title);
        criticals.append(text);
        criticalButtons = buttons;
        return answers.isEmpty() ? QMessageBox::Ok : answers.takeFirst();
    }
    QString openFileName(QWidget*, const QString& caption, const QString& directory, const QString& filter) override
    {
        openDialogs.append({caption, directory, filter});
        return fileToOpen;
    }
    void beep() override { ++beeps; }
    // Answers with `fileToSave`, chosen under the filter `filterToChoose` (the first filter
    // when empty).
    QString saveFileName(QWidget* parent, const QString& caption, const QString& directory, const QString& filter,
                         QString* selectedFilter) override
    {
        saveDialogs.append({caption, directory, filter});
        saveParents.append(parent);
        if (selectedFilter)
            *selectedFilter = filterToChoose.isEmpty() ? filter.section(QStringLiteral(";;"), 0, 0) : filterToChoose;
        return fileToSave;
    }

    QList<QWidget*> parents;
    QStringList titles;
    QStringList informations;
    QStringList criticals;
    QMessageBox::StandardButtons criticalButtons;
    QList<QMessageBox::StandardButton> answers;
    QList<QStringList> openDialogs;
    QString fileToOpen;
    QList<QStringList> saveDialogs;
    QList<QWidget*> saveParents;
    QString fileToSave;
    QString filterToChoose;
    int beeps = 0;
};

class RecordingTracker : public AnalyticsTracker
{
public:
    void sendEvent(const std::string& category, const std::string& action, const std::string& label) override
    {
        events.append(QStringList{QString::fromStdString(category), QString::fromStdString(action),
                                  QString::fromStdString(label)});
    }
    int count(const QString& action, const QString& label) const
    {
        int n = 0;
        for (const QStringList& e : events)
            n += e[1] == action && e[2] == label;
        return n;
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
    mutable ColorPickerViewerPage page{events};

    // Without `keepSavedList` the page starts without a list kept from an earlier one.
    explicit Page(bool keepSavedList = false)
    {
        if (!keepSavedList)
            QFile::remove(SessionFile::defaultPath());
        events->setAttribute(QStringLiteral("AnalyticsTracker"), &tracker);
        page.setPrompts(prompts);
        page.resize(968, 714);
        page.show();
        // Rows that rearrange for the width they get settle before the first entry comes.
        QCoreApplication::processEvents();
    }

    template<typename T> T* child(const char* name) const
    {
        T* w = page.findChild<T*>(QLatin1String(name));
        if (!w)
            qFatal("no %s", name);
        return w;
    }
    QListWidget* list() const { return child<QListWidget>("listWidget"); }
    QComboBox* profiles() const { return child<QComboBox>("cbProfileList"); }
    QString text(const char* label) const { return child<QLabel>(label)->text(); }
    // The name of the current colour (the entries have name labels of the same object name).
    QString currentName() const
    {
        return child<QWidget>("ColorValuesWidget")
            ->findChild<QLabel*>(QStringLiteral("colorNameLabel"), Qt::FindDirectChildrenOnly)
            ->text();
    }
    CombinedColorsWidget* preview() const { return child<CombinedColorsWidget>("combinedColorsWidget"); }
    QDoubleSpinBox* box(const char* name) const { return child<QDoubleSpinBox>(name); }
    ColorObjectWidget* entry(int row) const { return page.colorEntries().value(row); }

    void click(const char* button) const { QTest::mouseClick(child<QPushButton>(button), Qt::LeftButton); }
    void click(ColorObjectWidget* e, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const
    {
        QTest::mouseClick(e, Qt::LeftButton, modifiers, QPoint(10, 10));
    }
    // Picks an item of a combo box from its pop-up list.
    static void choose(QComboBox* combo, int index)
    {
        combo->showPopup();
        QAbstractItemView* view = combo->view();
        QTRY_VERIFY(view->isVisible());
        const QRect rect = view->visualRect(view->model()->index(index, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
        QTRY_VERIFY(!view->isVisible());
    }
    void chooseProfile(const QString& fileName) const
    {
        const int index = profiles()->findText(fileName);
        if (index < 0)
            qFatal("no profile %s in the list", qPrintable(fileName));
        choose(profiles(), index);
    }
    // Replaces a spin box's text by `text` as typed.
    static void type(QDoubleSpinBox* spin, const QString& text)
    {
        spin->setFocus();
        spin->selectAll();
        QTest::keyClicks(spin, text);
        QTest::keyClick(spin, Qt::Key_Enter);
    }
    void type(const char* box, const QString& text) const { type(child<QDoubleSpinBox>(box), text); }
    void add(double l, double a, double b, const QString& name = QStringLiteral("Colour")) const
    {
        QVERIFY(page.addColor(ManualLab, l, a, b, name));
    }
    QStringList names() const { return page.colorNames(); }
    QList<bool> selectedFlags() const
    {
        QList<bool> flags;
        for (ColorObjectWidget* e : page.colorEntries())
            flags.append(e->selected);
        return flags;
    }
    QList<bool> itemSelection() const
    {
        QList<bool> flags;
        for (int row = 0; row < list()->count(); ++row)
            flags.append(list()->item(row)->isSelected());
        return flags;
    }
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
