#pragma once
// The warning sign a colour patch shows when the printer cannot reach its colour: a small
// picture in the patch's top left corner. It is the patch label's own picture, so no widget is
// made for it and the patch keeps its size.

#include <QPixmap>

class QLabel;

class GamutWarningMark
{
public:
    // The sign's edge length in pixels, its margin included.
    static constexpr int kSize = 18;

    // The sign, drawn once.
    static const QPixmap& pixmap();
    // Puts the sign on `patch` or takes it off.
    static void show(QLabel* patch, bool shown);
    // Whether `patch` shows the sign.
    static bool isShown(const QLabel* patch);
};
