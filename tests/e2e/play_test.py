#!/usr/bin/env python3
"""A player's first session in the real window, and the return the next day.

From a fresh data folder: the consent prompt, the intro, levels 1-5 cut with slow mouse drags down
the middle of the screen, each win's dialog and coins, a level lost on purpose, a retry, a skip
through a rewarded advert, the shop (buy and select a knife), the collection, the sound and
vibration switches; then the back key quits and a second launch with the same data folder must show
the same coins, level, knife and switches, on screen and in the save record.

Buttons are found by the widget tree the game dumps (--dump-ui), never by pixel positions. Every
screen must be left within LEAVE seconds of the step that should leave it, and every level must
reach its verdict within MAX_DRAGS drags; a step that waits longer fails with a screenshot, the last
widget dump and the log tail, all in the output folder that the failure names.

Usage: play_test.py --game build/src/paring --size 540x960 --out DIR --tables assets/tables
"""

import argparse
import csv
import json
import os
import re
import shutil
import sys
import time

sys.dont_write_bytecode = True  # no cache folder in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from player import Game, StepFailed, Xvfb  # noqa: E402

LEAVE = 5.0            # seconds a screen may stay after the step that should close it
APPEAR = 8.0           # seconds for a screen the game opens by itself (after its own delays)
FIRST_LEVELS = 5       # levels won by cutting
MAX_DRAGS = 20         # drags within which a level must reach its verdict
# Seconds between a lift and the next drag: where any slice will do, a player waits for thick ones;
# where slices are measured, steady cuts one after another make them small and alike.
PAUSE_FREE = 2.6
PAUSE_MEASURED = 1.0
ATTEMPTS = 3           # tries a level of the first five may take
# Shorter adverts than the local SDK's defaults; their flow is the same.
SDK = "interstitialLength=1,rewardedLength=2"


def log(text):
    print("[%6.1f s] %s" % (time.time() - START, text), flush=True)


START = time.time()


# ---- the release content the test checks against ------------------------------------------------

def read_table(path):
    with open(path, newline="", encoding="utf-8") as f:
        rows = list(csv.reader(f, delimiter="\t"))
    header = rows[1]  # the first row is the sheet's title
    return [dict(zip(header, r)) for r in rows[2:] if r and r[0].strip().upper() == "TRUE"]


class Content:
    def __init__(self, tables):
        self.levels = {int(r["ID"]): r for r in read_table(os.path.join(tables, "1.0.8.tsv"))}
        self.knives = {int(r["ID"]): r for r in read_table(os.path.join(tables, "BLADES.tsv"))}
        # The failed dialog's reasons as the player reads them (English: the test runs the game in it).
        self.loss_texts = {}
        with open(os.path.join(tables, "1.0.8_TRANS.tsv"), newline="", encoding="utf-8") as f:
            rows = list(csv.reader(f, delimiter="\t"))
        header = rows[1]
        for r in rows[2:]:
            row = dict(zip(header, r))
            if row.get("ID", "").startswith("lose_") and row.get("EN"):
                self.loss_texts[row["EN"]] = row["ID"]

    def reward(self, level):
        return int(self.levels[level]["REWARD"] or 0)

    def mystery_points(self, level):
        return int(self.levels[level]["MYSTERY_POINTS"] or 0)


# ---- reading the screen ---------------------------------------------------------------------------

def number_in(text):
    m = re.search(r"-?\d+", text or "")
    return int(m.group()) if m else None


def level_shown(s):
    return number_in(s.text_of("CanvasUI/SafeArea/Texts/textLevel"))


def coins_shown(s):
    return number_in(s.text_of("CanvasUI/SafeArea/TopBar/Coins/amount"))


def tappable(s, name, under=None):
    w = s.find(name=name, under=under)
    return w if w is not None and w.interactable else None


