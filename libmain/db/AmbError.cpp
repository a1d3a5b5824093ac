/*
 * Stores the message first, then its UTF-8 bytes for what().
 */
#include "AmbError.h"

EAmbError::EAmbError(QString message) : FMessage(std::move(message)), FUtf8(FMessage.toUtf8()) {}
