#pragma once
// The JSON document model in one include: every node class, the record base and the parser's
// static front `JSON::Parse`.
#include <string_view>

#include "sdk/toolkit/JSON/JSONArray.h"
#include "sdk/toolkit/JSON/JSONBasedClass.h"
#include "sdk/toolkit/JSON/JSONBinary.h"
#include "sdk/toolkit/JSON/JSONBool.h"
#include "sdk/toolkit/JSON/JSONLazyCreator.h"
#include "sdk/toolkit/JSON/JSONNode.h"
#include "sdk/toolkit/JSON/JSONNull.h"
#include "sdk/toolkit/JSON/JSONNumber.h"
#include "sdk/toolkit/JSON/JSONObject.h"
#include "sdk/toolkit/JSON/JSONObjectClass.h"
#include "sdk/toolkit/JSON/JSONString.h"

namespace Vorlin::Libs::JSON {

class JSON {
  public:
    JSON() = delete;

    // The root container of the text, or null for an empty text or one without "{" or "[".
    // Throws JSONException for too many closing brackets, unbalanced quotes and a bad "\u".
    [[nodiscard]] static JSONNodeRef Parse(std::string_view aJSON) {
        return JSONNode::Parse(aJSON);
    }
};

}  // namespace Vorlin::Libs::JSON