def dialog_layer_free(s):
    """No dialog open and the dialog layer's shade gone: it takes taps for a moment after the last
    dialog has gone from sight."""
    shade = s.find(name="Shade", under="CanvasUI/Dialogs", shown=False)
    return not s.dialogs() and not (shade and shade.interactable)


def overlay(s):
    """What the SDK shows over the game: "advert", "prompt" or None."""
    if s.find(name="Countdown", under="OverlayCanvas", shown=False):
        return "advert"
    if s.find(name="Panel", under="OverlayCanvas"):
        return "prompt"
    return None


def fully_shown(g, dialog):
    """Waits for a dialog's fade-in to end (for a screenshot that shows it as the player sees it)."""
    def alpha(s):
        w = s.find(name=dialog, under="CanvasUI/Dialogs", shown=False)
        return w.alpha if w else 0.0
    g.wait_for(dialog + " fully shown", lambda s: alpha(s) >= 0.99, LEAVE)


def cards(s, dialog, kind):
    """The cards of a paged dialog in order, each as (card, [its descendants])."""
    out = []
    for w in s.widgets:
        if w.type == kind and ("/" + dialog + "/") in w.path:
            out.append((w, []))
        elif out and w.path.startswith(out[-1][0].path + "/"):
            out[-1][1].append(w)
    return out


def save_record(data_dir):
    with open(os.path.join(data_dir, "prefs.json"), encoding="utf-8") as f:
        return json.loads(json.load(f)["save"])


# ---- steps -------------------------------------------------------------------------------------------

def tap(g, what, find, left, timeout=APPEAR, settle=0.3):
    """Waits for a tappable widget, taps it as a person would (not in the same instant it shows),
    and requires the screen it should leave to be left within LEAVE seconds."""
    first = g.wait_for(what + " to be shown and tappable", lambda s: s if find(s) else None, timeout).frame
    # Still there a few frames later: the screen has settled (the game may draw slowly).
    widget = g.wait_for(what + " to stay tappable", lambda s: find(s) if s.frame >= first + 10 else None, timeout)
    time.sleep(settle)
    widget = find(g.screen()) or widget
    g.click(widget)
    t = time.time()
    g.wait_for("%s: the screen to change within %g s of the tap" % (what, LEAVE), left, LEAVE)
    return time.time() - t


def answer_consent(g):
    g.wait_for("the consent prompt on the first launch", lambda s: overlay(s) == "prompt", 20)
    tap(g, "consent: 'No, thanks'", lambda s: tappable(s, "Choice1", "OverlayCanvas/Panel"),
        lambda s: overlay(s) is None)
    log("consent answered")


def close_advert(g, rewarded):
    """Watches an advert to the end of its countdown, then closes it."""
    g.wait_for("an advert", lambda s: overlay(s) == "advert", APPEAR)
    # The countdown shows seconds while it runs; a rewarded advert closed earlier earns nothing.
    g.wait_for("the advert's countdown to end",
               lambda s: not re.search(r"\d", s.text_of("OverlayCanvas/Countdown") or ""), 15)
    # The rating prompt may follow at once: the advert has to go, not every SDK screen.
    tap(g, "the advert's close button", lambda s: tappable(s, "Close", "OverlayCanvas"),
        lambda s: overlay(s) != "advert")
    log("%s advert watched and closed" % ("rewarded" if rewarded else "interstitial"))


def advert_if_any(g, next_screen, grace=APPEAR):
    """Between levels the SDK's pacing decides whether an interstitial shows: watch it if one
    comes before the next screen does."""
    end = time.time() + grace
    while time.time() < end:
        s = g.screen()
        if overlay(s) == "advert":
            close_advert(g, rewarded=False)
            return
        if next_screen(s) or overlay(s) == "prompt":
            return
        time.sleep(0.05)
    if not next_screen(g.screen()) and grace >= APPEAR:
        g.fail("neither an advert nor the next screen within %g s" % grace)


