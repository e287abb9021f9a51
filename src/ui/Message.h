#pragma once
#include "platform/tween/TweenHandle.h"
#include "util/PoolableUI.h"

#include <glm/vec4.hpp>

#include <string>

class CanvasGroup;
class TextAnim;
class Translations;

// A short congratulation over the game: it pops in, stays for a moment, fades and goes back to
// its pool by itself (1.5 s in all).
class Message : public Quillfen::Utils::PoolableUI {
public:
    static constexpr float FADE_TIME = 0.2f;
    static constexpr float SHOWN_TIME = 1.1f;
    static constexpr float POP_TIME = 0.6f;
    static constexpr const char* FALLBACK_TEXT = "Awesome";

    // Template-set.
    TextAnim* description = nullptr;
    CanvasGroup* canvasGroup = nullptr;

    // The table random congratulations come from; may be null (then FALLBACK_TEXT).
    static void SetTranslations(const Translations* table) { translations = table; }

    // An empty text takes a random congratulation.
    Message* Init(const std::string& text, const glm::vec4& color);
    void Destroy() override;

private:
    static inline const Translations* translations = nullptr;
    TweenHandle fadeIn, fadeOut;
};
