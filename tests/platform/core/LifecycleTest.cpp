/*
 * Checks the order of component hooks and the lifetime of scene objects by letting components
 * write what happens to them into one shared journal. The fixture empties the journal, a test
 * builds objects and steps frames, and the entries are then compared with the expected order.
 * Other tests cover moving objects to a new parent, replacing one scene with another and building
 * copies from registered templates. Stepping frames is part of the contract: destruction and
 * queued scene loads take effect only when a frame ends.
 */
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Templates.h"
#include "support/EngineFixture.h"

#include <string>
#include <vector>

namespace {

// Kept outside the components so that entries from several of them share one order, and so that a
// destroy entry can still be read after its component is gone.
std::vector<std::string> journal;

// Writes its tag and the hook's name, so a recorder tagged "a" leaves "a:awake", then "a:enable",
// and so on.
class Recorder : public Component {
public:
    // The tag has to be set in the constructor: on an active object Awake and OnEnable have
    // already run, and used it, by the time AddComponent returns.
    explicit Recorder(std::string label) : tag(std::move(label)) {}
    void Awake() override { journal.push_back(tag + ":awake"); }
    void OnEnable() override { journal.push_back(tag + ":enable"); }
    void Start() override { journal.push_back(tag + ":start"); }
    void Update() override { journal.push_back(tag + ":update"); }
    void LateUpdate() override { journal.push_back(tag + ":late"); }
    void OnDisable() override { journal.push_back(tag + ":disable"); }
    void OnDestroy() override { journal.push_back(tag + ":destroy"); }
    std::string tag;
};

// A component without Update must never be called per frame.
class Quiet : public Component {
public:
    void Start() override { journal.push_back("quiet:start"); }
};

class LifecycleTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The journal outlives each test, so old entries would break the exact comparisons.
        // Clearing it after the base set-up also drops anything written during that.
        journal.clear();
    }
};

TEST_F(LifecycleTest, HooksRunInOrderAcrossFrames) {
    auto* o = SceneObject::Create("a");
    o->AddComponent<Recorder>("a");
    o->AddComponent<Quiet>();
    // Start is not among the entries yet, since it waits for the first frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"a:awake", "a:enable"}));
    Frames(2);
    // Both components start before the first update, and Start is not repeated in the second
    // frame. Two frames therefore give two update and late pairs, and Quiet adds nothing beyond
    // its start.
    EXPECT_EQ(journal, (std::vector<std::string>{"a:awake", "a:enable", "a:start", "quiet:start", "a:update", "a:late",
                                                 "a:update", "a:late"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesOnFirstActivationAndDisablesWithParent) {
    auto* parent = SceneObject::Create("p");
    auto* child = SceneObject::Create("c", parent);
    child->SetActive(false);
    // On an inactive object not even Awake runs, which is why the journal is still empty. Both
    // hooks follow when the object is first activated.
    child->AddComponent<Recorder>("c");
    EXPECT_TRUE(journal.empty());
    child->SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"c:awake", "c:enable"}));
    journal.clear();
    // Only the parent is switched off. The child hears of it through OnDisable, but its own flag
    // stays set, so ActiveSelf and ActiveInHierarchy differ from here on.
    parent->SetActive(false);
    EXPECT_EQ(journal, (std::vector<std::string>{"c:disable"}));
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_FALSE(child->ActiveInHierarchy());
    Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"c:disable"})) << "no update while inactive";
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrame) {
    auto* o = SceneObject::Create("a");
    auto* child = SceneObject::Create("kid", o);
    child->AddComponent<Recorder>("kid");
    // A Ref turns false once its object is gone, so it can be tested after the frame, when the raw
    // pointers must no longer be followed.
    Ref<SceneObject> ref(o);
    Ref<SceneObject> kidRef(child);
    SceneObject::Destroy(o);
    SceneObject::Destroy(o);  // twice is harmless
    EXPECT_TRUE(ref) << "still there until the frame ends";
    EXPECT_TRUE(o->IsDestroyed());
    Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(kidRef) << "children go with their parent";
    // Read from the back, the last two entries show that the component is disabled first and
    // destroyed after that.
    EXPECT_EQ(journal.back(), "kid:destroy");
    EXPECT_EQ(journal[journal.size() - 2], "kid:disable");
    EXPECT_EQ(Scene::Active().Find("a"), nullptr);
}

TEST_F(LifecycleTest, ComponentDestroyedDuringUpdateOfAnotherStopsUpdating) {
    struct Killer : Component {
        Component* victim = nullptr;
        void Update() override {
            if (victim) Component::Destroy(victim);
            // Forgets the victim after one call, so the next frame does not destroy a component
            // that no longer exists.
            victim = nullptr;
        }
    };
    auto* o = SceneObject::Create("a");
    auto* killer = o->AddComponent<Killer>();
    auto* victim = o->AddComponent<Recorder>("v");
    // Lets the victim start and update once before the kill, so the count below is about stopping
    // and not about a component that never began.
    Frames(1);
    killer->victim = victim;
    journal.clear();
    Frames(2);
    // The victim may finish the frame it was destroyed in, then never updates again.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "v:update"), 1);
    EXPECT_EQ(o->GetComponent<Recorder>(), nullptr);
}

