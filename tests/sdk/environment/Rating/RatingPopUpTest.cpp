// The rating prompt over the rate-us pop-up simulator: the answers, the one prompt per
// installation, the store link and the analytics event on every call.
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../EnvironmentTest.h"
#include "platform/engine/Application.h"
#include "platform/vendors/RateUsPopUp.h"
#include "sdk/environment/Rating/RatingPopUp.h"

namespace {

using Platform::RateUsButton;
using Platform::RateUsPopUpSimulator;
using Vorlin::Services::CustomUserData::DataSave;
using Vorlin::Services::Rating::MESSAGE_STATE;
using Vorlin::Services::Rating::RatingPopUp;

// Collects what a call to the prompt leads to: the location handed to the event hook, the player's
// answer, or the text of a refusal. Ask doesn't clear earlier results, so a test that calls it
// again resets what it wants to check.
class RatingPopUpTest : public EnvironmentTests::EnvironmentTest {
  protected:
    void SetUp() override {
        EnvironmentTest::SetUp();
        RatingPopUp::SetShowEventHook(
            [this](const std::string& location) { events.push_back(location); });
    }
    // Looked up on each use and not kept, because ResetRateUs starts afresh. The reference cast
    // throws if the vendor in place is not the simulator.
    static RateUsPopUpSimulator& Simulator() {
        return dynamic_cast<RateUsPopUpSimulator&>(Platform::Vendors::RateUs());
    }
    // Asks, and keeps the answer or the refusal's text.
    void Ask() {
        RatingPopUp::ShowRatePopUp("Enjoying it?", "Rate it!", "Artefact Loot")
            .Done([this](MESSAGE_STATE state) { answer = state; },
                  [this](const std::exception_ptr& error) {
                      // An exception_ptr can't be read directly; rethrowing it is the way to its
                      // text.
                      try {
                          std::rethrow_exception(error);
                      } catch (const std::exception& e) {
                          refusal = e.what();
                      }
                  });
    }

    std::vector<std::string> events;
    std::optional<MESSAGE_STATE> answer;
    std::string refusal;
};

TEST_F(RatingPopUpTest, EachButtonAnswersOnceAndIsRemembered) {
    const struct {
        RateUsButton button;
        MESSAGE_STATE state;
        bool opensStore;
    } cases[] = {{RateUsButton::Rate, MESSAGE_STATE::RATED, true},
                 {RateUsButton::Later, MESSAGE_STATE::REMIND, false},
                 {RateUsButton::Decline, MESSAGE_STATE::DECLINED, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        // Without this the second round would be refused, since the first answer is remembered.
        DataSave::Clear(RatingPopUp::AlreadyRatedKey);
        // Also drops the links opened so far, so the store link of the Rate round doesn't show up
        // in the rounds after it.
        Platform::Vendors::ResetRateUs();
        answer.reset();
        Ask();
        ASSERT_TRUE(Simulator().Showing().has_value());
        // A copy, so that the texts don't depend on the pop-up, which is gone once a button is
        // pressed.
        const Platform::RateUsRequest shown = *Simulator().Showing();
        EXPECT_EQ(shown.title, "Enjoying it?");
        EXPECT_EQ(shown.message, "Rate it!");
        EXPECT_EQ(shown.rateText, "Rate app");
        EXPECT_EQ(shown.laterText, "Later");
        EXPECT_EQ(shown.declineText, "No, thanks");
        EXPECT_FALSE(answer.has_value()) << "not before the player answers";

        ASSERT_TRUE(Simulator().Press(c.button));
        // No stepping is needed: the answer arrives within Press.
        EXPECT_EQ(answer, c.state);
        // Set after Later and Decline too, so it records that the prompt was answered and not that
        // a rating was given.
        EXPECT_TRUE(DataSave::Get<bool>(RatingPopUp::AlreadyRatedKey));
        EXPECT_FALSE(Simulator().Showing().has_value());
        EXPECT_FALSE(Simulator().Press(c.button)) << "it answers once";
        // Only Rate leads to the store, with the application's own identifier in the link.
        const std::vector<std::string> opened =
            c.opensStore ? std::vector<std::string>{"https://play.google.com/store/apps/"
                                                    "details?id=" +
                                                    Engine::Application::identifier()}
                         : std::vector<std::string>{};
        EXPECT_EQ(Simulator().openedLinks(), opened);
    }
}

TEST_F(RatingPopUpTest, AfterAnyAnswerThePromptIsRefusedButItsEventStillGoesOut) {
    Ask();
    // Later is the mildest answer, and even it rules out a second prompt.
    ASSERT_TRUE(Simulator().Press(RateUsButton::Later));
    Ask();
    EXPECT_EQ(refusal, "Already rated app.");
    EXPECT_FALSE(Simulator().Showing().has_value()) << "not shown again";
    EXPECT_EQ(events, (std::vector<std::string>{"Artefact Loot", "Artefact Loot"}));

    // Remembered across a restart, as the save store is.
    Restart();
    // An empty hook takes the place of the recording one, so this call also shows that the prompt
    // works with no listener.
    RatingPopUp::SetShowEventHook({});
    // The same text is expected again, so the old one must go for the check to prove anything.
    refusal.clear();
    Ask();
    EXPECT_EQ(refusal, "Already rated app.");
}

}  // namespace
