/*
 * Checks how markup in a string turns into styled text runs, how a label exposes those runs, and
 * how an image limits its fill settings. The parser test compares whole run lists, so text, order
 * and style must all match. The label test reaches the same run format through Text, where the
 * label's own size and colour serve as the base style. The image test goes through setters and
 * reads back the values the image settles on.
 */
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RichText.h"
#include "platform/engine/ui/Text.h"

namespace {

using Engine::Color;
using Engine::UI::ParseRichText;
using Engine::UI::TextRun;
using Engine::UI::TextStyle;
using Runs = std::vector<TextRun>;

const TextStyle kBase{false, false, Color::black(), 14};

TextStyle Bold() {
    TextStyle style = kBase;
    style.bold = true;
    return style;
}
// Takes its arguments in another order than the struct holds them: Styled(gold, 40, true) gives
// {true, false, gold, 40}.
TextStyle Styled(Color color, int size = 14, bool bold = false, bool italic = false) {
    return {bold, italic, color, size};
}

// Flattens the runs into one string for failure messages, as in "[2 b size 14 rgba ...]" for a
// bold 2; an empty list gives an empty string.
std::string Describe(const Runs& runs) {
    std::string text;
    for (const TextRun& run : runs) {
        text += "[" + run.text + (run.style.bold ? " b" : "") + (run.style.italic ? " i" : "") +
                " size " + std::to_string(run.style.size) + " rgba " +
                std::to_string(run.style.color.r) + "," + std::to_string(run.style.color.g) + "," +
                std::to_string(run.style.color.b) + "," + std::to_string(run.style.color.a) + "]";
    }
    return text;
}

TEST(RichTextTest, TagsBecomeRunsAndEverythingElseStaysText) {
    // Matches #FFCC00: 0xCC is 204 and 204 / 255 = 0.8. With no alpha digits the colour is opaque.
    const Color gold(1.0f, 0.8f, 0.0f, 1.0f);
    struct Case {
        const char* text;
        Runs runs;
    };
    // Tags must nest. In <b><i>x</b></i> the </b> does not close the innermost tag, so it stays as
    // text in the italic run, which leaves <b> without a partner and shown as well. Rejected tags
    // join the plain text around them in one run, and an empty pair yields no run.
    const std::vector<Case> cases = {
        {"", {}},
        {"plain", {{"plain", kBase}}},
        {"x <b>2</b>!", {{"x ", kBase}, {"2", Bold()}, {"!", kBase}}},
        {"<B>2</b>", {{"2", Bold()}}},
        {"<color=#FFCC00>+50</color> <i>coins</i>",
         {{"+50", Styled(gold)}, {" ", kBase}, {"coins", Styled(Color::black(), 14, false, true)}}},
        {"<color=\"#ff000080\">a</color><color=red>b</color><color=#0f0>c</color>",
         {{"a", Styled(Color(1, 0, 0, 128.0f / 255.0f))},
          {"b", Styled(Color::red())},
          {"c", Styled(Color::green())}}},
        {"<size=40><b>MAX</b> lvl</size>",
         {{"MAX", Styled(Color::black(), 40, true)}, {" lvl", Styled(Color::black(), 40)}}},
        {"<b></b>", {}},
        // Malformed: shown as written.
        {"a < b > c", {{"a < b > c", kBase}}},
        {"<b>unclosed", {{"<b>unclosed", kBase}}},
        {"stray</i> end", {{"stray</i> end", kBase}}},
        {"<b><i>x</b></i>", {{"<b>", kBase}, {"x</b>", Styled(Color::black(), 14, false, true)}}},
        {"<color=#12345>x</color>", {{"<color=#12345>x</color>", kBase}}},
        {"<color=nope>x</color>", {{"<color=nope>x</color>", kBase}}},
        {"<size=-3>x</size><size=99999999999>y</size>",
         {{"<size=-3>x</size><size=99999999999>y</size>", kBase}}},
        {"<b=1>x</b>", {{"<b=1>x</b>", kBase}}},
        {"<size>x</size>", {{"<size>x</size>", kBase}}},
        {"<<b>x</b>", {{"<", kBase}, {"x", Bold()}}},
        {"<b>x</b", {{"<b>x</b", kBase}}},
    };
    for (const Case& c : cases) {
        const Runs runs = ParseRichText(c.text, kBase);
        EXPECT_EQ(runs, c.runs) << c.text << "\n got " << Describe(runs);
    }
}

TEST(RichTextTest, ALabelShowsItsTagsOnlyWithoutRichText) {
    Engine::UI::Text label;
    label.SetText("<b>Lvl</b> 3");
    label.SetFontSize(20);
    label.SetColor(Color::white());
    // Size and colour were set after the text, yet both runs carry them.
    EXPECT_EQ(label.runs(), (Runs{{"Lvl", Styled(Color::white(), 20, true)},
                                  {" 3", Styled(Color::white(), 20)}}));
    EXPECT_EQ(label.visibleText(), "Lvl 3");

    label.SetRichText(false);
    EXPECT_EQ(label.runs(), (Runs{{"<b>Lvl</b> 3", Styled(Color::white(), 20)}}));
    EXPECT_EQ(label.visibleText(), "<b>Lvl</b> 3");
}

TEST(ImageFillTest, TheFillStaysWithinRangeAndShowsOnlyOnFilledImages) {
    using Engine::UI::FillMethod;
    Engine::UI::Image bar;
    // NaN follows 1.5 in the list, so reading 0 shows that it replaces the earlier 1 instead of
    // being ignored.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float set;
        float read;
    };
    for (const Case& c : std::vector<Case>{
             {0.25f, 0.25f}, {-0.5f, 0.0f}, {1.5f, 1.0f}, {nan, 0.0f}, {0.0f, 0.0f}}) {
        bar.SetFillAmount(c.set);
        EXPECT_FLOAT_EQ(bar.fillAmount(), c.read) << c.set;
    }

    bar.SetFillAmount(0.25f);
    // The stored 0.25 has no visible effect until the type becomes Filled.
    EXPECT_FLOAT_EQ(bar.shownAmount(), 1.0f) << "a simple image shows all of it";
    bar.SetType(Engine::UI::ImageType::Filled);
    EXPECT_FLOAT_EQ(bar.shownAmount(), 0.25f);

    // Origins outside the method's range read as its first.
    struct Origin {
        FillMethod method;
        int set;
        int read;
    };
    // Horizontal accepts 1 but not 2, and Radial360 stops short of 4, so 2 and 4 read as 0, as
    // does -1, while Radial90 keeps 3.
    for (const Origin& c : std::vector<Origin>{{FillMethod::Horizontal, 1, 1},
                                               {FillMethod::Horizontal, 2, 0},
                                               {FillMethod::Vertical, -1, 0},
                                               {FillMethod::Radial90, 3, 3},
                                               {FillMethod::Radial360, 4, 0}}) {
        bar.SetFillMethod(c.method);
        bar.SetFillOrigin(c.set);
        EXPECT_EQ(bar.fillOrigin(), c.read) << c.set;
    }
}

}  // namespace
