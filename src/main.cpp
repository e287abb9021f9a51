#include "platform/app/App.h"
#include "platform/app/CommandLine.h"
#include "platform/app/ViewerScene.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/resources/TemplateLoader.h"

#include <iostream>

int main(int argc, char** argv) {
    auto cmd = CommandLine::Parse(argc, argv);
    if (!cmd.run) {
        (cmd.exitCode == 0 ? std::cout : std::cerr) << cmd.message << std::endl;
        return cmd.exitCode;
    }
    const AppOptions& options = cmd.options;
    if (!options.dataDir.empty()) Paths::SetDataFolder(options.dataDir);
    Log::Info("#Paring# starting");
    TemplateLoader::RegisterAll();
    if (options.listTemplates) {
        for (auto kind : {TemplateLoader::Kind::OBJECT, TemplateLoader::Kind::KNIFE, TemplateLoader::Kind::TRAY})
            for (auto& name : TemplateLoader::List(kind)) std::cout << name << "\n";
        return 0;
    }

    App app;
    if (!app.Start(options)) return 1;
    ViewerScene::Register(options.view.empty() ? "Loaf" : options.view);
    Scene::LoadSceneImmediate(ViewerScene::NAME);
    int status = app.Run();
    app.Shutdown();
    return status;
}
