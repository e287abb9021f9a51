/*
 * Builds one scrolling canvas that shows the interface's building blocks: texts in several
 * scripts, sliced panels, buttons, switches, a paged view, icons and fills. The helpers each
 * create a node under a given parent and wire up its behaviour, and Build places them with a
 * running `y` that grows downwards. Handlers keep raw pointers to the nodes they change, so those
 * nodes have to live as long as the control that raises the event.
 */
#include "platform/app/UiGalleryScene.h"

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "platform/ui/UiParticles.h"

#include <string>

namespace {

const glm::vec4 INK{0.13f, 0.14f, 0.20f, 1.0f};
const glm::vec4 PAPER{0.97f, 0.95f, 0.91f, 1.0f};
const glm::vec4 ACCENT{0.96f, 0.45f, 0.26f, 1.0f};
const glm::vec4 CARD{1.0f, 1.0f, 1.0f, 1.0f};

// A node pinned to the top centre of its parent at `y` below the top edge.
RectTransform& Row(SceneObject* parent, const std::string& name, float y, glm::vec2 size, float x = 0.0f) {
    // Anchor and pivot share the top centre, and canvas y points up, so the distance is negated.
    // `x` moves the node's centre: a width of 180 at x -380 covers -470 to -290.
    RectTransform& rt = Canvas::CreateNode(name, parent);
    rt.SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    rt.SetPivot({0.5f, 1.0f});
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition({x, -y});
    return rt;
}

Text* Label(SceneObject* parent, const std::string& name, const std::string& text, float y, glm::vec2 size,
            float fontSize, FontWeight weight = FontWeight::REGULAR, TextAnchor align = TextAnchor::MIDDLE_LEFT) {
    auto* t = Row(parent, name, y, size).GetSceneObject().AddComponent<Text>();
    TextSettings s;
    s.fontSize = fontSize;
    s.weight = weight;
    s.alignment = align;
    // Text too long for its box may shrink to three quarters of the asked size, 84 down to 63 for
    // the title, and never grows beyond it.
    s.bestFit = true;
    s.maxSize = fontSize;
    s.minSize = fontSize * 0.75f;
    t->SetSettings(s);
    t->SetText(text);
    t->SetColor(INK);
    // Labels let touches through to whatever lies behind, so a drag that starts on a text still
    // scrolls.
    t->raycastTarget = false;
    return t;
}

Image* Panel(SceneObject* parent, const std::string& name, float y, glm::vec2 size, float x, const std::string& sprite,
             const glm::vec4& color) {
    auto* img = Row(parent, name, y, size, x).GetSceneObject().AddComponent<Image>();
    img->SetSprite(sprite);
    img->type = Image::Type::SLICED;
    img->SetColor(color);
    return img;
}

// Confetti drawn inside the canvas, bursting from the node's centre.
ParticleSystem* Confetti(SceneObject& node) {
    RectTransform& rt = Canvas::CreateNode("Confetti", &node);
    rt.Place({0.5f, 0.5f}, {10.0f, 10.0f});
    auto* particles = rt.GetSceneObject().AddComponent<UiParticles>();
    ParticleSystem* p = particles->System();
    // Room for two full bursts of 60, so a second tap soon after the first still gets its
    // confetti.
    p->maxParticles = 120;
    // No steady stream: particles come only from the burst that Play starts.
    p->rate = 0.0f;
    p->burstCount = 60;
    p->lifetime = {1.2f, 1.8f};
    p->startSpeed = {500.0f, 1100.0f};
    p->startSize = {18.0f, 30.0f};
    p->spin = {-360.0f, 360.0f};
    p->tumbleSpeed = {2.0f, 6.0f};
    p->palette = {ACCENT, {0.29f, 0.77f, 0.55f, 1.0f}, {0.98f, 0.80f, 0.25f, 1.0f}, {0.35f, 0.55f, 0.95f, 1.0f}};
    p->gravity = {0.0f, -1600.0f, 0.0f};
    p->drag = 1.2f;
    p->spreadAngle = 50.0f;
    p->simulationSpace = ParticleSystem::Space::LOCAL;
    p->texture = ParticleSystem::Square();
    return p;
}

// A capsule button with a label that counts its taps.
void CountingButton(SceneObject* parent, const std::string& name, float y, float x, const std::string& caption) {
    Image* back = Panel(parent, name, y, {420, 132}, x, "capsule", ACCENT);
    auto* button = back->GetSceneObject().AddComponent<Button>();
    RectTransform& labelRt = Canvas::CreateNode("Label", &back->GetSceneObject());
    labelRt.Stretch();
    auto* label = labelRt.GetSceneObject().AddComponent<Text>();
    TextSettings s;
    s.fontSize = 52;
    s.weight = FontWeight::BOLD;
    // Digits of equal width keep the centred caption from shifting between counts such as 1 and 2.
    s.tabularFigures = true;
    label->SetSettings(s);
    label->SetText(caption);
    label->raycastTarget = false;
    // The counter has to outlive this function, and sharing it means that copies of the handler
    // count together. It is raised before it is shown, so the first tap reads "Tap 1".
    auto count = std::make_shared<int>(0);
    ParticleSystem* confetti = Confetti(back->GetSceneObject());
    button->OnClick.Add([label, caption, count, confetti] {
        label->SetText(caption + " " + std::to_string(++*count));
        confetti->Play();
    });
    // Scaling the button's own transform shrinks the label with it, since the label is its child.
    button->OnDown.Add([rt = &back->GetTransform()](PointerEventData&) { rt->SetLocalScale(glm::vec3(0.93f)); });
    button->OnUp.Add([rt = &back->GetTransform()](PointerEventData&) { rt->SetLocalScale(glm::vec3(1.0f)); });
}

// A switch: a capsule track whose knob sits right and lights up while on.
Toggle* Switch(SceneObject* parent, const std::string& name, float y, float x, ToggleGroup* group) {
    Image* track = Panel(parent, name, y, {160, 88}, x, "capsule", {0.80f, 0.78f, 0.74f, 1.0f});
    auto* toggle = track->GetSceneObject().AddComponent<Toggle>();
    RectTransform& knobRt = Canvas::CreateNode("Knob", &track->GetSceneObject());
    // Placed from the track's left edge. With a radius of 36 the knob centred at 44 leaves a gap
    // of 8 on the left; centred at 116 it ends at 152 and leaves the same 8 in the track's 160.
    knobRt.Place({0.0f, 0.5f}, {72, 72}, {44, 0});
    knobRt.SetPivot({0.5f, 0.5f});
    auto* knob = knobRt.GetSceneObject().AddComponent<Image>();
    knob->SetSprite("circle");
    knob->raycastTarget = false;
    // The event keeps this handler after Switch returns, so it may refer only to what the scene
    // nodes own: the track's image and the transform that knobRt is bound to.
    auto show = [track, &knobRt](bool on) {
        track->SetColor(on ? ACCENT : glm::vec4(0.80f, 0.78f, 0.74f, 1.0f));
        knobRt.SetAnchoredPosition({on ? 116.0f : 44.0f, 0.0f});
    };
    toggle->OnValueChanged.Add(show);
    if (group) toggle->SetGroup(group);
    // Draws the starting state, for which no change has been raised yet.
    show(toggle->IsOn());
    return toggle;
}

// A horizontal paged view of three cards with page dots that follow the page shown.
void PagedView(SceneObject* parent, float y) {
    RectTransform& view = Row(parent, "PagedView", y, {900, 360});
    view.GetSceneObject().AddComponent<Image>()->SetColor({0.90f, 0.88f, 0.84f, 1.0f});
    // Clips the content to the view, so the neighbouring pages stay hidden until dragged in.
    view.GetSceneObject().AddComponent<Mask>();
    auto* scroll = view.GetSceneObject().AddComponent<ScrollRect>();
    scroll->vertical = false;
    RectTransform& content = Canvas::CreateNode("Content", &view.GetSceneObject());
    // Anchored to the full height of the view, so a height of 0 in the size below means "as tall
    // as the parent". The width is that of three pages, 2700.
    content.SetAnchors({0.0f, 0.0f}, {0.0f, 1.0f});
    content.SetPivot({0.0f, 0.5f});
    content.SetSizeDelta({900.0f * 3, 0.0f});
    scroll->SetContent(&content);
    const char* captions[] = {"Page one — drag me", "第二页 · 二ページ目", "Страница три"};
    for (int i = 0; i < 3; ++i) {
        RectTransform& page = Canvas::CreateNode("Page" + std::to_string(i + 1), &content.GetSceneObject());
        page.SetAnchors({0.0f, 0.0f}, {0.0f, 1.0f});
        page.SetPivot({0.0f, 0.5f});
        page.SetSizeDelta({900.0f, 0.0f});
        // Pages sit side by side at 0, 900 and 1800, each as wide as the view. A change of the
        // view's width has to be made in the content and page sizes too.
        page.SetAnchoredPosition({900.0f * i, 0.0f});
        // The card leaves 30 above and below in the view's 360, and 60 on either side of its 900.
        Image* card = Panel(&page.GetSceneObject(), "Card", 30, {780, 300}, 0, "panel", CARD);
        // Touches on the card go through to the view's image behind it, so the page can be dragged
        // by its card.
        card->raycastTarget = false;
        Label(&card->GetSceneObject(), "Caption", captions[i], 40, {700, 90}, 52, FontWeight::BOLD,
              TextAnchor::MIDDLE_CENTER);
        CountingButton(&card->GetSceneObject(), "ButtonPage" + std::to_string(i + 1), 150, 0, "Tap");
        scroll->AddPage(page);
    }
    std::vector<Image*> dots;
    for (int i = 0; i < 3; ++i) {
        // The dots are children of `parent`, not of the view, so the mask does not cut them. They
        // start 20 below the view's 360, centred at -60, 0 and 60.
        auto* dot = Row(parent, "PageDot" + std::to_string(i + 1), y + 380, {32, 32}, -60.0f + 60.0f * i)
                        .GetSceneObject()
                        .AddComponent<Image>();
        dot->SetSprite("page_dot");
        dot->type = Image::Type::SLICED;
        dot->raycastTarget = false;
        dots.push_back(dot);
    }
    // Holds a copy of the list, as the scroll view calls this long after PagedView has returned.
    auto showPage = [dots](int page) {
        for (int i = 0; i < static_cast<int>(dots.size()); ++i)
            dots[i]->SetColor(i == page ? ACCENT : glm::vec4(0.7f, 0.68f, 0.64f, 1.0f));
    };
    scroll->OnPageChanged.Add(showPage);
    // Lights the first dot, because no page change has happened yet.
    showPage(0);
}

}  // namespace

