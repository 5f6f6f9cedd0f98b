#pragma once
// The page of the image inspector step. The step is never offered to the user; the page has no
// content and ignores every workflow attribute.

#include "WorkflowPage.h"

#include <memory>

namespace Ui {
class ImageInspectorPage;
}

class ImageInspectorPage : public WorkflowPage
{
    Q_OBJECT
public:
    explicit ImageInspectorPage(QWidget* parent = nullptr);
    ~ImageInspectorPage() override;

    const QString& stepTitle() override;
    const QString& stepHelp() override;
    void setPageAttribute(const QString& key, void* value) override;

private:
    std::unique_ptr<Ui::ImageInspectorPage> ui;
    QString m_title;
    QString m_helpKey;
};
