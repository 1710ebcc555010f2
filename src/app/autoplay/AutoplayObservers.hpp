#pragma once
#include <filesystem>
#include <fstream>
#include <iosfwd>
#include <memory>
#include <optional>

#include "app/FrameObserver.hpp"
#include "app/autoplay/Autoplayer.hpp"
#include "app/autoplay/BalanceReport.hpp"

namespace app {

// The autoplayer beside a session's frames: it plays before each frame, at the device time the last
// one ended (when a script's commands run), from the frame after the start-up on.
class AutoplayObserver final : public FrameObserver {
 public:
  AutoplayObserver(eng::Scene& scene, std::ostream* log) : autoplayer_(scene, log) {}
  // With its log written to `logFile` (--log); null after a message on `err` when it cannot be written.
  static std::unique_ptr<AutoplayObserver> Open(eng::Scene& scene,
                                                const std::optional<std::filesystem::path>& logFile,
                                                std::ostream& err);
  void BeforeFrame(eng::Scene&, const Frame& frame) override {
    if (frame.deviceSeconds > 0) autoplayer_.Play(frame.deviceSeconds);
  }
  int Finish(const RunFacts&, std::ostream&, std::ostream& err) override;

 private:
  AutoplayObserver(eng::Scene& scene, const std::filesystem::path& logFile)
      : logFile_(logFile, std::ios::binary | std::ios::trunc), autoplayer_(scene, &logFile_) {}

  std::ofstream logFile_;  // before the autoplayer, which writes to it
  Autoplayer autoplayer_;
};

// The balance report beside a session's frames: it looks after each one, and is written at the end
// when a directory is given.
class ReportObserver final : public FrameObserver {
 public:
  explicit ReportObserver(const eng::Scene& scene, std::optional<std::filesystem::path> dir = std::nullopt)
      : report_(scene), dir_(std::move(dir)) {}
  void BeforeFrame(eng::Scene&, const Frame&) override {}
  void AfterFrame(eng::Scene&, const Frame& frame) override { report_.Observe(frame.deviceSeconds); }
  int Finish(const RunFacts& facts, std::ostream&, std::ostream& err) override;
  BalanceReport& report() { return report_; }

 private:
  BalanceReport report_;
  std::optional<std::filesystem::path> dir_;
};

}  // namespace app