SceneObject* UiGalleryScene::Build() {
    SceneObject* root = SceneObject::Create("GalleryCanvas");
    root->AddComponent<Canvas>();
    root->AddComponent<CanvasScaler>();
    RectTransform& bg = Canvas::CreateNode("Background", root);
    bg.Stretch();
    auto* bgImage = bg.GetSceneObject().AddComponent<Image>();
    bgImage->SetColor(PAPER);  // takes touches, so a drag anywhere scrolls the page
    // The whole gallery scrolls vertically; on a short screen drag it up to see the rest.
    auto* scroll = bg.GetSceneObject().AddComponent<ScrollRect>();
    scroll->horizontal = false;
    bg.GetSceneObject().AddComponent<Mask>();
    RectTransform& pageRt = Canvas::CreateNode("Page", &bg.GetSceneObject());
    pageRt.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    pageRt.SetPivot({0.5f, 1.0f});
    // The width follows the background, but the height is fixed and must cover everything placed
    // below. The running y ends at 2384 and the radial fill, 140 high, at 2524, which leaves 36.
    // Raise this when adding rows, or the last ones cannot be scrolled into view.
    pageRt.SetSizeDelta({0.0f, 2560.0f});
    scroll->SetContent(&pageRt);
    SceneObject* page = &pageRt.GetSceneObject();

    Label(page, "Title", "Interface gallery", 96, {984, 110}, 84, FontWeight::BOLD, TextAnchor::MIDDLE_CENTER);
    // Each entry holds the node name's ending, the language tag and the text.
    const char* samples[][3] = {
        {"Latin", "en", "The quick brown fox jumps over the lazy dog — fi fl 0123456789"},
        {"Greek", "el", "Ελληνικά: Γειά σου, κόσμε!"},
        {"Cyrillic", "ru", "Русский: Съешь же ещё этих мягких французских булок"},
        {"Chinese", "zh", "中文：你好，世界！这是一个需要在字与字之间换行的长句子。"},
        {"Japanese", "ja", "日本語：こんにちは、世界。「括弧」は行頭に来ません。"},
        {"Korean", "ko", "한국어: 안녕하세요, 세계! 다람쥐 헌 쳇바퀴에 타고파"},
    };
    float y = 220;
    for (auto& s : samples) {
        Text* t = Label(page, std::string("Script") + s[0], s[2], y, {984, 110}, 44);
        t->SetWrap(true);
        // Chinese and Japanese share many code points, so the text alone does not tell which
        // language it is in.
        t->SetLanguage(s[1]);
        // A step of 118 leaves 8 between boxes of 110.
        y += 118;
    }

    // Nine-slice panels at three sizes: the corners stay round and the same size.
    y += 12;
    // The three panels cover -470 to -290, -270 to 30 and 50 to 490, with 20 between them. The
    // tallest, 320, sets the step of 350 below.
    Panel(page, "PanelSmall", y, {180, 180}, -380, "panel", CARD);
    Panel(page, "PanelMedium", y, {300, 240}, -120, "panel_outline", INK);
    Panel(page, "PanelLarge", y, {440, 320}, 270, "panel", CARD);
    y += 350;

    // Buttons 420 wide at -240 and 240 leave 60 between them.
    CountingButton(page, "ButtonTap", y, -240, "Tap");
    CountingButton(page, "ButtonAgain", y, 240, "Again");
    y += 170;

    // Two free switches and a group of three where one is always on.
    Switch(page, "ToggleSound", y, -400, nullptr)->SetIsOn(true);
    Switch(page, "ToggleVibration", y, -210, nullptr);
    // The group's node shows nothing and is not the switches' parent: they are its siblings and
    // join through the pointer given to Switch.
    auto* group = Row(page, "ToggleGroup", y, {1, 1}).GetSceneObject().AddComponent<ToggleGroup>();
    for (int i = 0; i < 3; ++i) {
        // Centres at 20, 210 and 400 continue the spacing of 190 used by the two free switches.
        Toggle* t = Switch(page, "ToggleChoice" + std::to_string(i + 1), y, 20.0f + 190.0f * i, group);
        if (i == 0) t->SetIsOn(true);
    }
    y += 130;

    PagedView(page, y);
    // The paged view takes 412 in all, its 360 plus the dots that end at 380 + 32, so 28 remain
    // free.
    y += 440;

    // Icons of the interface atlas, tinted as the game's screens tint them.
    const char* icons[] = {"collection", "gear",  "sound_on", "sound_off", "vibration_on", "vibration_off", "zen",
                           "restart",    "skip",  "advert",   "lock",      "check",        "star",          "arrow",
                           "close",      "wheel", "hand",     "question",  "heart",        "target",        "scales"};
    int column = 0;
    for (const char* name : icons) {
        // Nine columns of 112 run from -450 to 446; icons 96 wide leave 16 between them.
        float x = -450.0f + 112.0f * static_cast<float>(column);
        auto* img = Row(page, std::string("Icon_") + name, y, {96, 96}, x).GetSceneObject().AddComponent<Image>();
        img->SetSprite(name);
        img->preserveAspect = true;
        // The hand alone is left untinted.
        if (std::string(name) != "hand") img->SetColor(INK);
        img->raycastTarget = false;
        // The 21 icons fill rows of 9, 9 and 3. `y` still stands on the short third row after the
        // loop, and the step below moves past it. With a multiple of nine it would already have
        // moved on, leaving an empty row and a taller page.
        if (++column == 9) {
            column = 0;
            y += 112;
        }
    }
    y += 130;

    // Fills: a capsule bar at 60 % (sliced, so its round ends keep their shape) and a radial
    // fill at 70 %.
    Panel(page, "BarBack", y + 40, {700, 60}, -120, "bar_back", {0.85f, 0.83f, 0.80f, 1.0f});
    // Its width is 60 % of the 700 behind it, and x is chosen so that both left ends meet at -470.
    // For a share f the width is 700 f and x is -470 + 350 f, which gives 420 and -260 at 0.6.
    Panel(page, "BarFill", y + 40, {420, 60}, -260, "bar_fill", ACCENT);
    // Spans 310 to 450, clear of the bar's right end at 230. Both share a vertical centre, 70
    // below `y`.
    auto* radial = Row(page, "Radial", y, {140, 140}, 380).GetSceneObject().AddComponent<Image>();
    radial->SetSprite("circle");
    radial->type = Image::Type::FILLED;
    radial->fillMethod = Image::FillMethod::RADIAL_360;
    radial->fillOrigin = 2;
    radial->SetFillAmount(0.7f);
    radial->SetColor(ACCENT);
    return root;
}

void UiGalleryScene::Register() {
    // The returned canvas root is not needed here; it matters to code that calls Build directly.
    Scene::Register(NAME, [](Scene&) { Build(); });
}
