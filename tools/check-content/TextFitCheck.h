#pragma once
#include <glm/vec2.hpp>

#include <map>
#include <string>
#include <vector>

// Finds the texts on the live canvases that do not fit their rectangles: each active, non-empty
// Text is laid out in its node's rectangle as the renderer would lay it out (best fit included,
// at its canvas's scale), so the check needs no frame drawn. A text is traced back to the rows
// of the translation table whose text (with any {n} filled in) it shows. A wrapped text whose
// longest word is wider than its rect counts too: the layout would cut that word in two.
class TextFitCheck {
public:
    struct Overflow {
        std::string path;  // widget path from the canvas, as the widget dump names it
        std::string text;
        glm::vec2 rect{0.0f};    // canvas units
        glm::vec2 needed{0.0f};  // the laid-out block at the size used
        float fontSize = 0.0f;
        bool brokenWord = false;  // fits only with a word cut across two lines (`needed.x`: that word)
    };

    // Reads the translation table text (the game's "1.0.8_TRANS" format).
    explicit TextFitCheck(const std::string& translations = {});

    // Lays every canvas out and returns the texts that overflow.
    static std::vector<Overflow> Find();

    // The rows whose text in `language` a shown text is ("" when none): a whole match first,
    // else a text with placeholders whose fixed parts frame it.
    std::string KeyOf(const std::string& language, const std::string& shown) const;
    // The texts of a group (e.g. the congratulations) in a language.
    std::vector<std::string> Group(const std::string& language, const std::string& group) const;

private:
    struct Row {
        std::string key, group;
        std::map<std::string, std::string> texts;  // by language code
    };
    std::vector<Row> rows;
};
