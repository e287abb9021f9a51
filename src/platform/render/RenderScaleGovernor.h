#pragma once
#include <array>
#include <vector>

// Chooses the 3D world's render scale (RenderPipeline::SetRenderScale) from the measured frame
// times, or holds a fixed one. The scale moves over a short ladder of steps, decided once per
// window of frames on the window's median (a single slow frame, such as a level being built,
// moves nothing):
//  - down when the median is over DOWN_SHARE of the budget, by as many steps as the median
//    needs to come under TARGET_SHARE were the whole frame to shrink with the pixels;
//  - up by one step, tried, when for UP_WINDOWS windows in a row the median is under UP_SHARE of
//    the budget, unless that step was over budget when last measured, less than SEEN_FRAMES ago.
// So that it does not pump (up, over budget, down, up again...), a step it had to leave after
// climbing to it is barred for a hold that doubles each time that happens.
class RenderScaleGovernor {
public:
    static constexpr std::array<float, 6> STEPS{1.0f, 0.85f, 0.75f, 0.67f, 0.59f, 0.5f};
    static constexpr int WINDOW = 30;
    static constexpr int UP_WINDOWS = 3;
    // A step climbed to counts as held once this many windows after the climb stayed in budget.
    static constexpr int CONFIRM_WINDOWS = 4;
    static constexpr double DOWN_SHARE = 0.85;
    static constexpr double TARGET_SHARE = 0.7;
    static constexpr double UP_SHARE = 0.75;
    static constexpr int SEEN_FRAMES = 600;
    static constexpr int FIRST_HOLD_FRAMES = 600;  // 10 s at 60 fps
    static constexpr int MAX_HOLD_FRAMES = 60 * 60 * 10;

    explicit RenderScaleGovernor(double frameBudgetMs = 1000.0 / 60.0) : budgetMs(frameBudgetMs) {}

    // A scale of its own, clamped to the ladder's range; the governor then leaves it as it is.
    void Fix(float scale);
    // Back to choosing; starts again from full size.
    void SetAuto();
    bool IsAuto() const { return automatic; }
    float Scale() const;

    // One frame's working time (without any pacing wait); returns the scale for the next frame.
    // Non-finite or negative times are ignored.
    float Frame(double ms);

private:
    double Median();

    double budgetMs;
    bool automatic = true;
    float fixedScale = 1.0f;
    int step = 0;
    int fitWindows = 0;
    long frame = 0;
    std::vector<double> window;
    // Per step: the frame count before which climbing to it is barred, and its current hold.
    std::array<long, STEPS.size()> barredUntil{};
    std::array<int, STEPS.size()> hold{};
    std::array<double, STEPS.size()> seen{};  // the median last measured at each step, and when
    std::array<long, STEPS.size()> seenAt{};
    int climbedTo = -1;  // the step last reached by climbing, until it counts as held
    int windowsSinceClimb = 0;
};
