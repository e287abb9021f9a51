/*
 * Drives object pooling end to end: templates are registered by name, a holder builds pools from
 * definitions, and instances are spawned and given back while queue sizes, parents and log lines
 * are compared. Spawn takes from the front of a pool's queue or makes a new instance, and Destroy
 * on the instance puts it at the back or drops it when the queue is full. Dropped objects leave
 * only when a frame runs, so Frames(1) comes before checks that a Ref has gone empty. The log
 * capture is shared by all steps of a test, so its counts add up until Clear.
 */
#include "util/Pooler.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Templates.h"
#include "platform/core/Time.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"
#include "util/Poolable.h"
#include "util/PoolableTimed.h"
#include "util/PoolableUI.h"
#include "util/PoolerPart.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

using namespace Quillfen::Utils;

// Counts the calls that reach the most derived Destroy before passing them on to the pooling base.
// The counter is not reset between uses, so a reused knife can start above zero.
class Knife : public Poolable {
public:
    int destroys = 0;
    void Destroy() override {
        ++destroys;
        Poolable::Destroy();
    }
};

class Card : public PoolableUI {};
// Not poolable, so a pool must refuse an object that carries only this.
class Plain : public Component {};

namespace Quillfen {
// Sits in a namespace so that its plain and its qualified name differ, which the lookup by type
// depends on.
class DialogThing : public Utils::PoolableUI {};
}  // namespace Quillfen

namespace {

template <typename C>
void RegisterTemplate(const std::string& name) {
    // The name is captured by value because the builder runs later, when the caller's string may
    // be gone.
    Templates::Register(name, [name](SceneObject* parent) {
        auto* o = SceneObject::Create(name, parent);
        o->AddComponent<C>();
        return o;
    });
}

class PoolerTest : public EngineFixture {
protected:
    // The base set-up runs first, then the registry is filled. A name with a folder, such as
    // Knives/Blade01, is pooled under its last part, Blade01.
    void SetUp() override {
        EngineFixture::SetUp();
        RegisterTemplate<Knife>("Knife");
        RegisterTemplate<Card>("Card");
        RegisterTemplate<PoolableTimed>("PoolableTimed");
        RegisterTemplate<Quillfen::DialogThing>("DialogThing");
        RegisterTemplate<Knife>("Knives/Blade01");
        RegisterTemplate<Plain>("Props/Thing");
    }

    // A template object as a scene keeps it: built from the registry, inactive.
    SceneObject* Template(const std::string& name) {
        SceneObject* o = Templates::Instantiate(name);
        // Switched off so that the template does not count as a live object in the scene; the
        // spawned copies are expected to be active all the same.
        o->SetActive(false);
        return o;
    }

    // With a template object the pool is keyed by that object's name. With a null template the
    // resource path is used instead, and the template is loaded from it when first needed.
    static PoolDefinition Def(SceneObject* templateObject, int initial, int max, std::string resource = {}) {
        PoolDefinition d;
        d.templateObject = templateObject;
        d.resource = std::move(resource);
        d.initialInstanceCount = initial;
        d.maxInstanceCount = max;
        return d;
    }

    // Adding the component is enough to register the holder with Pooler, so spawning works as soon
    // as this returns.
    PoolerPart* Holder(std::vector<PoolDefinition> definitions, const std::string& name = "Pools") {
        return SceneObject::Create(name)->AddComponent<PoolerPart>(std::move(definitions));
    }

    // Gives 0 both for an unknown key and for an empty queue, so a zero alone does not prove that
    // the pool exists.
    static size_t Idle(const PoolerPart* holder, const std::string& key) {
        const Pool* pool = holder->FindPool(key);
        return pool ? pool->queue.size() : 0;
    }