TEST_F(LifecycleTest, ReparentingKeepsWorldPlacementAndSiblingOrder) {
    auto* a = SceneObject::Create("a");
    a->GetTransform().SetLocalPosition({1, 2, 3});
    a->GetTransform().SetLocalScale({2, 2, 2});
    auto* b = SceneObject::Create("b");
    b->GetTransform().SetLocalPosition({5, 0, 0});
    // With true the world position is kept and the local one is worked out anew. The parent sits
    // at x = 1 with scale 2, so world x = 5 becomes local (5 - 1) / 2 = 2.
    b->GetTransform().SetParent(&a->GetTransform(), true);
    EXPECT_NEAR(b->GetTransform().Position().x, 5.0f, 1e-5f);
    EXPECT_NEAR(b->GetTransform().LocalPosition().x, 2.0f, 1e-5f);
    auto* c = SceneObject::Create("c", a);
    auto* d = SceneObject::Create("d", a);
    // The children were b, c, d in order of attachment. Moving d to the front shifts the others
    // back without swapping them, giving d, b, c.
    d->GetTransform().SetSiblingIndex(0);
    EXPECT_EQ(a->GetTransform().GetChild(0), &d->GetTransform());
    EXPECT_EQ(a->GetTransform().GetChild(1), &b->GetTransform());
    EXPECT_EQ(a->GetTransform().GetChild(2), &c->GetTransform());
    // A null parent makes c a root object again, leaving d and b under a.
    c->GetTransform().SetParent(nullptr, false);
    EXPECT_EQ(a->GetTransform().ChildCount(), 2u);
    EXPECT_EQ(c->Parent(), nullptr);
}

TEST_F(LifecycleTest, SceneLoadReplacesObjectsButKeepsPersistentOnes) {
    int loaded = 0;
    Scene::Register("One", [](Scene&) { SceneObject::Create("first")->AddComponent<Recorder>("first"); });
    Scene::Register("Two", [](Scene&) { SceneObject::Create("second"); });
    // The two scenes add different amounts, so the final 11 is 1 for "One" plus 10 for "Two".
    Scene::OnSceneLoaded().Add([&](Scene& s) { loaded += s.Name() == "Two" ? 10 : 1; });
    ASSERT_TRUE(Scene::LoadSceneImmediate("One"));
    auto* keeper = SceneObject::Create("keeper");
    SceneObject::DontDestroyOnLoad(keeper);
    // An unknown name is refused at once and does not get in the way of the valid load that
    // follows.
    EXPECT_FALSE(Scene::LoadScene("Missing"));
    ASSERT_TRUE(Scene::LoadScene("Two"));
    EXPECT_NE(Scene::Active().Find("first"), nullptr) << "a load waits for the end of the frame";
    Frames(1);
    EXPECT_EQ(Scene::Active().Name(), "Two");
    EXPECT_EQ(Scene::Active().Find("first"), nullptr);
    EXPECT_NE(Scene::Active().Find("second"), nullptr);
    EXPECT_NE(Scene::Persistent().Find("keeper"), nullptr);
    EXPECT_EQ(loaded, 11);
    EXPECT_EQ(journal.back(), "first:destroy");
    // The handler holds a reference to the local counter, so it must be gone before this test
    // returns.
    Scene::OnSceneLoaded().RemoveAll();
}

TEST_F(LifecycleTest, InstantiateRebuildsFromTheTemplate) {
    Templates::Register("Thing", [](SceneObject* parent) {
        auto* o = SceneObject::Create("Thing", parent);
        o->AddComponent<Quiet>();
        SceneObject::Create("part", o);
        return o;
    });
    auto* original = Templates::Instantiate("Thing");
    ASSERT_NE(original, nullptr);
    // The template's builder sets no position, so finding x = 3 on the copy shows that it was
    // taken from the original object and not from a fresh build.
    original->GetTransform().SetLocalPosition({3, 0, 0});
    auto* holder = SceneObject::Create("holder");
    auto* copy = SceneObject::Instantiate(*original, holder);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, original);
    EXPECT_EQ(copy->Parent(), holder);
    EXPECT_EQ(copy->GetTransform().LocalPosition().x, 3.0f);
    EXPECT_NE(copy->GetComponent<Quiet>(), nullptr);
    EXPECT_NE(copy->GetTransform().Find("part"), nullptr);
    EXPECT_EQ(Templates::Instantiate("Nope"), nullptr);
}

}  // namespace
