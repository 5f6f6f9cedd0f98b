#pragma once
// Colour differences between two Lab colours by the formulas the colour picker offers, through
// the colour-science library, and the captions and names of those formulas. No widgets.

#include <QString>

// The colour-difference formula numbers. There is no number 2.
enum DeltaEType {
    DeltaEAll = 0,
    DeltaE1976 = 1,
    DeltaECMC = 3,
    DeltaE1994 = 4,
    DeltaE2000 = 5,
    JapanColorDeltaE76 = 6,
    JapanColorDeltaE2000 = 7
};

class ColorDifference
{
public:
    // ΔE between `reference` and `sample` (L*, a*, b*) by `type`: 1 → 1976, 3 → CMC 1:1,
    // 4 → 1994 (1:1:1), any other number → 2000 (1:1:1). The result is written whenever both
    // colours could be made; true when the library reported no error.
    static bool computeDeltaE(int type, const double reference[3], const double sample[3], double* result);
    // "∆E" with the formula's mark: nothing for 1976, " CMC 1:1", superscript 94, else superscript 00.
    static QString deltaECaption(int type);
    // The name of a formula number ("∆E 2000(1:1:1)", ...); empty for unknown numbers.
    static QString deltaETypeName(int type);
    // The formula a combo-box text names, by the first of "2000", "76", "94", "CMC" it
    // contains (case-sensitive); ΔE 2000 when it names none.
    static int deltaETypeForText(const QString& text);
};