def close_prompts(g):
    """A prompt the SDK may put up between levels (the rating prompt): closed without choosing."""
    while overlay(g.screen()) == "prompt":
        title = g.screen().text_of("OverlayCanvas/Panel/Title")
        tap(g, "the prompt's close button", lambda s: tappable(s, "Close", "OverlayCanvas/Panel"),
            lambda s: overlay(s) != "prompt")
        log("prompt %r closed" % title)


def start_level(g, content, number, deadline=APPEAR + 6):
    """The level is on screen: its number in the title and, when the table gives it one, its intro,
    which is answered."""
    intro = bool(content.levels[number]["INTRO"].strip())

    def ready(s):
        if overlay(s) == "advert":
            return None
        if overlay(s) == "prompt":
            return "prompt"
        dialogs = s.dialogs()
        if level_shown(s) != number or [d for d in dialogs if d != "DialogLevelIntro"]:
            return None
        return "DialogLevelIntro" in dialogs or not intro
    end = time.time() + deadline
    while g.wait_for("level %d on screen%s" % (number, " with its intro" if intro else ""), ready,
                     max(0.5, end - time.time())) == "prompt":
        close_prompts(g)
    if intro:
        text = g.screen().text_of("CanvasUI/Dialogs/DialogLevelIntro/panel/textTitle")
        tap(g, "level %d intro: OK" % number, lambda s: tappable(s, "buttonOk", "DialogLevelIntro"),
            lambda s: "DialogLevelIntro" not in s.dialogs())
        log("level %d intro %r answered" % (number, text))
    g.wait_for("level %d: the dialog layer to let touches through" % number, dialog_layer_free, LEAVE)
    time.sleep(0.3)  # a person looks before touching


def goal_state(s):
    return [(w.name, w.text, round(w.w)) for w in s.all(under="progressHolder")
            if w.text or w.name == "mask"]


def verdict_of(s):
    dialogs = s.dialogs()
    return "WIN" if "LevelCompleted" in dialogs else "LOSE" if "LevelFailed" in dialogs else None


def cut_until_verdict(g, number, pause=None):
    """Slow drags down the middle of the object until the level is decided: 'WIN' or 'LOSE'.

    A drag every `pause` seconds after the last one lifted. Without a pause: quick short drags one
    after another, which cut as thin a slice as the game allows."""
    w, h = g.size
    t0 = time.time()
    quick = pause is None
    for drag in range(1, MAX_DRAGS + 1):
        s = g.screen()
        verdict = verdict_of(s)
        if verdict:
            log("level %d: %s after %d drags, %.1f s" % (number, verdict, drag - 1, time.time() - t0))
            return verdict
        if overlay(s) or s.dialogs():
            g.fail("level %d: %s over the level before drag %d" % (number, overlay(s) or s.dialogs(), drag))
        if quick:
            g.drag(w * 0.5, h * 0.38, h * 0.75, 0.5, hold_end=0.2)
        else:
            g.drag(w * 0.5, h * 0.38, h * 0.75, 0.9, hold_end=0.3)
        end = time.time() + (0.3 if quick else pause)
        while time.time() < end:
            verdict = verdict_of(g.screen())
            if verdict:
                log("level %d: %s after %d drags, %.1f s" % (number, verdict, drag, time.time() - t0))
                return verdict
            time.sleep(0.05)
    # Dialogs open a little after the last cut; give the last one its time.
    end = time.time() + 2.5
    while time.time() < end:
        verdict = verdict_of(g.screen())
        if verdict:
            return verdict
        time.sleep(0.05)
    g.fail("level %d never ended: no verdict after %d slow drags down the middle (%.0f s of play); "
           "goal widget now %s" % (number, MAX_DRAGS, time.time() - t0, goal_state(g.screen())))


def loss_reason(g, content, number):
    """The failed dialog must say why, in the player's language: one of the loss texts."""
    s = g.wait_for("level %d: the failed dialog to take taps" % number,
                   lambda s: s if tappable(s, "shade", "LevelFailed") else None, APPEAR)
    text = s.text_of("CanvasUI/Dialogs/LevelFailed/reason")
    key = content.loss_texts.get(text)
    if key is None:
        g.fail("level %d: the failed dialog gives no known reason: %r" % (number, text))
    log("level %d lost: %r (%s)" % (number, text, key))
    return key


