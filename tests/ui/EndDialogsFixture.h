#pragma once
// The end-of-level dialogs, menus, intro and wheel on the real templates, dialog stack and app
// model of the collection fixture, with the advert service answered by hand.
#include "CollectionFixture.h"

#include "ui/DialogHost.h"
#include "ui/DialogTemplates.h"

#include <string>
#include <vector>

class EndDialogsFixture : public collection_test::CollectionFixture {
protected:
    void SetUp() override {
        CollectionFixture::SetUp();
        DialogTemplates::Register();
        SceneObject::Create("PoolsDialogs")->AddComponent<Quillfen::Utils::PoolerPart>(DialogTemplates::Pools());
        // One normal level, then mystery object 101 needing 10 points.
        Load(gameplay_test::LevelTable({{1}, {2}, {101, "Obj", "TrayA", "KnifeA", 10}}), gameplay_test::KNIFE_TABLE);
        DialogHost host;
        host.model = model;
        host.app = &App();
        host.dialogView = view;
        host.adverts = adverts;
        host.restart = [this] { ends.push_back("RESTART"); };
        host.modeChange = [this] {
            ends.push_back("MODE_CHANGE");
            view->Clear(true);  // as the controller's end routine does
        };
        host.playConfetti2 = [] {};
        host.picture = [](const std::string&, bool) { return std::shared_ptr<Sprite>(); };
        DialogHost::Set(std::move(host));
    }
    void TearDown() override {
        DialogHost::Clear();
        CollectionFixture::TearDown();
    }

    std::vector<std::string> ends;
};
