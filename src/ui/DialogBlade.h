#pragma once
#include "platform/tween/TweenHandle.h"
#include "ui/DialogPaged.h"

#include <glm/vec4.hpp>

#include <vector>

class DialogBladeItem;

// The knife shop: every knife for sale on pages of nine cards. A locked knife is bought with
// coins (the counter, brought above the dialog, counts down), an owned one becomes the current
// knife; either choice is saved.
class DialogBlade : public DialogPaged {
public:
    static constexpr float COUNT_TIME = 0.5f;

    DialogBlade* Init(const CollectionParts& parts);
    void OnItemClicked(DialogBladeItem& item);

    const std::vector<std::vector<DialogBladeItem*>>& Items() const { return items; }

    void OnHideStart() override;
    void Destroy() override;

protected:
    void OnFadedOut() override;

private:
    void BuildPages();
    void ClearItems();
    void Select(DialogBladeItem& item);
    void TintCoins(const glm::vec4& color, float time);
    void RestoreCoins();

    std::vector<std::vector<DialogBladeItem*>> items;
    TweenHandle coinTint;
    bool coinsOnTop = false;
};