def retry(g, content, number):
    tap(g, "failed dialog: retry",
        lambda s: tappable(s, "shade", "LevelFailed") and s.find(name="restartIconBack", under="LevelFailed"),
        lambda s: "LevelFailed" not in s.dialogs())
    log("level %d: retry tapped" % number)
    if content.levels[number]["INTRO"].strip():
        advert_if_any(g, lambda s: "DialogLevelIntro" in s.dialogs())
    else:
        advert_if_any(g, lambda s: False, grace=2.0)
    start_level(g, content, number)


def after_win(g, content, number, coins_before):
    """The win dialog, the level's coins, the mystery dialog when the level earns points, the
    post-level advert. Returns the coins now held."""
    s = g.screen()
    text = s.text_of("CanvasUI/Dialogs/LevelCompleted/description")
    if not text:
        g.fail("level %d: the win banner shows no text" % number)
    expected = coins_before + content.reward(number)
    g.wait_for("level %d: coins %d -> %d on the counter" % (number, coins_before, expected),
               lambda s: coins_shown(s) == expected, APPEAR)
    log("level %d won: %r, coins %d -> %d" % (number, text, coins_before, expected))
    g.wait_for("level %d: the win banner to go" % number, lambda s: "LevelCompleted" not in s.dialogs(), APPEAR)
    if content.mystery_points(number) > 0:
        s = g.wait_for("level %d: the mystery dialog" % number,
                       lambda s: s if "LevelCompletedMystery" in s.dialogs() else None, APPEAR)
        # It fills its bar first; once complete it reveals the object and pays its reward.
        def settled(s):
            if "LevelCompletedMystery" not in s.dialogs():
                return None
            later = tappable(s, "buttonLater", "LevelCompletedMystery")
            nxt = tappable(s, "buttonNext", "LevelCompletedMystery/panel/discoverHolder")
            return ("complete", later) if later else ("progress", nxt) if nxt else None
        state, button = g.wait_for("level %d: the mystery dialog's button" % number, settled, APPEAR)
        s = g.screen()
        progress = s.text_of("CanvasUI/Dialogs/LevelCompletedMystery/panel/progressText")
        if state == "complete":
            # The reward bubble shows the coins the object pays; it counts down only a second later.
            reward = number_in(s.text_of("CanvasUI/Dialogs/LevelCompletedMystery/panel/rewardHolder/rewardText"))
            if not reward:
                g.fail("level %d: the completed mystery object shows no reward" % number)
            expected += reward
            g.wait_for("level %d: the mystery reward on the counter (%d)" % (number, expected),
                       lambda s: coins_shown(s) == expected, APPEAR)
            if save_record(g.data_dir)["coins"] != expected:
                g.fail("level %d: the save holds %d coins after the mystery reward, %d expected" %
                       (number, save_record(g.data_dir)["coins"], expected))
            log("level %d: mystery object complete, its %d coins on the counter: %d" % (number, reward, expected))
            tap(g, "mystery dialog: Later", lambda s: tappable(s, "buttonLater", "LevelCompletedMystery"),
                lambda s: "LevelCompletedMystery" not in s.dialogs())
        else:
            log("level %d: mystery object at %s" % (number, progress))
            tap(g, "mystery dialog: Next",
                lambda s: tappable(s, "buttonNext", "LevelCompletedMystery/panel/discoverHolder"),
                lambda s: "LevelCompletedMystery" not in s.dialogs())
    advert_if_any(g, lambda s: level_shown(s) == number + 1)
    return expected


def lose_on_purpose(g, content, number):
    """Quick short drags from the moment the level starts: a slice as thin as the game allows."""
    if cut_until_verdict(g, number) != "LOSE":
        g.fail("level %d was meant to be lost with quick thin cuts but was won" % number)
    return loss_reason(g, content, number)


