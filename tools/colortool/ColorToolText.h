#pragma once
// Small texts the colortool commands share: a path for the colour-science library, a colour
// space's name, a library status in words.

#include <QString>

#include <string>

namespace ColorToolText {

std::u16string utf16(const QString& s);
QString colorSpaceText(int space);
// A status code of the colour-science library in words.
QString inWords(int status);

} // namespace ColorToolText
