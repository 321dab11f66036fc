/*
 * Reads and writes one board entry by letting User handle the profile first, then adding the
 * board's three members on the same JSON object.
 */
#include "sdk/environment/Ranking/UserRank.h"

#include <cmath>

#include "sdk/environment/GamingCloud/RecordFields.h"

namespace Vorlin::Services::GamingCloud {

using Libs::JSON::JSONObject;
using Libs::JSON::JSONObjectRef;

void UserRank::Init(const JSONObjectRef& json) {
    User::Init(json);
    // User::Init above receives a null json as it is; the reads below get an empty object instead.
    const JSONObjectRef source = json ? json : JSONObject::Create();
    BestScore = source->Get("best_score").ToInt();
    Rank = source->Get("rank").ToInt();
    RankId = Fields::Text(source, "rank_id");
}

JSONObjectRef UserRank::ToJSON() const {
    JSONObjectRef json = User::ToJSON();
    json->Add("best_score", BestScore);
    json->Add("rank", Rank);
    Fields::Add(json, "rank_id", RankId);
    return json;
}

// Dividing as double keeps the fraction; nbDigits 0 gives BestScore itself.
double UserRank::ScoreDouble(int nbDigits) const {
    return static_cast<double>(BestScore) / std::pow(10.0, nbDigits);
}

}  // namespace Vorlin::Services::GamingCloud
