// The alert sound, through the widget application; apart from the rest of Os so that programs
// without widgets need not link them.

#include "Os.h"

#include <QApplication>

namespace Os {

void beep()
{
    QApplication::beep();
}

} // namespace Os
