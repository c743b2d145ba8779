/*
 * Counts millisecond samples in logarithmic bins, so quantiles are estimates from a walk over the
 * counts; only the minimum and maximum stay exact.
 */
#include "engine/core/FrameTimeHistogram.h"

#include <algorithm>
#include <cmath>

namespace engine {

int FrameTimeHistogram::BinOf(double ms) {
  // Negated so that NaN also goes to bin 0 instead of reaching the int cast.
  if (!(ms > kMinMs)) return 0;
  int bin = static_cast<int>(std::log(ms / kMinMs) / std::log(kBinRatio));
  return std::clamp(bin, 0, kBins - 1);
}

void FrameTimeHistogram::Add(double ms) {
  if (!std::isfinite(ms) || ms < 0) return;
  min_ = count_ ? std::min(min_, ms) : ms;
  max_ = count_ ? std::max(max_, ms) : ms;
  ++bins_[static_cast<std::size_t>(BinOf(ms))];
  ++count_;
}

double FrameTimeHistogram::Quantile(double q) const {
  if (count_ == 0) return 0.0;
  q = std::clamp(std::isfinite(q) ? q : 0.0, 0.0, 1.0);
  // Truncates: 4 samples and q = 0.5 give 1.5, so rank 1, the second smallest.
  const auto rank = static_cast<std::uint64_t>(q * static_cast<double>(count_ - 1));
  if (rank == 0) return min_;
  if (rank == count_ - 1) return max_;
  std::uint64_t seen = 0;
  for (int b = 0; b < kBins; ++b) {
    seen += bins_[static_cast<std::size_t>(b)];
    if (seen > rank) {
      // The middle of the bin, on the geometric scale the bins are cut on.
      double mid = kMinMs * std::pow(kBinRatio, b + 0.5);
      // The middle of a bin can lie beyond the samples actually seen.
      return std::clamp(mid, min_, max_);
    }
  }
  return max_;
}

}  // namespace engine
