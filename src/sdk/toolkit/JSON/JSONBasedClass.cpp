/*
 * Supplies the defaults a record falls back on when it overrides little: Init with an id forwards
 * without it, and Value writes the record into a fresh string through WriteToStringBuilder.
 */
#include "sdk/toolkit/JSON/JSONBasedClass.h"

#include <stdexcept>

namespace Vorlin::Libs::JSON {

void JSONBasedClass::Init(const JSONObjectRef& json, std::string_view) {
    Init(json);
}

std::string JSONBasedClass::GetPageIndex(std::string_view) const {
    throw std::logic_error("The method or operation is not implemented.");
}

bool JSONBasedClass::IsSame(const JSONRef<JSONBasedClass>&) const {
    return false;
}

bool JSONBasedClass::Update(const JSONRef<JSONBasedClass>&) {
    return true;
}

std::string JSONBasedClass::Value() const {
    std::string text;
    WriteToStringBuilder(text, 0, 0, JSON_TEXTMODE::Compact);
    return text;
}

}  // namespace Vorlin::Libs::JSON
