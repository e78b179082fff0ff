#include "app/frame_stats.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <sstream>

namespace bc {

std::vector<double> FrameStats::sorted() const {
    std::vector<double> s = frames_;
    std::sort(s.begin(), s.end());
    return s;
}

double FrameStats::median() const {
    if (frames_.empty()) return 0.0;
    const std::vector<double> s = sorted();
    const std::size_t mid = s.size() / 2;
    return s.size() % 2 == 1 ? s[mid] : (s[mid - 1] + s[mid]) / 2.0;
}

double FrameStats::percentile(double percent) const {
    if (frames_.empty()) return 0.0;
    const std::vector<double> s = sorted();
    const double rank = std::ceil(std::clamp(percent, 0.0, 100.0) / 100.0 * static_cast<double>(s.size()));
    const auto index = static_cast<std::size_t>(std::max(rank, 1.0)) - 1;
    return s[std::min(index, s.size() - 1)];
}

double FrameStats::max() const { return frames_.empty() ? 0.0 : *std::max_element(frames_.begin(), frames_.end()); }

void FrameStats::report(std::ostream& out) const {
    const auto ms = [](double seconds) { return seconds * 1000.0; };
    std::ostringstream line;
    line << std::fixed << std::setprecision(2) << count() << " frames; frame time median " << ms(median())
         << " ms, 99th percentile " << ms(percentile(99.0)) << " ms, max " << ms(max()) << " ms\n";
    out << line.str();
}

}  // namespace bc
