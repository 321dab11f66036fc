/*
 * Fills leaderboard rows from rank entries and registers the row components and their colour and
 * widget records with the engine. YourController decides whether the player's own row is visible
 * and passes its entry to RankLine::Init with position 0, which that method replaces by the
 * entry's rank. RankLine::Init writes the texts at once, coloured by comparing the entry with the
 * open session, while the picture is set later from a promise callback.
 */
#include "sdk/environment/Ranking/RankLine.h"

#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/graphics/RectTransform.h"
#include "sdk/environment/GamingCloud/Session.h"
#include "sdk/toolkit/Extensions/ImageExtensions.h"

namespace Vorlin::Services::GamingCloud {

Engine::Color Colors::GetColor(int position, bool me) const {
    // Tested before the positions, so a player ranked 1 gets MySelf rather than Gold.
    if (me) {
        return MySelf;
    }
    if (position == 1) {
        return Gold;
    }
    if (position == 3) {
        return Coper;
    }
    return Grey;
}

bool RankLine::IsMe(const UserRankRef& rank) {
    const auto& mine = Session::Instance()->Id;
    // The null tests come first because both ids are dereferenced at the end; two missing ids
    // therefore do not count as a match.
    return rank && rank->Id && mine && *rank->Id == *mine;
}

void RankLine::Init(const UserRankRef& rank, int position) {
    if (!rank) {
        return;
    }
    const bool me = IsMe(rank);
    // With position 0 and a rank of 12 the player's row shows "12"; another user's entry passed
    // with 0 keeps the 0.
    if (position == 0 && me) {
        position = rank->Rank;
    }
    if (Fields.Position) {
        Fields.Position->SetText(std::to_string(position));
        Fields.Position->SetColor(colors.GetColor(position, me));
    }
    if (Fields.UserName) {
        Fields.UserName->SetText(rank->UserName.value_or(""));
        // The name ignores the podium colours: another user at position 1 has a gold position but
        // a grey name.
        Fields.UserName->SetColor(me ? colors.MySelf : colors.Grey);
    }
    if (Fields.Score) {
        Fields.Score->SetText(std::to_string(rank->BestScore));
        Fields.Score->SetColor(colors.Gold);
    }
    if (!Fields.Profile) {
        return;
    }
    // The callback holds a Ref and tests it, and the widget again, because the row may be gone by
    // the time the picture arrives.
    Engine::Ref<RankLine> self(this);
    rank->ProfilePicture().Done(
        [self](const std::shared_ptr<Engine::Sprite>& picture) {
            if (!self || !self->Fields.Profile || !picture) {
                return;
            }
            const auto* rect = self->Fields.Profile->GetComponent<Engine::RectTransform>();
            // Without a rectangle there is no size to rescale to, so the picture is kept as
            // delivered.
            if (rect == nullptr) {
                self->profileSprite_ = picture;
                return;
            }
            self->profileSprite_ = Tools::Extensions::ImageExtensions::Rescale(
                picture, static_cast<int>(rect->rect().width),
                static_cast<int>(rect->rect().height), Tools::Extensions::RESCALE_MODE::COVER);
        },
        [](const std::exception_ptr&) {});
}

void PodiumElement::Init(const UserRankRef& rank, int position) {
    RankLine::Init(rank, position);
}

void YourController::Init(const RankResponseRef& response) {
    const UserRankRef mine = response ? response->MyRank : UserRankRef();
    // RankResponse::Init creates MyRank even when the reply has none, so the null test alone would
    // not hide the row; the score test is needed too.
    const bool shown = mine && mine->BestScore != 0;
    gameObject()->SetActive(shown);
    if (shown && yourLine) {
        yourLine->Init(mine, 0);
    }
}

// The quoted names are the ones scene data uses, so renaming one here means changing the scenes as
// well.
void RegisterRankingTypes() {
    auto& registry = Engine::TypeRegistry::Global();
    registry.AddRecord<Colors>("Colors")
        .Field("Gold", &Colors::Gold)
        .Field("Grey", &Colors::Grey)
        .Field("Coper", &Colors::Coper)
        .Field("MySelf", &Colors::MySelf);
    registry.AddRecord<RankLineFields>("RankLineFields")
        .Field("Profile", &RankLineFields::Profile)
        .Field("UserName", &RankLineFields::UserName)
        .Field("Score", &RankLineFields::Score)
        .Field("Position", &RankLineFields::Position);
    registry.Add<RankLine, Engine::Behaviour>("RankLine")
        .Field("Fields", &RankLine::Fields)
        .Field("colors", &RankLine::colors);
    registry.Add<PodiumElement, RankLine>("PodiumElement")
        .Field("Complement", &PodiumElement::Complement);
    registry.Add<YourController, Engine::Behaviour>("YourController")
        .Field("yourLine", &YourController::yourLine);
}

}  // namespace Vorlin::Services::GamingCloud
