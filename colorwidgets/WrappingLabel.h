#pragma once
// A caption that breaks between words when its layout gives it less width than its text needs,
// and then asks for the height of the lines it has. Unlike a word-wrapped QLabel it reports no
// height-for-width, so that a scroll area sizes the page around it by the page's minimum height
// instead of by the preferred height of every wrapping text in it.

#include <QLabel>

class WrappingLabel : public QLabel
{
    Q_OBJECT
public:
    explicit WrappingLabel(QWidget* parent = nullptr);

    bool hasHeightForWidth() const override { return false; }
    // As wide as the text on one line; as high as the lines at the present width.
    QSize sizeHint() const override;
    // As wide as the longest word; as high as the lines at the present width.
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int heightAt(int width) const;
    int extra() const;

    int m_lastHeight = -1;
};
