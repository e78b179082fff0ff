#pragma once

#include <cstddef>
#include <ostream>
#include <vector>

namespace bc {

// The real time of every frame of a run, summed up at its end.
class FrameStats {
public:
    void add(double seconds) { frames_.push_back(seconds); }
    std::size_t count() const { return frames_.size(); }
    // In seconds; 0 with no frames.
    double median() const;
    // The nearest-rank percentile: the smallest frame time that `percent` of the frames do not exceed.
    double percentile(double percent) const;
    double max() const;
    // "N frames; frame time median .. ms, 99th percentile .. ms, max .. ms"
    void report(std::ostream& out) const;

private:
    std::vector<double> sorted() const;

    std::vector<double> frames_;
};

}  // namespace bc
