/*
 * Gives the colour picker step a page that keeps the workflow's title, help key and attribute
 * calls working but shows only a centred, word-wrapped notice; nothing in it measures, lists
 * colours or loads colour books.
 */
#include "ColorPickerPlaceholderPage.h"

#include "ApplicationPaths.h"
#include "WorkflowEvents.h"

#include <QLabel>
#include <QLoggingCategory>
#include <QVBoxLayout>

Q_LOGGING_CATEGORY(lcPlaceholderPage, "kv.colorpicker.placeholder")

ColorPickerPlaceholderPage::ColorPickerPlaceholderPage(std::shared_ptr<WorkflowEvents> events, QWidget* parent)
    : WorkflowPage(parent)
    , m_events(std::move(events))
    , m_title(tr("Color Picker"))
    , m_helpKey(QStringLiteral("ColorPickerGeneral"))
{
    setObjectName(QStringLiteral("ColorPickerPlaceholderPage"));
    auto* layout = new QVBoxLayout(this);
    m_notice = new QLabel(tr("The color picker page is not part of this build yet."), this);
    m_notice->setObjectName(QStringLiteral("placeholderNotice"));
    m_notice->setAlignment(Qt::AlignCenter);
    m_notice->setWordWrap(true);
    layout->addWidget(m_notice);
}

ColorPickerPlaceholderPage::~ColorPickerPlaceholderPage() = default;

const QString& ColorPickerPlaceholderPage::stepTitle()
{
    return m_title;
}

const QString& ColorPickerPlaceholderPage::stepHelp()
{
    return m_helpKey;
}

void ColorPickerPlaceholderPage::setPageAttribute(const QString& key, void* value)
{
    // Every attribute, whatever its key, reaches the shared analytics record first, and only when
    // the page was given one.
    if (m_events)
        m_events->setAttribute(key, value);
    if (key == QLatin1String("defaultdisplayprofile")) {
        // A null value is still handed to the record but changes no display profile.
        if (value)
            setDefaultDisplayProfile(*static_cast<const QString*>(value));
    } else if (key == QLatin1String("loadpigmentabooks")) {
        // Counted only: no books are loaded and nothing else on the page changes.
        ++m_colorBookRequests;
        qCInfo(lcPlaceholderPage) << "colour books requested; the placeholder page does not load them";
    }
}
