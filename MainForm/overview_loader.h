// Builds a sound's overview for the timeline on background threads (exact::BuildOverview)
// and hands it to the GUI thread when done. A new Start or Cancel, or destroying the
// loader, stops a build under way; its result is then never delivered. GUI thread only.
#pragma once

#include <QObject>
#include <QTimer>
#include <cstdint>
#include <memory>
#include <thread>

#include "exact/sound_overview.h"

namespace mainform {

class TOverviewLoader : public QObject {
  Q_OBJECT
 public:
  explicit TOverviewLoader(QObject* parent = nullptr);
  ~TOverviewLoader() override;

  // Starts building the overview of a sound of fileFrames frames at rateHz (as its file
  // states them), each thread opening it with open.
  void Start(exact::TMonoOpener open, std::uint32_t rateHz, std::uint64_t fileFrames);
  void Cancel();
  bool Running() const { return running_; }
  // Builds started since construction, for tests.
  int Starts() const { return generation_; }

 signals:
  void Progress(int permille);  // 0..1000, while a build runs
  void Finished(const exact::TSoundOverview& overview);

 private:
  void Poll();

  std::jthread worker_;
  std::shared_ptr<exact::TOverviewProgress> progress_;
  std::uint64_t expectedFrames_ = 0;
  int generation_ = 0;
  bool running_ = false;
  QTimer poll_;
};

}  // namespace mainform
