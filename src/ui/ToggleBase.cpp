/*
 * Reads the tint from the top picture alone and writes it to both, skipping missing ones.
 */
#include "ui/ToggleBase.h"

#include "platform/ui/Image.h"

glm::vec4 ToggleBase::Color() const {
    return partTop ? partTop->Color() : glm::vec4(1.0f);
}

void ToggleBase::SetColor(const glm::vec4& color) {
    if (partTop) partTop->SetColor(color);
    if (partBottom) partBottom->SetColor(color);
}
