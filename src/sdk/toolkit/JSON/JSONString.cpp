/*
 * Compares text nodes by exact bytes; the kind check makes the downcast valid.
 */
#include "sdk/toolkit/JSON/JSONString.h"

namespace Vorlin::Libs::JSON {

bool JSONString::EqualsNode(const JSONNode& aOther) const {
    return aOther.IsString() && static_cast<const JSONString&>(aOther).m_Data == m_Data;
}

}  // namespace Vorlin::Libs::JSON
