#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace bc {

// The real time of every frame of a run, kept per scene and summed up at its end, so a loading
// screen cannot hide the rate of the mission after it.
class FrameStats {
public:
    struct Summary {
        std::string scene;
        std::size_t frames = 0;
        // In seconds: the frame time from one frame's start to the next one's, and the busy
        // time, the part of it before the wait for the display.
        double median = 0.0;
        double p99 = 0.0;
        double max = 0.0;
        double busy_median = 0.0;
        double busy_p99 = 0.0;
        float min_scale = 1.0f;  // the lowest render scale the scene was drawn at
        // The triangles a frame of the scene sent to be drawn.
        double triangles_median = 0.0;
        std::size_t triangles_max = 0;
    };

    // One frame that drew `scene`, `triangles` of them in its 3D view.
    void add(const std::string& scene, double frame_seconds, double busy_seconds, float render_scale = 1.0f,
             std::size_t triangles = 0);
    std::size_t count() const;
    // One summary per scene, in the order the scenes first came.
    std::vector<Summary> summaries() const;
    // One line per scene, each after `prefix`: "scene 'NAME': N frames; frame time median .. ms,
    // 99th percentile .. ms, max .. ms; busy median .. ms, 99th percentile .. ms; render scale
    // down to ..; triangles median .., max .."
    void report(std::ostream& out, std::string_view prefix = {}) const;

private:
    struct Scene {
        std::string name;
        std::vector<double> frames;
        std::vector<double> busy;
        float min_scale = 1.0f;
        std::vector<double> triangles;
    };

    std::vector<Scene> scenes_;
};

// The median of the values, 0 with none.
double median(std::vector<double> values);
// The nearest-rank percentile: the smallest value that `percent` of the values do not exceed;
// 0 with none.
double percentile(std::vector<double> values, double percent);

}  // namespace bc
