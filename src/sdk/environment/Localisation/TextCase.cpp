#include "sdk/environment/Localisation/TextCase.h"

#include <unicode/ucasemap.h>
#include <unicode/utypes.h>

#include <climits>
#include <memory>

namespace Vorlin::Services::Localization {
namespace {

struct CaseMapCloser {
    void operator()(UCaseMap* map) const { ucasemap_close(map); }
};

using CaseMapFunction = int32_t (*)(const UCaseMap*, char*, int32_t, const char*, int32_t,
                                    UErrorCode*);

// ICU's full case mapping of UTF-8 under the culture's rules; ill-formed bytes pass through as
// they are. Should ICU refuse (no memory, a text beyond its length type), the text stays.
std::string MapCase(std::string_view text, const std::string& culture, CaseMapFunction map) {
    if (text.empty() || text.size() > static_cast<std::size_t>(INT32_MAX / 4)) {
        return std::string(text);
    }
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<UCaseMap, CaseMapCloser> caseMap(
        ucasemap_open(culture.c_str(), 0, &status));
    if (U_FAILURE(status)) {
        return std::string(text);
    }
    const auto length = static_cast<int32_t>(text.size());
    // Most texts keep their length; one growing (ß to SS, ΐ to three letters) is mapped again
    // into the size ICU asked for.
    std::string out(text.size() + 8, '\0');
    int32_t written = map(caseMap.get(), out.data(), static_cast<int32_t>(out.size()), text.data(),
                          length, &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        status = U_ZERO_ERROR;
        out.assign(static_cast<std::size_t>(written), '\0');
        written = map(caseMap.get(), out.data(), written, text.data(), length, &status);
    }
    if (U_FAILURE(status) || written < 0) {
        return std::string(text);
    }
    out.resize(static_cast<std::size_t>(written));
    return out;
}

}  // namespace

std::string ToUpperText(std::string_view text, const std::string& culture) {
    return MapCase(text, culture, ucasemap_utf8ToUpper);
}

std::string ToLowerText(std::string_view text, const std::string& culture) {
    return MapCase(text, culture, ucasemap_utf8ToLower);
}

std::string ApplyTextCase(std::string_view text, TEXTCASE_TYPE caseType,
                          const std::string& culture) {
    switch (caseType) {
        case TEXTCASE_TYPE::UPPER_CASE:
            return ToUpperText(text, culture);
        case TEXTCASE_TYPE::LOWER_CASE:
            return ToLowerText(text, culture);
        case TEXTCASE_TYPE::ORIGINAL_CASE:
            break;
    }
    return std::string(text);
}

}  // namespace Vorlin::Services::Localization
