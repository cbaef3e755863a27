// The measure and resample stages (see resample_stage.h).
#include "exact/resample_stage.h"

#include "exact/levelling.h"
#include "exact/resampler.h"
#include "exact/sound_measure.h"

namespace exact {

TResampledSound MeasureAndResample(std::span<const float> mono, std::uint32_t fileRateHz,
                                   std::uint32_t tvcRateHz) {
  // Measured first, since Resample needs the mean; both peaks describe the source, and the
  // resampled samples may overshoot them.
  const TSoundMeasure measure = MeasureSound(mono);
  TResampledSound out;
  out.RateHz = tvcRateHz;
  out.SourcePeak = measure.Peak;
  out.SourceSwingPeak = measure.SwingPeak;
  out.Samples = Resample(mono, fileRateHz, tvcRateHz, measure.Mean);
  // Has to follow the resampling: these are levels of the new samples, not of mono.
  out.Levels = MeasureLevels(out.Samples);
  return out;
}

}  // namespace exact
