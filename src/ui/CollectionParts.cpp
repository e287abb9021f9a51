/*
 * Resolves the scene's optional parts for the shop and the collection: each accessor uses the part
 * it was given and otherwise falls back to a shared service or, for texts, to the key itself.
 */
#include "ui/CollectionParts.h"

#include "content/ControllerModel.h"
#include "platform/ui/Sprite.h"
#include "services/IMoxaWRewardedAdsService.h"
#include "services/MoxaWrapper.h"
#include "ui/DialogHost.h"

std::string CollectionParts::Translate(const std::string& key) const {
    if (!app) return key;
    return app->Translations().Get(key);
}

std::shared_ptr<Sprite> CollectionParts::Picture(const std::string& templateName, bool locked) const {
    // An empty name yields no picture, before either source is asked.
    if (templateName.empty()) return nullptr;
    if (picture) return picture(templateName, locked);
    // The run's one cache, shared with the other dialogs' pictures.
    return DialogHost::Current().Picture(templateName, locked);
}

MoxaW::Services::IMoxaWRewardedAdsService& CollectionParts::Adverts() const {
    return adverts ? *adverts : MoxaW::Services::MoxaWrapper::RewardedAds();
}
