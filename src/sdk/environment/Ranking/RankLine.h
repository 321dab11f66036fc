#pragma once
// The scene components that show a leaderboard: RankLine (one row: picture, name, score and
// position), PodiumElement (a row of the podium, with a complement text of its own) and
// YourController (the row of the player's own rank, shown only when the player has a score),
// with the colour set Colors. Fields are set in scene data:
//
//   {"type": "RankLine", "fields": {
//     "Fields": {"Profile": {"ref": 3}, "UserName": {"ref": 4}, "Score": {"ref": 5},
//                "Position": {"ref": 6}},
//     "colors": {"Gold": [1, 0.8, 0, 1], "Grey": [0.5, 0.5, 0.5, 1],
//                "Coper": [0.7, 0.4, 0.2, 1], "MySelf": [0, 0.6, 1, 1]}}}
//
// A row is the player's own when its entry's id is the open session's id; entries without an id
// are never the player's own.
#include <memory>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"
#include "platform/engine/graphics/Sprite.h"
#include "platform/engine/ui/Color.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "sdk/environment/Ranking/RankResponse.h"
#include "sdk/environment/Ranking/UserRank.h"

namespace Vorlin::Services::GamingCloud {

// The colours of a board: the podium's gold and copper, grey for the others, and the player's.
struct Colors {
    Engine::Color Gold;
    Engine::Color Grey;
    Engine::Color Coper;
    Engine::Color MySelf;

    // MySelf when me; else Gold for position 1, Coper for 3, Grey for any other.
    [[nodiscard]] Engine::Color GetColor(int position, bool me) const;
};

// The widgets of one row.
struct RankLineFields {
    Engine::Ref<Engine::UI::Image> Profile;
    Engine::Ref<Engine::UI::Text> UserName;
    Engine::Ref<Engine::UI::Text> Score;
    Engine::Ref<Engine::UI::Text> Position;
};

class RankLine : public Engine::Behaviour {
  public:
    RankLineFields Fields;
    Colors colors;

    // Shows the entry at the position (0 for the player's own row: the entry's rank). The
    // picture arrives later, rescaled to cover the profile image's rectangle; a picture that
    // cannot be loaded leaves the row's picture as it was.
    virtual void Init(const UserRankRef& rank, int position);

    // The picture shown in the profile image; null until one has arrived.
    [[nodiscard]] const std::shared_ptr<Engine::Sprite>& ProfileSprite() const {
        return profileSprite_;
    }

    // Whether the entry is the player's own: both ids present and equal.
    [[nodiscard]] static bool IsMe(const UserRankRef& rank);

  private:
    std::shared_ptr<Engine::Sprite> profileSprite_;
};

class PodiumElement : public RankLine {
  public:
    // Not written by Init.
    Engine::Ref<Engine::UI::Text> Complement;

    void Init(const UserRankRef& rank, int position) override;
};

class YourController : public Engine::Behaviour {
  public:
    Engine::Ref<RankLine> yourLine;

    // Shows the object exactly when the board has the player's entry with a score other than 0,
    // and then shows that entry in yourLine.
    void Init(const RankResponseRef& response);
};

// Registers Colors, RankLineFields, RankLine, PodiumElement and YourController.
void RegisterRankingTypes();

}  // namespace Vorlin::Services::GamingCloud
