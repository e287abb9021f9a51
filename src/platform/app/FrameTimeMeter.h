#pragma once
#include <deque>
#include <string>
#include <vector>

// Frame times over a sliding window: what the frame-time display shows (median and worst of the
// last second) and its log summary (once every `reportSeconds`, of the frames since the last
// one). Times are in seconds of a steady clock and frame lengths in milliseconds; the caller
// feeds one sample per frame.
class FrameTimeMeter {
public:
    static constexpr double WINDOW_SECONDS = 1.0;
    static constexpr double REPORT_SECONDS = 10.0;

    struct Summary {
        int frames = 0;
        double medianMs = 0.0;
        double worstMs = 0.0;
    };

    // A negative or non-finite length is dropped (a clock that went backwards).
    void Add(double nowSeconds, double frameMs);
    // The frames of the last WINDOW_SECONDS before the newest sample.
    Summary LastSecond() const;
    // Once REPORT_SECONDS have passed since the first sample or the last report: the summary of
    // the frames in between, and the meter starts the next period. Frames is 0 otherwise.
    Summary TakeReport(double nowSeconds);

    // "median 12.3 ms, worst 18.0 ms".
    static std::string Format(const Summary& s);

private:
    static Summary Summarise(std::vector<double> ms);

    struct Sample {
        double at;
        double ms;
    };
    std::deque<Sample> recent;
    std::vector<double> period;
    double periodStart = -1.0;
};
