#pragma once
// Frame times of a whole run in fixed memory: geometric bins 2 % wide from 1 µs to 100 s, with
// the exact minimum and maximum. A quantile is read to within a bin, however long the run.
#include <array>
#include <cstdint>

namespace engine {

class FrameTimeHistogram {
 public:
  static constexpr double kMinMs = 0.001;
  static constexpr double kMaxMs = 100000.0;
  static constexpr double kBinRatio = 1.02;
  static constexpr int kBins = 931;  // ceil(log(kMaxMs / kMinMs) / log(kBinRatio))

  void Add(double ms);
  std::uint64_t count() const { return count_; }
  double min() const { return count_ ? min_ : 0.0; }
  double max() const { return count_ ? max_ : 0.0; }
  // The time at rank floor(q * (count - 1)) in sorted order, as a sorted list would give it, to
  // within one bin (and never outside min..max); 0 when empty.
  double Quantile(double q) const;

 private:
  static int BinOf(double ms);
  std::array<std::uint64_t, kBins> bins_{};
  std::uint64_t count_ = 0;
  double min_ = 0, max_ = 0;
};

}  // namespace engine