def play_first_session(g, content):
    answer_consent(g)
    coins = 0
    for number in range(1, FIRST_LEVELS + 1):
        start_level(g, content, number)
        pause = PAUSE_FREE if content.levels[number]["MODE"] == "ZEN" else PAUSE_MEASURED
        for attempt in range(1, ATTEMPTS + 1):
            if coins_shown(g.screen()) != coins:
                g.fail("level %d starts with %s coins on the counter, %d expected" % (number, coins_shown(g.screen()), coins))
            if cut_until_verdict(g, number, pause) == "WIN":
                break
            # A player who lost tries again, and cuts sooner after a thick slice, later after a thin one.
            reason = loss_reason(g, content, number)
            if attempt == ATTEMPTS:
                g.fail("level %d lost %d times with slow drags down the middle, last: %s" % (number, ATTEMPTS, reason))
            pause = max(PAUSE_MEASURED, pause - 0.5) if reason == "lose_too_thick" else \
                pause + 0.5 if reason == "lose_too_thin" else pause
            retry(g, content, number)
        coins = after_win(g, content, number, coins)
    record = save_record(g.data_dir)
    if record["level"] != FIRST_LEVELS + 1 or record["coins"] != coins:
        g.fail("after %d wins the save holds level %s, coins %s (expected %d, %d)" %
               (FIRST_LEVELS, record["level"], record["coins"], FIRST_LEVELS + 1, coins))

    lost = FIRST_LEVELS + 1
    start_level(g, content, lost)
    lose_on_purpose(g, content, lost)
    retry(g, content, lost)
    lose_on_purpose(g, content, lost)
    tap(g, "failed dialog: skip level", lambda s: tappable(s, "buttonNext", "LevelFailed"),
        lambda s: overlay(s) == "advert")
    close_advert(g, rewarded=True)
    level = lost + 1
    start_level(g, content, level)
    if coins_shown(g.screen()) != coins:
        g.fail("the skip changed the coins: %s on the counter, %d expected" % (coins_shown(g.screen()), coins))
    log("level %d skipped through a rewarded advert: now level %d" % (lost, level))

    knife, coins = buy_knife(g, content, coins)
    visit_collection(g)
    switches = toggle_switches(g)
    return level, coins, knife, switches


def open_menu(g):
    tap(g, "the settings button", lambda s: tappable(s, "ButtonSettings", "TopBar") if dialog_layer_free(s) else None,
        lambda s: "DialogMenu" in s.dialogs())


def knife_cards(s):
    out = []
    for card, parts in cards(s, "DialogBlade", "DialogBladeItem"):
        names = {p.name: p for p in parts}
        price = None
        for p in parts:
            if p.name == "label" and "/buttonBuy/" in p.path + "/":
                price = ("buy", number_in(p.text))
            elif p.name == "label" and "/buttonBuyDisabled/" in p.path:
                price = ("short", number_in(p.text))
        out.append({"card": card, "selected": "selected" in names, "price": price})
    return out


