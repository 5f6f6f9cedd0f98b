#pragma once
// The bar above the colour list that offers the list kept from the last session: how many
// colours it holds, "Restore" and "Discard". Hidden until an offer is made.

#include <QFrame>

class QLabel;

class SavedListBar : public QFrame
{
    Q_OBJECT
public:
    explicit SavedListBar(QWidget* parent = nullptr);

    // Shows the offer of a list of `colors` colours.
    void offer(int colors);

signals:
    void restoreClicked();
    void discardClicked();

private:
    QLabel* m_label;
};
