#pragma once
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

// How close each way of smoothing edges comes to a supersampled picture of the same moment.
// A reference averages n x n drawings, each shifted by a sub-pixel offset of an n x n grid
// (n x n supersampling with a box filter). Edge pixels are those where the 4 x 4
// reference's samples disagree (some channel spans more than kMixedSpan levels) and the
// pixels next to them, so a method that spoils the pixels beside an edge is caught too. A
// pixel's error is the distance between its colour and the reference's, in 8-bit levels
// (0 to 441).
//
// Four-sample multisampling puts its samples on the 4 x 4 grid's own columns and rows
// (1/8, 3/8, 5/8 and 7/8 across), so along a horizontal or vertical edge it reproduces the
// 4 x 4 reference exactly, quarter steps and all, where the true coverage lies in between.
// The 8 x 8 reference shares no column or row with it and is twice as close to the truth.
namespace shot {

inline constexpr int kMixedSpan = 24;

// A picture of 16 sub-pixel samples a pixel, summed up.
struct Reference {
  int width = 0, height = 0;
  std::vector<float> rgb;     // mean of the samples, 0..255, three a pixel
  std::vector<uint8_t> edge;  // 1 for an edge pixel
  size_t edgePixels = 0;
};

// Sums RGBA pictures of one size (bottom row first, as read back) into a reference.
class ReferenceBuilder {
 public:
  ReferenceBuilder(int width, int height);
  void Add(const std::vector<uint8_t>& rgba);
  Reference Finish() const;

 private:
  int width_, height_, count_ = 0;
  std::vector<float> sum_;
  std::vector<uint8_t> lo_, hi_;
};

struct Score {
  double mean = 0;  // over the edge pixels
  double p99 = 0;   // 99th percentile over the edge pixels
};
Score ScoreAgainst(const Reference& ref, const std::vector<uint8_t>& rgba);

struct QualityOptions {
  int width = 1080, height = 1920;
  std::string outDir;  // when set: side-by-side crops of each case, and its whole pictures
};

// Renders boards 01, 30 and 50 at rest and mid-drag with every method and the reference,
// prints a table of the scores and a summary line per method to `out`. 0 on success;
// 3 when drawing is impossible, with a line in `err`.
int RunQuality(const QualityOptions& options, std::ostream& out, std::ostream& err);

}  // namespace shot