def buy_knife(g, content, coins):
    """Buys the first knife the coins pay for and checks it is the one in use."""
    open_menu(g)
    tap(g, "menu: shop", lambda s: tappable(s, "ButtonShop", "DialogMenu"), lambda s: "DialogBlade" in s.dialogs())
    s = g.wait_for("the shop's cards", lambda s: s if knife_cards(s) else None, APPEAR)
    shop = knife_cards(s)
    buyable = [i for i, c in enumerate(shop) if c["price"] and c["price"][0] == "buy"]
    if not buyable:
        g.fail("the shop offers no knife for %d coins: %s" % (coins, [c["price"] for c in shop]))
    index = buyable[0]
    price = shop[index]["price"][1]
    for c in shop:
        if c["price"] and (c["price"][0] == "buy") != (c["price"][1] <= coins):
            g.fail("a knife for %d shows %s with %d coins" % (c["price"][1], c["price"][0], coins))
    before = save_record(g.data_dir)
    fully_shown(g, "DialogBlade")
    tap(g, "shop: the knife for %d" % price,
        lambda s: knife_cards(s)[index]["card"] if knife_cards(s) and knife_cards(s)[index]["card"].interactable else None,
        lambda s: knife_cards(s) and knife_cards(s)[index]["selected"])
    coins -= price
    g.wait_for("the coins after buying: %d" % coins, lambda s: coins_shown(s) == coins, LEAVE)
    s = g.screen()
    tags = [i for i, c in enumerate(knife_cards(s)) if c["selected"]]
    if tags != [index]:
        g.fail("after buying card %d the selected tag is on %s" % (index, tags))
    record = save_record(g.data_dir)
    knife = record["bladeSelected"]
    if knife == before["bladeSelected"] or int(content.knives[knife]["PRICE"]) != price:
        g.fail("the save selects knife %s (was %s) after buying the one for %d" % (knife, before["bladeSelected"], price))
    if record["coins"] != coins:
        g.fail("the save holds %d coins after the purchase, %d expected" % (record["coins"], coins))
    fully_shown(g, "DialogBlade")
    g.screenshot("shop-bought")
    log("bought knife %d (%s) for %d: selected, coins %d" % (knife, content.knives[knife]["KNIFE_MODEL"], price, coins))
    # The shop's exit also closes the menu beneath it.
    tap(g, "shop: exit", lambda s: tappable(s, "ButtonExit", "DialogBlade"), lambda s: not s.dialogs())
    return knife, coins


def visit_collection(g):
    open_menu(g)
    tap(g, "menu: collection", lambda s: tappable(s, "ButtonMystery", "DialogMenu"),
        lambda s: "DialogMystery" in s.dialogs())
    s = g.wait_for("the collection's cards", lambda s: s if cards(s, "DialogMystery", "DialogMysteryItem") else None, APPEAR)
    states = []
    for card, parts in cards(s, "DialogMystery", "DialogMysteryItem"):
        holders = [p.name for p in parts if p.name.startswith("holder")]
        progress = [p.text for p in parts if p.name == "textProgress"]
        states.append((holders[0] if holders else "?") + (" " + progress[0] if progress else ""))
    earned = [st for st in states if st.startswith("holderUnlocked")]
    if not earned or not any(st.startswith("holderProgress") for st in states):
        g.fail("the collection shows no earned object or none being earned: %s" % states)
    fully_shown(g, "DialogMystery")
    g.screenshot("collection")
    log("collection: %s" % states)
    tap(g, "collection: exit", lambda s: tappable(s, "ButtonExit", "DialogMystery"), lambda s: not s.dialogs())


def toggle_switches(g):
    """Sound and vibration off: the save follows at once and the buttons change their look."""
    open_menu(g)
    before = save_record(g.data_dir)
    switches = {}
    for name, key in (("ButtonAudio", "hasSound"), ("ButtonHaptic", "hasHaptic")):
        button = g.wait_for("menu: " + name, lambda s: tappable(s, name, "DialogMenu"), APPEAR)
        look = g.colour_of(button)
        time.sleep(0.3)
        g.click(button)
        g.wait_for("%s saved as %s" % (key, not before[key]),
                   lambda s: save_record(g.data_dir)[key] == (not before[key]), LEAVE)
        time.sleep(0.5)
        after = g.colour_of(g.screen().find(name=name, under="DialogMenu"))
        if look and after and max(abs(a - b) for a, b in zip(look, after)) < 8:
            g.fail("%s did not change its look when tapped (%s -> %s)" % (name, look, after))
        switches[key] = not before[key]
        switches[name] = after
        log("%s: %s -> %s, look %s -> %s" % (name, before[key], not before[key],
                                             tuple(round(c) for c in look or ()), tuple(round(c) for c in after or ())))
    tap(g, "menu: exit", lambda s: tappable(s, "ButtonExit", "DialogMenu"), lambda s: not s.dialogs())
    return switches


