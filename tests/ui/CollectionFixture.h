/*
 * Sets up what the shop and collection dialogs need and records what they do to it. A test first
 * calls Load, which creates the app model from its tables, then Open, which hands the dialog the
 * bundle made by Parts, and then Tap to act as the player. The callbacks in that bundle write to
 * `closed` and `pictures`, and the level listener writes to `levelChanges`, so a test can read the
 * effects afterwards.
 */
#pragma once
// The shop and the collection on a real canvas and dialog stack, over an app model read from
// small tables, with a rewarded-advert service the test answers by hand.
#include "UiTestCanvas.h"
#include "gameplay/GameplayTestSupport.h"

#include "content/BladeData.h"
#include "content/MysteryData.h"
#include "gameplay/GameModel.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/IMoxaWRewardedAdsService.h"
#include "ui/CollectionParts.h"
#include "ui/CollectionTemplates.h"
#include "ui/DialogView.h"
#include "ui/ResourceUI.h"
#include "util/PoolerPart.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace collection_test {

// Holds each request for an advert until the test calls Answer, so the time between asking and the
// result can be examined. Clearing `ready` makes all the readiness queries return false, but Show
// still queues.
class FakeRewarded : public MoxaW::Services::IMoxaWRewardedAdsService {
public:
    bool ready = true;
    std::vector<std::function<void(bool)>> pending;

    void Show(std::function<void(bool)> onResult, const std::string&) override {
        pending.push_back(std::move(onResult));
    }
    bool IsRewardedAdsReady() override { return ready; }
    bool IsRewardedAdsAvailable() override { return ready; }
    bool IsReady() override { return ready; }
    bool IsRvWatched() override { return false; }
    // Answers the oldest request.
    void Answer(bool success) {
        // There must be a pending request, since front() of an empty vector is undefined. The
        // callback leaves the queue before it runs, so it may itself call Show without disturbing
        // the entry being removed.
        auto callback = std::move(pending.front());
        pending.erase(pending.begin());
        callback(success);
    }
};

class CollectionFixture : public UiTestCanvas {
protected:
    // Builds the scene but no app model: `app` stays null until Load, so App, Parts and Open may
    // be used only after it. The dialog view gets its holder and shade before Init.
    void SetUp() override {
        UiTestCanvas::SetUp();
        CollectionTemplates::Register();
        SceneObject::Create("PoolsCollection")->AddComponent<Quillfen::Utils::PoolerPart>(CollectionTemplates::Pools());
        gameplay_test::MakePools({"Obj", "TrayA", "KnifeA", "KnifeB"});
        SceneObject* root = &canvas->GetSceneObject();
        RectTransform& dialogs = Canvas::CreateNode("Dialogs", root);
        dialogs.Stretch();
        RectTransform& shade = Canvas::CreateNode("Shade", &dialogs.GetSceneObject());
        shade.Stretch();
        view = root->AddComponent<Quillfen::DialogView>();
        view->dialogHolder = &dialogs;
        view->shade = shade.GetSceneObject().AddComponent<Image>();
        view->Init();
        RectTransform& counter = Node("Coins", {300, 800}, {240, 132});
        coins = counter.GetSceneObject().AddComponent<ResourceUI>();
        RectTransform& amount = Canvas::CreateNode("amount", &counter.GetSceneObject());
        amount.Stretch();
        coins->text = amount.GetSceneObject().AddComponent<Text>();
        model = SceneObject::Create("GameModel")->AddComponent<GameModel>();
        model->OnLevelChanged.Add(this,
                                  [this](std::shared_ptr<LevelData> data, bool, GameModel::LevelChangeData change) {
                                      levelChanges.push_back({data, change});
                                  });
        adverts = SceneObject::Create("Adverts")->AddComponent<FakeRewarded>();
    }
    void TearDown() override {
        // The scene first: its coin counter stops listening to the app model's coins as it goes.
        UiTestCanvas::TearDown();
        app.reset();
    }

    void Load(const std::string& levels, const std::string& knives) {
        coins->Destroy();  // stops listening to the model about to be replaced
        app = std::make_unique<gameplay_test::AppModel>(levels, knives);
        coins->Init(App().ResCoins);
    }
    ControllerModel& App() { return app->Model(); }

    // The lambdas capture the fixture, so the bundle must not outlive it. The picture callback
    // notes the name and locked flag and returns no sprite, which lets tests check which picture
    // was asked for without loading one.
    CollectionParts Parts() {
        CollectionParts p;
        p.app = &App();
        p.model = model;
        p.coins = coins;
        p.adverts = adverts;
        p.closeOthers = [this](bool reload) { closed.push_back(reload); };
        p.picture = [this](const std::string& name, bool locked) {
            pictures.emplace_back(name, locked);
            return std::shared_ptr<Sprite>();
        };
        return p;
    }

    template <typename T>
    T* Open() {
        // The new dialog is initialised inside the callback, then 30 frames (half a second at 60 a
        // second) let it open. Callers check the returned pointer for null.
        T* d = view->AddDialog<T>([this](T& dialog) { dialog.Init(Parts()); });
        Frames(30);
        return d;
    }

    // A tap through the event system at the middle of a card.
    void Tap(Component& card) {
        // Brings the layout up to date first, so that the centre is taken from the card's current
        // place. Press and release each get a frame of their own, so that the event system sees
        // them as separate steps.
        Canvas::UpdateAll(true);
        RectTransform* rt = card.GetSceneObject().GetComponent<RectTransform>();
        glm::vec2 centre = rt->LocalToScreen(rt->GetRect().Center());
        Input::InjectTouch(TouchPhase::BEGAN, centre.x, centre.y);
        Frames(1);
        Input::InjectTouch(TouchPhase::ENDED, centre.x, centre.y);
        Frames(1);
    }

    std::unique_ptr<gameplay_test::AppModel> app;
    Quillfen::DialogView* view = nullptr;
    ResourceUI* coins = nullptr;
    GameModel* model = nullptr;
    FakeRewarded* adverts = nullptr;
    std::vector<bool> closed;
    std::vector<std::pair<std::string, bool>> pictures;
    std::vector<std::pair<std::shared_ptr<LevelData>, GameModel::LevelChangeData>> levelChanges;
};

}  // namespace collection_test
