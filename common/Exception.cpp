/*
 * Turns the QString message into UTF-8 text and hands it to std::runtime_error.
 */
#include "Exception.h"

Exception::Exception(const QString& message)
    : std::runtime_error(message.toStdString())
{
}