    LogCapture log;
};

TEST_F(PoolerTest, ReusesTheLongestIdleInstanceFirstAndResetsItsPlacement) {
    PoolerPart* holder = Holder({Def(Template("Knife"), 2, 10)});
    EXPECT_EQ(Idle(holder, "Knife"), 2u);
    Knife* a = Pooler::Spawn<Knife>();
    Knife* b = Pooler::Spawn<Knife>();
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_FALSE(a->IsPooled());
    EXPECT_EQ(a->PoolKey(), "Knife");
    EXPECT_TRUE(a->GetSceneObject().ActiveSelf());

    // The reference stays good across the give-back because the same object is reused, not
    // rebuilt.
    Transform& moved = a->GetTransform();
    moved.SetLocalPosition({1, 2, 3});
    moved.SetLocalEulerAngles({10, 20, 30});
    moved.SetLocalScale({2, 2, 2});
    // The order matters: a goes into the queue before b, so a must come out first below.
    a->Destroy();
    b->Destroy();
    EXPECT_TRUE(a->IsPooled());
    EXPECT_FALSE(a->GetSceneObject().ActiveSelf());
    EXPECT_EQ(a->GetSceneObject().Parent(), &holder->GetSceneObject());

    auto* parent = SceneObject::Create("parent");
    // An offset parent shows that the local position is reset: the knife ends at local zero, not
    // at world zero.
    parent->GetTransform().SetLocalPosition({5, 0, 0});
    EXPECT_EQ(Pooler::Spawn<Knife>(&parent->GetTransform()), a);
    EXPECT_EQ(a->GetSceneObject().Parent(), parent);
    EXPECT_EQ(moved.LocalPosition(), glm::vec3(0.0f));
    EXPECT_EQ(moved.LocalRotation(), glm::quat(1, 0, 0, 0));
    EXPECT_EQ(moved.LocalScale(), glm::vec3(1.0f));
    EXPECT_TRUE(a->GetSceneObject().ActiveInHierarchy());
    EXPECT_EQ(Pooler::Spawn<Knife>(), b);
    // With the queue empty a new one is made.
    Knife* c = Pooler::Spawn<Knife>();
    EXPECT_TRUE(c && c != a && c != b);
}

TEST_F(PoolerTest, MaxInstanceCountBoundsOnlyTheIdleInstances) {
    // The limit of 2 does not stop five knives from being out together. Of the five given back,
    // two fill the queue and the other three are destroyed.
    PoolerPart* holder = Holder({Def(Template("Knife"), 0, 2)});
    std::vector<Ref<SceneObject>> objects;
    std::vector<Knife*> knives;
    for (int i = 0; i < 5; ++i) {
        knives.push_back(Pooler::Spawn<Knife>());
        ASSERT_TRUE(knives.back());
        // Refs are kept beside the raw pointers because three of the objects will be gone, and a
        // Ref to a destroyed object reads as false.
        objects.emplace_back(&knives.back()->GetSceneObject());
    }
    for (Knife* k : knives) k->Destroy();
    Frames(1);
    EXPECT_EQ(Idle(holder, "Knife"), 2u);
    int alive = 0;
    for (auto& o : objects) alive += o ? 1 : 0;
    EXPECT_EQ(alive, 2);
    EXPECT_EQ(log.Warnings(), 0);
}

TEST_F(PoolerTest, ATrackerHearsOfTheSpawnAndOfTheGiveBackOnce) {
    Holder({Def(Template("Knife"), 1, 10)});
    std::vector<std::pair<IPoolable*, bool>> calls;
    // Called with true when an instance is handed out and with false when it comes back.
    PoolTracker tracker = [&](IPoolable* p, bool track) { calls.emplace_back(p, track); };
    Knife* k = Pooler::Spawn<Knife>(nullptr, tracker);
    ASSERT_TRUE(k);
    EXPECT_EQ(calls, (std::vector<std::pair<IPoolable*, bool>>{{k, true}}));
    k->Destroy();
    // The second give-back is refused before it reaches the tracker, so the list below ends with
    // one false entry, not two.
    k->Destroy();
    EXPECT_EQ(calls, (std::vector<std::pair<IPoolable*, bool>>{{k, true}, {k, false}}));
    // The instance forgot it: the next use is untracked.
    ASSERT_EQ(Pooler::Spawn<Knife>(), k);
    k->Destroy();
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(PoolerTest, GivingBackTwiceOnlyWarns) {
    // Room for one idle knife: a takes the place and b finds the pool full.
    PoolerPart* holder = Holder({Def(Template("Knife"), 0, 1)});
    Knife* a = Pooler::Spawn<Knife>();
    Knife* b = Pooler::Spawn<Knife>();
    a->Destroy();
    a->Destroy();
    EXPECT_EQ(log.Count(LogLevel::WARNING, "#Pooler# Item already despawned Knife (Knife)"), 1);
    EXPECT_EQ(log.Warnings(), 1);
    EXPECT_EQ(Idle(holder, "Knife"), 1u);
    // The pool is full, so b goes for good; giving it back again must not queue a dying object.
    b->Destroy();
    // No frame has run since the first call, so b still exists here although it is already on its
    // way out.
    b->Destroy();
    EXPECT_EQ(log.Warnings(), 2);
    Frames(1);
    EXPECT_EQ(Idle(holder, "Knife"), 1u);
    EXPECT_EQ(Pooler::Spawn<Knife>(), a);
}

TEST_F(PoolerTest, ATimedObjectGivesItselfBackOnRealTime) {
    Holder({Def(Template("PoolableTimed"), 1, 10)});
    auto* timed = Pooler::Spawn<PoolableTimed>(nullptr)->Init(1.0f);
    // Scaled time stands still from here on, so only a timer that counts unscaled time can run
    // out.
    Time::SetTimeScale(0.0f);
    // 59 frames stay just short of the one second and 61 pass it, which leaves a frame of slack on
    // either side.
    Frames(59);
    EXPECT_FALSE(timed->IsPooled());
    Frames(2);
    EXPECT_TRUE(timed->IsPooled());
    EXPECT_EQ(log.Warnings(), 0);
}

TEST_F(PoolerTest, ATimedObjectGivenBackEarlyIsNotGivenBackAgain) {
    Holder({Def(Template("PoolableTimed"), 1, 10)});
    std::vector<bool> calls;
    auto* timed = Pooler::Spawn<PoolableTimed>(nullptr, [&](IPoolable*, bool t) { calls.push_back(t); })->Init();
    Frames(30);
    // An early give-back has to end the running timer as well. A timer that lived on could pull
    // the instance away from whoever holds it next.
    timed->Destroy();
    // Out again in its next use, without a timer of its own this time.
    ASSERT_EQ(Pooler::Spawn<PoolableTimed>(), timed);
    Frames(60);
    EXPECT_FALSE(timed->IsPooled());
    // The second spawn passed no tracker, so it adds no entry of its own.
    EXPECT_EQ(calls, (std::vector<bool>{true, false}));
    EXPECT_EQ(log.Warnings(), 0);
}

TEST_F(PoolerTest, TheFirstRegisteredHolderOfAKeyServesAndTakesBack) {
    PoolerPart* first = Holder({Def(Template("Knife"), 1, 10)}, "first");
    PoolerPart* second = Holder({Def(Template("Knife"), 1, 10)}, "second");
    // Both holders have an idle knife under the same key. The one registered first is asked, so
    // its queue goes from 1 to 0 and the second stays at 1.
    Knife* k = Pooler::Spawn<Knife>();
    ASSERT_TRUE(k);
    EXPECT_EQ(Idle(first, "Knife"), 0u);
    EXPECT_EQ(Idle(second, "Knife"), 1u);
    k->Destroy();
    EXPECT_EQ(k->GetSceneObject().Parent(), &first->GetSceneObject());
    // Once the first holder is gone the second one serves.
    SceneObject::Destroy(&first->GetSceneObject());
    // The frame lets the destroyed holder leave the registry; the next spawn then finds the second
    // holder.
    Frames(1);
    Knife* other = Pooler::Spawn<Knife>();
    ASSERT_TRUE(other);
    EXPECT_EQ(Idle(second, "Knife"), 0u);
    EXPECT_EQ(Pooler::Poolers(), (std::vector<PoolerPart*>{second}));
}

TEST_F(PoolerTest, TheFirstDefinitionOfAKeyWins) {
    SceneObject* knife = Template("Knife");
    // The two definitions share a key but disagree on counts. The pool keeps 1 instance and a
    // limit of 5 from the first; the 3 and 1 of the second are ignored, not merged.
    PoolerPart* holder = Holder({Def(knife, 1, 5), Def(knife, 3, 1)});
    EXPECT_EQ(Idle(holder, "Knife"), 1u);
    EXPECT_EQ(holder->FindPool("Knife")->maxCount, 5);
    // With neither a template nor a resource path there is nothing to make a key from, so no pool
    // is created.
    EXPECT_FALSE(holder->CreatePool(nullptr, "", 1, 1));
}

TEST_F(PoolerTest, AResourcePoolLoadsOnDemandAndWithMaxZeroKeepsNothing) {
    // Three initial instances are asked for, yet with a limit of 0 none is made and the template
    // is not even loaded. The key is known all the same.
    PoolerPart* holder = Holder({Def(nullptr, 3, 0, "Knives/Blade01")});
    const std::string loaded = "Poolable template loaded from resources: Knives/Blade01";
    EXPECT_TRUE(Pooler::Contains("Blade01"));
    EXPECT_EQ(Idle(holder, "Blade01"), 0u);
    EXPECT_FALSE(log.Has(LogLevel::INFO, loaded));

    Knife* k = Pooler::Spawn<Knife>("Blade01");
    ASSERT_TRUE(k);
    EXPECT_EQ(k->Name(), "Blade01");
    EXPECT_EQ(log.Count(LogLevel::INFO, loaded), 1);
    Ref<SceneObject> first(&k->GetSceneObject());
    k->Destroy();
    Frames(1);
    EXPECT_FALSE(first);
    // With nothing kept idle the template is let go too, which is why the next spawn logs a second
    // load.
    EXPECT_EQ(holder->FindPool("Blade01")->template_.Get(), nullptr);
    // Loaded again for the next use.
    ASSERT_TRUE(Pooler::Spawn<Knife>("Blade01"));
    EXPECT_EQ(log.Count(LogLevel::INFO, loaded), 2);
}

TEST_F(PoolerTest, AResourcePoolThatKeepsInstancesLoadsOnce) {
    // The same resource with a limit of 2 holds on to its template, so both spawns share one load.
    PoolerPart* holder = Holder({Def(nullptr, 0, 2, "Knives/Blade01")});
    Knife* a = Pooler::Spawn<Knife>("Blade01");
    Knife* b = Pooler::Spawn<Knife>("Blade01");
    ASSERT_TRUE(a && b);
    // The template itself never wakes and is not handed out.
    EXPECT_NE(holder->FindPool("Blade01")->template_.Get(), a);
    EXPECT_FALSE(holder->FindPool("Blade01")->template_->GetSceneObject().ActiveInHierarchy());
    a->Destroy();
    b->Destroy();
    EXPECT_EQ(Idle(holder, "Blade01"), 2u);
    EXPECT_EQ(log.Count(LogLevel::INFO, "Poolable template loaded from resources: "), 1);
}

TEST_F(PoolerTest, ReleaseIdleDropsWhatIsNotKeptAndLoadsItAgainOnDemand) {
    RegisterTemplate<Knife>("Knives/Blade02");
    RegisterTemplate<Knife>("Knives/Blade03");
    // Built by the test and handed to the pool, unlike the three templates that the pool loads
    // itself. Releasing must tell these two kinds apart.
    SceneObject* sceneTemplate = Template("Knife");
    PoolerPart* holder = Holder({Def(nullptr, 0, 2, "Knives/Blade01"), Def(nullptr, 0, 2, "Knives/Blade02"),
                                 Def(nullptr, 0, 2, "Knives/Blade03"), Def(sceneTemplate, 2, 2)});
    // Blade01: two idle. Blade02: one idle, one out. Blade03: kept. Knife: a scene's own template.
    Knife* a = Pooler::Spawn<Knife>("Blade01");
    Knife* b = Pooler::Spawn<Knife>("Blade01");
    Knife* out = Pooler::Spawn<Knife>("Blade02");
    Knife* c = Pooler::Spawn<Knife>("Blade02");
    Knife* kept = Pooler::Spawn<Knife>("Blade03");
    ASSERT_TRUE(a && b && out && c && kept);
    a->Destroy();
    b->Destroy();
    c->Destroy();
    kept->Destroy();
    // Taken before the release, since the raw pointers and the pools' template references can no
    // longer be relied on after it.
    Ref<SceneObject> idleA(&a->GetSceneObject()), idleC(&c->GetSceneObject()), idleKept(&kept->GetSceneObject());
    Ref<SceneObject> template01(&holder->FindPool("Blade01")->template_->GetSceneObject());
    Ref<SceneObject> template02(&holder->FindPool("Blade02")->template_->GetSceneObject());

    // Blade01: two instances and its template; Blade02: one instance; Knife: two instances.
    EXPECT_EQ(holder->ReleaseIdle({"Blade03"}), 6u);
    Frames(1);
    EXPECT_FALSE(idleA);
    EXPECT_FALSE(idleC);
    EXPECT_FALSE(template01);
    EXPECT_TRUE(template02) << "an instance is out: its template stays";
    EXPECT_TRUE(idleKept);
    EXPECT_EQ(Idle(holder, "Blade01"), 0u);
    EXPECT_EQ(Idle(holder, "Blade03"), 1u);
    EXPECT_EQ(Idle(holder, "Knife"), 0u);
    EXPECT_TRUE(sceneTemplate->GetComponent<Knife>()) << "a template the pool did not load is not its to drop";
    // The template of Blade02 is still not counted, because its one instance is still out.
    EXPECT_EQ(holder->ReleaseIdle({"Blade03"}), 0u) << "nothing left to release";

    // Every pool still serves; Blade01 loads its template again.
    const std::string loaded = "Poolable template loaded from resources: Knives/Blade01";
    EXPECT_EQ(log.Count(LogLevel::INFO, loaded), 1);
    EXPECT_TRUE(Pooler::Spawn<Knife>("Blade01"));
    EXPECT_EQ(log.Count(LogLevel::INFO, loaded), 2);
    EXPECT_TRUE(Pooler::Spawn<Knife>("Knife"));
    // The pool outlived the release, so an instance that was out at the time still finds its way
    // back into the queue.
    out->Destroy();
    EXPECT_EQ(Idle(holder, "Blade02"), 1u);
}

TEST_F(PoolerTest, MissingOrUnfitTemplatesYieldNothing) {
    auto* handMade = SceneObject::Create("HandMade");  // not from the registry: cannot be copied
    handMade->AddComponent<Knife>();
    Holder({Def(nullptr, 0, 2, "Nope/Missing"), Def(nullptr, 0, 2, "Props/Thing"), Def(handMade, 2, 2)});
    // One warning for each of the two initial instances asked for. The two resource pools start
    // with none, so they stay silent until a spawn tries to load them.
    EXPECT_EQ(log.Count(LogLevel::WARNING, "Cannot instantiate object from pool: Pool(HandMade"), 2);
    EXPECT_EQ(Pooler::Spawn<Knife>("HandMade"), nullptr);
    EXPECT_EQ(Pooler::Spawn<Knife>("Missing"), nullptr);
    EXPECT_TRUE(log.Has(LogLevel::WARNING, "Cannot load poolable object from resources: Nope/Missing"));
    // This template does load, but its object carries only a Plain, so it is turned down at a
    // later step than the missing one.
    EXPECT_EQ(Pooler::Spawn<Knife>("Thing"), nullptr);
    EXPECT_TRUE(log.Has(LogLevel::WARNING, "Object is not poolable object: Props/Thing"));
}

TEST_F(PoolerTest, UnknownKeysWarnAndYieldNothing) {
    PoolerPart* holder = Holder({Def(Template("Knife"), 1, 2)});
    EXPECT_EQ(Pooler::Spawn<Knife>("Spoon"), nullptr);
    EXPECT_TRUE(log.Has(LogLevel::WARNING, "#Pooler# Pooler does not contain Spoon"));
    EXPECT_EQ(Pooler::Peek<Knife>("Spoon"), nullptr);
    EXPECT_EQ(holder->Spawn<Knife>("Spoon"), nullptr);
    // One warning each from the registry's Spawn, its Peek and the holder's own Spawn. The text is
    // matched as a part of the line.
    EXPECT_EQ(log.Count(LogLevel::WARNING, "Pooler does not contain Spoon"), 3);
    // An empty key is no request at all.
    log.Clear();
    EXPECT_EQ(Pooler::Spawn<Knife>(""), nullptr);
    EXPECT_FALSE(Pooler::Contains(""));
    EXPECT_EQ(log.Warnings(), 0);
}

TEST_F(PoolerTest, ByTypeTheRegistryUsesTheClassNameAndAHolderTheQualifiedName) {
    PoolerPart* holder = Holder({Def(Template("DialogThing"), 1, 2), Def(Template("Knife"), 1, 2)});
    EXPECT_TRUE(Pooler::Contains<Quillfen::DialogThing>());
    // A registered template alone is not enough: no holder has a pool for Card here.
    EXPECT_FALSE(Pooler::Contains<Card>());
    EXPECT_TRUE(Pooler::Spawn<Quillfen::DialogThing>());
    // The pool's key is DialogThing, but the holder looks for Quillfen::DialogThing and misses it.
    // Called by type, the two Spawn methods are therefore not interchangeable for classes in a
    // namespace.
    EXPECT_EQ(holder->Spawn<Quillfen::DialogThing>(), nullptr);
    EXPECT_TRUE(log.Has(LogLevel::WARNING, "Pooler does not contain Quillfen::DialogThing"));
    // A global class has the same name both ways.
    EXPECT_TRUE(holder->Spawn<Knife>());
}

TEST_F(PoolerTest, AnInstanceOfAnotherTypeStaysIdle) {
    PoolerPart* holder = Holder({Def(Template("Knife"), 1, 2)});
    Knife* idle = Pooler::Peek<Knife>();
    // The type is checked before the instance leaves the queue. Were it taken out first, a failed
    // request would lose the knife for later callers.
    EXPECT_EQ(Pooler::Spawn<Card>("Knife"), nullptr);
    EXPECT_TRUE(log.Has(LogLevel::ERROR, "Pooler cannot hand out Knife (Knife) as Card"));
    EXPECT_EQ(Idle(holder, "Knife"), 1u);
    EXPECT_EQ(Pooler::Spawn<Knife>(), idle);
}

TEST_F(PoolerTest, PeekShowsTheNextInstanceWithoutHandingItOut) {
    PoolerPart* holder = Holder({Def(Template("Knife"), 0, 2)});
    // The pool starts empty, so peeking has to make an instance. It is put in the queue, still
    // inactive, and later peeks return the same one without adding more.
    Knife* peeked = Pooler::Peek<Knife>();
    ASSERT_TRUE(peeked);
    EXPECT_TRUE(peeked->IsPooled());
    EXPECT_FALSE(peeked->GetSceneObject().ActiveSelf());
    EXPECT_EQ(Pooler::Peek<Knife>(), peeked);
    EXPECT_EQ(Idle(holder, "Knife"), 1u);
    EXPECT_EQ(Pooler::Spawn<Knife>(), peeked);
}

TEST_F(PoolerTest, RegistrationAndHolderLifetime) {
    PoolerPart* holder = Holder({Def(Template("Knife"), 1, 2)});
    // The holder registered itself when it was created, so this is a duplicate; it is refused with
    // a warning and the list keeps one entry.
    Pooler::RegisterPooler(holder);
    EXPECT_TRUE(
        log.Has(LogLevel::WARNING, "#Pooler# Cannot register pooler to poolermanager. It is already registered"));
    EXPECT_EQ(Pooler::Poolers().size(), 1u);
    // Kept out while the holder is destroyed, so it outlives the holder, which the give-back below
    // relies on.
    Knife* out = Pooler::Spawn<Knife>();
    SceneObject::Destroy(&holder->GetSceneObject());
    Frames(1);
    EXPECT_FALSE(Pooler::Contains("Knife"));
    EXPECT_TRUE(Pooler::Poolers().empty());
    // An instance out when its holder went has nowhere to go back to; nothing happens.
    log.Clear();
    out->Destroy();
    EXPECT_EQ(log.Warnings(), 0);
    Pooler::UnregisterPooler(holder);
}

TEST_F(PoolerTest, AnInstanceWithoutKeyIsNotTakenBack) {
    auto* o = SceneObject::Create("Loose");
    // Added by hand and not spawned, so no pool has given it a key to return under.
    Knife* loose = o->AddComponent<Knife>();
    loose->Destroy();
    EXPECT_TRUE(log.Has(LogLevel::WARNING, "#Pooler# KeyPool is null or empty: Loose (Knife)"));
    // A null instance is reported in the same words as one given back twice, and nothing is
    // dereferenced.
    Pooler::Despawn(nullptr);
    EXPECT_EQ(log.Count(LogLevel::WARNING, "#Pooler# Item already despawned "), 1);
}

TEST_F(PoolerTest, AddToPoolAndDestroyPool) {
    PoolerPart* holder = Holder({});
    EXPECT_FALSE(holder->AddToPool(nullptr));
    EXPECT_EQ(log.Warnings(), 1);
    auto* plain = SceneObject::Create("Thing");
    plain->AddComponent<Plain>();
    EXPECT_FALSE(holder->AddToPool(plain));
    EXPECT_TRUE(log.Has(LogLevel::WARNING, "No IPoolable implementation found: Thing"));
    EXPECT_TRUE(holder->AddToPool(Template("Card")));
    ASSERT_EQ(holder->PoolDefinitions.size(), 1u);
    // AddToPool takes no counts here; 3 is the limit it gives to a pool added this way, in the
    // stored definition and in the pool alike.
    EXPECT_EQ(holder->PoolDefinitions[0].maxInstanceCount, 3);
    EXPECT_EQ(holder->FindPool("Card")->maxCount, 3);

    Card* card = Pooler::Spawn<Card>();
    ASSERT_TRUE(card);
    card->Destroy();
    Ref<SceneObject> idle(&card->GetSceneObject());
    holder->DestroyPool("Card");
    // A key that is already gone is tolerated. The first call also destroyed the idle card, as the
    // empty Ref shows after the next frame.
    holder->DestroyPool("Card");
    Frames(1);
    EXPECT_FALSE(idle);
    EXPECT_FALSE(holder->HasPoolKey("Card"));
}

TEST_F(PoolerTest, GiveBackHelpersClearWhatTheyGaveBack) {
    Holder({Def(Template("Knife"), 0, 20)});
    auto spawn = [] { return Pooler::Spawn<Knife>(); };

    std::vector<Knife*> empty;
    // The helper takes the pointer by reference so that it can null it. An empty list leaves the
    // pointer as it was; a list with entries is cleared and the pointer set to null.
    std::vector<Knife*>* emptyRef = &empty;
    Pooler::DestroyPoolable(emptyRef);
    EXPECT_EQ(emptyRef, &empty);

    // The null in the middle has to be skipped without a warning; the count at the end of the test
    // covers this.
    std::vector<Knife*> list{spawn(), nullptr, spawn()};
    // A copy is needed to look at the knives afterwards, because the list itself is emptied.
    std::vector<Knife*> copy = list;
    std::vector<Knife*>* listRef = &list;
    Pooler::DestroyPoolable(listRef);
    EXPECT_EQ(listRef, nullptr);
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(copy[0]->IsPooled() && copy[2]->IsPooled());

    Knife* single = spawn();
    Knife* held = single;
    Pooler::DestroyPoolable(single);
    EXPECT_EQ(single, nullptr);
    EXPECT_TRUE(held->IsPooled());
    // The pointer was nulled by the call before, so giving it back again does nothing.
    Pooler::DestroyPoolable(single);

    // Remove() reaches the most derived Destroy().
    std::vector<Knife*> removed{spawn(), spawn()};
    std::vector<Knife*> removedCopy = removed;
    // These knives may have been used earlier in the test, so the growth is compared and not the
    // total.
    std::vector<int> before{removed[0]->destroys, removed[1]->destroys};
    Pooler::RemovePoolable(removed);
    EXPECT_TRUE(removed.empty());
    EXPECT_EQ(removedCopy[0]->destroys, before[0] + 1);
    EXPECT_EQ(removedCopy[1]->destroys, before[1] + 1);
    Knife* one = spawn();
    Knife* oneHeld = one;
    int oneBefore = one->destroys;
    Pooler::RemovePoolable(one);
    EXPECT_EQ(one, nullptr);
    EXPECT_EQ(oneHeld->destroys, oneBefore + 1);
    EXPECT_TRUE(oneHeld->IsPooled());

    // A const sequence is given back but left as it is.
    const std::vector<Knife*> sequence{spawn(), spawn()};
    Pooler::DestroyPoolable(sequence);
    EXPECT_EQ(sequence.size(), 2u);
    EXPECT_TRUE(sequence[0]->IsPooled() && sequence[1]->IsPooled());
    EXPECT_EQ(log.Warnings(), 0);
}

TEST_F(PoolerTest, ASetOfTrackedInstancesCanBeGivenBackWhileTheyLeaveIt) {
    Holder({Def(Template("Knife"), 0, 20)});
    std::unordered_set<Knife*> live;
    // Runs in the middle of the give-back and erases from the very set being given back. Walking
    // that set directly would leave an invalid iterator, so the helper has to work from a copy.
    PoolTracker tracker = [&](IPoolable* p, bool track) {
        auto* k = dynamic_cast<Knife*>(p);
        if (track) {
            live.insert(k);
        } else {
            live.erase(k);
        }
    };
    std::vector<Knife*> all;
    for (int i = 0; i < 4; ++i) all.push_back(Pooler::Spawn<Knife>(nullptr, tracker));
    EXPECT_EQ(live.size(), 4u);
    Pooler::DestroyPoolable(live);
    EXPECT_TRUE(live.empty());
    for (Knife* k : all) EXPECT_TRUE(k->IsPooled());
    EXPECT_EQ(log.Warnings(), 0);

    // No tracker empties this set, so the helper must clear it itself.
    std::set<Knife*> ordered{Pooler::Spawn<Knife>()};
    Pooler::DestroyPoolable(ordered);
    EXPECT_TRUE(ordered.empty());
}

TEST_F(PoolerTest, APoolableCacheGivesBackEverythingOnce) {
    Holder({Def(Template("Knife"), 0, 20)});
    Pooler::PoolableCache cache;
    // Removing from a cache that was never filled is allowed and does not create its list; Items
    // stays null until something is added.
    cache.RemovePoolable(nullptr);
    EXPECT_EQ(cache.Items(), nullptr);
    Knife* a = Pooler::Spawn<Knife>();
    Knife* b = Pooler::Spawn<Knife>();
    Knife* c = Pooler::Spawn<Knife>();
    cache.AddPoolable(a);
    // Adding a twice keeps one entry, so it is given back once and its counter ends at 1.
    cache.AddPoolable(a);
    cache.AddPoolable(b);
    cache.AddPoolable(c);
    // Taking c out of the cache only forgets it. It is not given back and is still in use after
    // Destroy.
    cache.RemovePoolable(c);
    ASSERT_NE(cache.Items(), nullptr);
    EXPECT_EQ(*cache.Items(), (std::vector<IPoolable*>{a, b}));
    cache.Destroy();
    EXPECT_EQ(cache.Items(), nullptr);
    EXPECT_EQ(a->destroys, 1);
    EXPECT_TRUE(a->IsPooled() && b->IsPooled());
    EXPECT_FALSE(c->IsPooled());
    cache.Destroy();
    EXPECT_EQ(log.Warnings(), 0);
}

TEST_F(PoolerTest, LogLinesCarryTheClassName) {
    // One class from each poolable base, so both versions of the log methods are covered.
    Holder({Def(Template("Card"), 1, 2), Def(Template("Knife"), 1, 2)});
    Card* card = Pooler::Spawn<Card>();
    Knife* knife = Pooler::Spawn<Knife>();
    card->Log("opened");
    card->LogWarning("odd");
    knife->Log("drawn");
    knife->LogWarning("blunt");
    EXPECT_TRUE(log.Has(LogLevel::INFO, "#Card# opened"));
    EXPECT_TRUE(log.Has(LogLevel::WARNING, "#Card# odd"));
    EXPECT_TRUE(log.Has(LogLevel::INFO, "#Knife# drawn"));
    EXPECT_TRUE(log.Has(LogLevel::WARNING, "#Knife# blunt"));
}

}  // namespace
