/*
 * Keeps ink names by channel. An empty name removes the entry, so inkName then returns an empty
 * text, as it does for a channel never named.
 */
#include "PlusColorNamer.h"

namespace KVCT {

// Only the names are copied; the QObject base starts fresh.
PlusColorNamer::PlusColorNamer(const PlusColorNamer& other)
    : QObject()
    , m_inkNames(other.m_inkNames)
{
}

PlusColorNamer::~PlusColorNamer() = default;

void PlusColorNamer::setInkName(int channel, const QString& name)
{
    if (name.isEmpty())
        m_inkNames.remove(channel);
    else
        m_inkNames.insert(channel, name);
}

} // namespace KVCT
