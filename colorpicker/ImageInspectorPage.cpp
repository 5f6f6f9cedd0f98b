/*
 * Builds the empty designer form and answers the workflow with a fixed translated title and help
 * key.
 */
#include "ImageInspectorPage.h"

#include "ui_ImageInspectorPage.h"

ImageInspectorPage::ImageInspectorPage(QWidget* parent)
    : WorkflowPage(parent)
    , ui(std::make_unique<Ui::ImageInspectorPage>())
    , m_title(tr("Image Inspector"))
    , m_helpKey(QStringLiteral("ImageInspector"))
{
    ui->setupUi(this);
}

// Defined here, where Ui::ImageInspectorPage is complete, because unique_ptr's deleter needs the
// full type.
ImageInspectorPage::~ImageInspectorPage() = default;

const QString& ImageInspectorPage::stepTitle()
{
    return m_title;
}

const QString& ImageInspectorPage::stepHelp()
{
    return m_helpKey;
}

void ImageInspectorPage::setPageAttribute(const QString& /*key*/, void* /*value*/)
{
}
