/*
 * Keeps each accepted sample in two stores: a deque trimmed to the last second and a vector that
 * grows until the next report. Both summaries come from one routine that sorts a vector it owns. A
 * negative period start means no sample has arrived yet.
 */
#include "platform/app/FrameTimeMeter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

void FrameTimeMeter::Add(double now, double ms) {
    if (!std::isfinite(ms) || ms < 0.0 || !std::isfinite(now)) return;
    if (periodStart < 0.0) periodStart = now;
    recent.push_back({now, ms});
    while (!recent.empty() && recent.front().at < now - WINDOW_SECONDS) recent.pop_front();
    period.push_back(ms);
}

FrameTimeMeter::Summary FrameTimeMeter::Summarise(std::vector<double> ms) {
    Summary s;
    s.frames = static_cast<int>(ms.size());
    if (ms.empty()) return s;
    std::sort(ms.begin(), ms.end());
    size_t n = ms.size();
    // An even count averages the two middle values: 10, 12, 14, 30 gives 13, with 30 as the worst.
    s.medianMs = n % 2 ? ms[n / 2] : 0.5 * (ms[n / 2 - 1] + ms[n / 2]);
    s.worstMs = ms.back();
    return s;
}

FrameTimeMeter::Summary FrameTimeMeter::LastSecond() const {
    std::vector<double> ms;
    ms.reserve(recent.size());
    for (const Sample& s : recent) ms.push_back(s.ms);
    return Summarise(std::move(ms));
}

FrameTimeMeter::Summary FrameTimeMeter::TakeReport(double now) {
    if (periodStart < 0.0 || now - periodStart < REPORT_SECONDS) return {};
    Summary s = Summarise(std::move(period));
    // The vector was moved from; clearing gives it a known empty state for the next period.
    period.clear();
    periodStart = now;
    return s;
}

std::string FrameTimeMeter::Format(const Summary& s) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "median %.1f ms, worst %.1f ms", s.medianMs, s.worstMs);
    return buf;
}
