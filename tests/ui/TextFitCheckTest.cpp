/*
 * Builds texts of known size on the test canvas and compares what the fit check reports with the
 * texts that really overflow, then checks that a shown string can be traced to its row in a
 * translation table. The search takes no arguments and works on whatever is in the scene, so the
 * nodes have to be built before it runs. Results are compared by node path, sorted first. The
 * table half needs no canvas content: it parses tab-separated text and matches strings per
 * language.
 */
#include "TextFitCheck.h"
#include "UiTestCanvas.h"

#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class TextFitCheckTest : public UiTestCanvas {
protected:
    // Wrapping is off and the font size is 40 by default, so a long caption runs out sideways. The
    // returned reference lets a test turn on wrapping, best fit or hiding for that one text.
    // Without a parent the node hangs directly under the canvas, which gives paths such as
    // Canvas/narrow.
    Text& AddText(const std::string& name, glm::vec2 size, const std::string& text, SceneObject* parent = nullptr) {
        RectTransform& rt = Node(name, {0, 0}, size, parent);
        auto* t = rt.GetSceneObject().AddComponent<Text>();
        t->SetFontSize(40.0f);
        t->SetWrap(false);
        t->SetText(text);
        return *t;
    }
    // Sorting makes the comparison independent of the order in which the search visits nodes, so
    // the expected list must be in alphabetical order too.
    static std::vector<std::string> Paths(const std::vector<TextFitCheck::Overflow>& found) {
        std::vector<std::string> out;
        for (auto& o : found) out.push_back(o.path);
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(TextFitCheckTest, ReportsTheTextsThatDoNotFitTheirRectsByPath) {
    AddText("narrow", {120, 60}, "A much longer caption than the box");
    AddText("wide", {900, 60}, "Short");
    // Best fit shrinks this one into its box, but not the one below its smallest size.
    AddText("shrinks", {300, 60}, "Twenty letters fit").SetBestFit(20.0f, 40.0f);
    // Even at size 30 the 36 characters would have to share 200 units, under 6 each, so shrinking
    // cannot save this text.
    AddText("tooLong", {200, 60}, "Never fits even at the smallest size").SetBestFit(30.0f, 40.0f);
    // Wrapped onto lines the box is too low for.
    AddText("tooLow", {200, 50}, "one two three four five six").SetWrap(true);
    // Hidden and empty texts are not on screen.
    AddText("hidden", {60, 60}, "Hidden but far too long").GetSceneObject().SetActive(false);
    // The 10x10 box is far too low for a line at size 40, so being empty is what keeps this text
    // out of the report.
    AddText("empty", {10, 10}, "");
    // Wrapped into a tall box, a word wider than the box would be cut in two; ideographs break
    // between any two, and words between each other.
    AddText("longWord", {150, 400}, "Unbreakablewordhere").SetWrap(true);
    AddText("ideographs", {150, 400}, "指定の枚数を切ろう").SetWrap(true);
    AddText("words", {150, 400}, "cut the slices").SetWrap(true);
    RectTransform& panel = Node("panel", {0, 300}, {400, 200});
    AddText("label", {100, 40}, "Inside a panel and too long", &panel.GetSceneObject());

    auto found = TextFitCheck::Find();
    EXPECT_EQ(Paths(found), (std::vector<std::string>{"Canvas/longWord", "Canvas/narrow", "Canvas/panel/label",
                                                      "Canvas/tooLong", "Canvas/tooLow"}));
    for (auto& o : found) {
        // The flag separates a word cut in two from a text that merely exceeds its box; of the
        // five reported, longWord alone sets it.
        EXPECT_EQ(o.brokenWord, o.path == "Canvas/longWord") << o.path;
        if (o.path != "Canvas/narrow") continue;
        EXPECT_EQ(o.text, "A much longer caption than the box");
        EXPECT_EQ(o.rect, glm::vec2(120, 60));
        EXPECT_GT(o.needed.x, 120.0f);
    }

    // Made to fit, the same screen is clean.
    for (auto* t : canvas->GetSceneObject().GetComponentsInChildren<Text>()) {
        RectTransform* rt = t->GetSceneObject().GetComponent<RectTransform>();
        // The label inside the panel is widened as well, beyond its 400-wide parent: each text is
        // measured against its own rectangle.
        rt->SetSizeDelta({1000, 400});
        t->SetWrap(true);
    }
    EXPECT_TRUE(TextFitCheck::Find().empty());
}

TEST_F(TextFitCheckTest, TracesAShownTextBackToItsTranslationRow) {
    // A title line and a header line come before the rows. A row has an ID or, as with CONGRATS,
    // an empty ID and a group name that several rows share.
    TextFitCheck table("Paring translations\n"
                       "ID\tGROUP\tEN\tDE\n"
                       "level\t\tLevel {0}\tLevel {0}\n"
                       "beat_text\t\tYou beat {0}% of players\tDu bist besser als {0}% der Spieler\n"
                       "shop\t\tShop\tLaden\n"
                       "\tCONGRATS\tNice!\tSchön!\n"
                       "\tCONGRATS\tGreat!\tToll!\n");
    struct Case {
        const char* language;
        const char* shown;
        const char* key;
    };
    // A placeholder stands for any value, so "Level 44" finds "Level {0}", but the whole row must
    // match: "You beat 5% of" lacks " players" and gives an empty key. "Shop" under DE also gives
    // none, because that column holds "Laden". A row without an ID answers with its group.
    for (const Case& c :
         {Case{"EN", "Shop", "shop"}, Case{"DE", "Laden", "shop"}, Case{"EN", "Level 44", "level"},
          Case{"DE", "Du bist besser als 99% der Spieler", "beat_text"}, Case{"EN", "You beat 5% of", ""},
          Case{"DE", "Shop", ""}, Case{"DE", "Toll!", "GROUP CONGRATS"}, Case{"EN", "1200", ""}})
        EXPECT_EQ(table.KeyOf(c.language, c.shown), c.key) << c.language << " " << c.shown;
    EXPECT_EQ(table.Group("DE", "CONGRATS"), (std::vector<std::string>{"Schön!", "Toll!"}));
    EXPECT_TRUE(table.Group("FR", "CONGRATS").empty());
}

}  // namespace
