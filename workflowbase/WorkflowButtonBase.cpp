/*
 * Implements the flow button's drag-and-drop side: it accepts every drag that enters, leaves drops
 * to the host, and turns dropped URLs into one of two signals when the host calls
 * handleDroppedUrls.
 */
#include "WorkflowButtonBase.h"

#include <QDragEnterEvent>
#include <QDropEvent>

WorkflowButtonBase::WorkflowButtonBase(QWidget* parent)
    : KVGlossyButton(parent)
{
    setObjectName(QStringLiteral("_WorkflowButtonBase"));
    setAcceptDrops(true);
}

bool WorkflowButtonBase::isLeftOf(WorkflowButtonBase* other)
{
    // Compares x positions in the parent's coordinates; a null other gives false.
    return other && pos().x() < other->pos().x();
}

void WorkflowButtonBase::handleDroppedUrls(const QList<QUrl>& urls, const QString& path)
{
    if (urls.size() == 1) {
        // A single URL reports the path argument the caller passed, not a path taken from the URL.
        emit sgMeasurementDropped(path);
    } else if (urls.size() > 1) {
        QStringList paths;
        paths.reserve(urls.size());
        for (const QUrl& url : urls)
            paths << url.path(QUrl::FullyDecoded);
        emit sgMeasurementsDropped(paths);
    }
}

void WorkflowButtonBase::dragEnterEvent(QDragEnterEvent* event)
{
    event->acceptProposedAction();
}

void WorkflowButtonBase::dropEvent(QDropEvent* /*event*/)
{
    // The host decides what a drop means; it calls handleDroppedUrls itself.
}
