/*
 * Keeps the raw samples of every frame, grouped by scene name, and works out medians, percentiles
 * and maxima only when a summary is asked for. The report formats those same summaries. Memory
 * grows with each frame added, and each summary sorts copies, so the stored samples stay in frame
 * order.
 */
#include "app/frame_stats.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <sstream>

namespace bc {

double median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 == 1 ? values[mid] : (values[mid - 1] + values[mid]) / 2.0;
}

double percentile(std::vector<double> values, double percent) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    // The rank counts from 1: 99 percent of 50 values gives 49.5, rounded up to 50, so index 49,
    // the largest. At 0 percent the rank is raised to 1, or the subtraction below would wrap
    // round.
    const double rank = std::ceil(std::clamp(percent, 0.0, 100.0) / 100.0 * static_cast<double>(values.size()));
    const auto index = static_cast<std::size_t>(std::max(rank, 1.0)) - 1;
    return values[std::min(index, values.size() - 1)];
}

void FrameStats::add(const std::string& scene, double frame_seconds, double busy_seconds, float render_scale,
                     std::size_t triangles) {
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](const Scene& s) { return s.name == scene; });
    // A new scene starts from this frame's render scale, so a scene drawn only above 1 keeps its
    // true lowest.
    if (it == scenes_.end()) it = scenes_.insert(scenes_.end(), Scene{scene, {}, {}, render_scale, {}});
    it->frames.push_back(frame_seconds);
    it->busy.push_back(busy_seconds);
    it->min_scale = std::min(it->min_scale, render_scale);
    it->triangles.push_back(static_cast<double>(triangles));
}

std::size_t FrameStats::count() const {
    std::size_t n = 0;
    for (const Scene& s : scenes_) n += s.frames.size();
    return n;
}

std::vector<FrameStats::Summary> FrameStats::summaries() const {
    std::vector<Summary> out;
    // A scene is created together with its first frame, so its lists are never empty and the
    // maxima can be dereferenced.
    for (const Scene& s : scenes_) {
        out.push_back({s.name, s.frames.size(), median(s.frames), percentile(s.frames, 99.0),
                       *std::max_element(s.frames.begin(), s.frames.end()), median(s.busy), percentile(s.busy, 99.0),
                       s.min_scale, median(s.triangles),
                       static_cast<std::size_t>(*std::max_element(s.triangles.begin(), s.triangles.end()))});
    }
    return out;
}

void FrameStats::report(std::ostream& out, std::string_view prefix) const {
    const auto ms = [](double seconds) { return seconds * 1000.0; };
    for (const Summary& s : summaries()) {
        // A stream of its own keeps the fixed notation and precision from sticking to `out`.
        std::ostringstream line;
        line << std::fixed << std::setprecision(2) << prefix << "scene '" << s.scene << "': " << s.frames
             << " frames; frame time median " << ms(s.median) << " ms, 99th percentile " << ms(s.p99) << " ms, max "
             << ms(s.max) << " ms; busy median " << ms(s.busy_median) << " ms, 99th percentile " << ms(s.busy_p99)
             << " ms; render scale down to " << s.min_scale << std::setprecision(0) << "; triangles median "
             << s.triangles_median << ", max " << s.triangles_max << '\n';
        out << line.str();
    }
}

}  // namespace bc