def check_return(g, content, level, coins, knife, switches):
    """The second launch: no consent prompt, the same level, coins, knife and switches."""
    start_level(g, content, level, deadline=20)
    s = g.screen()
    if overlay(s):
        g.fail("the second launch shows an SDK screen (%s) again" % overlay(s))
    if coins_shown(s) != coins:
        g.fail("the second launch shows %s coins, %d expected" % (coins_shown(s), coins))
    record = save_record(g.data_dir)
    kept = {"level": level, "coins": coins, "bladeSelected": knife,
            "hasSound": switches["hasSound"], "hasHaptic": switches["hasHaptic"]}
    wrong = {k: (record.get(k), v) for k, v in kept.items() if record.get(k) != v}
    if wrong:
        g.fail("the save after the relaunch differs (found, expected): %s" % wrong)
    g.screenshot("relaunched")
    open_menu(g)
    for name in ("ButtonAudio", "ButtonHaptic"):
        look = g.colour_of(g.wait_for("menu: " + name, lambda s: tappable(s, name, "DialogMenu"), APPEAR))
        if look and switches[name] and max(abs(a - b) for a, b in zip(look, switches[name])) > 8:
            g.fail("%s looks %s after the relaunch, %s when it was switched" % (name, look, switches[name]))
    tap(g, "menu: shop", lambda s: tappable(s, "ButtonShop", "DialogMenu"), lambda s: "DialogBlade" in s.dialogs())
    s = g.wait_for("the shop's cards", lambda s: s if knife_cards(s) else None, APPEAR)
    shop = knife_cards(s)
    tags = [i for i, c in enumerate(shop) if c["selected"]]
    owned = [i for i, c in enumerate(shop) if c["price"] is None]
    if len(tags) != 1 or tags[0] not in owned or len(owned) < 2:
        g.fail("after the relaunch the shop tags %s among the owned cards %s" % (tags, owned))
    log("relaunch: level %d, coins %d, knife %d selected in the shop, switches kept" % (level, coins, knife))
    tap(g, "shop: exit", lambda s: tappable(s, "ButtonExit", "DialogBlade"), lambda s: not s.dialogs())


def run(args):
    width, height = (int(v) for v in args.size.lower().split("x"))
    out = os.path.abspath(args.out)
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    data = os.path.join(out, "data")
    content = Content(args.tables)
    log("output folder: %s" % out)
    x = Xvfb(width + 64, height + 64)
    g = None
    try:
        g = Game(args.game, (width, height), data, out, x.display, "first", ["--sdk", SDK])
        g.find_window()
        level, coins, knife, switches = play_first_session(g, content)
        code = g.quit_by_back_key()
        if code != 0:
            g.fail("the game quit with code %s" % code)
        log("quit by the back key")
        g.stop()
        g = Game(args.game, (width, height), data, out, x.display, "second", ["--sdk", SDK])
        g.find_window()
        check_return(g, content, level, coins, knife, switches)
        code = g.quit_by_back_key()
        if code != 0:
            g.fail("the second launch quit with code %s" % code)
        log("passed at %dx%d in %.0f s" % (width, height, time.time() - START))
        return 0
    except StepFailed as e:
        print("FAILED at %dx%d after %.0f s: %s\n(output folder: %s)" % (width, height, time.time() - START, e, out),
              flush=True)
        return 1
    except Exception:
        if g is not None and g.alive():
            print("screenshot: %s" % g.screenshot("error"), flush=True)
        raise
    finally:
        if g is not None:
            g.stop()
        x.stop()


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--game", required=True)
    p.add_argument("--size", default="540x960")
    p.add_argument("--out", required=True)
    p.add_argument("--tables", required=True)
    sys.exit(run(p.parse_args()))


if __name__ == "__main__":
    main()
