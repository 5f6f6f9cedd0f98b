#pragma once
// The host's workflow selector button: a flat push button with a label inside that shows its
// caption. Header-only, so that the host and its plug-ins share it without sharing code.

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

class DemoWorkflowButton : public QPushButton
{
public:
    explicit DemoWorkflowButton(QWidget* parent = nullptr)
        : QPushButton(parent)
        , m_captionLabel(new QLabel(this))
    {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(8, 0, 8, 0);
        layout->addWidget(m_captionLabel);
        m_captionLabel->setObjectName(QStringLiteral("captionLabel"));
        m_captionLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
        setFlat(true);
    }

    void setCaption(const QString& caption) { m_captionLabel->setText(caption); }
    QString caption() const { return m_captionLabel->text(); }

private:
    QLabel* m_captionLabel;
};
