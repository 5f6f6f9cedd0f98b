#pragma once
// A glossy flow button that stands for one workflow step: the host reads its step id when it
// is clicked. It also takes measurement files dropped on it and hands them on as signals.

#include "KVGlossyButton.h"

#include <QList>
#include <QStringList>
#include <QUrl>

class KV_WORKFLOW_EXPORT WorkflowButtonBase : public KVGlossyButton
{
    Q_OBJECT
    Q_PROPERTY(QString objName READ objName CONSTANT)

public:
    explicit WorkflowButtonBase(QWidget* parent = nullptr);

    // The step shown when the button is clicked (inline: the host reads it without linking us).
    int stepId() const { return m_stepId; }
    void setStepId(int stepId) { m_stepId = stepId; }
    QString objName() const { return m_objName; }

    // True when this button sits left of `other` in their parent.
    virtual bool isLeftOf(WorkflowButtonBase* other);
    // One URL: sgMeasurementDropped(path); several: sgMeasurementsDropped with their paths.
    virtual void handleDroppedUrls(const QList<QUrl>& urls, const QString& path);

signals:
    void sgMeasurementDropped(QString path);
    void sgMeasurementsDropped(QStringList paths);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    int m_stepId = 0;
    QString m_objName = QStringLiteral("Button");
};
