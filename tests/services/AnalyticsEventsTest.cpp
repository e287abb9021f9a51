/*
 * Raises game events on the analytics service and compares what reaches the SDK's analytics file
 * with the expected text. SetUp starts the wrapper with its services, so a test raises events
 * through A() and reads the outcome back with Sent(). Sent() returns only lines it has not
 * returned before. The order of raises is part of each case, since how a mission ended decides the
 * type given to the next start.
 */
#include "ServicesFixture.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace {

using namespace services_test;

class AnalyticsEvents : public ServicesFixture {
protected:
    // The base goes first because it points the analytics file at the scratch folder. Start() then
    // builds the services that listen to the events.
    void SetUp() override {
        ServicesFixture::SetUp();
        Start();
    }
    // "name{param=value,...}" of each line written since the last call.
    std::vector<std::string> Sent() {
        // The file is read whole on every call and the first `seen` lines are skipped, so two
        // calls never return the same line twice.
        std::vector<std::string> out;
        auto lines = AnalyticsLines();
        for (size_t i = seen; i < lines.size(); ++i) {
            // ordered_json keeps the parameters in the order of the file, so the expected strings
            // check the order too. The plain json type would sort them by key.
            auto j = nlohmann::ordered_json::parse(lines[i]);
            EXPECT_EQ(j["target"], 4);
            std::string s = j["event"].get<std::string>() + "{";
            bool first = true;
            for (auto& [k, v] : j["params"].items()) {
                // Strings are written without quotes and other values as JSON, so 5 and "cutLimit"
                // come out as missionID=5,failReason=cutLimit. The kind of a value is therefore
                // not checked here.
                s += (first ? "" : ",") + k + "=" + (v.is_string() ? v.get<std::string>() : v.dump());
                first = false;
            }
            out.push_back(s + "}");
        }
        seen = lines.size();
        return out;
    }
    IMoxaWAnalyticsServices& A() { return MoxaWrapper::Analytics(); }
    // Number of lines already handed out, which is also the index of the next new one.
    size_t seen = 0;
};

TEST_F(AnalyticsEvents, AFailedLevelIsRetriedThenWonAndTheNextStartsNew) {
    A().OnMissionStarted.Raise(5, false);
    A().OnMissionFailed.Raise("cutLimit");
    A().OnMissionFailed.Raise("cutLimit");  // a repeat without a start between is not sent
    // Starting level 5 again after its fail is a retry, and the completion that follows carries
    // that type as well. The win then lets level 6 start as new.
    A().OnMissionStarted.Raise(5, false);
    A().OnMissionComplete.Raise();
    A().OnMissionStarted.Raise(6, false);
    EXPECT_EQ(
        Sent(),
        (std::vector<std::string>{
            "missionStarted{isTutorial=false,missionID=5,missionStartedType=new}",
            "missionFailed{isTutorial=false,missionID=5,missionStartedType=new,failType=fail,failReason=cutLimit}",
            "missionStarted{isTutorial=false,missionID=5,missionStartedType=retry}",
            "missionCompleted{isTutorial=false,missionID=5,missionStartedType=retry}",
            "missionStarted{isTutorial=false,missionID=6,missionStartedType=new}",
        }));
}

TEST_F(AnalyticsEvents, ARestartIsAFailOfTypeRetryAndASkipByRewardedAdvertStartsAsSkip) {
    A().OnMissionStarted.Raise(2, false);
    // A restart carries no reason, so its missionFailed line has no failReason. The start after it
    // is midLevelRetry, which keeps it apart from the plain retry after a real fail.
    A().OnMissionRestart.Raise();
    A().OnMissionStarted.Raise(2, false);
    A().OnMissionFailed.Raise("sliceTooThin");
    EventsController::SetRVWatchedStatus(true);  // the skip offer's advert was watched
    A().OnMissionStarted.Raise(3, false);
    EXPECT_EQ(Sent(), (std::vector<std::string>{
                          "missionStarted{isTutorial=false,missionID=2,missionStartedType=new}",
                          "missionFailed{isTutorial=false,missionID=2,missionStartedType=new,failType=retry}",
                          "missionStarted{isTutorial=false,missionID=2,missionStartedType=midLevelRetry}",
                          "missionFailed{isTutorial=false,missionID=2,missionStartedType=midLevelRetry,failType=fail,"
                          "failReason=sliceTooThin}",
                          "missionStarted{isTutorial=false,missionID=3,missionStartedType=skip}",
                      }));
}

TEST_F(AnalyticsEvents, AMysteryLevelSendsOnlyItsObjectAtTheEnd) {
    A().OnMysteryObjectChosen.Raise(4, 101, "cut");
    // A start flagged true sends no missionStarted. The completion has no arguments, so index 4,
    // ID 101 and "cut" in its line come from the choice raised before.
    A().OnMissionStarted.Raise(101, true);
    A().OnMissionComplete.Raise();
    A().OnMysteryObjectEligible.Raise(5, 102);
    EXPECT_EQ(Sent(), (std::vector<std::string>{
                          "mysteryObjectChosen{itemIndex=4,itemID=101,choiceType=cut}",
                          "mysteryObjectLevelCompleted{itemIndex=4,itemID=101,choiceType=cut}",
                          "mysteryObjectEligible{itemIndex=5,itemID=102}",
                      }));
}

TEST_F(AnalyticsEvents, TheMenuAndShopEventsCarryTheirParameters) {
    // Has to exist before the events are raised, because the last check looks for a message logged
    // by one of them.
    LogCapture log;
    A().OnModeChanged.Raise("zen");
    A().OnKnifeChosen.Raise(2, 7, 150);
    A().OnKnifeShopMenuClicked.Raise();
    A().OnMysteryObjectsMenuClicked.Raise();
    // An event without parameters still leaves a line, and Sent() shows it with empty braces.
    EXPECT_EQ(Sent(), (std::vector<std::string>{
                          "modeChanged{changeTo=zen}",
                          "knifeChosen{itemIndex=2,itemID=7,purchaseValue=150}",
                          "knifeShopMenuClicked{}",
                          "mysteryObjectsMenuClicked{}",
                      }));
    EXPECT_TRUE(
        log.Has(LogLevel::INFO, "DDNA Event: knifeChosen params:\n itemIndex: 2\nitemID: 7\npurchaseValue: 150"));
}

}  // namespace
